// The comment box against a scripted server: what each kind of user gets, how the entries fill
// the two lists, an entry's conversation and its seen mark, the replies, complaints and reports,
// archiving, and the message to a resident with its gates.

#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "community/CommentBoxController.h"
#include "home/DashboardNotification.h"
#include "state/AppDataConfig.h"

#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

const QString kSuccess = QStringLiteral("Success");

NeighborInAsociation person(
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

CommentboxUser anEntry(int id, const QString& status, const QString& type = QStringLiteral("Comment"))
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

QByteArray listAnswer(const QList<CommentboxUser>& entries)
{
    return envelope(kSuccess, {},
        { { QStringLiteral("listComments"), QString::fromUtf8(json::toJson(JsonList<CommentboxUser>(entries))) } });
}

VisitCodeVigilant aResident(
    int id, const QString& name, const QString& street, int number, const QStringList& roles = {})
{
    VisitCodeVigilant r;
    const NeighborInAsociation who = person(id, name, street, number);
    r.UserNeighbor = who.Neighbor;
    r.Property = who.Property;
    r.Property->RolesUser = roles;
    return r;
}

QByteArray usersAnswer(const QList<VisitCodeVigilant>& users)
{
    return envelope(kSuccess, {},
        { { QStringLiteral("listUsers"), QString::fromUtf8(json::toJson(JsonList<VisitCodeVigilant>(users))) } });
}

QStringList templates(ListModel& list)
{
    QStringList names;
    for (int row = 0; row < list.count(); ++row)
        names << list.item(row).objectName();
    return names;
}

QStringList column(ListModel& list, const QString& widget)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)(widget).text();
    return texts;
}

} // namespace

class TestCommentBox : public QObject {
    Q_OBJECT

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

private slots:
    void init()
    {
        test::freshRun();
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("CommentBox"));
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
        server->replyTo("UpdateSeenReplayCommmentboxUser", 200, envelope(kSuccess));
    }
    void cleanup()
    {
        host.reset();
        server.reset();
    }

    // ---- who the user is

    void rolesDecideTheScreen_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("chat");
        QTest::addColumn<QString>("userType");
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("messageButton");
        QTest::addColumn<QString>("newSection");
        const QString box = QStringLiteral("BUZÓN");
        const QString guard = QStringLiteral("REPORTE DE VIGILANCÌA");
        QTest::newRow("resident, chat on") << QStringList {} << "Enabled"
                                           << "Neighbor" << box << true << "NewComment";
        QTest::newRow("resident, chat off") << QStringList {} << "Disabled"
                                            << "Neighbor" << box << false << "NewComment";
        QTest::newRow("resident, chat unset") << QStringList {} << ""
                                              << "Neighbor" << box << false << "NewComment";
        QTest::newRow("treasurer, chat off") << QStringList { "Finanzas" } << "Disabled"
                                             << "Neighbor" << box << false << "NewComment";
        QTest::newRow("administrator, chat off") << QStringList { "Administrador" } << "Disabled"
                                                 << "Admin" << box << true << "NewComment";
        QTest::newRow("secretary, chat unset") << QStringList { "Secretario" } << ""
                                               << "Admin" << box << true << "NewComment";
        QTest::newRow("guard, chat on") << QStringList { "Vigilancia" } << "Enabled"
                                        << "Vigilant" << guard << false << "Report";
        QTest::newRow("guard and administrator") << QStringList { "Vigilancia", "Administrador" } << "Disabled"
                                                 << "Admin" << box << true << "NewComment";
        QTest::newRow("secretary and guard") << QStringList { "Secretario", "Vigilancia" } << "Enabled"
                                             << "Admin" << box << true << "NewComment";
    }
    void rolesDecideTheScreen()
    {
        QFETCH(QStringList, roles);
        QFETCH(QString, chat);
        QFETCH(QString, userType);
        QFETCH(QString, header);
        QFETCH(bool, messageButton);
        QFETCH(QString, newSection);
        logIn(roles, chat);
        auto screen = open();
        const auto* request = last("GetCommentBox");
        QVERIFY(request);
        QCOMPARE(request->field(QStringLiteral("UserType")), userType);
        QCOMPARE(request->field(QStringLiteral("idProperty")), QStringLiteral("5"));
        QCOMPARE(request->field(QStringLiteral("AssociationId")), QStringLiteral("77"));
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), header);
        QCOMPARE(screen->ui(QStringLiteral("btnMessageNeighbor")).shown(), messageButton);
        QCOMPARE(screen->currentSection(), QStringLiteral("List"));

        screen->NewCommentHandled();
        QCOMPARE(screen->currentSection(), newSection);
        screen->Return();
        // Without the button there is no way to the residents: nothing is asked.
        const int before = count("GetUsersVigilant");
        server->replyTo("GetUsersVigilant", 200, usersAnswer({}));
        screen->NewMessageNeighborHandled();
        screen->GetNeighbors();
        if (messageButton) {
            QVERIFY(sent("GetUsersVigilant", before));
            QCOMPARE(screen->currentSection(), QStringLiteral("SelectUser"));
        } else {
            QCOMPARE(screen->currentSection(), QStringLiteral("List"));
            QTest::qWait(0);
            QCOMPARE(count("GetUsersVigilant"), before);
        }
    }

    void openingMarksTheCommentsSeen()
    {
        logIn({});
        DashboardProperty counters;
        counters.TotComments = 5;
        counters.Comments = 1;
        counters.TotNotices = 4;
        counters.Notices = 2;
        DashboardNotification::Instance()->DashboardInfo = counters;
        server->replyTo("UpdateDashboardPropertyNeighbor", 200, envelope(kSuccess));
        auto screen = open();
        QVERIFY(sent("UpdateDashboardPropertyNeighbor", 0));
        const auto stored = json::fromJson<DashboardProperty>(
            last("UpdateDashboardPropertyNeighbor")->field(QStringLiteral("dashboard")).toUtf8());
        QVERIFY(stored);
        QCOMPARE(stored->Comments, 5);
        QCOMPARE(stored->Notices, 2); // the other areas as they were
    }

    void backActions_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("parent"); // empty: the dashboard opens
        QTest::newRow("list") << "List"
                              << "";
        QTest::newRow("new comment") << "NewComment"
                                     << "List";
        QTest::newRow("reply") << "ReplyComment"
                               << "List";
        QTest::newRow("report") << "Report"
                                << "List";
        QTest::newRow("message") << "MessageNeighbor"
                                 << "List";
        QTest::newRow("resident list") << "SelectUser"
                                       << "MessageNeighbor";
    }
    void backActions()
    {
        QFETCH(QString, section);
        QFETCH(QString, parent);
        logIn({});
        auto screen = open();
        screen->SetPanel(section);
        screen->Return();
        if (parent.isEmpty()) {
            QCOMPARE(host->opened.value(host->opened.size() - 1), QStringLiteral("Dashboard"));
        } else {
            QCOMPARE(screen->currentSection(), parent);
            QVERIFY(host->opened.isEmpty());
        }
    }

    // ---- the two lists

    void emptyItemGoesWhereTheListHasNothing_data()
    {
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QStringList>("newList");
        QTest::addColumn<QStringList>("readList");
        const QString c = QStringLiteral("ItemComment");
        const QString e = QStringLiteral("EmptyItem");
        QTest::newRow("only read entries")
            << QStringList { "Read", "Read" } << QStringList { e } << QStringList { c, c };
        QTest::newRow("only new entries")
            << QStringList { "New", "Pending" } << QStringList { c, c } << QStringList { e };
        QTest::newRow("no entries") << QStringList {} << QStringList {} << QStringList { e };
        QTest::newRow("both") << QStringList { "Read", "New" } << QStringList { c } << QStringList { c };
    }
    void emptyItemGoesWhereTheListHasNothing()
    {
        QFETCH(QStringList, statuses);
        QFETCH(QStringList, newList);
        QFETCH(QStringList, readList);
        logIn({});
        QList<CommentboxUser> entries;
        for (const QString& status : statuses)
            entries << anEntry(int(entries.size()) + 1, status);
        auto screen = open(entries);
        QCOMPARE(templates(screen->newComments()), newList);
        QCOMPARE(templates(screen->readComments()), readList);
        if (readList == QStringList { QStringLiteral("EmptyItem") })
            QCOMPARE(screen->readComments().item(0)(QStringLiteral("Title")).text(),
                QStringLiteral("No hay comentarios disponibles"));
    }

    void anEmptyAnswerLeavesTheRowsShown()
    {
        logIn({});
        auto screen = open({ anEntry(1, QStringLiteral("New")) });
        server->replyTo("GetCommentBox", 200, listAnswer({}));
        const int before = count("GetCommentBox");
        screen->RefreshScene();
        QVERIFY(sent("GetCommentBox", before));
        WAIT_VERIFY(!screen->loader().shown());
        QCOMPARE(column(screen->newComments(), QStringLiteral("Message")), QStringList { "Entrada 1" });
        QCOMPARE(templates(screen->readComments()), QStringList { "EmptyItem" }); // once, not twice
        screen->RefreshScene();
        QVERIFY(sent("GetCommentBox", before + 1));
        WAIT_VERIFY(!screen->loader().shown());
        QCOMPARE(templates(screen->readComments()), QStringList { "EmptyItem" });
        // Outside the list section the screen does not reload.
        screen->SetPanel(QStringLiteral("NewComment"));
        screen->RefreshScene();
        QTest::qWait(0);
        QCOMPARE(count("GetCommentBox"), before + 2);
    }

    void aReportUsesItsOwnTemplate()
    {
        logIn({ QStringLiteral("Administrador") });
        CommentboxUser report = anEntry(2, QStringLiteral("New"), QStringLiteral("Report"));
        report.User = person(6, QStringLiteral("Ramón"), QStringLiteral("Av. de las Palmas"), 1);
        auto screen = open({ anEntry(1, QStringLiteral("New")), report, anEntry(3, QStringLiteral("New")) });
        QCOMPARE(templates(screen->newComments()), (QStringList { "ItemComment", "ItemReport", "ItemComment" }));
        QCOMPARE(column(screen->newComments(), QStringLiteral("User")),
            (QStringList { "Lucía Ruiz", "REPORTE VIGILANCIA ", "Lucía Ruiz" }));
        QCOMPARE(column(screen->newComments(), QStringLiteral("Property")),
            (QStringList { "Calle Olivo #12", "Av. de las Palmas #1 Ramón Ruiz", "Calle Olivo #12" }));
    }

    void anEntryShowsItsReply_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("reply"); // "<none>": no reply
        QTest::addColumn<bool>("admin"); // the administrator is there
        QTest::addColumn<QString>("response");
        QTest::addColumn<int>("colour"); // 0 none, 1 reply colour, 2 no-reply colour
        QTest::addColumn<QString>("adminText");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("dateResponse");
        const QString none = QStringLiteral("<none>");
        QTest::newRow("resident, no reply") << "Comment" << none << true << "Sin respuesta" << 2 << ""
                                            << "Lucía Ruiz"
                                            << "";
        QTest::newRow("resident, replied") << "Comment"
                                           << "Lo revisamos" << true << "Lo revisamos" << 1 << "Carmen Ruiz"
                                           << "Lucía Ruiz"
                                           << "2026-12-21 09:05";
        QTest::newRow("an empty reply is a reply") << "Comment"
                                                   << "" << true << "" << 1 << "Carmen Ruiz"
                                                   << "Lucía Ruiz"
                                                   << "2026-12-21 09:05";
        QTest::newRow("administration, no reply") << "Admin" << none << true << "" << 0 << ""
                                                  << "Mensaje de administrador"
                                                  << "";
        QTest::newRow("no administrator, no reply")
            << "Comment" << none << false << "Sin respuesta" << 2 << "Usuario desactivado"
            << "Lucía Ruiz"
            << "";
        QTest::newRow("no administrator, replied") << "Comment"
                                                   << "Listo" << false << "Listo" << 1 << "Usuario desactivado"
                                                   << "Lucía Ruiz"
                                                   << "2026-12-21 09:05";
    }
    void anEntryShowsItsReply()
    {
        QFETCH(QString, type);
        QFETCH(QString, reply);
        QFETCH(bool, admin);
        QFETCH(QString, response);
        QFETCH(int, colour);
        QFETCH(QString, adminText);
        QFETCH(QString, user);
        QFETCH(QString, dateResponse);
        logIn({});
        CommentboxUser entry = anEntry(1, QStringLiteral("New"), type);
        if (reply != QLatin1String("<none>")) {
            entry.Reply = reply;
            entry.ReplyDate = QDateTime(QDate(2026, 12, 21), QTime(9, 5));
        }
        if (!admin)
            entry.Admin.reset();
        auto screen = open({ entry });
        ViewState& item = screen->newComments().item(0);
        QCOMPARE(item(QStringLiteral("Response")).text(), response);
        const QColor expected[] = { QColor(), screen->replyColor, screen->noReplyColor };
        QCOMPARE(item(QStringLiteral("Response")).color(), expected[colour]);
        QCOMPARE(item(QStringLiteral("Admin")).text(), adminText);
        QCOMPARE(item(QStringLiteral("User")).text(), user);
        QCOMPARE(item(QStringLiteral("DateResponse")).text(), dateResponse);
        QCOMPARE(item(QStringLiteral("Check")).alpha(), reply == QLatin1String("<none>") ? 0.0 : 1.0);
        QCOMPARE(item(QStringLiteral("Date")).text(), QStringLiteral("2026-12-20 10:30"));
        QCOMPARE(item(QStringLiteral("Message")).text(), QStringLiteral("Entrada 1"));
    }

    // ---- archiving

    void archiveIsForTheAdministrationOnReadEntries_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("archivable");
        QTest::newRow("administrator, read") << QStringList { "Administrador" } << "Read" << true;
        QTest::newRow("secretary, read") << QStringList { "Secretario" } << "Read" << true;
        QTest::newRow("administrator, new") << QStringList { "Administrador" } << "New" << false;
        QTest::newRow("resident, read") << QStringList {} << "Read" << false;
        QTest::newRow("guard, read") << QStringList { "Vigilancia" } << "Read" << false;
    }
    void archiveIsForTheAdministrationOnReadEntries()
    {
        QFETCH(QStringList, roles);
        QFETCH(QString, status);
        QFETCH(bool, archivable);
        logIn(roles);
        auto screen = open({ anEntry(9, status) });
        const bool read = status == QLatin1String("Read");
        ListModel& list = read ? screen->readComments() : screen->newComments();
        QCOMPARE(list.item(0)(QStringLiteral("btnStore")).shown(), archivable);
        QVERIFY(list.item(0)(QStringLiteral("btnReply")).shown());

        server->replyTo("UpdateStatusCommentBox", 200, envelope(kSuccess));
        const int loads = count("GetCommentBox");
        screen->EntryButton(read, 0, QStringLiteral("btnStore"));
        if (!archivable) {
            QTest::qWait(0);
            QCOMPARE(count("UpdateStatusCommentBox"), 0);
            return;
        }
        QVERIFY(!screen->loader().shown()); // archiving runs without the loader
        QVERIFY(sent("UpdateStatusCommentBox", 0));
        const auto* request = last("UpdateStatusCommentBox");
        QCOMPARE(request->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(request->field(QStringLiteral("Status")), QStringLiteral("Archived"));
        QCOMPARE(request->field(QStringLiteral("CommentboxId")), QStringLiteral("9"));
        QVERIFY(sent("GetCommentBox", loads)); // reloaded
    }

    void aRefusedArchiveShowsTheServersWords()
    {
        logIn({ QStringLiteral("Administrador") });
        auto screen = open({ anEntry(9, QStringLiteral("Read")) });
        server->replyTo(
            "UpdateStatusCommentBox", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("No se pudo")));
        const int loads = count("GetCommentBox");
        screen->EntryButton(true, 0, QStringLiteral("btnStore"));
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().Title, QStringLiteral("Mensajes"));
        QCOMPARE(screen->alert().Content, QStringLiteral("No se pudo"));
        QCOMPARE(count("GetCommentBox"), loads);
    }

    // ---- an entry and its conversation

    void openingAnEntryShowsItsConversationAndMarksItSeen()
    {
        logIn({});
        CommentboxUser entry = anEntry(4, QStringLiteral("Read"));
        MessageCommentboxUser theirs { 1, QStringLiteral("Lo revisamos"), {},
            QDateTime(QDate(2026, 12, 21), QTime(9, 0)), QStringLiteral("Admin") };
        MessageCommentboxUser mine { 2, QStringLiteral("Gracias"), {}, QDateTime(QDate(2026, 12, 21), QTime(9, 30)),
            QStringLiteral("User") };
        entry.Messages = { theirs, mine };
        CommentboxUser silent = anEntry(5, QStringLiteral("New"));
        auto screen = open({ entry, silent });
        screen->EntryButton(true, 0, QStringLiteral("btnReply"));
        QCOMPARE(screen->currentSection(), QStringLiteral("ReplyComment"));
        QVERIFY(screen->currentComment && screen->currentComment->Id == 4);
        ViewState& panel = screen->panel(QStringLiteral("pnlReplyComment"));
        QCOMPARE(panel(QStringLiteral("User")).text(), QStringLiteral("Lucía Ruiz"));
        QCOMPARE(panel(QStringLiteral("Property")).text(), QStringLiteral("Calle Olivo #12"));
        QCOMPARE(panel(QStringLiteral("Date")).text(), QStringLiteral("2026-12-20 10:30"));
        QCOMPARE(panel(QStringLiteral("Message")).text(), QStringLiteral("Entrada 4"));
        QCOMPARE(templates(screen->conversation()), (QStringList { "ItemOtherMessage", "ItemOwnMessage" }));
        QCOMPARE(
            column(screen->conversation(), QStringLiteral("Message")), (QStringList { "Lo revisamos", "Gracias" }));
        QCOMPARE(column(screen->conversation(), QStringLiteral("Date")),
            (QStringList { "2026-12-21 09:00", "2026-12-21 09:30" }));
        QVERIFY(!screen->loader().shown()); // the seen mark runs without the loader
        QVERIFY(sent("UpdateSeenReplayCommmentboxUser", 0));
        const auto* seen = last("UpdateSeenReplayCommmentboxUser");
        QCOMPARE(seen->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(seen->field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        QCOMPARE(seen->field(QStringLiteral("CommentboxId")), QStringLiteral("4"));

        // Back to the list clears the entry; an entry without messages has an empty conversation.
        screen->Return();
        QVERIFY(!screen->currentComment);
        screen->EntryButton(false, 0, QStringLiteral("btnReply"));
        QCOMPARE(screen->conversation().count(), 0);
    }

    void aReplyRedrawsTheEntry()
    {
        logIn({ QStringLiteral("Administrador") });
        auto screen = open({ anEntry(4, QStringLiteral("New")) });
        screen->EntryButton(false, 0, QStringLiteral("btnReply"));
        screen->SaveReplayHandled();
        QCOMPARE(screen->alert().Title, QStringLiteral("Respuesta a comentario"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Debes escribir una respuesta"));
        QCOMPARE(screen->alert().Type, 1);

        CommentboxUser updated = anEntry(4, QStringLiteral("Read"));
        updated.Messages = { MessageCommentboxUser {
            7, QStringLiteral("Ya quedó"), {}, QDateTime(QDate(2026, 12, 22), QTime(8, 0)), QStringLiteral("Admin") } };
        server->replyTo("SaveReplayCommmentboxUser", 200,
            envelope(kSuccess, {}, { { QStringLiteral("UpdatedComment"), QString::fromUtf8(json::toJson(updated)) } }));
        const int seen = count("UpdateSeenReplayCommmentboxUser");
        const int loads = count("GetCommentBox");
        screen->ui(QStringLiteral("txtReply")).setText(QStringLiteral("Ya quedó"));
        screen->SaveReplayHandled();
        QVERIFY(screen->loader().shown());
        QVERIFY(sent("SaveReplayCommmentboxUser", 0));
        const auto* request = last("SaveReplayCommmentboxUser");
        QCOMPARE(request->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(request->field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        QCOMPARE(request->field(QStringLiteral("CommentboxId")), QStringLiteral("4"));
        QCOMPARE(request->field(QStringLiteral("Comment")), QStringLiteral("Ya quedó"));
        WAIT_COMPARE(screen->alert().Content, QStringLiteral("Se ha registrado tu comentario"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Nuevo comentario"));
        QCOMPARE(screen->alert().Type, 0);
        QCOMPARE(column(screen->conversation(), QStringLiteral("Message")), QStringList { "Ya quedó" });
        QCOMPARE(screen->ui(QStringLiteral("txtReply")).text(), QString());
        QCOMPARE(screen->currentSection(), QStringLiteral("ReplyComment"));
        QVERIFY(sent("UpdateSeenReplayCommmentboxUser", seen)); // seen once more
        QVERIFY(sent("GetCommentBox", loads));
    }

    void aRefusedReplyKeepsTheText()
    {
        logIn({ QStringLiteral("Administrador") });
        auto screen = open({ anEntry(4, QStringLiteral("New")) });
        screen->EntryButton(false, 0, QStringLiteral("btnReply"));
        server->replyTo("SaveReplayCommmentboxUser", 200,
            envelope(QStringLiteral("Error"), QStringLiteral("El comentario no existe")));
        screen->ui(QStringLiteral("txtReply")).setText(QStringLiteral("Hola"));
        screen->SaveReplayHandled();
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().Title, QStringLiteral("Nuevo comentario"));
        QCOMPARE(screen->alert().Content, QStringLiteral("El comentario no existe"));
        QCOMPARE(screen->ui(QStringLiteral("txtReply")).text(), QStringLiteral("Hola"));
        QVERIFY(!screen->loader().shown());
    }

    // ---- writing an entry

    void writingAnEntry_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("endpoint"); // empty: refused before sending
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty complaint") << QStringList {} << ""
                                         << ""
                                         << "Nuevo comentario"
                                         << "Debes escribir una queja o sugerencia";
        QTest::newRow("complaint") << QStringList {} << "Hay un bache"
                                   << "SaveCommmentboxUser"
                                   << "Nuevo comentario"
                                   << "Se ha registrado tu comentario";
        QTest::newRow("spaces count as content") << QStringList {} << "   "
                                                 << "SaveCommmentboxUser"
                                                 << "Nuevo comentario"
                                                 << "Se ha registrado tu comentario";
        QTest::newRow("empty report") << QStringList { "Vigilancia" } << ""
                                      << ""
                                      << "Nuevo reporte"
                                      << "Debes escribir un reporte";
        QTest::newRow("report") << QStringList { "Vigilancia" } << "Portón abierto"
                                << "SaveReportCommentBox"
                                << "Nuevo reporte"
                                << "Se ha registrado tu reporte";
    }
    void writingAnEntry()
    {
        QFETCH(QStringList, roles);
        QFETCH(QString, text);
        QFETCH(QString, endpoint);
        QFETCH(QString, title);
        QFETCH(QString, message);
        logIn(roles);
        auto screen = open();
        screen->NewCommentHandled();
        const bool report = screen->currentSection() == QLatin1String("Report");
        const QString input = report ? QStringLiteral("txtReport") : QStringLiteral("txtComment");
        screen->ui(input).setText(text);
        server->replyTo(endpoint.toUtf8(), 200, envelope(kSuccess));
        const int loads = count("GetCommentBox");
        report ? screen->SaveReportHandled() : screen->SaveCommentHandled();
        if (endpoint.isEmpty()) {
            QCOMPARE(screen->alert().Title, title);
            QCOMPARE(screen->alert().Content, message);
            QCOMPARE(screen->alert().Type, 1);
            QTest::qWait(0);
            QCOMPARE(count("GetCommentBox"), loads);
            return;
        }
        QVERIFY(sent(endpoint.toUtf8(), 0));
        const auto* request = last(endpoint.toUtf8());
        QCOMPARE(request->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(request->field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        QCOMPARE(request->field(QStringLiteral("Comment")), text);
        QVERIFY(!request->part(QStringLiteral("Report"))); // no picture chosen, no file
        WAIT_COMPARE(screen->alert().Content, message);
        QCOMPARE(screen->alert().Title, title);
        QCOMPARE(screen->alert().Type, 0);
        QCOMPARE(screen->currentSection(), QStringLiteral("List"));
        QCOMPARE(screen->ui(input).text(), QString());
        QVERIFY(sent("GetCommentBox", loads));
    }

    void aReportCarriesItsPicture()
    {
        test::CameraDouble camera;
        camera.next = test::aPhoto(QColor(0x40, 0x80, 0x20), QSize(64, 48));
        logIn({ QStringLiteral("Vigilancia") });
        auto screen = open();
        screen->NewCommentHandled();
        screen->GetImageFromCamera_Report();
        WAIT_VERIFY(screen->ui(QStringLiteral("imgReport")).hasPicture());
        screen->ui(QStringLiteral("txtReport")).setText(QStringLiteral("Portón abierto"));
        server->replyTo("SaveReportCommentBox", 200, envelope(kSuccess));
        screen->SaveReportHandled();
        QVERIFY(sent("SaveReportCommentBox", 0));
        const auto file = last("SaveReportCommentBox")->part(QStringLiteral("Report"));
        QVERIFY(file && file->isFile());
        QCOMPARE(file->fileName, QStringLiteral("report.png"));
        QCOMPARE(file->contentType, QByteArray("image/png"));
        QImage sentPicture;
        QVERIFY(sentPicture.loadFromData(file->value, "PNG"));
        QCOMPARE(sentPicture.size(), QSize(64, 48));
        // Sent: the next report starts without it.
        WAIT_VERIFY(!screen->ui(QStringLiteral("imgReport")).hasPicture());
    }

    // ---- the message to a resident

    void theResidentList()
    {
        logIn({});
        auto screen = open();
        screen->NewMessageNeighborHandled();
        QCOMPARE(screen->currentSection(), QStringLiteral("MessageNeighbor"));
        server->replyTo("GetUsersVigilant", 200,
            usersAnswer({ aResident(1, QStringLiteral("Ana"), QStringLiteral("Calle Jacaranda"), 8),
                aResident(4, QStringLiteral("Yo"), QStringLiteral("Calle Mía"), 5), // property 104
                aResident(
                    2, QStringLiteral("Bruno"), QStringLiteral("Calle Nogal"), 23, { "Finanzas", "Administrador" }),
                aResident(3, QStringLiteral("Carmen"), QStringLiteral("Calle Ceiba"), 3, { "Secretario" }) }));
        AppDataConfig::Instance()->CurrentProperty->Id = 104; // the user's own home is left out
        screen->GetNeighbors();
        QVERIFY(sent("GetUsersVigilant", 0));
        const auto* request = last("GetUsersVigilant");
        QCOMPARE(request->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(request->field(QStringLiteral("AssociationId")), QStringLiteral("77"));
        WAIT_COMPARE(screen->users().count(), 3);
        QCOMPARE(column(screen->users(), QStringLiteral("Name")),
            (QStringList { "Ana Ruiz", "Bruno Ruiz ( Admin Finanzas )", "Carmen Ruiz ( Secretario )" }));
        QCOMPARE(column(screen->users(), QStringLiteral("Address")),
            (QStringList { "Calle Jacaranda #8", "Calle Nogal #23", "Calle Ceiba #3" }));
        QCOMPARE(screen->users().item(1)(QStringLiteral("Name")).color(), screen->adminColor);
        QCOMPARE(screen->users().item(0)(QStringLiteral("Name")).color(), QColor());

        const auto search = [&](const QString& text) {
            screen->ui(QStringLiteral("txtSearchUser")).setText(text);
            screen->SearchUser();
            return column(screen->users(), QStringLiteral("Address"));
        };
        QCOMPARE(search(QStringLiteral("ce")), QStringList { "Calle Ceiba #3" });
        QCOMPARE(search(QStringLiteral("n")), QStringList { "Calle Ceiba #3" }); // one letter: as it was
        QCOMPARE(search(QStringLiteral("zz")), QStringList { "Calle Ceiba #3" }); // no match: as it was
        QCOMPARE(search(QStringLiteral("23")), QStringList { "Calle Nogal #23" }); // the number
        QCOMPARE(search(QString()).size(), 3);

        screen->SelectUser(1);
        QCOMPARE(screen->currentSection(), QStringLiteral("MessageNeighbor"));
        QCOMPARE(screen->ui(QStringLiteral("lblUserSelected")).text(), QStringLiteral("Bruno Ruiz"));
        QCOMPARE(screen->ui(QStringLiteral("lblPropertySelected")).text(), QStringLiteral("Calle Nogal #23"));
        QVERIFY(screen->currentUserSelected && screen->currentUserSelected->Id == 2);
        QVERIFY(screen->currentProperty && screen->currentProperty->Id == 102);
    }

    void sendingTheMessage_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("resident") << QStringList {} << "SaveMessageNeighbor";
        QTest::newRow("treasurer") << QStringList { "Finanzas" } << "SaveMessageNeighbor";
        QTest::newRow("administrator") << QStringList { "Administrador" } << "SaveMessageAdminNeighbor";
        QTest::newRow("secretary and guard")
            << QStringList { "Secretario", "Vigilancia" } << "SaveMessageAdminNeighbor";
    }
    void sendingTheMessage()
    {
        QFETCH(QStringList, roles);
        QFETCH(QString, endpoint);
        logIn(roles);
        auto screen = open();
        screen->NewMessageNeighborHandled();
        const QString title = QStringLiteral("Nuevo mensaje a vecino");
        screen->SaveMessageNeighborHandled();
        QCOMPARE(screen->alert().Title, title);
        QCOMPARE(screen->alert().Content, QStringLiteral("Escribe el mensaje"));
        screen->ui(QStringLiteral("txtMessageNeighbor")).setText(QStringLiteral("¿Me prestas tu escalera?"));
        screen->SaveMessageNeighborHandled();
        QCOMPARE(screen->alert().Content, QStringLiteral("Selecciona un vecino"));
        QCOMPARE(screen->alert().Type, 1);

        server->replyTo("GetUsersVigilant", 200,
            usersAnswer({ aResident(2, QStringLiteral("Bruno"), QStringLiteral("Calle Nogal"), 23) }));
        screen->GetNeighbors();
        WAIT_COMPARE(screen->users().count(), 1);
        screen->SelectUser(0);
        server->replyTo(endpoint.toUtf8(), 200, envelope(kSuccess));
        const int loads = count("GetCommentBox");
        screen->SaveMessageNeighborHandled();
        QVERIFY(sent(endpoint.toUtf8(), 0));
        const auto* request = last(endpoint.toUtf8());
        QCOMPARE(request->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(request->field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        QCOMPARE(request->field(QStringLiteral("NeighborPropertyId")), QStringLiteral("102"));
        QCOMPARE(request->field(QStringLiteral("NeighborId")), QStringLiteral("2"));
        QCOMPARE(request->field(QStringLiteral("Comment")), QStringLiteral("¿Me prestas tu escalera?"));
        const bool chat = endpoint == QLatin1String("SaveMessageNeighbor");
        QCOMPARE(request->field(QStringLiteral("TypeMessage")), chat ? QStringLiteral("Chat") : QString());
        WAIT_COMPARE(screen->alert().Content, QStringLiteral("Se ha registrado tu mensaje"));
        QCOMPARE(screen->alert().Title, title);
        QCOMPARE(screen->currentSection(), QStringLiteral("List"));
        QVERIFY(!screen->currentUserSelected && !screen->currentProperty);
        QCOMPARE(screen->ui(QStringLiteral("lblUserSelected")).text(), QStringLiteral("Selecciona un vecino"));
        QCOMPARE(screen->ui(QStringLiteral("lblPropertySelected")).text(), QString());
        QCOMPARE(screen->ui(QStringLiteral("txtMessageNeighbor")).text(), QString());
        QVERIFY(sent("GetCommentBox", loads));
    }

    void aRefusedMessageKeepsTheChoice()
    {
        logIn({});
        auto screen = open();
        screen->NewMessageNeighborHandled();
        server->replyTo("GetUsersVigilant", 200,
            usersAnswer({ aResident(2, QStringLiteral("Bruno"), QStringLiteral("Calle Nogal"), 23) }));
        screen->GetNeighbors();
        WAIT_COMPARE(screen->users().count(), 1);
        screen->SelectUser(0);
        screen->ui(QStringLiteral("txtMessageNeighbor")).setText(QStringLiteral("Hola"));
        server->replyTo(
            "SaveMessageNeighbor", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("No habilitado")));
        screen->SaveMessageNeighborHandled();
        WAIT_COMPARE(screen->alert().Content, QStringLiteral("No habilitado"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Nuevo comentario"));
        QCOMPARE(screen->currentSection(), QStringLiteral("MessageNeighbor"));
        QVERIFY(screen->currentUserSelected);
        QCOMPARE(screen->ui(QStringLiteral("txtMessageNeighbor")).text(), QStringLiteral("Hola"));
    }

    // ---- answers that do not fit

    void answersThatDoNotFitChangeNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("alert"); // empty: none
        QTest::newRow("500") << 500 << QByteArray("<html></html>") << "";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>ok</html>") << "";
        QTest::newRow("refused") << 200 << envelope(QStringLiteral("Error"), QStringLiteral("No autorizado"))
                                 << "No autorizado";
        QTest::newRow("list not JSON") << 200
                                       << envelope(kSuccess, {},
                                              { { QStringLiteral("listComments"), QStringLiteral("[{") } })
                                       << "";
        QTest::newRow("list of texts") << 200
                                       << envelope(kSuccess, {},
                                              { { QStringLiteral("listComments"), QStringLiteral("[\"a\"]") } })
                                       << "";
    }
    void answersThatDoNotFitChangeNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, alert);
        logIn({});
        auto screen = open({ anEntry(1, QStringLiteral("New")) });
        server->replyTo("GetCommentBox", status, body);
        const int before = count("GetCommentBox");
        screen->RefreshScene();
        QVERIFY(sent("GetCommentBox", before));
        WAIT_VERIFY(!screen->loader().shown());
        QCOMPARE(column(screen->newComments(), QStringLiteral("Message")), QStringList { "Entrada 1" });
        QCOMPARE(screen->alert().shown(), !alert.isEmpty());
        if (!alert.isEmpty()) {
            QCOMPARE(screen->alert().Title, QStringLiteral("Datos de noticias"));
            QCOMPARE(screen->alert().Content, alert);
        }
    }
};

QTEST_MAIN(TestCommentBox)
#include "tst_commentbox.moc"
