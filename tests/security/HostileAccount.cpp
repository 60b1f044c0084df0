// The account screens' own calls: logging in (with a password or a provider), recovering and
// changing a password, creating an account, registering a property and editing the profile.

#include "HostileCalls.h"

#include "account/LoginController.h"
#include "account/RegisterController.h"
#include "account/TokenPropertyController.h"
#include "account/UserProfileController.h"

namespace velmora::test::hostile {

namespace {

// Both fields get the same text so that the new password and its repetition agree. Taking the base
// class lets the login and the profile screen share this, as both name their fields alike.
void typeNewPassword(ScreenController& s)
{
    s.ui(QStringLiteral("txtNewPassword")).setText(QStringLiteral("Nueva-clave-2027"));
    s.ui(QStringLiteral("txtNewPassword2")).setText(QStringLiteral("Nueva-clave-2027"));
}

} // namespace

// An entry gives the endpoint, the screen, the account, then two steps: the first, left as {} when
// not needed, brings the screen into position and the second triggers the call. "ChangePassword"
// is listed twice, from "Login" and from "UserProfile", so an endpoint name alone does not
// identify an entry.
QList<Call> accountCalls()
{
    QList<Call> calls;
    calls.append({ "LoginUser", QStringLiteral("Login"), kResident, {}, on<LoginController>([](LoginController& s) {
                      // The address typed is the entry's own account, paired with demoPassword().
                      s.ui(QStringLiteral("txtName")).setText(kResident);
                      s.ui(QStringLiteral("txtPassword")).setText(demoPassword());
                      s.LoginUserHandled();
                  }),
        false, true });
    calls.append({ "ForgotPassword", QStringLiteral("Login"), kResident,
        on<LoginController>([](LoginController& s) { s.ShowForgotPassword(); }),
        on<LoginController>([](LoginController& s) {
            // The address asked about differs from the account of the entry, since recovery works
            // from what is typed into the form that the first step opened.
            s.ui(QStringLiteral("txtEmailForgot")).setText(QStringLiteral("inquilino@velmora.test"));
            s.ForgotPasswordHandled();
        }),
        true });
    calls.append(
        { "ChangePassword", QStringLiteral("Login"), kResident, {}, on<LoginController>([](LoginController& s) {
             typeNewPassword(s);
             s.ChangePasswordHandled();
         }),
            true, true });
    // The provider's own dialog is left out: LoginFacebook() receives directly the values that a
    // finished provider login would deliver. The Apple entry below does the same, but passes the
    // full name as one string where this one passes first and last name apart.
    calls.append(
        { "LoginUserFacebook", QStringLiteral("Login"), kResident, {}, on<LoginController>([](LoginController& s) {
             s.LoginFacebook(QStringLiteral("Ana"), QStringLiteral("ana@facebook.com"), QStringLiteral("05/21/1988"),
                 QStringLiteral("female"), QStringLiteral("Robles"), QStringLiteral("1029384756"),
                 QStringLiteral("facebook-access-token"));
         }),
            true, true });
    calls.append(
        { "LoginUserApple", QStringLiteral("Login"), kResident, {}, on<LoginController>([](LoginController& s) {
             s.LoginAppleId(QStringLiteral("Ana Robles"), QStringLiteral("ana@privaterelay.appleid.com"),
                 QStringLiteral("apple-identity-token"), QStringLiteral("001234.abcd"));
         }),
            true, true });
    // The address is none of the accounts declared in HostileCalls.h, and the two passwords are
    // equal, so the form describes a new user with a matching repetition.
    calls.append(
        { "RegisterUser", QStringLiteral("Register"), kResident, {}, on<RegisterController>([](RegisterController& s) {
             s.ui(QStringLiteral("txtName")).setText(QStringLiteral("Beto"));
             s.ui(QStringLiteral("txtLastName")).setText(QStringLiteral("Gil"));
             s.ui(QStringLiteral("txtEmail")).setText(QStringLiteral("beto.gil@velmora.test"));
             s.ui(QStringLiteral("txtPassword")).setText(QStringLiteral("Beto-clave-2027"));
             s.ui(QStringLiteral("txtPassword2")).setText(QStringLiteral("Beto-clave-2027"));
             s.RegisterHandled();
         }),
            true, true });
    // This entry only looks a token up, and it leaves out the trailing flags that the two
    // registering entries after it set.
    calls.append({ "GetPropertyPreregister", QStringLiteral("TokenRegister"), kNewcomer, {},
        on<TokenPropertyController>([](TokenPropertyController& s) {
            s.ui(QStringLiteral("txtToken")).setText(QStringLiteral("LPALMAS01"));
            s.ValidatePreregisterPropertyHandled();
        }) });
    // All five fields are filled before submitting. The token differs from the one looked up
    // above, so the two entries do not depend on each other's token.
    calls.append({ "RegisterProperty", QStringLiteral("TokenRegister"), kNewcomer, {},
        on<TokenPropertyController>([](TokenPropertyController& s) {
            s.ui(QStringLiteral("txtAlias")).setText(QStringLiteral("Casa Nueva"));
            s.ui(QStringLiteral("txtToken")).setText(QStringLiteral("LPALMAS02"));
            s.ui(QStringLiteral("txtNumExt")).setText(QStringLiteral("12"));
            s.ui(QStringLiteral("txtStreet")).setText(QStringLiteral("Calle Ficus"));
            s.ui(QStringLiteral("txtZipCode")).setText(QStringLiteral("45110"));
            s.RegisterPropertyHanled();
        }),
        true, true });
    calls.append({ "RegisterSubToken", QStringLiteral("TokenRegister"), kNewcomer, {},
        on<TokenPropertyController>([](TokenPropertyController& s) {
            // The subtoken view is opened before its field is filled and submitted.
            s.ViewRegisterSubtoken();
            s.ui(QStringLiteral("txtSubtoken")).setText(QStringLiteral("OLIVO-7K2M"));
            s.RegisterSubtokenHandled();
        }),
        true, true });
    // Nothing is typed here, so what is submitted is what the screen already holds after loading
    // the profile.
    calls.append({ "UpdateProfileUser", QStringLiteral("UserProfile"), kResident, {},
        on<UserProfileController>([](UserProfileController& s) { s.UpdateUserProfileHandled(); }), true, true });
    calls.append({ "ChangePassword", QStringLiteral("UserProfile"), kResident, {},
        on<UserProfileController>([](UserProfileController& s) {
            // Unlike the login screen's entry, this one has to open the password form first; the
            // typing is shared through typeNewPassword().
            s.ViewChangePassword();
            typeNewPassword(s);
            s.ChangePasswordHandled();
        }),
        true, true });
    return calls;
}

} // namespace velmora::test::hostile
