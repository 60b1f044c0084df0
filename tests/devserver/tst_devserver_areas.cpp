// The areas an owner opens to another person of the home, enforced by the stand-in server on
// every endpoint of each area: a person whose link to the home lacks the area is refused,
// whatever the client's buttons showed; with the area the same call gets past the check. Over
// the wire against the real binary, with the tenant's link changed in the database per case.

#include "DevServer.h"

#include "net/Form.h"

#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kTenant = QStringLiteral("inquilino@velmora.test"); // not the owner of Casa Jacaranda
// A case takes its own area out of this list and grants the rest, so these names must match the
// area column of the data rows and the keys of kRefusals.
const QStringList kAllAreas { QStringLiteral("Payments"), QStringLiteral("Reservations"), QStringLiteral("Finances"),
    QStringLiteral("Voting") };

// The exact texts expected on the wire, by area. value() gives an empty string for an area with no
// entry, so a new area needs its line here before a data row can use it.
const QHash<QString, QString> kRefusals {
    { QStringLiteral("Payments"), QStringLiteral("No tienes acceso a los pagos de esta propiedad") },
    { QStringLiteral("Finances"), QStringLiteral("No tienes acceso a las finanzas de la asociación") },
    { QStringLiteral("Reservations"), QStringLiteral("No tienes acceso a las reservaciones de esta asociación") },
    { QStringLiteral("Voting"), QStringLiteral("No tienes acceso a las votaciones de esta propiedad") },
};

// Builds the JSON array stored in the areas column. Payments and Voting are joined with ","
// between them and then framed, giving ["Payments","Voting"]. The empty list has its own branch
// because the frame alone would give [""], one area with an empty name. Nothing is escaped, so a
// name must not hold quotes or backslashes.
QString areasJson(const QStringList& areas)
{
    return areas.isEmpty() ? QStringLiteral("[]") : QStringLiteral("[\"%1\"]").arg(areas.join(QStringLiteral("\",\"")));
}

} // namespace

// All cases share one server and one database, and what a case grants the tenant stays granted. So
// each test sets the tenant's areas itself before its first call and does not count on the order
// of the cases.
class DevServerAreasTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_server;
    QHash<QString, QString> m_ids; // "{user}", "{home}", "{poll}"... -> what the demo data holds

    // No row and an empty text both come back as an empty string, which is what initTestCase()
    // looks for when it checks the ids.
    QString first(const char* sql, const QStringList& parameters = {})
    {
        const QStringList rows = queryTexts(m_server->dbPath(), sql, parameters);
        return rows.isEmpty() ? QString() : rows.first();
    }
    // Works on its own copy of the fields and replaces a placeholder anywhere in a value, so
    // "{tomorrow} 10:00:00" keeps its hour. The closing brace is part of the key: "{tomorrow}"
    // does not match inside "{tomorrowIso}", so the unordered walk through the hash gives the same
    // result in any order.
    Fields resolved(Fields fields) const
    {
        for (auto& [name, value] : fields) {
            for (auto it = m_ids.begin(); it != m_ids.end(); ++it)
                value.replace(it.key(), it.value());
        }
        return fields;
    }
    // Writes to the database behind the running server, so the next call has to see the change.
    // The is_owner = 0 condition leaves alone the links to homes this person owns.
    bool openToTenant(const QStringList& areas)
    {
        return executeSql(m_server->dbPath(),
            "UPDATE user_properties SET areas = ?1 WHERE is_owner = 0"
            " AND user_id = (SELECT id FROM users WHERE email = ?2)",
            { areasJson(areas), kTenant });
    }
    // Counts the home's votes in all polls, whoever cast them. It is meant for a comparison before
    // and after a call, not as an absolute number.
    int homesVotes()
    {
        return first(
            "SELECT COUNT(*) FROM poll_votes WHERE property_id = ?1", { m_ids.value(QStringLiteral("{home}")) })
            .toInt();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("areas.sqlite")));
        // The server starts before the first query, because the ids below are read from the
        // database it works on.
        QVERIFY(m_server->start(serverOnSharedToday() + QStringList { QStringLiteral("--quiet") }));
        const QString user = first("SELECT id FROM users WHERE email = ?1", { kTenant });
        // Picks the link openToTenant() changes, one where the person is not the owner. The
        // association, the poll and the charge are then found from this home.
        const QString home
            = first("SELECT property_id FROM user_properties WHERE user_id = ?1 AND is_owner = 0", { user });
        const QString association = first("SELECT association_id FROM properties WHERE id = ?1", { home });
        // The poll with the latest closing date that is not deleted: if some poll is still open by
        // its date, this one is.
        const QString poll = first("SELECT id FROM polls WHERE association_id = ?1 AND deleted_at IS NULL"
                                   " ORDER BY limit_date DESC LIMIT 1",
            { association });
        // The keys carry their braces because resolved() searches for them as they stand. Tomorrow
        // comes in two spellings, since the endpoints are sent different ones: with a shared day
        // of 31 December 2030 it is 01/01/2031 and 2031-01-01, while {year} stays 2030.
        m_ids = { { QStringLiteral("{user}"), user }, { QStringLiteral("{home}"), home },
            { QStringLiteral("{association}"), association },
            { QStringLiteral("{facility}"),
                first("SELECT id FROM facilities WHERE association_id = ?1 LIMIT 1", { association }) },
            { QStringLiteral("{poll}"), poll },
            { QStringLiteral("{charge}"), first("SELECT id FROM charges WHERE property_id = ?1 LIMIT 1", { home }) },
            { QStringLiteral("{option}"), first("SELECT id FROM poll_options WHERE poll_id = ?1 LIMIT 1", { poll }) },
            { QStringLiteral("{year}"), QString::number(sharedToday().year()) },
            { QStringLiteral("{tomorrow}"), sharedToday().addDays(1).toString(QStringLiteral("dd/MM/yyyy")) },
            { QStringLiteral("{tomorrowIso}"), sharedToday().addDays(1).toString(Qt::ISODate) } };
        // An id that was not found would send a blank field, and a call could then fail for a
        // reason unrelated to areas. The message names the placeholder that stayed empty.
        for (auto it = m_ids.begin(); it != m_ids.end(); ++it)
            QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
    }
    void cleanupTestCase() { m_server.reset(); }

    // Every endpoint of each area, called by a person of the home: refused when the link lacks
    // that area (and holds every other), past the check when it holds them all.
    void everyEndpointOfAnAreaNeedsIt_data()
    {
        // QFETCH finds a column by this name and type, and a row must stream its values in this
        // same order.
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<Fields>("fields");

        const Fields home { { "idUser", "{user}" }, { "PropertyId", "{home}" } };
        const Fields year { { "period", "{year}-01-01" }, { "period2", "{year}-12-31" } };
        QTest::newRow("Payments: statement")
            << "Payments"
            << "GetAllDetailPayments" << home + Fields { { "AssociationId", "{association}" } } + year;
        QTest::newRow("Payments: partial payment") << "Payments"
                                                   << "GetPartialPayments" << home + Fields { { "Amount", "100" } };
        // The request names no home, just the person and the charge, so the charge has to be one
        // of the tenant's home.
        QTest::newRow("Payments: a charge's history")
            << "Payments"
            << "GetPaymentHistory" << Fields { { "idUser", "{user}" }, { "PaymentId", "{charge}" } };
        QTest::newRow("Payments: reminders") << "Payments"
                                             << "GetReminderPayment" << home;
        // The doubled m in idRemminder is the key as sent on the wire; respelling it would change
        // the request.
        QTest::newRow("Payments: saving a reminder") << "Payments"
                                                     << "SaveReminderPayment"
                                                     << home
                + Fields { { "Concept", "Luz" }, { "Type", "Mensual" }, { "DatePayment", "{tomorrowIso}" },
                      { "idRemminder", "0" } };
        QTest::newRow("Finances: the books")
            << "Finances"
            << "GetPublicFinances"
            << Fields { { "idUser", "{user}" }, { "AssociationId", "{association}" }, { "period", "{year}-01-01" } };
        QTest::newRow("Finances: receivables")
            << "Finances"
            << "GetReceivablesAccounts" << Fields { { "idUser", "{user}" }, { "AssociationId", "{association}" } };
        QTest::newRow("Reservations: facilities and bookings")
            << "Reservations"
            << "GetReservations" << Fields { { "idUser", "{user}" }, { "AssociationId", "{association}" } };
        QTest::newRow("Reservations: a day's slots") << "Reservations"
                                                     << "GetDisponibility"
                                                     << Fields { { "idUser", "{user}" }, { "FacilityId", "{facility}" },
                                                            { "DateTimeReservation", "{tomorrow}" } };
        // Once the area is open this row may really store a booking from 10 to 11. The later
        // booking test therefore asks for 12 to 13 and compares counts instead of expecting none.
        QTest::newRow("Reservations: booking")
            << "Reservations"
            << "SaveReservation"
            << Fields { { "idUser", "{user}" }, { "FacilityId", "{facility}" }, { "DateStart", "{tomorrow} 10:00:00" },
                   { "DateFinish", "{tomorrow} 11:00:00" }, { "Description", "Cumpleaños" } };
        // The reservation need not exist. With the area open, any answer other than an access
        // refusal passes, including an error about the reservation itself.
        QTest::newRow("Reservations: cancelling")
            << "Reservations"
            << "DeleteReservation"
            << Fields { { "idUser", "{user}" }, { "ReservationId", "999999" }, { "AssociationId", "{association}" } };
        QTest::newRow("Voting: the polls") << "Voting"
                                           << "GetUserVoting" << home + Fields { { "AssociationId", "{association}" } };
        QTest::newRow("Voting: a vote") << "Voting"
                                        << "RegisterVoting"
                                        << home + Fields { { "VotingId", "{poll}" }, { "OptionVoteId", "{option}" } };
    }
    void everyEndpointOfAnAreaNeedsIt()
    {
        QFETCH(QString, area);
        QFETCH(QString, endpoint);
        QFETCH(Fields, fields);
        const QString refusal = kRefusals.value(area);
        // For Payments this leaves Reservations, Finances and Voting, so the refusal also shows
        // that no other area opens the endpoint.
        QStringList others = kAllAreas;
        others.removeAll(area);

        QVERIFY(openToTenant(others));
        const int votes = homesVotes();
        verifyEnvelope(postAs(*m_server, kTenant, endpoint, resolved(fields)), QStringLiteral("Error"), refusal);
        // A refusal that had still stored the vote would pass the message check; the count catches
        // it. For rows outside Voting it simply stays the same.
        QCOMPARE(homesVotes(), votes);

        QVERIFY(openToTenant(kAllAreas));
        const auto answer = postAs(*m_server, kTenant, endpoint, resolved(fields));
        QVERIFY(answer);
        // The answer's type is left unchecked on purpose: past the area check an endpoint may
        // still refuse for reasons of its own. The next line also rules out the refusal of a
        // different area, which this comparison would let through.
        QVERIFY2(answer->Message != refusal, qPrintable(answer->Message));
        QVERIFY2(!answer->Message.startsWith(QStringLiteral("No tienes acceso")), qPrintable(answer->Message));
    }

    // The person the owner opened only the payments to can neither use up the home's single vote
    // nor book the clubhouse, whatever a client sends.
    void aPersonWithOnlyThePaymentsCannotVoteNorBook()
    {
        QVERIFY(openToTenant({ QStringLiteral("Payments") }));
        const int votes = homesVotes();
        verifyEnvelope(postAs(*m_server, kTenant, QStringLiteral("RegisterVoting"),
                           resolved({ { "idUser", "{user}" }, { "PropertyId", "{home}" }, { "VotingId", "{poll}" },
                               { "OptionVoteId", "{option}" } })),
            QStringLiteral("Error"), kRefusals.value(QStringLiteral("Voting")));
        QCOMPARE(homesVotes(), votes);
        // Taken as a starting point, since the booking row of the earlier test may already have
        // left a reservation for this person.
        const int bookings
            = first("SELECT COUNT(*) FROM reservations WHERE user_id = ?1", { m_ids.value(QStringLiteral("{user}")) })
                  .toInt();
        verifyEnvelope(postAs(*m_server, kTenant, QStringLiteral("SaveReservation"),
                           resolved({ { "idUser", "{user}" }, { "FacilityId", "{facility}" },
                               { "DateStart", "{tomorrow} 12:00:00" }, { "DateFinish", "{tomorrow} 13:00:00" },
                               { "Description", "Reunión" } })),
            QStringLiteral("Error"), kRefusals.value(QStringLiteral("Reservations")));
        QCOMPARE(
            first("SELECT COUNT(*) FROM reservations WHERE user_id = ?1", { m_ids.value(QStringLiteral("{user}")) })
                .toInt(),
            bookings);
        // The same link still opens the payments, so the two refusals above come from the missing
        // areas and not from a link or a login that stopped working.
        const auto reminders = postAs(*m_server, kTenant, QStringLiteral("GetReminderPayment"),
            resolved({ { "idUser", "{user}" }, { "PropertyId", "{home}" } }));
        QVERIFY(reminders);
        QCOMPARE(reminders->Type, QStringLiteral("Success"));
        QVERIFY(openToTenant({ QStringLiteral("Payments"), QStringLiteral("Voting") })); // the demo's
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(DevServerAreasTest)
#include "tst_devserver_areas.moc"
