/*
 * Logs a person in and decides which scene follows. Typed or remembered credentials pass through
 * SendLogin to LoginUserHandledAnswer; Facebook and Apple sign-ins arrive as signals and go out
 * through SendSocialLogin. Both paths store the session, set the token and end in CheckProperty,
 * which opens the dashboard or the property registration. A profile whose status is PasswordReset
 * stops before that, at the panel for a new password. The stored keys written here are the ones
 * ValidateLogin reads at the next start.
 */
#include "account/LoginController.h"

#include "account/AppleIdController.h"
#include "account/FacebookController.h"
#include "account/LogoutController.h"
#include "account/NewPassword.h"
#include "account/SocialSignIn.h"
#include "net/Completion.h"
#include "platform/AppleSignIn.h"
#include "platform/FacebookSignIn.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/Logging.h"
#include "state/PushNotificationsHandler.h"
#include "state/SecureToken.h"
#include "ui/SceneHost.h"

namespace velmora {

namespace {
QString stored(const char* key)
{
    return EncryptedPreferences::Read(QString::fromLatin1(key));
}
void store(const char* key, const QString& value)
{
    EncryptedPreferences::Write(QString::fromLatin1(key), value);
}

bool isIos()
{
#if defined(Q_OS_IOS)
    return true;
#else
    return false;
#endif
}
} // namespace

LoginController::LoginController(QObject* parent)
    : ScreenController(parent)
{
    // Both the outer panels and the pages inside them start hidden; the handlers below show the
    // one they need.
    for (const char* panel :
        { "pnlChangePassword", "passwordForgot", "successForgot", "passwordChanged", "successChangedPassword" })
        ui(QString::fromLatin1(panel)).hide();
    ui(QStringLiteral("pnlForgotPassword")).hide();
    ui(QStringLiteral("loginSocialiOS")).setShown(isIos());
    ui(QStringLiteral("loginSocialAndroid")).setShown(!isIos());
    // Subscribed now; the connections end with this screen, so only the open one receives.
    if (FacebookController* facebook = FacebookController::Instance())
        connect(facebook, &FacebookController::onLoginInFacebook, this, &LoginController::LoginFacebook);
    if (AppleIdController* apple = AppleIdController::Instance())
        connect(apple, &AppleIdController::onLoginInApple, this, &LoginController::LoginAppleId);
}

void LoginController::ValidateLogin()
{
    // Both keys must match. DeleteDataLogin writes "False" and "none", so after a logout the
    // screen waits for the user.
    if (stored("Logged") != QLatin1String("True") || stored("LoggingUser") != QLatin1String("User"))
        return;
    const QString type = stored("LoggingType");
    if (type == QLatin1String("System")) {
        qCInfo(lcApp) << "LoggingType System";
        LoginUser(stored("Nickname"), stored("Password"));
    } else if (type == QLatin1String("Facebook") && FacebookAvailable() && FacebookController::Instance()) {
        // ResumeLogin rather than FBlogin: the controller may already have begun a sign-in when it
        // was constructed, and its signal will reach this screen.
        FacebookController::Instance()->ResumeLogin();
    } else if (type == QLatin1String("Apple") && AppleAvailable() && AppleIdController::Instance()) {
        AppleIdController::Instance()->ResumeLogin();
    } else if (type == QLatin1String("Facebook") || type == QLatin1String("Twitter")
        || type == QLatin1String("Apple")) {
        // A remembered type that cannot be resumed here leaves the form waiting, with the stored
        // keys as they were.
        qCInfo(lcApp).noquote() << "No" << type << "sign-in on this screen";
    }
}

void LoginController::LoginUserHandled()
{
    const QString name = ui(QStringLiteral("txtName")).text();
    const QString password = ui(QStringLiteral("txtPassword")).text();
    if (name.isEmpty() || password.isEmpty()) {
        ShowAlert(
            QStringLiteral("Datos de acceso requeridos"), QStringLiteral("Debes ingresar tus datos de acceso"), 1);
        return;
    }
    // Compared before the request, because the answer overwrites both keys. With "ana" and
    // "secret1" stored, typing "ana" and "secret2" gives FromTheseCredentials; typing the stored
    // pair again keeps the token.
    const bool remembered = name == stored("Nickname") && password == stored("Password");
    SendLogin(name, password, remembered ? Token::KeepStored : Token::FromTheseCredentials);
}

void LoginController::LoginUser(const QString& name, const QString& password)
{
    // ValidateLogin passes the stored credentials, so the token stored with them still belongs to
    // them.
    SendLogin(name, password, Token::KeepStored);
}

void LoginController::SendLogin(const QString& name, const QString& password, Token token)
{
    ShowLoader(QStringLiteral("Iniciando sesión"));
    Form form;
    form.AddField(QStringLiteral("user"), name);
    form.AddField(QStringLiteral("password"), password);
    // The credentials are captured by value: the answer comes after this method has returned, and
    // has to store the pair that was sent even if the inputs have changed since.
    ServerConnect::Instance()->Post(
        QStringLiteral("LoginUser"), form, this, [this, name, password, token](const RequestResult& result) {
            LoginUserHandledAnswer(name, password, token, result);
        });
}

void LoginController::LoginUserHandledAnswer(
    const QString& name, const QString& password, Token token, const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, QStringLiteral("Login de usuario incorrecto"))(result);
    if (!envelope)
        return;
    // The profile is taken both as raw text, to be stored, and decoded, to be used. Each check
    // returns before the first write, so an answer without a readable profile leaves the stored
    // login and CurrentProfileUser alone.
    const auto profileJson = envelope->Entry(QStringLiteral("Profile"));
    if (!profileJson)
        return;
    const auto profile = envelope->Decode<ProfileUserNeighbor>(QStringLiteral("Profile"));
    if (!profile)
        return;
    // A missing entry becomes an empty text, which CheckProperty takes as no property.
    const QString lastProperty = envelope->Entry(QStringLiteral("LastProperty")).value_or(QString());

    // Set before the status is looked at, since ChangePasswordHandled needs the user's Id on the
    // PasswordReset path as well.
    AppDataConfig::Instance()->CurrentProfileUser = *profile;
    // The constructor and a successful password change hide this page, so it has to be shown again
    // before its panel can open.
    ui(QStringLiteral("passwordChanged")).show();
    ui(QStringLiteral("passwordForgot")).show();

    // The temporary credentials are stored and get a token, but Logged is not written and
    // CheckProperty is not reached: the user stays on this screen until the password is changed or
    // the change is cancelled.
    if (profile->Status == QLatin1String("PasswordReset")) {
        ui(QStringLiteral("pnlChangePassword")).show();
        store("Nickname", name);
        store("Password", password);
        store("SecureToken", QString());
        SecureToken::setToken(name, password);
        return;
    }
    ui(QStringLiteral("pnlChangePassword")).hide();
    store("Logged", QStringLiteral("True"));
    store("LoggingType", QStringLiteral("System"));
    store("LoggingUser", QStringLiteral("User"));
    store("Nickname", name);
    store("Password", password);
    store("UserProfile", *profileJson);
    // Emptied before setToken runs, so that a token made from the previous credentials is not kept
    // for these.
    if (token == Token::FromTheseCredentials)
        store("SecureToken", QString());
    SecureToken::setToken(name, password);
    qCInfo(lcApp) << "Login: Logged";
    // Comes last because it may leave this screen; the session has to be stored by then.
    CheckProperty(lastProperty);
}

void LoginController::CheckProperty(const QString& json)
{
    AppDataConfig* config = AppDataConfig::Instance();
    std::optional<NeighborProperty> current;
    // An empty text and "none" both mean the user has no property: current stays empty, and the
    // registration scene opens below.
    if (!json.isEmpty() && json != QLatin1String("none")) {
        const auto server = decodePayload<NeighborProperty>(json, QStringLiteral("LastProperty"));
        // A text that cannot be decoded ends here: no scene opens and CurrentProperty keeps its
        // value.
        if (!server)
            return;
        const QString storedText = stored("CurrentProperty");
        const auto device = storedText.isEmpty() ? std::nullopt : json::fromJson<NeighborProperty>(storedText);
        // The same property on both sides: the server's copy is used, as its other fields may have
        // changed since the device stored its own.
        if (device && device->Id == server->Id) {
            current = server;
        } else {
            // With property 7 stored and 9 from the server, the text of 9 replaces the stored one
            // while this run works with 7. With nothing stored, 9 is both stored and used.
            store("CurrentProperty", json);
            current = device ? device : server;
        }
    }
    // Assigned even when empty, so a property left from an earlier session does not survive;
    // TokenPropertyController's way back depends on it.
    config->CurrentProperty = current;
    if (!current) {
        OpenScene(QStringLiteral("TokenRegister"));
        return;
    }
    // Reached only with a property; a user sent to TokenRegister has returned above without
    // registering for pushes.
    PushNotificationsHandler::Instance()->RegisterPushNotificationService(config->UserId());
    OpenScene(QStringLiteral("Dashboard"));
}

void LoginController::RegisterUser()
{
    LoadScene(QStringLiteral("Register"));
}

void LoginController::LoginFacebookHandled()
{
    if (FacebookController* facebook = FacebookController::Instance())
        facebook->FBlogin();
}

void LoginController::LoginAppleIdHandled()
{
    if (AppleIdController* apple = AppleIdController::Instance())
        apple->AppleIdLogin();
}
// Twitter sign-in is not offered: the screen draws no button for it.
void LoginController::LoginTwitterHandled() { }

bool LoginController::FacebookAvailable() const
{
    return FacebookSignIn::current() != nullptr;
}
bool LoginController::AppleAvailable() const
{
    return AppleSignIn::current() != nullptr;
}

void LoginController::LoginFacebook(const QString& name, const QString& email, const QString& birthday,
    const QString& gender, const QString& lastname, const QString& id, const QString& token)
{
    Form form;
    // The first entry spells out std::pair to fix the list's element type; the bare braces after
    // it are converted to that type. The keys are the field names the server receives.
    for (const auto& [key, value] : { std::pair { "name", name }, { "email", email }, { "birthday", birthday },
             { "gender", gender }, { "lastname", lastname }, { "id", id }, { "token", token } })
        form.AddField(QString::fromLatin1(key), value);
    SendSocialLogin(this,
        { QStringLiteral("LoginUserFacebook"), QStringLiteral("Iniciando sesión con Facebook"),
            QStringLiteral("Facebook"), QStringLiteral("Facebook Login: Logged") },
        form);
}

void LoginController::LoginAppleId(const QString& name, const QString& email, const QString& token, const QString& id)
{
    Form form;
    // Apple supplies no birthday, gender or last name, so this form carries four fields where
    // Facebook's has seven.
    for (const auto& [key, value] :
        { std::pair { "name", name }, { "email", email }, { "token", token }, { "id", id } })
        form.AddField(QString::fromLatin1(key), value);
    SendSocialLogin(this,
        { QStringLiteral("LoginUserApple"), QStringLiteral("Iniciando sesión con Apple"), QStringLiteral("Apple"),
            QStringLiteral("Apple Login: Logged") },
        form);
}

void LoginController::ForgotPasswordHandled()
{
    const QString email = ui(QStringLiteral("txtEmailForgot")).text();
    if (email.isEmpty()) {
        ShowAlert(QStringLiteral("Recuperar contraseña"), QStringLiteral("Escribe el correo electrónico"), 1);
        return;
    }
    ShowLoader(QStringLiteral("Recuperando contraseña"));
    Form form;
    form.AddField(QStringLiteral("email"), email);
    ServerConnect::Instance()->Post(QStringLiteral("ForgotPassword"), form, this, [this](const RequestResult& result) {
        if (!AnswerCheck::Refusal(this, QStringLiteral("Recuperar contraseña"))(result))
            return;
        // The form page gives way to the success page inside the same panel; ShowForgotPassword
        // swaps them back the next time it opens.
        ui(QStringLiteral("passwordForgot")).hide();
        ui(QStringLiteral("successForgot")).show();
    });
}

void LoginController::ChangePasswordHandled()
{
    const QString password = ui(QStringLiteral("txtNewPassword")).text();
    const QString repeated = ui(QStringLiteral("txtNewPassword2")).text();
    const QString title = QStringLiteral("Nueva contraseña");
    // Both texts need at least 6 characters and must match: "abc12" typed twice fails on length,
    // "secret1" with "secret2" on the comparison. Nothing is sent in either case.
    if (const QString problem = NewPasswordProblem(password, repeated); !problem.isEmpty()) {
        ShowAlert(title, problem, 1);
        return;
    }
    // Filled by the login answer that opened this panel, and emptied by a logout.
    const auto& user = AppDataConfig::Instance()->CurrentProfileUser;
    if (!user) {
        ShowAlert(title, QStringLiteral("Error al obtener información de usuario"), 2);
        return;
    }
    ShowLoader(QStringLiteral("Cambiando password"));
    Form form;
    form.AddField(QStringLiteral("password"), password);
    form.AddField(QStringLiteral("idUser"), user->Id);
    ServerConnect::Instance()->Post(QStringLiteral("ChangePassword"), form, this, [this](const RequestResult& result) {
        if (!AnswerCheck::Refusal(this, QStringLiteral("Recuperar contraseña"))(result))
            return;
        ui(QStringLiteral("passwordChanged")).hide();
        ui(QStringLiteral("successChangedPassword")).show();
        // The temporary password no longer applies, so it leaves the input here and the stored
        // keys on the next line. CurrentProfileUser stays until the next login replaces it.
        ui(QStringLiteral("txtPassword")).setText(QString());
        LogoutController::Instance()->DeleteDataLogin();
    });
}

void LoginController::ShowForgotPassword()
{
    // Resets the pages before the panel appears, or a second visit would open on the success page
    // of the first.
    ui(QStringLiteral("successForgot")).hide();
    ui(QStringLiteral("passwordForgot")).show();
    ui(QStringLiteral("pnlForgotPassword")).show();
}

void LoginController::CloseForgotPassword()
{
    ui(QStringLiteral("pnlForgotPassword")).hide();
}

void LoginController::CloseChangePassword()
{
    ui(QStringLiteral("pnlChangePassword")).hide();
}

void LoginController::CancelChangePassword()
{
    // The inputs are emptied by hand; LogOutSession takes care of the stored keys and the session
    // state.
    for (const char* input : { "txtPassword", "txtNewPassword", "txtNewPassword2" })
        ui(QString::fromLatin1(input)).setText(QString());
    ui(QStringLiteral("pnlChangePassword")).hide();
    LogoutController::Instance()->LogOutSession();
}

void LoginController::LoadTest()
{
    LoadScene(QStringLiteral("Test"));
}

} // namespace velmora
