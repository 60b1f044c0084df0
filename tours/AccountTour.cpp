/*
 * Returns the account part of the tour as plain data: for Login, Register, TokenRegister and
 * UserProfile, entries made of a screen name, a view name and a function that brings the screen
 * into that view. The functions work on the ScreenController they are given, either by invoking
 * one of its methods or by showing, hiding and filling elements looked up by name. Building the
 * list touches no screen; that happens when a caller runs an entry's function.
 */
#include "tours/AccountTour.h"

#include "ui/ScreenController.h"

namespace velmora {

QList<TourView> accountTourViews()
{
    // The methods given as strings are resolved at run time by Qt's meta-object system, so each
    // must be a slot or Q_INVOKABLE that can be called without arguments. After a rename the code
    // still compiles, but the call fails with no more than a logged warning.
    return {
        { QStringLiteral("Login"), QStringLiteral("Login-ForgotPassword"),
            [](ScreenController& s) { QMetaObject::invokeMethod(&s, "ShowForgotPassword"); } },
        { QStringLiteral("Login"), QStringLiteral("Login-ChangePassword"),
            [](ScreenController& s) {
                s.ui(QStringLiteral("passwordChanged")).show();
                s.ui(QStringLiteral("pnlChangePassword")).show();
            } },
        // The screens' alert and busy overlay, built the first time they are shown.
        { QStringLiteral("Login"), QStringLiteral("Login-Alert"),
            [](ScreenController& s) { QMetaObject::invokeMethod(&s, "LoginUserHandled"); } },
        { QStringLiteral("Login"), QStringLiteral("Login-Busy"),
            [](ScreenController& s) { s.ShowLoader(QStringLiteral("Iniciando sesión")); } },
        { QStringLiteral("Register"), QStringLiteral("Register-Welcome"),
            [](ScreenController& s) {
                s.ui(QStringLiteral("RegisterForm")).hide();
                s.ui(QStringLiteral("welcome")).show();
            } },
        { QStringLiteral("TokenRegister"), QStringLiteral("TokenRegister-Form"),
            [](ScreenController& s) {
                s.ui(QStringLiteral("txtToken")).setText(QStringLiteral("LPALMAS01"));
                s.ui(QStringLiteral("txtAlias")).setText(QStringLiteral("Casa Ficus"));
                s.ui(QStringLiteral("txtStreet")).setText(QStringLiteral("Calle Ficus"));
                s.ui(QStringLiteral("txtNumExt")).setText(QStringLiteral("34"));
                s.ui(QStringLiteral("txtZipCode")).setText(QStringLiteral("45110"));
                // The address fields are locked after they are filled, the still empty txtNumInt
                // among them; txtToken and txtAlias are left as they are.
                for (const char* input : { "txtStreet", "txtNumExt", "txtNumInt", "txtZipCode" })
                    s.ui(QString::fromLatin1(input)).setEnabled(false);
            } },
        { QStringLiteral("TokenRegister"), QStringLiteral("TokenRegister-Map"),
            [](ScreenController& s) { QMetaObject::invokeMethod(&s, "ViewMap"); } },
        { QStringLiteral("TokenRegister"), QStringLiteral("TokenRegister-Subtoken"),
            [](ScreenController& s) { QMetaObject::invokeMethod(&s, "ViewRegisterSubtoken"); } },
        { QStringLiteral("UserProfile"), QStringLiteral("UserProfile-EmailChanged"),
            [](ScreenController& s) { s.ui(QStringLiteral("emailChanged")).show(); } },
        { QStringLiteral("UserProfile"), QStringLiteral("UserProfile-ChangePassword"),
            [](ScreenController& s) { QMetaObject::invokeMethod(&s, "ViewChangePassword"); } },
    };
}

} // namespace velmora
