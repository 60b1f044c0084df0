// What the comment box asks of the real stand-in server: the demo entries each kind of user
// sees, who may ask for what (the views, the resident list, messages between neighbours only
// where the association enables them, archiving by the administration), replies and the
// dashboard's counter, the guard's reports with their picture.

#include "CommentBoxServerFixture.h"

using namespace velmora;
using namespace velmora::test;
using namespace velmora::test::commentbox;

// Sends requests as demo users to one running server, compares the type and message of each
// answer, then reads the views back to see what was really stored. A slot ending in _data fills
// the table for the slot of the same name, which runs once per row. The server is started once and
// shared, so entries written by one test can meet the next. Qt Test runs slots in declaration
// order: the exact demo lists are compared before anything here has written an entry, and the
// reset comes last. Tests that watch the counter therefore compare it with its value just before
// the step.
class TestCommentBoxDevServer : public QObject, public CommentBoxServerFixture {
    Q_OBJECT

private slots:
    // A failed QVERIFY in initTestCase makes Qt Test skip all the tests, so none of them runs
    // against a server that did not start.
    void initTestCase() { QVERIFY(startServer()); }
    // Qt Test calls init and cleanup around each data row, not just once for each test function.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // ---- the demo

    void eachViewShowsItsDemoEntries_data()
    {
        // QFETCH looks columns up by name and needs the very type declared here. The values of a
        // row are streamed in the order in which the columns were added.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("userType");
        QTest::addColumn<QStringList>("expected"); // type:first letters, newest first
        // The part after the colon is cut at twelve characters: "Sugiero ponerle" would give
        // "Sugiero pone".
        QTest::newRow("resident") << kResident << "Neighbor"
                                  << QStringList { "Admin:Recordatorio", "Comment:Sugiero pone",
                                         "Comment:El alumbrado" };
        // The trailing space belongs to the value: "Los vecinos" has eleven characters and the
        // space after it is the twelfth. The same goes for "Se encontró ".
        QTest::newRow("tenant") << kTenant << "Neighbor" << QStringList { "Comment:Los vecinos " };
        QTest::newRow("guard station") << kGuard << "Vigilant" << QStringList { "Report:Se encontró " };
        // The administration's list mixes the resident's, the tenant's and the guard station's
        // entries by age, so it checks the order across authors as well as the contents.
        QTest::newRow("administrator") << kAdmin << "Admin"
                                       << QStringList { "Admin:Recordatorio", "Comment:Sugiero pone",
                                              "Report:Se encontró ", "Comment:Los vecinos ", "Comment:El alumbrado" };
        // The same account that gets five entries as Admin gets none as Neighbor. The kind asked
        // for decides the view, and an empty one is still answered with Success.
        QTest::newRow("administrator as a resident") << kAdmin << "Neighbor" << QStringList {};
    }
    void eachViewShowsItsDemoEntries()
    {
        QFETCH(QString, user);
        QFETCH(QString, userType);
        QFETCH(QStringList, expected);
        const auto answer = view(user, userType);
        verifyEnvelope(answer, "Success", "Buzón");
        QCOMPARE(contents(entries(user, userType)), expected);
    }

    // The entries draw names and addresses: no phone, e-mail, birthday or gender of the author,
    // the administrator or a neighbour, nor anything of their homes' households, leaves.
    void entriesCarryOnlyWhatTheListsDraw_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("userType");
        QTest::newRow("resident") << kResident << "Neighbor";
        QTest::newRow("guard station") << kGuard << "Vigilant";
        QTest::newRow("administrator") << kAdmin << "Admin";
    }
    void entriesCarryOnlyWhatTheListsDraw()
    {
        QFETCH(QString, user);
        QFETCH(QString, userType);
        const auto answer = view(user, userType);
        verifyEnvelope(answer, "Success", "Buzón");
        const auto listed = entries(user, userType);
        // Without this an empty list would pass the loop and the search for personal data below
        // with nothing looked at.
        QVERIFY(!listed.isEmpty());
        for (const CommentboxUser& entry : listed) {
            // The name and the street must still be there, so leaving the author out altogether
            // does not pass as keeping the data private.
            QVERIFY(!entry.Author().Name.isEmpty());
            QVERIFY(!entry.AuthorProperty().Street.isEmpty());
        }
        // The search gets the whole answer, not the decoded entries, where a field that
        // CommentboxUser does not read would have no place. Comparing with an empty list makes a
        // failure print what was found.
        QCOMPARE(personalDataIn(*answer), QStringList());
    }

    void aDemoEntryCarriesItsReplyAndConversation()
    {
        const auto lights = entryWith(kResident, QStringLiteral("Neighbor"), QStringLiteral("El alumbrado"));
        // QVERIFY leaves the test when there is no such entry, which keeps the dereferences below
        // from touching an empty optional.
        QVERIFY(lights);
        QCOMPARE(lights->Status, QStringLiteral("Read"));
        // The reply is optional in its own right, so it is tested before its text is read.
        QVERIFY(lights->Reply && lights->Reply->startsWith(QStringLiteral("Gracias por avisar")));
        QVERIFY(lights->ReplyDate.isValid());
        QCOMPARE(lights->Admin->Neighbor->Name, QStringLiteral("Carmen"));
        QCOMPARE(lights->Author().Name, QStringLiteral("Lucía"));
        QCOMPARE(lights->AuthorProperty().Street, homeProperty(kResident).Street);
        // Messages run from oldest to newest: the administration's reply is at 0 and the author's
        // answer to it at 1. The complaint itself is not among them, or there would be three.
        QCOMPARE(lights->Messages.size(), 2);
        QCOMPARE(lights->Messages.at(0).Owner, QStringLiteral("Admin"));
        QCOMPARE(lights->Messages.at(1).Owner, QStringLiteral("User"));
        // Someone else's standing is not in the entry.
        QVERIFY(lights->AuthorProperty().FinancialStatus.isEmpty());
        QVERIFY(lights->Author().AccessCode.isEmpty());

        // Without a reply the administrator in charge is still named, so the entry never reads
        // as written to a deactivated user.
        const auto fountain = entryWith(kResident, QStringLiteral("Neighbor"), QStringLiteral("Sugiero"));
        // The order of the terms matters: the entry is checked before its fields, and Admin is
        // checked here because the next line follows it.
        QVERIFY(fountain && !fountain->Reply && fountain->Admin);
        QCOMPARE(fountain->Admin->Neighbor->Name, QStringLiteral("Carmen"));

        const auto report = entryWith(kAdmin, QStringLiteral("Admin"), QStringLiteral("Se encontró"));
        QVERIFY(report);
        QCOMPARE(report->Type, QStringLiteral("Report"));
        // Image holds a complete address that can be fetched as it stands, not a name to be joined
        // to the server's address.
        const HttpAnswer picture = httpGet(QUrl(report->Image));
        QCOMPARE(picture.status, 200);
        QCOMPARE(picture.contentType, QByteArray("image/png"));
    }

    // ---- who may ask for what

    void whoMayAskForAView_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("userType");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        // The refusal depends on the kind asked for, not on the caller: these three rows share one
        // message, and the guard's view has its own.
        QTest::newRow("resident as administration") << kResident << "Admin"
                                                    << "Error" << kNotAdministration;
        // The treasurer is refused here while the secretary below is let in, so holding an office
        // in the association is not enough to act as the administration.
        QTest::newRow("treasurer as administration") << kTreasurer << "Admin"
                                                     << "Error" << kNotAdministration;
        QTest::newRow("guard as administration") << kGuard << "Admin"
                                                 << "Error" << kNotAdministration;
        QTest::newRow("resident as guard") << kResident << "Vigilant"
                                           << "Error" << kNotGuard;
        // The kinds are not ranked. An administrator sees the guard's reports in the Admin view
        // but may not ask for the Vigilant one.
        QTest::newRow("administrator as guard") << kAdmin << "Vigilant"
                                                << "Error" << kNotGuard;
        // Throughout these tests "Error" answers a caller without the right to something, and
        // "Warnning" a value or a state that does not allow the request. An unknown kind is of the
        // second sort. The text is compared exactly, so the spelling has to stay as the server
        // sends it.
        QTest::newRow("an unknown kind") << kResident << "Root"
                                         << "Warnning"
                                         << "El tipo de usuario no es válido";
        QTest::newRow("secretary") << kSecretary << "Admin"
                                   << "Success"
                                   << "Buzón";
        QTest::newRow("treasurer as resident") << kTreasurer << "Neighbor"
                                               << "Success"
                                               << "Buzón";
    }
    void whoMayAskForAView()
    {
        QFETCH(QString, user);
        QFETCH(QString, userType);
        QFETCH(QString, type);
        QFETCH(QString, message);
        verifyEnvelope(view(user, userType), type, message);
    }

    void aViewIsOfTheCallersHomeAndAssociation()
    {
        // Home and association fit each other here, both being the resident's. Only the caller is
        // wrong, so the answer must come from the check of who owns the home.
        verifyEnvelope(call(QStringLiteral("GetCommentBox"), kTenant,
                           Fields { { "idProperty", home(kResident) }, { "AssociationId", associationOf(kResident) },
                               { "UserType", "Neighbor" } }),
            "Error", "La propiedad no pertenece al usuario");
        const QString losArcos = associationOf(kResident, QStringLiteral("Depto. Magnolia 4B"));
        // Now the home and the association are both the caller's, but they do not go together: the
        // association is that of her other home. Checking each against the user alone would let
        // this through.
        verifyEnvelope(call(QStringLiteral("GetCommentBox"), kResident,
                           Fields { { "idProperty", home(kResident) }, { "AssociationId", losArcos },
                               { "UserType", "Neighbor" } }),
            "Error", "La propiedad no pertenece a la asociación");
    }

    void theResidentListIsForTheGateAndForMessages_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("guard station") << kGuard << "" << true;
        QTest::newRow("administrator, chat aside") << kAdmin << "" << true;
        QTest::newRow("resident where chat is enabled") << kResident << "" << true;
        QTest::newRow("tenant where chat is enabled") << kTenant << "" << true;
        // The same resident is allowed two rows above. The association asked about decides, not
        // the person, and the alias picks which of her homes supplies it.
        QTest::newRow("resident where chat is not enabled") << kResident << "Depto. Magnolia 4B" << false;
    }
    void theResidentListIsForTheGateAndForMessages()
    {
        QFETCH(QString, user);
        QFETCH(QString, alias);
        QFETCH(bool, allowed);
        const auto answer = call(QStringLiteral("GetUsersVigilant"), user,
            Fields { { "idUser", id(user) }, { "AssociationId", associationOf(user, alias) } });
        // A refused request has no list to decode, so the row ends with the comparison of its
        // message.
        if (!allowed) {
            verifyEnvelope(answer, "Error", kNotGuard);
            return;
        }
        QVERIFY(answer && answer->IsSuccess());
        const auto list = answer->Decode<JsonList<VisitCodeVigilant>>(QStringLiteral("listUsers"));
        // The list has to hold someone, or the flags below would stay false for want of entries.
        QVERIFY(list && !list->isEmpty());
        // The standing in dues is the gate's to see; the roles are everyone's.
        bool debtorShown = false;
        bool rolesShown = false;
        // One match anywhere in the list is enough to set a flag, and it stays set for the entries
        // that follow.
        for (const VisitCodeVigilant& entry : *list) {
            debtorShown = debtorShown || entry.ResidentProperty().IsDebtor();
            rolesShown = rolesShown || entry.ResidentProperty().HasRole(Role::Administrator);
        }
        // This works both ways: the guard station must be shown at least one debtor, and every
        // other caller, the administrator included, none at all.
        QCOMPARE(debtorShown, user == kGuard);
        QVERIFY(rolesShown);
    }

    // Each row names the endpoint, so neighbours' chats and the administration's notices go
    // through the same steps and differ only in who may send and how the entry is labelled.
    void messagesBetweenNeighbours_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("typeMessage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        const QString chat = QStringLiteral("SaveMessageNeighbor");
        const QString admin = QStringLiteral("SaveMessageAdminNeighbor");
        const QString saved = QStringLiteral("Se ha registrado tu mensaje");
        QTest::newRow("a neighbour") << chat << kResident << kTenant << "Chat"
                                     << "Hola"
                                     << "Success" << saved;
        // The administrator can be written to as a neighbour. This row also gives the privacy
        // check at the end its hardest case, since the recipient is an administrator.
        QTest::newRow("a neighbour to the administrator") << chat << kTenant << kAdmin << "Chat"
                                                          << "Hola"
                                                          << "Success" << saved;
        QTest::newRow("the guard station") << chat << kGuard << kResident << "Chat"
                                           << "Hola"
                                           << "Error"
                                           << "La caseta de vigilancia no envía mensajes a vecinos";
        // The guard station is shut out on both sides, with different answers: as a sender it is
        // named as the guard station, as a recipient it does not count as a neighbour of the
        // association.
        QTest::newRow("to the guard station") << chat << kResident << kGuard << "Chat"
                                              << "Hola"
                                              << "Error"
                                              << "El vecino no pertenece a la asociación";
        QTest::newRow("another kind") << chat << kResident << kTenant << "Otro"
                                      << "Hola"
                                      << "Warnning"
                                      << "El tipo de mensaje no es válido";
        // Three blanks are not empty, so a plain test for an empty text would store them.
        QTest::newRow("only blanks") << chat << kResident << kTenant << "Chat"
                                     << "   "
                                     << "Warnning"
                                     << "Escribe el mensaje";
        QTest::newRow("the administration") << admin << kAdmin << kResident << ""
                                            << "Aviso"
                                            << "Success" << saved;
        // The secretary may send the administration's notices too, in line with the views above.
        QTest::newRow("the secretary") << admin << kSecretary << kTenant << ""
                                       << "Aviso"
                                       << "Success" << saved;
        QTest::newRow("a resident as administration") << admin << kResident << kTenant << ""
                                                      << "Aviso"
                                                      << "Error" << kNotAdministration;
        QTest::newRow("the guard as administration") << admin << kGuard << kTenant << ""
                                                     << "Aviso"
                                                     << "Error" << kNotAdministration;
    }
    void messagesBetweenNeighbours()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, user);
        QFETCH(QString, to);
        QFETCH(QString, typeMessage);
        QFETCH(QString, text);
        QFETCH(QString, type);
        QFETCH(QString, message);
        Fields fields = messageFields(user, to, text);
        // The kind is replaced by position, which relies on TypeMessage being the last field that
        // messageFields builds. A field added after it would be overwritten instead.
        fields.last().second = typeMessage;
        // Taken before the call so that only the difference counts. The demo, or an earlier row to
        // the same recipient, may already have left messages unseen.
        const int before = unseenComments(to);
        verifyEnvelope(call(endpoint, user, fields), type, message);
        if (type != QLatin1String("Success"))
            return;
        // The resident written to finds it, and the dashboard counts it.
        QCOMPARE(unseenComments(to), before + 1);
        // The expected kind follows the endpoint alone: SaveMessageNeighbor gives a Chat entry,
        // the administration's endpoint an Admin one.
        const QString kind
            = endpoint == QLatin1String("SaveMessageNeighbor") ? QStringLiteral("Chat") : QStringLiteral("Admin");
        // Texts under twelve characters are kept whole, so "Hola" is looked for as "Chat:Hola" and
        // "Aviso" as "Admin:Aviso". The recipient is read as Neighbor even when it is the
        // administrator: the chat shows there and must be missing from the same account's Admin
        // view.
        QVERIFY(contents(entries(to, QStringLiteral("Neighbor"))).contains(kind + QLatin1Char(':') + text.left(12)));
        // A chat is the two neighbours' own: the administration does not read it.
        if (kind == QLatin1String("Chat"))
            QVERIFY(
                !contents(entries(kAdmin, QStringLiteral("Admin"))).contains(kind + QLatin1Char(':') + text.left(12)));
    }

    void noChatWhereTheAssociationDoesNotEnableIt()
    {
        // Lucía's flat in Los Arcos: she writes from there to another home of that association.
        Fields fields { { "idUser", id(kResident) },
            { "PropertyId", home(kResident, QStringLiteral("Depto. Magnolia 4B")) },
            { "NeighborPropertyId", home(kResident) }, { "NeighborId", id(kTenant) }, { "Comment", "Hola" },
            { "TypeMessage", "Chat" } };
        // The sender's home decides whether chat is enabled. In the table above the same resident
        // may write from her other home; here PropertyId is the flat where she may not.
        verifyEnvelope(call(QStringLiteral("SaveMessageNeighbor"), kResident, fields), "Warnning",
            "Tu asociación no tiene habilitados los mensajes entre vecinos");
        // Nor to a home of another association from one where it is.
        Fields across = messageFields(kTenant, kResident);
        // Positions 2 and 3 are the neighbour's home and the neighbour, in the field order written
        // out above. The neighbour is still someone the tenant shares an association with, so it
        // is the home that brings the refusal.
        across[2].second = home(kResident, QStringLiteral("Depto. Magnolia 4B"));
        across[3].second = id(kResident);
        verifyEnvelope(call(QStringLiteral("SaveMessageNeighbor"), kTenant, across), "Error",
            "El vecino no pertenece a la asociación");
    }

    // ---- replies, seen marks, archiving

    void aReplyIsTheAdministrationsAndCountsForTheAuthor()
    {
        verifyEnvelope(call(QStringLiteral("SaveCommmentboxUser"), kTenant,
                           Fields { { "idUser", id(kTenant) }, { "PropertyId", home(kTenant) }, { "Comment", "   " } }),
            "Warnning", "Debes escribir una queja o sugerencia");
        verifyEnvelope(call(QStringLiteral("SaveCommmentboxUser"), kTenant,
                           Fields { { "idUser", id(kTenant) }, { "PropertyId", home(kTenant) },
                               { "Comment", "La alberca está verde" } }),
            "Success", "Se ha registrado tu comentario");
        // Read back through the author's own view. The id found here is used by the calls that
        // follow, so the test stops if the entry is missing.
        const auto entry = entryWith(kTenant, QStringLiteral("Neighbor"), QStringLiteral("La alberca"));
        QVERIFY(entry && entry->Status == QLatin1String("New") && !entry->Reply);
        // Neither another resident nor the guard station takes part in it.
        verifyEnvelope(reply(kResident, entry->Id, QStringLiteral("Yo también")), "Error", kNoSuchEntry);
        // Outsiders are answered as if there were no such entry, not told that they lack a right.
        // The seen mark below gets the same answer.
        verifyEnvelope(reply(kGuard, entry->Id, QStringLiteral("Visto")), "Error", kNoSuchEntry);
        verifyEnvelope(call(QStringLiteral("UpdateSeenReplayCommmentboxUser"), kResident,
                           Fields { { "idUser", id(kResident) }, { "PropertyId", home(kResident) },
                               { "CommentboxId", QString::number(entry->Id) } }),
            "Error", kNoSuchEntry);

        // Taken after the refused replies, so the rise of one can only come from the secretary's
        // reply.
        const int before = unseenComments(kTenant);
        // The secretary answers, not the administrator, so the check of the name below shows that
        // the entry names whoever replied and not always Carmen.
        const auto answer = reply(kSecretary, entry->Id, QStringLiteral("Mañana viene el técnico"));
        verifyEnvelope(answer, "Success", "Se ha registrado tu comentario");
        // The answer carries the entry as it stands after the reply, so the text, the name and the
        // status are checked without asking for the view again.
        const auto updated = answer->Decode<CommentboxUser>(QStringLiteral("UpdatedComment"));
        QVERIFY(updated);
        QCOMPARE(updated->Reply.value_or(QString()), QStringLiteral("Mañana viene el técnico"));
        QCOMPARE(updated->Admin->Neighbor->Name, QStringLiteral("Rosa María"));
        QCOMPARE(updated->Status, QStringLiteral("Read")); // the administration has answered it
        QCOMPARE(personalDataIn(*answer), QStringList());
        QCOMPARE(unseenComments(kTenant), before + 1);

        // The author goes on with the conversation: it is the author's own message.
        const auto followUp = reply(kTenant, entry->Id, QStringLiteral("Gracias"));
        verifyEnvelope(followUp, "Success", "Se ha registrado tu comentario");
        const auto thread = followUp->Decode<CommentboxUser>(QStringLiteral("UpdatedComment"));
        QCOMPARE(thread->Messages.last().Owner, QStringLiteral("User"));
        // The author's message joins the conversation but leaves Reply alone, which still holds
        // the administration's text.
        QCOMPARE(thread->Reply.value_or(QString()), QStringLiteral("Mañana viene el técnico"));
        QCOMPARE(unseenComments(kTenant), before + 1); // one's own message is nothing new
    }

    void archivingIsTheAdministrationsOnReadEntries()
    {
        verifyEnvelope(call(QStringLiteral("SaveCommmentboxUser"), kResident,
                           Fields { { "idUser", id(kResident) }, { "PropertyId", home(kResident) },
                               { "Comment", "Para archivar" } }),
            "Success", "Se ha registrado tu comentario");
        // Looked up as the administrator, which also shows that a resident's new comment reaches
        // the administration's view.
        const auto entry = entryWith(kAdmin, QStringLiteral("Admin"), QStringLiteral("Para archivar"));
        QVERIFY(entry);
        // The lambda uses only the id of the entry. Its other fields are a copy from before the
        // changes below, so the status has to be read from the server again.
        const auto archive = [&](const QString& user, const QString& status) {
            return call(QStringLiteral("UpdateStatusCommentBox"), user,
                Fields {
                    { "idUser", id(user) }, { "Status", status }, { "CommentboxId", QString::number(entry->Id) } });
        };
        // The caller may archive and the status is valid, so the only thing in the way is that the
        // entry is still new.
        verifyEnvelope(
            archive(kAdmin, QStringLiteral("Archived")), "Warnning", "Solo se pueden archivar los comentarios leídos");
        // The administration opens it: it is read.
        verifyEnvelope(call(QStringLiteral("UpdateSeenReplayCommmentboxUser"), kAdmin,
                           Fields { { "idUser", id(kAdmin) }, { "PropertyId", home(kAdmin) },
                               { "CommentboxId", QString::number(entry->Id) } }),
            "Success", "Mensajes vistos");
        // The status is read in the author's view, so opening the entry as the administration
        // changes it for the author as well.
        QCOMPARE(entryWith(kResident, QStringLiteral("Neighbor"), QStringLiteral("Para archivar"))->Status,
            QStringLiteral("Read"));
        // By now the entry is read and could be archived, so these two refusals can only come from
        // who is asking.
        verifyEnvelope(archive(kResident, QStringLiteral("Archived")), "Error", kNotAdministration);
        verifyEnvelope(archive(kGuard, QStringLiteral("Archived")), "Error", kNotAdministration);
        // The secretary has the right and the entry is read, which leaves the unknown status as
        // the one thing wrong.
        verifyEnvelope(archive(kSecretary, QStringLiteral("Deleted")), "Warnning", "El estatus no es válido");
        verifyEnvelope(archive(kSecretary, QStringLiteral("Archived")), "Success", "Se ha archivado el comentario");
        QVERIFY(!entryWith(kAdmin, QStringLiteral("Admin"), QStringLiteral("Para archivar")));
        QVERIFY(!entryWith(kResident, QStringLiteral("Neighbor"), QStringLiteral("Para archivar")));
        // Gone from the views, the entry is still found by its id: the author hears that it is
        // archived, not that it does not exist.
        verifyEnvelope(reply(kResident, entry->Id, QStringLiteral("¿Y?")), "Warnning", "El comentario está archivado");
    }

    // ---- the guard station's reports

    void reportsAreTheGuardStations_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QByteArray>("picture"); // empty: none
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("with a picture") << kGuard << pngPicture(3, QSize(64, 48)) << "Success"
                                        << "Se ha registrado tu reporte";
        QTest::newRow("without picture") << kGuard << QByteArray() << "Success"
                                         << "Se ha registrado tu reporte";
        // These six bytes are the signature of a GIF, yet they are sent below as report.png of
        // type image/png. The refusal shows that the content is examined, not just the name and
        // the declared type.
        QTest::newRow("not a picture") << kGuard << QByteArray("GIF89a") << "Warnning"
                                       << "La imagen no es válida";
        // The picture is a good one, so the refusal is about the sender.
        QTest::newRow("a resident") << kResident << pngPicture(4) << "Error" << kNotGuard;
        QTest::newRow("the administrator") << kAdmin << QByteArray() << "Error" << kNotGuard;
    }
    void reportsAreTheGuardStations()
    {
        QFETCH(QString, user);
        QFETCH(QByteArray, picture);
        QFETCH(QString, type);
        QFETCH(QString, message);
        // The row's name makes each text unique, for instance "Reporte with a picture". With one
        // text for all, a refused row would find the report stored by an earlier one.
        const QString text = QStringLiteral("Reporte %1").arg(QString::fromLatin1(QTest::currentDataTag()));
        Form form;
        form.AddField(QStringLiteral("idUser"), id(user));
        form.AddField(QStringLiteral("PropertyId"), home(user));
        form.AddField(QStringLiteral("Comment"), text);
        // Without a picture the Report part is left out of the form altogether, not sent empty.
        if (!picture.isEmpty())
            form.AddBinaryData(QStringLiteral("Report"), picture, QStringLiteral("report.png"), "image/png");
        verifyEnvelope(postAs(*server, user, QStringLiteral("SaveReportCommentBox"), form), type, message);
        const auto stored = entryWith(kGuard, QStringLiteral("Vigilant"), text);
        // Refused rows are looked up too: a report must be stored exactly when the answer is
        // Success, so one that is refused and still saved fails here.
        QCOMPARE(stored.has_value(), type == QLatin1String("Success"));
        if (!stored)
            return;
        QCOMPARE(stored->Type, QStringLiteral("Report"));
        QCOMPARE(stored->Author().Name, QStringLiteral("Ramón"));
        if (picture.isEmpty()) {
            QVERIFY(stored->Image.isEmpty());
            return;
        }
        const HttpAnswer served = httpGet(QUrl(stored->Image));
        QCOMPARE(served.status, 200);
        // The bytes must come back unchanged. A server that scaled or encoded the picture again
        // would fail, even if it looked the same.
        QCOMPARE(served.body, picture);
        QVERIFY(entryWith(kAdmin, QStringLiteral("Admin"), text)); // the administration reads it
    }

    // Last: it empties the database.
    void resetDropsReportPictures()
    {
        Form form;
        form.AddField(QStringLiteral("idUser"), id(kGuard));
        form.AddField(QStringLiteral("PropertyId"), home(kGuard));
        form.AddField(QStringLiteral("Comment"), QStringLiteral("Antes de reiniciar"));
        form.AddBinaryData(QStringLiteral("Report"), pngPicture(9), QStringLiteral("report.png"), "image/png");
        verifyEnvelope(postAs(*server, kGuard, QStringLiteral("SaveReportCommentBox"), form), "Success",
            "Se ha registrado tu reporte");
        const auto stored = entryWith(kGuard, QStringLiteral("Vigilant"), QStringLiteral("Antes de reiniciar"));
        QVERIFY(stored);
        // Section 1 is what follows "/media/" in the path: "/media/reports/a.png" gives
        // "reports/a.png", the name relative to the media folder on disk.
        const QString name = QUrl(stored->Image).path().section(QStringLiteral("/media/"), 1);
        QVERIFY(name.startsWith(QLatin1String("reports/")));
        // The file must be there before the reset, or its absence afterwards would prove nothing.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("media/") + name)));
        server->stop();
        // The same server object is stopped and started again with --reset, so the second start
        // works on the folder where the picture was just found.
        QVERIFY(server->start({ QStringLiteral("--quiet"), QStringLiteral("--reset") }));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("media/") + name)));
        // A reset brings back the demo and does not leave the box empty: the demo report is there,
        // while this one and those of the earlier tests are gone.
        QCOMPARE(contents(entries(kGuard, QStringLiteral("Vigilant"))), QStringList { "Report:Se encontró " });
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included below it,
// where the class is already complete.
QTEST_MAIN(TestCommentBoxDevServer)
#include "tst_commentbox_devserver.moc"
