/*
 * Runs the client and raw requests against one DevServer whose SQLite file lies in a temporary
 * folder. Two ways lead to the server: call() posts straight to an endpoint as a given user, while
 * logInAs() and openCommentBox() drive the client's own controllers. The request helpers build on
 * each other: home() and associationOf() read homeProperty(), which asks the server with the
 * number from id(), and both lookups are cached in the fixture. startServer() has to run before
 * setUp(), because setUp() takes the API address from the running server.
 */
#pragma once

// The comment box against the real stand-in server: the demo users, their homes, the requests
// of each as the client sends them, and the way in through the client's login.

#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "community/CommentBoxController.h"
#include "state/AppDataConfig.h"
#include "state/DashboardNotification.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace velmora::test::commentbox {

inline const QString kResident = QStringLiteral("residente@velmora.test");
inline const QString kTenant = QStringLiteral("inquilino@velmora.test");
inline const QString kAdmin = QStringLiteral("admin@velmora.test");
inline const QString kSecretary = QStringLiteral("secretaria@velmora.test");
inline const QString kTreasurer = QStringLiteral("tesorero@velmora.test");
inline const QString kGuard = QStringLiteral("caseta@velmora.test");
inline const QString kNotAdministration = QStringLiteral("Solo la administración puede realizar esta operación");
inline const QString kNotGuard = QStringLiteral("Solo la caseta de vigilancia puede realizar esta operación");
inline const QString kNoSuchEntry = QStringLiteral("El comentario no existe");

// The home each demo user acts through here.
inline QString homeOf(const QString& user)
{
    // A user missing here yields an empty name. homeProperty() then finds nothing under it and
    // returns a default NeighborProperty.
    static const QHash<QString, QString> homes { { kResident, "Casa Olivo" }, { kTenant, "Casa Jacaranda" },
        { kAdmin, "Casa Ceiba" }, { kSecretary, "Casa Laurel" }, { kTreasurer, "Casa Nogal" },
        { kGuard, "Caseta principal" } };
    return homes.value(user);
}

inline QStringList contents(const QList<CommentboxUser>& entries)
{
    QStringList texts;
    for (const CommentboxUser& e : entries)
        texts << e.Type + QLatin1Char(':') + e.Content.left(12);
    return texts;
}

} // namespace velmora::test::commentbox

namespace velmora::test::commentbox {

class CommentBoxServerFixture {
protected:
    // Declared before the server so that it is destroyed after it: the database file's folder
    // outlives the server that uses it.
    QTemporaryDir dir;
    std::unique_ptr<DevServer> server;
    std::unique_ptr<RecordingSceneHost> host;
    QHash<QString, int> ids;
    // Keyed by user and property name, so one user can have several homes here.
    QHash<QPair<QString, QString>, NeighborProperty> properties;

    std::optional<ResponseAPI> call(const QString& endpoint, const QString& user, const Fields& fields)
    {
        return postAs(*server, user, endpoint, fields);
    }

    QString id(const QString& user)
    {
        // Only the first call for a user logs in; later ones read the cache.
        if (!ids.contains(user)) {
            freshClient(*server);
            const auto answer = clientPost(QStringLiteral("LoginUser"), [&] {
                Form f;
                f.AddField(QStringLiteral("user"), user);
                f.AddField(QStringLiteral("password"), demoPassword());
                return f;
            }());
            const auto profile = answer ? answer->Decode<ProfileUserNeighbor>(QStringLiteral("Profile")) : std::nullopt;
            // A failed login is stored as -1 as well, so it is not tried again and later requests
            // carry "-1" as the user's number.
            ids.insert(user, profile ? profile->Id : -1);
        }
        return QString::number(ids.value(user));
    }

    NeighborProperty homeProperty(const QString& user, const QString& alias = QString())
    {
        // Without an alias the user's usual home from homeOf() is meant.
        const auto key = qMakePair(user, alias.isEmpty() ? homeOf(user) : alias);
        if (!properties.contains(key)) {
            const auto answer = call(QStringLiteral("GetPropertiesNeighborByUser"), user,
                Fields { { "idUser", id(user) }, { "idProperty", "0" } });
            const auto list
                = answer ? answer->Decode<JsonList<NeighborProperty>>(QStringLiteral("Properties")) : std::nullopt;
            // The whole answer is stored, not just the home asked for, so another alias of the
            // same user needs no second request. A name the server did not send stays out of the
            // cache: the next call asks again, and the caller gets a default NeighborProperty.
            for (const NeighborProperty& p : list.value_or(JsonList<NeighborProperty>()))
                properties.insert(qMakePair(user, p.Name), p);
        }
        return properties.value(key);
    }
    QString home(const QString& user, const QString& alias = QString())
    {
        return QString::number(homeProperty(user, alias).Id);
    }
    QString associationOf(const QString& user, const QString& alias = QString())
    {
        return QString::number(homeProperty(user, alias).Association().Id);
    }

    std::optional<ResponseAPI> view(const QString& user, const QString& userType, const QString& alias = QString())
    {
        return call(QStringLiteral("GetCommentBox"), user,
            Fields { { "idProperty", home(user, alias) }, { "AssociationId", associationOf(user, alias) },
                { "UserType", userType } });
    }
    // A failed call, an undecodable list and an empty box all come back as an empty list. Use
    // view() where the test has to tell them apart.
    QList<CommentboxUser> entries(const QString& user, const QString& userType, const QString& alias = QString())
    {
        const auto answer = view(user, userType, alias);
        const auto list
            = answer ? answer->Decode<JsonList<CommentboxUser>>(QStringLiteral("listComments")) : std::nullopt;
        return list.value_or(JsonList<CommentboxUser>());
    }
    // Returns the first match in the order the server sent the entries, or nullopt.
    std::optional<CommentboxUser> entryWith(const QString& user, const QString& userType, const QString& start)
    {
        for (const CommentboxUser& e : entries(user, userType))
            if (e.Content.startsWith(start))
                return e;
        return std::nullopt;
    }
    std::optional<ResponseAPI> reply(const QString& user, int entryId, const QString& text)
    {
        return call(QStringLiteral("SaveReplayCommmentboxUser"), user,
            Fields { { "idUser", id(user) }, { "PropertyId", home(user) }, { "CommentboxId", QString::number(entryId) },
                { "Comment", text } });
    }
    int unseenComments(const QString& user)
    {
        const auto answer = call(QStringLiteral("GetDashboardPropertyNeighbor"), user,
            Fields { { "idUser", id(user) }, { "idPropertyId", home(user) } });
        const auto d = answer ? answer->Decode<DashboardProperty>(QStringLiteral("Dashboard")) : std::nullopt;
        // Total minus seen: 5 comments with 1 seen gives 4. -1 means that no dashboard could be
        // read, which 0 would hide.
        return d ? d->TotComments - d->Comments : -1;
    }
    Fields messageFields(const QString& user, const QString& to, const QString& text = QStringLiteral("Hola, vecino"))
    {
        // The first two fields are the sender, the next two the addressee. id(to) and home(to) may
        // themselves send requests, so building the fields needs a running server.
        return Fields { { "idUser", id(user) }, { "PropertyId", home(user) }, { "NeighborPropertyId", home(to) },
            { "NeighborId", id(to) }, { "Comment", text }, { "TypeMessage", "Chat" } };
    }

    void logInAs(const QString& user)
    {
        host->controller = nullptr; // the screen of the previous user is gone
        if (AppDataConfig::Instance()->CurrentProfileUser)
            LogoutController::Instance()->LogOutSession();
        LoginController login;
        // The wait below needs a scene opened after this point; otherwise a Dashboard left from an
        // earlier login would satisfy it at once.
        const qsizetype before = host->opened.size();
        login.LoginUser(user, demoPassword());
        QVERIFY(waitUntil(
            [&] { return host->opened.size() > before && host->opened.last() == QStringLiteral("Dashboard"); }));
        // The dashboard's first step: its counters.
        DashboardNotification::Instance()->DashboardInfo.reset();
        // The counters were emptied just above, so has_value() below can only mean that this
        // request was answered.
        DashboardNotification::Instance()->GetDashboard();
        QVERIFY(waitUntil([] { return DashboardNotification::Instance()->DashboardInfo.has_value(); }));
    }

    // The caller owns the screen; the host is merely pointed at it. logInAs() clears that pointer
    // before the next user comes in.
    std::unique_ptr<CommentsController> openCommentBox()
    {
        auto screen = std::make_unique<CommentsController>();
        host->controller = screen.get();
        screen->Start();
        waitUntil([&] { return !screen->loader().shown(); });
        return screen;
    }

    // Matches the whole message text, not its start; -1 when no row has it.
    static int rowWith(ListModel& list, const QString& text)
    {
        for (int row = 0; row < list.count(); ++row)
            if (list.item(row)(QStringLiteral("Message")).text() == text)
                return row;
        return -1;
    }

    bool startServer()
    {
        server = std::make_unique<DevServer>(dir.filePath(QStringLiteral("commentbox.sqlite")));
        return server->start();
    }
    void setUp()
    {
        freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        host = std::make_unique<RecordingSceneHost>(QStringLiteral("Login"));
    }
    // Server, database and the cached numbers stay, so the next setUp() goes on with the same
    // data.
    void tearDown() { host.reset(); }
};

} // namespace velmora::test::commentbox
