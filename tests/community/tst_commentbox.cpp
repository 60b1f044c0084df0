// The comment box against a scripted server: what each kind of user gets, how the entries fill
// the two lists and what each shows, archiving, and answers that do not fit.

#include "CommentBoxFixture.h"
#include "TestDoubles.h"

#include "state/DashboardNotification.h"

using namespace velmora;
using namespace velmora::test::commentbox;
using velmora::test::envelope;

// The tests follow one pattern: log in with some roles, open the screen on prepared entries,
// change what the server will answer, act, then compare the requests sent and the rows shown.
// QObject has to stay the first base class, as moc requires it.
class TestCommentBox : public QObject, public CommentBoxFixture {
    Q_OBJECT

private slots:
    // QtTest runs init() and cleanup() around each data row, not once per test function. Rows that
    // expect zero requests after rows that sent some depend on this.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // ---- who the user is

    void rolesDecideTheScreen_data()
    {
        // The roles decide the user type. The chat setting matters for the message button alone,
        // and not for all roles.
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
        // A role outside the administration and the guard changes nothing: the treasurer counts as
        // a Neighbor, and the chat setting decides on the button.
        QTest::newRow("treasurer, chat off") << QStringList { "Finanzas" } << "Disabled"
                                             << "Neighbor" << box << false << "NewComment";
        // The administration has the button whatever the chat setting says, here with it off and
        // in the next row with it unset.
        QTest::newRow("administrator, chat off") << QStringList { "Administrador" } << "Disabled"
                                                 << "Admin" << box << true << "NewComment";
        QTest::newRow("secretary, chat unset") << QStringList { "Secretario" } << ""
                                               << "Admin" << box << true << "NewComment";
        // The reverse case: chat is on, yet the guard gets no button, and a new entry opens the
        // Report section.
        QTest::newRow("guard, chat on") << QStringList { "Vigilancia" } << "Enabled"
                                        << "Vigilant" << guard << false << "Report";
        // With both roles the administration wins. This row lists the guard first and the next one
        // lists it last, so a rule that took the first or the last role would fail one of them.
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
        // The user type goes to the server with the request, so a wrong role would fetch the wrong
        // entries as well as draw the wrong screen.
        QCOMPARE(request->field(QStringLiteral("UserType")), userType);
        QCOMPARE(request->field(QStringLiteral("idProperty")), QStringLiteral("5"));
        QCOMPARE(request->field(QStringLiteral("AssociationId")), QStringLiteral("77"));
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), header);
        QCOMPARE(screen->ui(QStringLiteral("btnMessageNeighbor")).shown(), messageButton);
        QCOMPARE(screen->currentSection(), QStringLiteral("List"));

        // The same handler leads to NewComment or to Report depending on the user type. Return()
        // then goes back to List, from where the second half of the test starts.
        screen->NewCommentHandled();
        QCOMPARE(screen->currentSection(), newSection);
        screen->Return();
        // Without the button there is no way to the residents: nothing is asked.
        const int before = count("GetUsersVigilant");
        // The answer is prepared for all rows, so a request sent without the button would be
        // answered too and show up in the count.
        server->replyTo("GetUsersVigilant", 200, usersAnswer({}));
        // Both ways are tried, the button's handler and the direct call, because hiding the button
        // alone would not stop the second.
        screen->NewMessageNeighborHandled();
        screen->GetNeighbors();
        if (messageButton) {
            QVERIFY(sent("GetUsersVigilant", before));
            QCOMPARE(screen->currentSection(), QStringLiteral("SelectUser"));
        } else {
            QCOMPARE(screen->currentSection(), QStringLiteral("List"));
            // Lets pending events run once, so that a request still waiting in the event loop is
            // counted before the comparison.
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
        // Has to be set before open(), since opening the screen is what raises the seen comments
        // from 1 to the total of 5.
        DashboardNotification::Instance()->DashboardInfo = counters;
        server->replyTo("UpdateDashboardPropertyNeighbor", 200, envelope(kSuccess));
        auto screen = open();
        QVERIFY(sent("UpdateDashboardPropertyNeighbor", 0));
        // The request carries the counters as JSON in one field, so they are decoded again to
        // compare single values.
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
        // The one section with a parent other than List: the resident list was opened from the
        // message being written, and going back returns there.
        QTest::newRow("resident list") << "SelectUser"
                                       << "MessageNeighbor";
    }
    void backActions()
    {
        QFETCH(QString, section);
        QFETCH(QString, parent);
        logIn({});
        auto screen = open();
        // Jumps straight to the section instead of walking through the handlers, so the row tests
        // nothing but where Return() leads.
        screen->SetPanel(section);
        screen->Return();
        if (parent.isEmpty()) {
            QCOMPARE(host->opened.value(host->opened.size() - 1), QStringLiteral("Dashboard"));
        } else {
            QCOMPARE(screen->currentSection(), parent);
            // Moving between sections must not open a scene; only leaving the list does.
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
        // With read entries alone, the new list gets the empty item; the next row is the mirror
        // image.
        QTest::newRow("only read entries")
            << QStringList { "Read", "Read" } << QStringList { e } << QStringList { c, c };
        QTest::newRow("only new entries")
            << QStringList { "New", "Pending" } << QStringList { c, c } << QStringList { e };
        // With no entries at all the two lists differ: the read list gets the empty item and the
        // new list stays bare, so the notice appears once on the screen and not twice.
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
        // The numbers count from 1, as size() is read before the entry is added: statuses Read,
        // New give entries 1 and 2.
        for (const QString& status : statuses)
            entries << anEntry(int(entries.size()) + 1, status);
        auto screen = open(entries);
        QCOMPARE(templates(screen->newComments()), newList);
        QCOMPARE(templates(screen->readComments()), readList);
        if (readList == QStringList { QStringLiteral("EmptyItem") })
            QCOMPARE(screen->readComments().item(0)(QStringLiteral("Title")).text(),
                QStringLiteral("No hay comentarios disponibles"));
    }

    // After an answer without entries the old rows remain; they are not cleared. Two reloads are
    // made because the empty item could pile up with each of them.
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
        // The read list already had its empty item from the first load, which brought one new
        // entry and no read ones.
        QCOMPARE(templates(screen->readComments()), QStringList { "EmptyItem" }); // once, not twice
        screen->RefreshScene();
        // sent() waits for the count to pass the number given. The first reload made it before +
        // 1, so this one has to bring it to before + 2.
        QVERIFY(sent("GetCommentBox", before + 1));
        WAIT_VERIFY(!screen->loader().shown());
        QCOMPARE(templates(screen->readComments()), QStringList { "EmptyItem" });
        // Outside the list section the screen does not reload.
        screen->SetPanel(QStringLiteral("NewComment"));
        screen->RefreshScene();
        QTest::qWait(0);
        // Still the two reloads from the list section; the call made from NewComment added none.
        QCOMPARE(count("GetCommentBox"), before + 2);
    }

    // The report stands between two comments, so the test also shows that mixed templates keep the
    // order of the answer.
    void aReportUsesItsOwnTemplate()
    {
        logIn({ QStringLiteral("Administrador") });
        CommentboxUser report = anEntry(2, QStringLiteral("New"), QStringLiteral("Report"));
        report.User = person(6, QStringLiteral("Ramón"), QStringLiteral("Av. de las Palmas"), 1);
        auto screen = open({ anEntry(1, QStringLiteral("New")), report, anEntry(3, QStringLiteral("New")) });
        QCOMPARE(templates(screen->newComments()), (QStringList { "ItemComment", "ItemReport", "ItemComment" }));
        // A report shows a fixed heading in place of the name. The guard's name moves to the
        // Property text, after street and number.
        QCOMPARE(column(screen->newComments(), QStringLiteral("User")),
            (QStringList { "Lucía Ruiz", "REPORTE VIGILANCIA ", "Lucía Ruiz" }));
        QCOMPARE(column(screen->newComments(), QStringLiteral("Property")),
            (QStringList { "Calle Olivo #12", "Av. de las Palmas #1 Ramón Ruiz", "Calle Olivo #12" }));
    }

    void anEntryShowsItsReply_data()
    {
        QTest::addColumn<QString>("type");
        // A marker is needed because an empty text is itself a valid reply in one of the rows.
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
                                           << "21 dic 2026, 09:05";
        // What counts is whether a reply is there, not whether it has text: the response is blank
        // but has the reply colour, and administrator, date and check mark are shown.
        QTest::newRow("an empty reply is a reply") << "Comment"
                                                   << "" << true << "" << 1 << "Carmen Ruiz"
                                                   << "Lucía Ruiz"
                                                   << "21 dic 2026, 09:05";
        // An entry of type Admin without a reply gets neither the "Sin respuesta" text nor a
        // colour, and its sender is replaced by a fixed name.
        QTest::newRow("administration, no reply") << "Admin" << none << true << "" << 0 << ""
                                                  << "Mensaje de administrador"
                                                  << "";
        // Without an administrator the substitute name appears even when nobody has replied,
        // whereas the first row, with one, leaves the field blank.
        QTest::newRow("no administrator, no reply")
            << "Comment" << none << false << "Sin respuesta" << 2 << "Usuario desactivado"
            << "Lucía Ruiz"
            << "";
        QTest::newRow("no administrator, replied") << "Comment"
                                                   << "Listo" << false << "Listo" << 1 << "Usuario desactivado"
                                                   << "Lucía Ruiz"
                                                   << "21 dic 2026, 09:05";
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
            // Gives "21 dic 2026, 09:05" in the rows with a reply: a short Spanish month and a
            // two-digit hour. Without a reply the date stays unset and its text blank.
            entry.ReplyDate = QDateTime(QDate(2026, 12, 21), QTime(9, 5));
        }
        if (!admin)
            entry.Admin.reset();
        auto screen = open({ entry });
        ViewState& item = screen->newComments().item(0);
        QCOMPARE(item(QStringLiteral("Response")).text(), response);
        // Indexed by the colour column. Entry 0 is an invalid QColor, which stands for an item
        // whose colour was never set.
        const QColor expected[] = { QColor(), screen->replyColor, screen->noReplyColor };
        QCOMPARE(item(QStringLiteral("Response")).color(), expected[colour]);
        QCOMPARE(item(QStringLiteral("Admin")).text(), adminText);
        QCOMPARE(item(QStringLiteral("User")).text(), user);
        QCOMPARE(item(QStringLiteral("DateResponse")).text(), dateResponse);
        // The check mark is hidden through its alpha: 0 without a reply, 1 with one, the empty
        // reply included.
        QCOMPARE(item(QStringLiteral("Check")).alpha(), reply == QLatin1String("<none>") ? 0.0 : 1.0);
        QCOMPARE(item(QStringLiteral("Date")).text(), QStringLiteral("20 dic 2026, 10:30"));
        QCOMPARE(item(QStringLiteral("Message")).text(), QStringLiteral("Entrada 1"));
    }

    // ---- archiving

    void archiveIsForTheAdministrationOnReadEntries_data()
    {
        // Two conditions have to hold together, a role of the administration and the status Read.
        // The last three rows each break one of them.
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
        // The status decides the list, so the entry is row 0 of one list and the button has to be
        // looked up there.
        ListModel& list = read ? screen->readComments() : screen->newComments();
        QCOMPARE(list.item(0)(QStringLiteral("btnStore")).shown(), archivable);
        // Replying depends on neither role nor status here; the archive button alone varies.
        QVERIFY(list.item(0)(QStringLiteral("btnReply")).shown());

        server->replyTo("UpdateStatusCommentBox", 200, envelope(kSuccess));
        const int loads = count("GetCommentBox");
        // Pressed even where the button is hidden: the controller has to refuse by itself. The
        // first argument picks the list, true for the read one.
        screen->EntryButton(read, 0, QStringLiteral("btnStore"));
        if (!archivable) {
            QTest::qWait(0);
            QCOMPARE(count("UpdateStatusCommentBox"), 0);
            return;
        }
        // Checked right after the press, before any waiting, while the request is still on its
        // way.
        QVERIFY(!screen->loader().shown()); // archiving runs without the loader
        QVERIFY(sent("UpdateStatusCommentBox", 0));
        const auto* request = last("UpdateStatusCommentBox");
        QCOMPARE(request->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(request->field(QStringLiteral("Status")), QStringLiteral("Archived"));
        QCOMPARE(request->field(QStringLiteral("CommentboxId")), QStringLiteral("9"));
        // The entry leaves the screen by a new load, not by removing the row. The count was taken
        // before the press, so the load made by open() does not satisfy this.
        QVERIFY(sent("GetCommentBox", loads)); // reloaded
    }

    void aRefusedArchiveShowsTheServersWords()
    {
        logIn({ QStringLiteral("Administrador") });
        auto screen = open({ anEntry(9, QStringLiteral("Read")) });
        // The HTTP status is 200 and the refusal lies in the envelope, so the controller has to
        // read the envelope's status and not just the transport's.
        server->replyTo(
            "UpdateStatusCommentBox", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("No se pudo")));
        const int loads = count("GetCommentBox");
        screen->EntryButton(true, 0, QStringLiteral("btnStore"));
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().Title, QStringLiteral("Mensajes"));
        QCOMPARE(screen->alert().Content, QStringLiteral("No se pudo"));
        // Compared once the alert is up, when the answer has been handled: a refused archive does
        // not reload the list.
        QCOMPARE(count("GetCommentBox"), loads);
    }

    // ---- answers that do not fit

    void answersThatDoNotFitChangeNothing_data()
    {
        // The rows go from the outside in: transport, envelope, refusal, then the list within a
        // good envelope. Only the refusal brings words for the user; the others stay silent.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("alert"); // empty: none
        QTest::newRow("500") << 500 << QByteArray("<html></html>") << "";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>ok</html>") << "";
        QTest::newRow("refused") << 200 << envelope(QStringLiteral("Error"), QStringLiteral("No autorizado"))
                                 << "No autorizado";
        // The envelope is valid, but the list travels inside it as text of its own, and that text
        // breaks off.
        QTest::newRow("list not JSON") << 200
                                       << envelope(kSuccess, {},
                                              { { QStringLiteral("listComments"), QStringLiteral("[{") } })
                                       << "";
        // Here the inner text is valid JSON with the wrong elements, a string where an entry
        // object belongs, so parsing succeeds and decoding has to fail.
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
        // Starts with one loaded row, because on an empty screen a cleared list and an untouched
        // one would look alike.
        auto screen = open({ anEntry(1, QStringLiteral("New")) });
        server->replyTo("GetCommentBox", status, body);
        const int before = count("GetCommentBox");
        screen->RefreshScene();
        QVERIFY(sent("GetCommentBox", before));
        // The loader has to go away after a failed answer too, or the screen would stay blocked
        // behind it.
        WAIT_VERIFY(!screen->loader().shown());
        QCOMPARE(column(screen->newComments(), QStringLiteral("Message")), QStringList { "Entrada 1" });
        QCOMPARE(screen->alert().shown(), !alert.isEmpty());
        if (!alert.isEmpty()) {
            // Loading has an alert title of its own, different from the "Mensajes" of a refused
            // archive.
            QCOMPARE(screen->alert().Title, QStringLiteral("Datos de noticias"));
            QCOMPARE(screen->alert().Content, alert);
        }
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestCommentBox)
#include "tst_commentbox.moc"
