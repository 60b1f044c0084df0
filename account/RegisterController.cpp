/*
 * Checks the registration form, sends it and shows the welcome panel once the server accepts.
 * RegisterHandled sends nothing until FirstFailingCheck returns an empty text, so the answer
 * handler deals with the server's verdict alone. No credentials are stored, and Return leads to
 * the login scene.
 */
#include "account/RegisterController.h"

#include "net/Completion.h"
#include "text/EmailAddress.h"
#include "time/Clock.h"
#include "ui/SceneHost.h"

namespace velmora {

namespace {
// The fields that must not be empty. The birthday is not among them, because BirthdayText always
// has a date to send.
const QString kRegisterFields[] = { QStringLiteral("txtName"), QStringLiteral("txtLastName"),
    QStringLiteral("txtEmail"), QStringLiteral("txtPassword"), QStringLiteral("txtPassword2") };
} // namespace

RegisterController::RegisterController(QObject* parent)
    : ScreenController(parent)
    , m_birthday(this)
{
    ui(QStringLiteral("welcome")).hide();
}

bool RegisterController::VerifyEmailAddress(const QString& email)
{
    return IsEmailAddress(email);
}

QString RegisterController::FirstFailingCheck()
{
    // Emptiness is checked first, so an untouched form asks for its fields instead of complaining
    // about the e-mail format.
    for (const QString& field : kRegisterFields) {
        if (ui(field).text().isEmpty())
            return QStringLiteral("Debes completar los campos requeridos");
    }
    if (!VerifyEmailAddress(ui(QStringLiteral("txtEmail")).text()))
        return QStringLiteral("El correo no tiene el formato correcto");
    const QString password = ui(QStringLiteral("txtPassword")).text();
    // The same minimum as NewPasswordProblem: "abc12" is refused and "abc123" passes. Changing one
    // without the other would let the forms disagree.
    if (password.size() < 6)
        return QStringLiteral("La contraseña debe tener al menos 6 caracteres");
    if (password != ui(QStringLiteral("txtPassword2")).text())
        return QStringLiteral("Las contraseñas no coinciden");
    return {};
}

QString RegisterController::BirthdayText() const
{
    const QDateTime chosen = m_birthday.dateTimeValue();
    // Both conditions are needed, as the field's own verdict and the QDateTime's validity are
    // separate. 5 March 1990 is sent as "05/03/1990"; a field without a valid date sends today.
    const QDateTime date = m_birthday.IsValidDate() && chosen.isValid() ? chosen : Clock::now();
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

void RegisterController::RegisterHandled()
{
    const QString failure = FirstFailingCheck();
    if (!failure.isEmpty()) {
        ShowAlert(QStringLiteral("Formulario incompleto"), failure, 1);
        return;
    }
    ShowLoader(QStringLiteral("Registrando"));
    Form form;
    form.AddField(QStringLiteral("name"), ui(QStringLiteral("txtName")).text());
    form.AddField(QStringLiteral("lastname"), ui(QStringLiteral("txtLastName")).text());
    form.AddField(QStringLiteral("birthday"), BirthdayText());
    form.AddField(QStringLiteral("email"), ui(QStringLiteral("txtEmail")).text());
    form.AddField(QStringLiteral("password"), ui(QStringLiteral("txtPassword")).text());
    ServerConnect::Instance()->Post(QStringLiteral("RegisterUser"), form, this,
        [this](const RequestResult& result) { RegisterUserAnswer(result); });
}

void RegisterController::RegisterUserAnswer(const RequestResult& result)
{
    const auto check = AnswerCheck::Upload(
        this, QStringLiteral("No se ha creado el usuario"), QStringLiteral("Error al crear el usuario"));
    // On a failed answer the form stays visible with its inputs, ready to be corrected and sent
    // again.
    if (!check(result))
        return;
    ui(QStringLiteral("RegisterForm")).hide();
    ui(QStringLiteral("welcome")).show();
}

void RegisterController::Return()
{
    OpenScene(QStringLiteral("Login"));
}

} // namespace velmora
