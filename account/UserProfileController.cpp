/*
 * Shows the current profile in a form, saves changes to it and changes the password.
 * SetProfileUser copies AppDataConfig's profile into the fields, both at the start and after a
 * save, so the form follows that shared record. A save runs the checks, posts the form and
 * replaces the shared profile with the one in the answer. A password change posts separately and,
 * once accepted, removes the stored login and shows the closing panel.
 */
#include "account/UserProfileController.h"

#include "account/LogoutController.h"
#include "account/NewPassword.h"
#include "account/RegisterController.h"
#include "net/Completion.h"
#include "state/AppDataConfig.h"
#include "ui/SceneHost.h"

namespace velmora {

namespace {
// The birthday as the server form carries it: 7 March 1990 is "07/03/1990". The capital MM
// matters, since mm would give minutes.
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
} // namespace

UserProfileController::UserProfileController(QObject* parent)
    : ScreenController(parent)
    , m_birthday(this)
{
    // The field shows the user's own birthday, never today.
    m_birthday.setCurrentDate = false;
    for (const char* panel : { "pnlChangePassword", "pnlPasswordChanged" })
        ui(QString::fromLatin1(panel)).hide();
}

void UserProfileController::Start()
{
    // The notice belongs to a save that changed the e-mail, so it stays hidden until
    // UpdateProfileUserAnswer shows it.
    ui(QStringLiteral("emailChanged")).hide();
    SetProfileUser();
}

void UserProfileController::SetProfileUser()
{
    const AppDataConfig* config = AppDataConfig::Instance();
    // Without a profile the fields keep what they hold.
    if (!config->CurrentProfileUser)
        return;
    const ProfileUserNeighbor& user = *config->CurrentProfileUser;
    ui(QStringLiteral("txtName")).setText(user.Name);
    ui(QStringLiteral("txtLastName")).setText(user.LastName);
    ui(QStringLiteral("txtPhone")).setText(user.Phone);
    ui(QStringLiteral("txtEmail")).setText(user.Email);
    // The day, month and year as the server wrote them, whatever this device's time zone.
    if (user.BirthDay.isValid()) {
        m_birthday.SetCustomDate(user.BirthDay.date());
        m_birthday.SetDatetime();
    }
    if (!config->PictureProfile.isNull())
        ui(QStringLiteral("imgProfile")).setPicture(config->PictureProfile);
}

bool UserProfileController::VerifyEmailAddress(const QString& email)
{
    return RegisterController::VerifyEmailAddress(email);
}

// Returns the text for the first problem found, in the order empty field, birthday, e-mail format.
// The telephone is not checked and may be sent empty.
QString UserProfileController::FirstFailingCheck()
{
    for (const char* field : { "txtName", "txtLastName", "txtEmail" }) {
        if (ui(QString::fromLatin1(field)).text().isEmpty())
            return QStringLiteral("Debes completar todos los campos");
    }
    // The value must be valid too, because it is formatted for the form later and an invalid
    // QDateTime turns into an empty text.
    if (!m_birthday.IsValidDate() || !m_birthday.dateTimeValue().isValid())
        return QStringLiteral("La fecha de nacimiento es incorrecta");
    if (!VerifyEmailAddress(ui(QStringLiteral("txtEmail")).text()))
        return QStringLiteral("El correo no tiene el formato correcto");
    return {};
}

void UserProfileController::UpdateUserProfileHandled()
{
    const QString failure = FirstFailingCheck();
    if (!failure.isEmpty()) {
        ShowAlert(QStringLiteral("Formulario incompleto"), failure, 1);
        return;
    }
    // A missing profile does not stop the save; user id 0 is sent then. ChangePasswordHandled, in
    // contrast, refuses to go on without one.
    const auto& user = AppDataConfig::Instance()->CurrentProfileUser;
    ShowLoader(QStringLiteral("Guardando"));
    Form form;
    form.AddField(QStringLiteral("userId"), user ? user->Id : 0);
    form.AddField(QStringLiteral("name"), ui(QStringLiteral("txtName")).text());
    form.AddField(QStringLiteral("lastname"), ui(QStringLiteral("txtLastName")).text());
    form.AddField(QStringLiteral("birthday"), m_birthday.dateTimeValue().toString(kDateFormat));
    form.AddField(QStringLiteral("email"), ui(QStringLiteral("txtEmail")).text());
    form.AddField(QStringLiteral("phone"), ui(QStringLiteral("txtPhone")).text());
    ServerConnect::Instance()->Post(QStringLiteral("UpdateProfileUser"), form, this,
        [this](const RequestResult& result) { UpdateProfileUserAnswer(result); });
}

void UserProfileController::UpdateProfileUserAnswer(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Upload(
        this, QStringLiteral("No se ha creado el usuario"), QStringLiteral("Error al crear el usuario"))(result);
    if (!envelope)
        return;
    // Other entries are skipped. If several "Profile" entries can be decoded the last one wins; if
    // none can, the current profile is kept.
    for (const Dataresponse& entry : envelope->Data) {
        if (entry.Name != QLatin1String("Profile"))
            continue;
        if (const auto profile = decodePayload<ProfileUserNeighbor>(entry.Value, entry.Name))
            AppDataConfig::Instance()->CurrentProfileUser = *profile;
    }
    // Refills the form from the shared profile, so the fields show what the server returned rather
    // than what was typed.
    SetProfileUser();
    // The server signals a changed e-mail through this exact message. It decides both the notice
    // and the wording of the alert.
    const bool emailChanged = envelope->Message == QLatin1String("Updated-Email");
    if (emailChanged)
        ui(QStringLiteral("emailChanged")).show();
    ShowAlert(QStringLiteral("Perfil actualizado"),
        emailChanged
            ? QStringLiteral("Se han guardado los cambios. Confirma tu nuevo correo con el mensaje que te enviamos.")
            : QStringLiteral("Se han guardado los cambios"),
        0);
}

void UserProfileController::ViewChangePassword()
{
    // Emptied at each opening, so an attempt that was closed halfway does not reappear.
    ui(QStringLiteral("txtNewPassword")).setText(QString());
    ui(QStringLiteral("txtNewPassword2")).setText(QString());
    ui(QStringLiteral("pnlChangePassword")).show();
}

void UserProfileController::CloseChangePassword()
{
    ui(QStringLiteral("pnlChangePassword")).hide();
}

void UserProfileController::ChangePasswordHandled()
{
    const QString password = ui(QStringLiteral("txtNewPassword")).text();
    const QString title = QStringLiteral("Nueva contraseña");
    // An empty text from NewPasswordProblem means the two inputs are acceptable; otherwise it is
    // the alert's text and nothing is sent.
    if (const QString problem = NewPasswordProblem(password, ui(QStringLiteral("txtNewPassword2")).text());
        !problem.isEmpty()) {
        ShowAlert(title, problem, 1);
        return;
    }
    const auto& user = AppDataConfig::Instance()->CurrentProfileUser;
    if (!user) {
        ShowAlert(title, QStringLiteral("Error al obtener información de usuario"), 2);
        return;
    }
    ShowLoader(QStringLiteral("Cambiando password"));
    Form form;
    form.AddField(QStringLiteral("password"), password);
    form.AddField(QStringLiteral("idUser"), user->Id);
    ServerConnect::Instance()->Post(QStringLiteral("ChangePassword"), form, this,
        [this](const RequestResult& result) { ChangePasswordAnswer(result); });
}

void UserProfileController::ChangePasswordAnswer(const RequestResult& result)
{
    // A refused change stops here, with the stored login untouched and the panel still open for
    // another try.
    if (!AnswerCheck::Refusal(this, QStringLiteral("Nueva contraseña"))(result))
        return;
    LogoutController::Instance()->DeleteDataLogin();
    ui(QStringLiteral("pnlChangePassword")).hide();
    ui(QStringLiteral("pnlPasswordChanged")).show();
}

void UserProfileController::LogOut()
{
    LogoutController::Instance()->LogOutSession();
}

void UserProfileController::Return()
{
    const QString previous = AppDataConfig::Instance()->PreviousScene;
    // If the previous scene is this one, going back to it would reopen the same screen, so the
    // dashboard is used as it is for an empty name.
    OpenScene(previous.isEmpty() || previous == QLatin1String("UserProfile") ? QStringLiteral("Dashboard") : previous);
}

} // namespace velmora
