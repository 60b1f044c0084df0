#pragma once

#include "dates/DatetimeInput.h"
#include "net/ServerConnect.h"
#include "ui/ScreenController.h"

namespace velmora {

// The registration screen: a new account from name, last name, birthday, e-mail and password.
// Registering does not log in; the welcome panel leads back to the login.
class RegisterController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* dtBirthday READ birthdayObject CONSTANT)

public:
    explicit RegisterController(QObject* parent = nullptr);

    DatetimeInput& dtBirthday() { return m_birthday; }

    Q_INVOKABLE void RegisterHandled();
    // The e-mail rule of the account forms (IsEmailAddress).
    Q_INVOKABLE static bool VerifyEmailAddress(const QString& email);
    Q_INVOKABLE void Return() override;

private:
    // The first failing check of the form, or an empty text when it can be sent.
    QString FirstFailingCheck();
    // "dd/MM/yyyy": the date field's value when it holds a valid date, else today.
    QString BirthdayText() const;
    void RegisterUserAnswer(const RequestResult& result);
    QObject* birthdayObject() { return &m_birthday; }

    DatetimeInput m_birthday;
};

} // namespace velmora
