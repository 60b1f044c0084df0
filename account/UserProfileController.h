#pragma once

#include "dates/DatetimeInput.h"
#include "net/ServerConnect.h"
#include "ui/ScreenController.h"

namespace velmora {

// The logged-in user's own profile: name, last name, e-mail, telephone and birthday, saved to
// the server; a new e-mail is confirmed by the server separately (the emailChanged notice).
class UserProfileController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* dtBirthday READ birthdayObject CONSTANT)

public:
    explicit UserProfileController(QObject* parent = nullptr);

    void Start() override;
    DatetimeInput& dtBirthday() { return m_birthday; }

    Q_INVOKABLE void SetProfileUser();
    Q_INVOKABLE void UpdateUserProfileHandled();
    Q_INVOKABLE static bool VerifyEmailAddress(const QString& email);
    Q_INVOKABLE void LogOut();
    // The password change: txtNewPassword twice (txtNewPassword2), sent as ChangePassword. The
    // session's token is made from the old password, so a changed one ends the session: the
    // stored login is reset and pnlPasswordChanged leads to the login.
    Q_INVOKABLE void ViewChangePassword();
    Q_INVOKABLE void CloseChangePassword();
    Q_INVOKABLE void ChangePasswordHandled();
    // Back to the screen the profile was opened from (the dashboard when there is none).
    Q_INVOKABLE void Return() override;

private:
    QString FirstFailingCheck();
    void UpdateProfileUserAnswer(const RequestResult& result);
    void ChangePasswordAnswer(const RequestResult& result);
    QObject* birthdayObject() { return &m_birthday; }

    DatetimeInput m_birthday;
};

} // namespace velmora
