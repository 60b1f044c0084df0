// What the guard station finds in a freshly seeded demo database: the residents' pending
// delivery notices, visitor codes inside, gone and not used yet, and the residents' list with its
// remarks (a home not receiving visits, a debtor, a tenant). Every check goes over the wire
// through the client's request path, against the real server binary.

#include "DevServer.h"

#include "net/Form.h"
#include "records/AccessRecords.h"
#include "records/Neighbor.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Login of the guard account. It is both the token user and the idUser in the station's requests,
// except SaveNewVisit, where idUser is the resident's.
const QString kGuard = QStringLiteral("caseta@velmora.test");
// Six characters, digits 2 to 9 and capital letters without I, L and O; 0 and 1 are out too. The
// match is case sensitive, so a lower-case code fails.
const QRegularExpression kCodeForm(QStringLiteral("^[23456789ABCDEFGHJKMNPQRSTUVWXYZ]{6}$"));

using Codes = JsonList<VisitCodeVigilant>;

// Returns the first entry with exactly this description, or nullptr. The pointer refers to an
// element of the list passed in, so it is usable only while that list's storage lives.
const VisitCodeVigilant* byDescription(const QList<VisitCodeVigilant>& list, const QString& description)
{
    for (const VisitCodeVigilant& c : list) {
        if (c.Description == description)
            return &c;
    }
    return nullptr;
}

} // namespace

// All tests share one server process and one database file, and they change it: notices get
// received, codes get checked out, visits get registered. Qt Test runs the slots in declaration
// order and repeats a test for each row of its _data slot, so a row must expect what earlier rows
// and tests left behind. The private helpers turn an e-mail into an id, a home's name into a
// property and a description into a code, so no test hard-codes a database id.
class DevServerGuardDemoTest : public QObject {
    Q_OBJECT

private:
    // Holds demo.sqlite and is removed with its content on destruction. Declared before m_server,
    // so it is destroyed after it.
    QTemporaryDir m_dir;
    // Null until initTestCase has run; the helpers dereference it without a check.
    std::unique_ptr<DevServer> m_server;
    // User ids by e-mail, filled by idOf on first use. A failed login is kept as well, as -1.
    QHash<QString, int> m_ids;

    // Posts as tokenUser. The idUser in the fields is separate and may name someone else, as when
    // the guard registers a visit for a resident.
    std::optional<ResponseAPI> call(const QString& endpoint, const QString& tokenUser, const Fields& fields)
    {
        return postAs(*m_server, tokenUser, endpoint, fields);
    }

    // Learns the id by logging in through the client, once per user; later calls answer from
    // m_ids. If the login gives no answer or no readable Profile, -1 is stored and not retried, so
    // comparisons with a real id fail from then on.
    int idOf(const QString& user)
    {
        if (!m_ids.contains(user)) {
            freshClient(*m_server);
            Form f;
            f.AddField(QStringLiteral("user"), user);
            f.AddField(QStringLiteral("password"), demoPassword());
            const auto answer = clientPost(QStringLiteral("LoginUser"), f);
            const auto profile = answer ? answer->Decode<ProfileUserNeighbor>(QStringLiteral("Profile")) : std::nullopt;
            m_ids.insert(user, profile ? profile->Id : -1);
        }
        return m_ids.value(user);
    }
    QString id(const QString& user) { return QString::number(idOf(user)); }

    // Fetches the user's properties and picks one by its exact Name, the only key the test tables
    // carry. The result is a copy, so it outlives the decoded list.
    std::optional<NeighborProperty> property(const QString& user, const QString& alias)
    {
        const auto answer = call(QStringLiteral("GetPropertiesNeighborByUser"), user,
            Fields { { "idUser", id(user) }, { "idProperty", "0" } });
        const auto list
            = answer ? answer->Decode<JsonList<NeighborProperty>>(QStringLiteral("Properties")) : std::nullopt;
        // A missing or undecodable answer becomes an empty list here, so the loop does not run and
        // the caller gets nullopt.
        for (const NeighborProperty& p : list.value_or(JsonList<NeighborProperty>())) {
            if (p.Name == alias)
                return p;
        }
        return std::nullopt;
    }

    // A list answer of the guard station, read by its first entry as the station does.
    Codes guardList(const QString& endpoint, const Fields& extra = {})
    {
        const auto answer = call(endpoint, kGuard, Fields { { "idUser", id(kGuard) }, { "PropertyId", "0" } } + extra);
        // No answer, an unsuccessful one and one without data all come back as an empty list.
        if (!answer || !answer->IsSuccess() || answer->Data.isEmpty())
            return {};
        // The first data entry is itself JSON text holding the whole list, so it is decoded a
        // second time; text that does not decode also gives an empty list.
        return json::fromJson<Codes>(answer->EntryAt(0).value_or(QString())).value_or(Codes());
    }

    // The resident's own code of that description, as the resident's list shows it.
    std::optional<VisitCodeVigilant> residentCode(const QString& user, const QString& alias, const QString& description)
    {
        const auto home = property(user, alias);
        // The request needs the property's id, so an unknown home ends the search before anything
        // is asked about codes.
        if (!home)
            return std::nullopt;
        const auto answer = call(QStringLiteral("GetCodesUser"), user,
            Fields { { "idUser", id(user) }, { "PropertyId", QString::number(home->Id) } });
        const auto list = answer ? answer->Decode<Codes>(QStringLiteral("Codes")) : std::nullopt;
        const VisitCodeVigilant* found = byDescription(list.value_or(Codes()), description);
        // Copied into the optional because found points into a list that ends with this call.
        return found ? std::optional<VisitCodeVigilant>(*found) : std::nullopt;
    }

private slots:
    void initTestCase()
    {
        // Checked first so that a missing binary is reported by name instead of as a failed start.
        QVERIFY2(!DevServer::program().isEmpty(), "VELMORA_DEVSERVER names the server binary");
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("demo.sqlite")));
        QVERIFY(m_server->start({ QStringLiteral("--quiet") }));
    }

    // Stops using the database before m_dir removes it. If the start-up failed early, the pointer
    // is null and reset does nothing.
    void cleanupTestCase() { m_server.reset(); }

    void deliveryNoticesAreWaiting_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("resident");
        QTest::addColumn<QString>("home");
        QTest::addColumn<int>("position"); // in the list, newest first
        // The rows follow the list order, 0 to 2, and each receives a different notice, so none
        // finds its own already validated.
        QTest::newRow("parcel") << "Paquete de Amazon"
                                << "residente@velmora.test"
                                << "Casa Olivo" << 0;
        QTest::newRow("food") << "Comida a domicilio"
                              << "admin@velmora.test"
                              << "Casa Ceiba" << 1;
        QTest::newRow("water") << "Garrafones de agua"
                               << "inquilino@velmora.test"
                               << "Casa Jacaranda" << 2;
    }

    // Checks one seeded notice as the guard sees it, then receives it and reads the list again to
    // see the status change.
    void deliveryNoticesAreWaiting()
    {
        QFETCH(QString, description);
        QFETCH(QString, resident);
        QFETCH(QString, home);
        QFETCH(int, position);
        Codes notices = guardList(QStringLiteral("GetAdvicesAccess"));
        // Holds for every row because a received notice stays listed: after the parcel is
        // validated, food is still at 1 and water at 2. It also keeps at(position) within range.
        QCOMPARE(notices.size(), 3);
        const VisitCodeVigilant notice = notices.at(position);
        QCOMPARE(notice.Description, description);
        QCOMPARE(notice.Type, QStringLiteral("Entrega"));
        QVERIFY2(kCodeForm.match(notice.Code).hasMatch(), qPrintable(notice.Code));
        QVERIFY(notice.UserNeighbor && notice.Property);
        QCOMPARE(notice.UserNeighbor->Id, idOf(resident));
        // The resident's own access code must come empty in what the guard is sent.
        QCOMPARE(notice.UserNeighbor->AccessCode, QString());
        QCOMPARE(notice.Property->Name, home);
        QVERIFY(notice.RegisterDate < QDateTime::currentDateTimeUtc());
        QVERIFY(notice.Validity.date() > QDate::currentDate()); // lasts a few days in the demo
        // Empty means not received yet; the same field must read Validated after the report below.
        QCOMPARE(notice.StatusVigilant, QString());

        // The guard receives it; the list keeps it, validated.
        verifyEnvelope(
            call(QStringLiteral("SaveReportAdviceAccess"), kGuard,
                Fields { { "idUser", id(kGuard) }, { "PlatesCar", "" }, { "IdAccess", QString::number(notice.Id) } }),
            "Success", "Se ha validado la entrega correctamente");
        // The list in hand is a snapshot from before the report, so it has to be fetched again.
        notices = guardList(QStringLiteral("GetAdvicesAccess"));
        const VisitCodeVigilant* received = byDescription(notices, description);
        QVERIFY(received);
        QCOMPARE(received->StatusVigilant, QStringLiteral("Validated"));
    }

    void visitorCodesAtTheGate_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("resident");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("status"); // StatusVigilant; empty: not used, so not in the history
        QTest::addColumn<QString>("plates"); // in the trail's one entry
        QTest::addColumn<QString>("scanned"); // ValidateAccessCode with the scanner: type, then message
        QTest::addColumn<QString>("scannedMessage");
        QTest::addColumn<QString>("exit"); // GetOutCodeUser: type, then message
        QTest::addColumn<QString>("exitMessage");
        // Already validated, yet a scan still succeeds; the exit then succeeds too and moves the
        // code to GetOut.
        QTest::newRow("inside") << "Técnico de internet"
                                << "admin@velmora.test"
                                << "Casa Ceiba"
                                << "Validated"
                                << "JAL-482-B"
                                << "Success"
                                << "Código válido"
                                << "Success"
                                << "Se ha cambiado el estatus del código";
        // Once the exit is recorded, both a new scan and a second exit are refused. The type is
        // spelled Warnning on the wire, so the rows must spell it so.
        QTest::newRow("gone") << "Visita de mi compadre Luis"
                              << "secretaria@velmora.test"
                              << "Casa Laurel"
                              << "GetOut"
                              << "GDL-913-A"
                              << "Warnning"
                              << "AlreadyValidated"
                              << "Warnning"
                              << "Ya se registró la salida de este código";
        // The scan succeeds, but the exit right after it still answers that the code was not
        // validated: this scanner request alone does not count as an entry.
        QTest::newRow("not used") << "Jardinero de los jueves"
                                  << "tesorero@velmora.test"
                                  << "Casa Nogal"
                                  << ""
                                  << ""
                                  << "Success"
                                  << "Código válido"
                                  << "Warnning"
                                  << "El código no ha sido validado";
    }

    // Follows one code through the resident's list, the guard's history, the search by characters,
    // the scan and the exit. The state checks come first because the exit can change the status
    // they compare.
    void visitorCodesAtTheGate()
    {
        QFETCH(QString, description);
        QFETCH(QString, resident);
        QFETCH(QString, home);
        QFETCH(QString, status);
        QFETCH(QString, plates);
        QFETCH(QString, scanned);
        QFETCH(QString, scannedMessage);
        QFETCH(QString, exit);
        QFETCH(QString, exitMessage);

        const auto own = residentCode(resident, home, description);
        QVERIFY(own);
        QVERIFY2(kCodeForm.match(own->Code).hasMatch(), qPrintable(own->Code));
        QCOMPARE(own->StatusVigilant, status);
        QVERIFY(own->Validity.date() > QDate::currentDate());

        const Codes history = guardList(QStringLiteral("GetHistoryVigilantCodes"));
        const VisitCodeVigilant* listed = byDescription(history, description);
        // A code nobody has used shows up in the resident's list but not in the guard's history.
        if (status.isEmpty()) {
            QVERIFY(!listed);
        } else {
            QVERIFY(listed);
            // Ties the two views together: the same description must also be the same record.
            QCOMPARE(listed->Id, own->Id);
            QCOMPARE(listed->StatusVigilant, status);
            QVERIFY(listed->UserNeighbor && listed->Property);
            QCOMPARE(listed->UserNeighbor->Id, idOf(resident));
            QCOMPARE(listed->Property->Name, home);
            QVERIFY(listed->ViglantDate.isValid() && listed->ViglantDate < QDateTime::currentDateTimeUtc());
            // Only the gone row has an exit date: for Validated both sides are false, for GetOut
            // both are true.
            QCOMPARE(listed->GetOutDate.isValid(), status == QLatin1String("GetOut"));
            if (listed->GetOutDate.isValid())
                QVERIFY(listed->GetOutDate > listed->ViglantDate);
            QCOMPARE(listed->Checkin, 1);
            // Also guards first() on the next line, which needs a non-empty list.
            QCOMPARE(listed->ExtraValidations.size(), 1);
            // The plates appear inside the entry's text: JAL-482-B must give "Entrada con
            // JAL-482-B".
            QCOMPARE(listed->ExtraValidations.first().Description, QStringLiteral("Entrada con %1").arg(plates));
        }
        // Its six characters find it at the gate, used or not.
        const Codes found = guardList(QStringLiteral("GetVigilantCode"), Fields { { "Code", own->Code.toLower() } });
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().Id, own->Id);

        verifyEnvelope(call(QStringLiteral("ValidateAccessCode"), kGuard,
                           Fields { { "idUser", id(kGuard) }, { "PropertyId", "0" }, { "AccessCode", own->Code },
                               { "Scanner", "Enabled" } }),
            scanned, scannedMessage);
        // Must follow the scan: in the inside row an exit recorded first would turn the expected
        // Success of the scan into AlreadyValidated.
        verifyEnvelope(call(QStringLiteral("GetOutCodeUser"), kGuard,
                           Fields { { "idUser", id(kGuard) }, { "CodeId", QString::number(own->Id) } }),
            exit, exitMessage);
        if (exit == QLatin1String("Success")) {
            const VisitCodeVigilant* out
                = byDescription(guardList(QStringLiteral("GetHistoryVigilantCodes")), description);
            QVERIFY(out);
            QCOMPARE(out->StatusVigilant, QStringLiteral("GetOut"));
            QVERIFY(out->GetOutDate.isValid());
        }
    }

    void residentsCarryTheirRemarks_data()
    {
        QTest::addColumn<QString>("resident");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("statusVisit");
        QTest::addColumn<QString>("financialStatus");
        QTest::addColumn<bool>("isOwner");
        QTest::addColumn<QString>("visit"); // SaveNewVisit: type, then message
        QTest::addColumn<QString>("visitMessage");
        QTest::newRow("not receiving visits") << "secretaria@velmora.test"
                                              << "Casa Laurel"
                                              << "No Disponible"
                                              << "Pay" << true << "Warnning"
                                              << "En estos momentos la propiedad no esta disponible para visitas";
        // The debt is only shown to the guard. StatusVisit is Disponible, so the visit is still
        // registered.
        QTest::newRow("debtor and tenant") << "inquilino@velmora.test"
                                           << "Casa Jacaranda"
                                           << "Disponible"
                                           << "Debtor" << false << "Success"
                                           << "Se ha registrado la visita correctamente";
        QTest::newRow("owner up to date") << "residente@velmora.test"
                                          << "Casa Olivo"
                                          << "Disponible"
                                          << "Pay" << true << "Success"
                                          << "Se ha registrado la visita correctamente";
    }

    void residentsCarryTheirRemarks()
    {
        QFETCH(QString, resident);
        QFETCH(QString, home);
        QFETCH(QString, statusVisit);
        QFETCH(QString, financialStatus);
        QFETCH(bool, isOwner);
        QFETCH(QString, visit);
        QFETCH(QString, visitMessage);

        // The list of residents is asked for by association, whose id the test gets from the
        // guard's own property.
        const auto booth = property(kGuard, QStringLiteral("Caseta principal"));
        QVERIFY(booth && booth->Assocation);
        const auto answer = call(QStringLiteral("GetUsersVigilant"), kGuard,
            Fields { { "idUser", id(kGuard) }, { "AssociationId", QString::number(booth->Assocation->Id) } });
        QVERIFY(answer && answer->IsSuccess());
        // The entries are read with the visit code type, of which only the UserNeighbor and
        // Property parts are used here.
        const auto list = answer->Decode<Codes>(QStringLiteral("listUsers"));
        QVERIFY(list);
        std::optional<NeighborProperty> listed;
        for (const VisitCodeVigilant& entry : *list) {
            // Both the person and the home must match, since a user can have several properties.
            // Either part may be absent, hence the checks before the dereferences.
            if (entry.UserNeighbor && entry.Property && entry.UserNeighbor->Id == idOf(resident)
                && entry.Property->Name == home)
                listed = entry.Property;
        }
        QVERIFY(listed);
        QCOMPARE(listed->StatusVisit, statusVisit);
        QCOMPARE(listed->FinancialStatus, financialStatus);
        QCOMPARE(listed->IsOwner, isOwner);

        // The gate acts on the remark: a home not receiving visits admits nobody without code.
        verifyEnvelope(
            call(QStringLiteral("SaveNewVisit"), kGuard,
                Fields { { "PlatesCar", "DEMO-1" }, { "Type", "Personal" }, { "Description", "Visita en caseta" },
                    { "idUser", id(resident) }, { "idProperty", QString::number(listed->Id) } }),
            visit, visitMessage);
    }

    // Last: it restarts the server. A demo database made before this data gets it on its next start.
    void anOlderDemoDatabaseGetsThem()
    {
        // The server is stopped first so that the file is edited with no server running on it.
        m_server->stop();
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(m_server->dbPath().toUtf8().constData(), &db), SQLITE_OK);
        // Takes the seeded data away: all notices, every code except those residents made for
        // themselves at Casa Olivo, and each home's visit status. The user_version stamp is what
        // marks the file as an older one. sqlite3_exec stops at the first error, so SQLITE_OK
        // covers all four statements.
        QCOMPARE(sqlite3_exec(db,
                     "DELETE FROM delivery_notices; DELETE FROM access_codes WHERE created_by <> user_id"
                     " OR property_id NOT IN (SELECT id FROM properties WHERE name = 'Casa Olivo');"
                     " UPDATE properties SET status_visit = 'Disponible'; PRAGMA user_version = 4;",
                     nullptr, nullptr, nullptr),
            SQLITE_OK);
        // Closed before the restart so that this connection holds nothing on the file the server
        // opens.
        sqlite3_close(db);
        QVERIFY(m_server->start({ QStringLiteral("--quiet") }));

        QStringList notices;
        for (const VisitCodeVigilant& n : guardList(QStringLiteral("GetAdvicesAccess")))
            notices << n.Description;
        // Compares order as well as content; it is the same order as positions 0, 1 and 2 in the
        // delivery rows.
        QCOMPARE(notices, (QStringList { "Paquete de Amazon", "Comida a domicilio", "Garrafones de agua" }));
        const Codes history = guardList(QStringLiteral("GetHistoryVigilantCodes"));
        QVERIFY(byDescription(history, QStringLiteral("Técnico de internet")));
        QVERIFY(byDescription(history, QStringLiteral("Visita de mi compadre Luis")));
        // This code has not been used, so it is looked up in the resident's list, not in the
        // history.
        QVERIFY(residentCode(QStringLiteral("tesorero@velmora.test"), QStringLiteral("Casa Nogal"),
            QStringLiteral("Jardinero de los jueves")));
        // The UPDATE had set every home to Disponible, so this value can only come from the
        // restart.
        QCOMPARE(property(QStringLiteral("secretaria@velmora.test"), QStringLiteral("Casa Laurel"))->StatusVisit,
            QStringLiteral("No Disponible"));
    }
};

// Runs the tests on a QCoreApplication, without a display. The moc file is included because the
// Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(DevServerGuardDemoTest)
#include "tst_devserver_guard_demo.moc"
