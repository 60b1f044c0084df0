/*
 * Builds made-up comment box records and the answers that carry them, and opens the real screen
 * controller against a scripted loopback server. A test sets up, logs in with some roles and opens
 * the screen with the entries to be served; it then reads both the screen and the requests the
 * server recorded. Setting up comes first, because it creates the server and the host and stores
 * the server's URL in the shared AppDataConfig, which the login then fills further. Waits compare
 * a request count taken before an action with the current one, so an older request is not mistaken
 * for the new one.
 */
#pragma once

// The comment box's screen against a scripted server: the records it is fed and one fixture
// that opens the screen for a user of some roles.

#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "community/CommentBoxController.h"
#include "state/AppDataConfig.h"

#include <QtTest>

#include <memory>

namespace velmora::test::commentbox {

inline const QString kSuccess = QStringLiteral("Success");

// The home's id is derived from the person's: person 3 lives in property 103. Everyone has the
// last name Ruiz, which the expected texts in the tests rely on.
inline NeighborInAsociation person(
    int id, const QString& name, const QString& street = QStringLiteral("Calle Olivo"), int number = 12)
{
    ProfileUserNeighbor who;
    who.Id = id;
    who.Name = name;
    who.LastName = QStringLiteral("Ruiz");
    NeighborProperty home;
    home.Id = 100 + id;
    home.Street = street;
    home.NumExt = number;
    return { who, home };
}

// The content carries the id, so entry 1 can be recognised on screen as "Entrada 1". No reply is
// set; a test that needs one adds it.
inline CommentboxUser anEntry(int id, const QString& status, const QString& type = QStringLiteral("Comment"))
{
    CommentboxUser e;
    e.Id = id;
    e.Status = status;
    e.Type = type;
    e.Content = QStringLiteral("Entrada %1").arg(id);
    e.CommentDate = QDateTime(QDate(2026, 12, 20), QTime(10, 30));
    e.User = person(1, QStringLiteral("Lucía"));
    e.Admin = person(3, QStringLiteral("Carmen"), QStringLiteral("Calle Ceiba"), 3);
    return e;
}

inline QByteArray listAnswer(const QList<CommentboxUser>& entries)
{
    // The list goes in as JSON text inside a string field, so it is encoded twice and the client
    // has to decode it separately from the envelope.
    return envelope(kSuccess, {},
        { { QStringLiteral("listComments"), QString::fromUtf8(json::toJson(JsonList<CommentboxUser>(entries))) } });
}

inline VisitCodeVigilant aResident(
    int id, const QString& name, const QString& street, int number, const QStringList& roles = {})
{
    VisitCodeVigilant r;
    const NeighborInAsociation who = person(id, name, street, number);
    r.UserNeighbor = who.Neighbor;
    r.Property = who.Property;
    r.Property->RolesUser = roles;
    return r;
}

inline QByteArray usersAnswer(const QList<VisitCodeVigilant>& users)
{
    return envelope(kSuccess, {},
        { { QStringLiteral("listUsers"), QString::fromUtf8(json::toJson(JsonList<VisitCodeVigilant>(users))) } });
}

// Names the template of each row in order, which tells comments, reports and the empty item apart.
inline QStringList templates(ListModel& list)
{
    QStringList names;
    for (int row = 0; row < list.count(); ++row)
        names << list.item(row).objectName();
    return names;
}

inline QStringList column(ListModel& list, const QString& widget)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)(widget).text();
    return texts;
}

} // namespace velmora::test::commentbox

namespace velmora::test::commentbox {

class CommentBoxFixture {
protected:
    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;

    // The selected property: id 5 in association 77, with these roles and this chat switch.
    void logIn(const QStringList& roles, const QString& chat = QStringLiteral("Enabled"))
    {
        test::logInAs(42, 5, roles);
        AssociationNeighbor association;
        association.Id = 77;
        association.EnabledNeighborChat = chat;
        AppDataConfig::Instance()->CurrentProperty->Assocation = association;
    }

    // Replaces the scripted answer, then waits until a new request has arrived and the loader is
    // gone. If that takes too long it only warns and still returns the screen, so the caller's own
    // checks fail. The caller owns the screen; the host holds a bare pointer to it.
    std::unique_ptr<CommentsController> open(const QList<CommentboxUser>& entries = {})
    {
        server->replyTo("GetCommentBox", 200, listAnswer(entries));
        auto screen = std::make_unique<CommentsController>();
        host->controller = screen.get();
        const int before = count("GetCommentBox");
        screen->Start();
        if (!test::waitUntil([&] { return count("GetCommentBox") > before && !screen->loader().shown(); }))
            qWarning("no comment box answer");
        return screen;
    }

    int count(const QByteArray& endpoint) const
    {
        int n = 0;
        for (const auto& request : server->requests())
            n += request.endpoint() == endpoint;
        return n;
    }

    // Searches from the end, so the newest request wins. Gives null when the endpoint was not
    // called; the result points into the server's record and is not a copy.
    const test::CapturedRequest* last(const QByteArray& endpoint)
    {
        const auto& all = server->requests();
        for (qsizetype i = all.size() - 1; i >= 0; --i)
            if (all.at(i).endpoint() == endpoint)
                return &all.at(i);
        return nullptr;
    }

    // Waits for one more request to the endpoint than before.
    bool sent(const QByteArray& endpoint, int before)
    {
        return test::waitUntil([&] { return count(endpoint) > before; });
    }

    void setUp()
    {
        test::freshRun();
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("CommentBox"));
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
        // Scripted here for every test, so a test only scripts the answers it is about.
        server->replyTo("UpdateSeenReplayCommmentboxUser", 200, envelope(kSuccess));
    }
    void tearDown()
    {
        host.reset();
        server.reset();
    }
};

} // namespace velmora::test::commentbox
