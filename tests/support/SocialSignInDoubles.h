#pragma once

#include "platform/AppleSignIn.h"
#include "platform/FacebookSignIn.h"

namespace velmora::test {

// A Facebook service that records what it was asked and answers when the test says so.
class FacebookSignInDouble : public FacebookSignIn {
public:
    bool loggedIn = false;
    int logIns = 0;
    QStringList permissions;
    QStringList queries;
    QString accessToken;

    bool IsLoggedIn() const override { return loggedIn; }
    void LogIn(const QStringList& readPermissions) override
    {
        ++logIns;
        permissions = readPermissions;
    }
    void QueryProfile(const QString& graphPath) override { queries.append(graphPath); }
    void QueryPicture(const QString& graphPath) override { queries.append(graphPath); }
    void LogOut() override { loggedIn = false; }
    QString AccessToken() const override { return loggedIn ? accessToken : QString(); }

    // The person signed in (or not) and the profile query answered.
    void finishLogIn(bool session)
    {
        loggedIn = session;
        emit loginFinished();
    }
};

// A Sign in with Apple service that answers when the test says so.
class AppleSignInDouble : public AppleSignIn {
public:
    int signIns = 0;
    void SignIn() override { ++signIns; }
};

} // namespace velmora::test
