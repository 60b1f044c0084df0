// The comment box against a scripted server: an entry's conversation and its seen mark, the
// replies, complaints and reports, and the message to a resident with its gates.

#include "CommentBoxFixture.h"
#include "TestDoubles.h"

#include "state/DashboardNotification.h"

using namespace velmora;
using namespace velmora::test::commentbox;
using velmora::test::envelope;

// Checks what the comment box sends and shows when the answers are scripted. A test logs in with a
// list of roles, opens the screen on given entries, scripts an answer with replyTo and then calls
// the handler a button would call. It compares the fields of the request first and the alert,
// section and inputs afterwards. The number passed to sent is the count of such requests before
// the step: 0 the first time, otherwise a value saved from count. An answer has to be scripted
// before the handler that asks for it runs.
class TestCommentBoxMessages : public QObject, public CommentBoxFixture {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // ---- an entry and its conversation

    void openingAnEntryShowsItsConversationAndMarksItSeen()
    {
        // An empty role list stands for a plain resident.
        logIn({});
        // The status decides the list: this entry lands in the read list and the "New" one below
        // in the new list, so both have row 0.
        CommentboxUser entry = anEntry(4, QStringLiteral("Read"));
        MessageCommentboxUser theirs { 1, QStringLiteral("Lo revisamos"), {},
            QDateTime(QDate(2026, 12, 21), QTime(9, 0)), QStringLiteral("Admin") };
        MessageCommentboxUser mine { 2, QStringLiteral("Gracias"), {}, QDateTime(QDate(2026, 12, 21), QTime(9, 30)),
            QStringLiteral("User") };
        // One message from each side, so that both templates are needed: for a resident, "Admin"
        // is drawn as the other's message and "User" as their own.
        entry.Messages = { theirs, mine };
        CommentboxUser silent = anEntry(5, QStringLiteral("New"));
        auto screen = open({ entry, silent });
        screen->EntryButton(true, 0, QStringLiteral("btnReply"));
        QCOMPARE(screen->currentSection(), QStringLiteral("ReplyComment"));
        // The entry behind the panel is kept in currentComment, and the mark and the reply take
        // their CommentboxId from it.
        QVERIFY(screen->currentComment && screen->currentComment->Id == 4);
        ViewState& panel = screen->panel(QStringLiteral("pnlReplyComment"));
        QCOMPARE(panel(QStringLiteral("User")).text(), QStringLiteral("Lucía Ruiz"));
        QCOMPARE(panel(QStringLiteral("Property")).text(), QStringLiteral("Calle Olivo #12"));
        // Dates are compared as finished text, with the Spanish month name and a 24-hour time, so
        // a change of format or locale shows up here.
        QCOMPARE(panel(QStringLiteral("Date")).text(), QStringLiteral("20 dic 2026, 10:30"));
        QCOMPARE(panel(QStringLiteral("Message")).text(), QStringLiteral("Entrada 4"));
        QCOMPARE(templates(screen->conversation()), (QStringList { "ItemOtherMessage", "ItemOwnMessage" }));
        QCOMPARE(
            column(screen->conversation(), QStringLiteral("Message")), (QStringList { "Lo revisamos", "Gracias" }));
        QCOMPARE(column(screen->conversation(), QStringLiteral("Date")),
            (QStringList { "21 dic 2026, 09:00", "21 dic 2026, 09:30" }));
        QVERIFY(!screen->loader().shown()); // the seen mark runs without the loader
        // Waits for the mark; the loader had to be checked before this, while the request was
        // still under way.
        QVERIFY(sent("UpdateSeenReplayCommmentboxUser", 0));
        const auto* seen = last("UpdateSeenReplayCommmentboxUser");
        // The same three numbers come back in the tests below: 42 is the user, 5 the property and
        // 4 the entry.
        QCOMPARE(seen->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(seen->field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        QCOMPARE(seen->field(QStringLiteral("CommentboxId")), QStringLiteral("4"));

        // Back to the list clears the entry; an entry without messages has an empty conversation.
        screen->Return();
        QVERIFY(!screen->currentComment);
        // Row 0 of the new list is entry 5, which has no messages. The two messages of entry 4
        // were on show before, so a count of 0 also proves that the old conversation is cleared.
        screen->EntryButton(false, 0, QStringLiteral("btnReply"));
        QCOMPARE(screen->conversation().count(), 0);
    }

    void aReplyRedrawsTheEntry()
    {
        logIn({ QStringLiteral("Administrador") });
        auto screen = open({ anEntry(4, QStringLiteral("New")) });
        screen->EntryButton(false, 0, QStringLiteral("btnReply"));
        // Saved with the reply box still empty: the screen answers by itself with an alert of type
        // 1, whereas an accepted reply gives type 0.
        screen->SaveReplayHandled();
        QCOMPARE(screen->alert().Title, QStringLiteral("Respuesta a comentario"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Debes escribir una respuesta"));
        QCOMPARE(screen->alert().Type, 1);

        // The answer brings the whole entry back, now read and with one message. The conversation
        // is redrawn from this copy, so it must differ from the entry the screen was opened with.
        CommentboxUser updated = anEntry(4, QStringLiteral("Read"));
        updated.Messages = { MessageCommentboxUser {
            7, QStringLiteral("Ya quedó"), {}, QDateTime(QDate(2026, 12, 22), QTime(8, 0)), QStringLiteral("Admin") } };
        // UpdatedComment is a string that itself holds JSON, not a nested object, hence the
        // conversion to text before it goes into the envelope.
        server->replyTo("SaveReplayCommmentboxUser", 200,
            envelope(kSuccess, {}, { { QStringLiteral("UpdatedComment"), QString::fromUtf8(json::toJson(updated)) } }));
        // Opening the screen and the entry uses these endpoints too, so the counts are saved
        // before the reply and the checks at the end ask for one request more.
        const int seen = count("UpdateSeenReplayCommmentboxUser");
        const int loads = count("GetCommentBox");
        screen->ui(QStringLiteral("txtReply")).setText(QStringLiteral("Ya quedó"));
        screen->SaveReplayHandled();
        // Unlike the seen mark, a reply shows the loader, and does so at once, before the answer
        // can arrive.
        QVERIFY(screen->loader().shown());
        QVERIFY(sent("SaveReplayCommmentboxUser", 0));
        const auto* request = last("SaveReplayCommmentboxUser");
        QCOMPARE(request->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(request->field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        QCOMPARE(request->field(QStringLiteral("CommentboxId")), QStringLiteral("4"));
        QCOMPARE(request->field(QStringLiteral("Comment")), QStringLiteral("Ya quedó"));
        // The alert belongs to the answer, so it is awaited; the comparisons after it rely on the
        // answer having been handled.
        WAIT_COMPARE(screen->alert().Content, QStringLiteral("Se ha registrado tu comentario"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Nuevo comentario"));
        QCOMPARE(screen->alert().Type, 0);
        // Exactly one message: the entry is replaced by the server's copy, not extended with the
        // typed text.
        QCOMPARE(column(screen->conversation(), QStringLiteral("Message")), QStringList { "Ya quedó" });
        QCOMPARE(screen->ui(QStringLiteral("txtReply")).text(), QString());
        // The user stays in the conversation after replying, while a new complaint or report leads
        // back to the list.
        QCOMPARE(screen->currentSection(), QStringLiteral("ReplyComment"));
        QVERIFY(sent("UpdateSeenReplayCommmentboxUser", seen)); // seen once more
        QVERIFY(sent("GetCommentBox", loads));
    }

    void aRefusedReplyKeepsTheText()
    {
        logIn({ QStringLiteral("Administrador") });
        auto screen = open({ anEntry(4, QStringLiteral("New")) });
        screen->EntryButton(false, 0, QStringLiteral("btnReply"));
        // The refusal travels in the envelope with HTTP status 200, so the screen has to judge by
        // the type in the body and not by the status.
        server->replyTo("SaveReplayCommmentboxUser", 200,
            envelope(QStringLiteral("Error"), QStringLiteral("El comentario no existe")));
        screen->ui(QStringLiteral("txtReply")).setText(QStringLiteral("Hola"));
        screen->SaveReplayHandled();
        WAIT_VERIFY(screen->alert().shown());
        // A refusal by the server has another title than the empty reply, which is stopped on the
        // screen under "Respuesta a comentario".
        QCOMPARE(screen->alert().Title, QStringLiteral("Nuevo comentario"));
        QCOMPARE(screen->alert().Content, QStringLiteral("El comentario no existe"));
        // The text is cleared after success alone; here the user can correct it or send it again
        // without retyping.
        QCOMPARE(screen->ui(QStringLiteral("txtReply")).text(), QStringLiteral("Hola"));
        QVERIFY(!screen->loader().shown());
    }

    // ---- writing an entry

    void writingAnEntry_data()
    {
        // A row gives the roles, the text typed and the endpoint expected, then the title and
        // message of the alert. The roles decide which of the two forms opens.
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
        // The check is for an empty text, without trimming: three spaces pass it and reach the
        // server as three spaces.
        QTest::newRow("spaces count as content") << QStringList {} << "   "
                                                 << "SaveCommmentboxUser"
                                                 << "Nuevo comentario"
                                                 << "Se ha registrado tu comentario";
        QTest::newRow("empty report") << QStringList { "Vigilancia" } << ""
                                      << ""
                                      << "Nuevo reporte"
                                      << "Debes escribir un reporte";
        // The guard's role changes the endpoint, the input and both alert texts, but the fields
        // compared below are the same as for a complaint.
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
        // The form is read from the section that NewCommentHandled opened, so the test follows the
        // screen's own decision about the role.
        const bool report = screen->currentSection() == QLatin1String("Report");
        const QString input = report ? QStringLiteral("txtReport") : QStringLiteral("txtComment");
        screen->ui(input).setText(text);
        server->replyTo(endpoint.toUtf8(), 200, envelope(kSuccess));
        // Opening the screen has loaded the list already; the count taken here separates that load
        // from the one after saving.
        const int loads = count("GetCommentBox");
        // The handler has to match the open form, since each of the two is tested with its own
        // input.
        report ? screen->SaveReportHandled() : screen->SaveCommentHandled();
        if (endpoint.isEmpty()) {
            QCOMPARE(screen->alert().Title, title);
            QCOMPARE(screen->alert().Content, message);
            QCOMPARE(screen->alert().Type, 1);
            // Lets pending events run once, so that a reload queued by the handler could still
            // show up before the count is compared.
            QTest::qWait(0);
            QCOMPARE(count("GetCommentBox"), loads);
            return;
        }
        QVERIFY(sent(endpoint.toUtf8(), 0));
        const auto* request = last(endpoint.toUtf8());
        QCOMPARE(request->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(request->field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        // Compared with the text exactly as typed, which for the row of spaces proves that nothing
        // is trimmed on the way.
        QCOMPARE(request->field(QStringLiteral("Comment")), text);
        QVERIFY(!request->part(QStringLiteral("Report"))); // no picture chosen, no file
        WAIT_COMPARE(screen->alert().Content, message);
        QCOMPARE(screen->alert().Title, title);
        QCOMPARE(screen->alert().Type, 0);
        // An accepted entry closes its form, empties the input and loads the list again so that
        // the new entry appears.
        QCOMPARE(screen->currentSection(), QStringLiteral("List"));
        QCOMPARE(screen->ui(input).text(), QString());
        QVERIFY(sent("GetCommentBox", loads));
    }

    void aReportCarriesItsPicture()
    {
        // Declared before the screen and therefore destroyed after it, so the double is in place
        // as long as the screen exists.
        test::CameraDouble camera;
        // The picture to be taken is set before FromCamera asks for one; its size of 64 by 48 is
        // what the sent file is recognised by.
        camera.next = test::aPhoto(QColor(0x40, 0x80, 0x20), QSize(64, 48));
        logIn({ QStringLiteral("Vigilancia") });
        auto screen = open();
        screen->NewCommentHandled();
        screen->reportPhoto().FromCamera();
        // Without this wait the report could be saved before the form has its picture.
        WAIT_VERIFY(screen->ui(QStringLiteral("imgReport")).hasPicture());
        screen->ui(QStringLiteral("txtReport")).setText(QStringLiteral("Portón abierto"));
        server->replyTo("SaveReportCommentBox", 200, envelope(kSuccess));
        screen->SaveReportHandled();
        QVERIFY(sent("SaveReportCommentBox", 0));
        // The picture travels as a file part named "Report" in the same request as the text,
        // unlike an ordinary field.
        const auto file = last("SaveReportCommentBox")->part(QStringLiteral("Report"));
        QVERIFY(file && file->isFile());
        QCOMPARE(file->fileName, QStringLiteral("report.png"));
        QCOMPARE(file->contentType, QByteArray("image/png"));
        QImage sentPicture;
        // Decoding the bytes as PNG proves that the content agrees with the declared type and file
        // name, not just that something was attached.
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
        // Four residents are scripted and three expected, because one of them lives in the user's
        // own home. The helper's property ids are the resident's id plus 100: resident 4 has
        // property 104, resident 2 has 102.
        server->replyTo("GetUsersVigilant", 200,
            usersAnswer({ aResident(1, QStringLiteral("Ana"), QStringLiteral("Calle Jacaranda"), 8),
                aResident(4, QStringLiteral("Yo"), QStringLiteral("Calle Mía"), 5), // property 104
                aResident(
                    2, QStringLiteral("Bruno"), QStringLiteral("Calle Nogal"), 23, { "Finanzas", "Administrador" }),
                aResident(3, QStringLiteral("Carmen"), QStringLiteral("Calle Ceiba"), 3, { "Secretario" }) }));
        // Set after the screen has opened and before GetNeighbors, which compares the residents'
        // properties with this id.
        AppDataConfig::Instance()->CurrentProperty->Id = 104; // the user's own home is left out
        screen->GetNeighbors();
        QVERIFY(sent("GetUsersVigilant", 0));
        const auto* request = last("GetUsersVigilant");
        QCOMPARE(request->field(QStringLiteral("idUser")), QStringLiteral("42"));
        // The residents are asked for by association, not by property.
        QCOMPARE(request->field(QStringLiteral("AssociationId")), QStringLiteral("77"));
        WAIT_COMPARE(screen->users().count(), 3);
        // A resident's roles follow the name in brackets. Bruno's "Finanzas" and "Administrador"
        // become one label, "Admin Finanzas", and Ana has no role and so no brackets. The rows
        // keep the order of the answer.
        QCOMPARE(column(screen->users(), QStringLiteral("Name")),
            (QStringList { "Ana Ruiz", "Bruno Ruiz ( Admin Finanzas )", "Carmen Ruiz ( Secretario )" }));
        QCOMPARE(column(screen->users(), QStringLiteral("Address")),
            (QStringList { "Calle Jacaranda #8", "Calle Nogal #23", "Calle Ceiba #3" }));
        // Bruno, who has a role, gets the screen's adminColor; Ana's name keeps a default QColor,
        // meaning that no colour was set.
        QCOMPARE(screen->users().item(1)(QStringLiteral("Name")).color(), screen->adminColor);
        QCOMPARE(screen->users().item(0)(QStringLiteral("Name")).color(), QColor());

        // Types a text, runs the search and returns the addresses then on show. The calls below
        // build on each other, since a search without effect leaves the previous result standing.
        const auto search = [&](const QString& text) {
            screen->ui(QStringLiteral("txtSearchUser")).setText(text);
            screen->SearchUser();
            return column(screen->users(), QStringLiteral("Address"));
        };
        // Letter case does not matter: "ce" finds "Ceiba".
        QCOMPARE(search(QStringLiteral("ce")), QStringList { "Calle Ceiba #3" });
        QCOMPARE(search(QStringLiteral("n")), QStringList { "Calle Ceiba #3" }); // one letter: as it was
        QCOMPARE(search(QStringLiteral("zz")), QStringList { "Calle Ceiba #3" }); // no match: as it was
        // "Calle Nogal #23" was not on show before this call, so the search goes through the whole
        // list of residents and not just the rows left by the previous search.
        QCOMPARE(search(QStringLiteral("23")), QStringList { "Calle Nogal #23" }); // the number
        // An empty text brings back the three residents, which the selection below needs: row 1 is
        // Bruno only in the full list.
        QCOMPARE(search(QString()).size(), 3);

        screen->SelectUser(1);
        QCOMPARE(screen->currentSection(), QStringLiteral("MessageNeighbor"));
        // The label takes the plain name, without the role that the list adds in brackets.
        QCOMPARE(screen->ui(QStringLiteral("lblUserSelected")).text(), QStringLiteral("Bruno Ruiz"));
        QCOMPARE(screen->ui(QStringLiteral("lblPropertySelected")).text(), QStringLiteral("Calle Nogal #23"));
        QVERIFY(screen->currentUserSelected && screen->currentUserSelected->Id == 2);
        QVERIFY(screen->currentProperty && screen->currentProperty->Id == 102);
    }

    void sendingTheMessage_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("endpoint");
        // "Finanzas" alone still writes as a neighbour. "Administrador" uses the administration's
        // endpoint, and so does a secretary even with the guard's role besides.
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
        // Text and neighbour are both missing here, and the alert asks for the text: that gate
        // comes first.
        screen->SaveMessageNeighborHandled();
        QCOMPARE(screen->alert().Title, title);
        QCOMPARE(screen->alert().Content, QStringLiteral("Escribe el mensaje"));
        screen->ui(QStringLiteral("txtMessageNeighbor")).setText(QStringLiteral("¿Me prestas tu escalera?"));
        // Now the text is there and the second gate answers, asking for a neighbour. The third
        // call, further down, passes both.
        screen->SaveMessageNeighborHandled();
        QCOMPARE(screen->alert().Content, QStringLiteral("Selecciona un vecino"));
        QCOMPARE(screen->alert().Type, 1);

        server->replyTo("GetUsersVigilant", 200,
            usersAnswer({ aResident(2, QStringLiteral("Bruno"), QStringLiteral("Calle Nogal"), 23) }));
        // A neighbour can be selected once the list has arrived, so the count is awaited before
        // SelectUser(0).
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
        // The request names the receiver twice, by property 102 and by user 2, next to the
        // sender's own 42 and 5.
        QCOMPARE(request->field(QStringLiteral("NeighborPropertyId")), QStringLiteral("102"));
        QCOMPARE(request->field(QStringLiteral("NeighborId")), QStringLiteral("2"));
        QCOMPARE(request->field(QStringLiteral("Comment")), QStringLiteral("¿Me prestas tu escalera?"));
        const bool chat = endpoint == QLatin1String("SaveMessageNeighbor");
        // TypeMessage is "Chat" for the neighbours' endpoint alone; a request to the
        // administration's endpoint has no value in it.
        QCOMPARE(request->field(QStringLiteral("TypeMessage")), chat ? QStringLiteral("Chat") : QString());
        WAIT_COMPARE(screen->alert().Content, QStringLiteral("Se ha registrado tu mensaje"));
        QCOMPARE(screen->alert().Title, title);
        QCOMPARE(screen->currentSection(), QStringLiteral("List"));
        // The choice is dropped together with the text, so the next message has to pass both gates
        // again and cannot go to the previous neighbour by accident.
        QVERIFY(!screen->currentUserSelected && !screen->currentProperty);
        // The label returns to its prompt, which is the same text as the alert of the second gate.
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
        // The type is spelled "Warnning" in these answers. It counts as a refusal like "Error"
        // does for a reply, and its message is shown as it came.
        server->replyTo(
            "SaveMessageNeighbor", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("No habilitado")));
        screen->SaveMessageNeighborHandled();
        WAIT_COMPARE(screen->alert().Content, QStringLiteral("No habilitado"));
        // The refusal has the title used for comments, while the gates and the success of this
        // form use "Nuevo mensaje a vecino".
        QCOMPARE(screen->alert().Title, QStringLiteral("Nuevo comentario"));
        QCOMPARE(screen->currentSection(), QStringLiteral("MessageNeighbor"));
        // Form, neighbour and text all stay, so the same message can be sent again with one more
        // save.
        QVERIFY(screen->currentUserSelected);
        QCOMPARE(screen->ui(QStringLiteral("txtMessageNeighbor")).text(), QStringLiteral("Hola"));
    }
};

QTEST_MAIN(TestCommentBoxMessages)
#include "tst_commentbox_messages.moc"
