#pragma once

#include "net/ServerConnect.h"
#include "ui/ScreenController.h"

namespace velmora {

// The login screen: e-mail login, the silent login of a remembered session, and the choice
// between the dashboard and property registration once the user is known.
class LoginController : public ScreenController {
    Q_OBJECT
    // Whether the device offers these sign-ins (the buttons are drawn only then).
    Q_PROPERTY(bool FacebookAvailable READ FacebookAvailable CONSTANT)
    Q_PROPERTY(bool AppleAvailable READ AppleAvailable CONSTANT)

public:
    explicit LoginController(QObject* parent = nullptr);

    void Start() override { ValidateLogin(); }

    Q_INVOKABLE void ValidateLogin();
    Q_INVOKABLE void LoginUserHandled();
    Q_INVOKABLE void LoginUser(const QString& name, const QString& password);
    Q_INVOKABLE void CheckProperty(const QString& jsonLastPropertyFromServer);
    Q_INVOKABLE void RegisterUser();
    Q_INVOKABLE void LoginFacebookHandled();
    Q_INVOKABLE void LoginAppleIdHandled();
    Q_INVOKABLE void LoginTwitterHandled();
    // The receivers of the sign-in components' events, subscribed while this screen is open.
    void LoginFacebook(const QString& name, const QString& email, const QString& birthday, const QString& gender,
        const QString& lastname, const QString& id, const QString& token);
    void LoginAppleId(const QString& name, const QString& email, const QString& token, const QString& id);
    bool FacebookAvailable() const;
    bool AppleAvailable() const;
    Q_INVOKABLE void ForgotPasswordHandled();
    Q_INVOKABLE void ChangePasswordHandled();
    Q_INVOKABLE void LoadTest();
    // The "forgot your password" link: the sheet pnlForgotPassword with its form, ready for the e-mail.
    Q_INVOKABLE void ShowForgotPassword();
    Q_INVOKABLE void CloseForgotPassword();
    // Back to the login form once the new password is set, to log in with it.
    Q_INVOKABLE void CloseChangePassword();
    // The way out of the forced new password: the temporary login is dropped as a logout drops a
    // session (nothing of it stays stored), and the login form comes back empty.
    Q_INVOKABLE void CancelChangePassword();

private:
    // Whether the answer's token is made from these credentials even though the flag reads
    // "True": it is when the typed credentials are not the remembered ones, whose token the
    // server would refuse for them.
    enum class Token { KeepStored, FromTheseCredentials };
    void SendLogin(const QString& name, const QString& password, Token token);
    void LoginUserHandledAnswer(const QString& name, const QString& password, Token token, const RequestResult& result);
};

} // namespace velmora
