// What one home or one person can add stays readable for everybody: a home filled to its limits
// (household staff, vehicles, pets, each text at its longest), a resident who posts, comments,
// raises alerts and announces deliveries as much as a day allows, and a board and a notice far
// fuller than that; every answer that carries them stays under 1 MB, and the next entry past each
// limit is refused with its message.

#include "DevServer.h"

#include "Limits.h"

#include "TestEnvironment.h"
#include "records/AccessRecords.h"
#include "records/Household.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;
namespace Limits = velmora::devserver::Limits;

namespace {

// These addresses say who makes a call, while the ids below go into its fields. The two must
// belong to the same person in a request.
const QString kOwner = QStringLiteral("residente@velmora.test");
const QString kGuard = QStringLiteral("caseta@velmora.test");
const QString kNeighbour = QStringLiteral("inquilino@velmora.test");
// Demo ids: Lucía and her Casa Olivo in Residencial Las Palmas, its guard station, Mateo, and
// the notice "Mantenimiento de la alberca".
const QString kOwnerId = QStringLiteral("1");
const QString kHome = QStringLiteral("1");
const QString kAssociation = QStringLiteral("1");
const QString kGuardId = QStringLiteral("6");
const QString kGuardHome = QStringLiteral("6");
const QString kNeighbourId = QStringLiteral("2");
const QString kNotice = QStringLiteral("1");
// Javier and his Casa Nogal, up to date in dues, with room left in everything.
const QString kTreasurer = QStringLiteral("tesorero@velmora.test");
const QString kTreasurerId = QStringLiteral("5");
const QString kTreasurerHome = QStringLiteral("5");

// 1,048,576 bytes, compared with the UTF-8 size of the texts in an answer and not with their
// number of characters.
constexpr qsizetype kReadable = 1024 * 1024;

// A text at its longest, of a character that takes six bytes in the JSON text ("\u0001").
QString longest(int length)
{
    // Each U+0001 counts as one character against a limit but is written as a six-byte escape in
    // JSON, so a text of 100 characters grows to 600 bytes. Sizes measured with it are close to
    // the worst a person can cause.
    return QString(length, QChar(0x0001));
}

// Fills the free texts to their limits, the car's included, while the staff type keeps a short
// code. The lengths sit exactly at the limit and must be accepted, or fill() would stop at its
// first entry.
QString staffRecord()
{
    StaffPerson m;
    m.Name = m.LastName = m.BloodType = m.SocialReg = m.CellPhone = m.Phone = longest(Limits::kShortText);
    m.CarPlates = m.CarColor = m.CarModel = m.CarBrand = longest(Limits::kShortText);
    m.Disease = m.Address = longest(Limits::kMediumText);
    m.TypeStaff = QStringLiteral("OBRA");
    m.HasCar = true;
    return QString::fromUtf8(json::toJson(m));
}

// The same plates go out on each call. Filling the home relies on the server counting entries and
// accepting repeated ones.
QString vehicleRecord()
{
    Vehicle v;
    v.Name = v.Type = v.Model = v.Brand = v.Color = v.Plates = longest(Limits::kShortText);
    return QString::fromUtf8(json::toJson(v));
}

// The birthday is a real date because it is not a text that can be stretched; the rest is as long
// as its limit allows.
QString petRecord()
{
    Pet p;
    p.Name = p.Specie = p.Breed = p.Gender = p.NumRegister = p.Chip = p.Pedigree = longest(Limits::kShortText);
    p.Specs = p.Vaccine = longest(Limits::kMediumText);
    p.Birthday = CivilDateTime { QDate(2020, 5, 12), QTime(0, 0) };
    return QString::fromUtf8(json::toJson(p));
}

// Compact output adds no spaces or line breaks, so the size of the request comes from the texts
// themselves.
QString advertRecord()
{
    QJsonObject advert { { "Id", 0 }, { "Title", longest(Limits::kShortText) },
        { "Description", longest(Limits::kLongText) }, { "Price", longest(Limits::kShortText) },
        { "Phone", longest(Limits::kShortText) }, { "Email", longest(Limits::kShortText) }, { "Type", "Garage" } };
    return QString::fromUtf8(QJsonDocument(advert).toJson(QJsonDocument::Compact));
}

// One kind of addition: who adds it, where, and what the limit's refusal says.
struct Addition {
    // The address handed to postAs(); the idUser in fields must be this person's number.
    QString user;
    QString endpoint;
    Fields fields;
};

// Turns a kind into a complete request, the same one on each call, for both fill() and the refusal
// test. A kind without a branch of its own, "alert" among them, ends at the last return, so a new
// kind needs its branch before that.
Addition additionOf(const QString& kind)
{
    const Fields home { { "idUser", kOwnerId }, { "PropertyId", kHome } };
    if (kind == QLatin1String("staff"))
        return { kOwner, "SaveStaffPerson", home + Fields { { "StaffPerson", staffRecord() } } };
    if (kind == QLatin1String("vehicle"))
        return { kOwner, "SaveVehicle", home + Fields { { "Vehicle", vehicleRecord() } } };
    if (kind == QLatin1String("pet"))
        return { kOwner, "SavePet", home + Fields { { "Pet", petRecord() } } };
    if (kind == QLatin1String("advert"))
        return { kOwner, "SaveAdviceCommunity",
            { { "idUser", kOwnerId }, { "AssociationId", kHome }, { "Advice", advertRecord() } } };
    // Goes to kNotice, the notice whose comments theBoardAndTheNoticeSendTheirNewest() looks into.
    // The endpoint's three m's are its name on the wire.
    if (kind == QLatin1String("comment"))
        return { kOwner, "SaveCommmentInNew",
            home + Fields { { "NewAssociationId", kNotice }, { "Comment", longest(Limits::kLongText) } } };
    if (kind == QLatin1String("delivery"))
        return { kOwner, "SaveAdviceDelivery",
            home + Fields { { "Type", "Entrega" }, { "Description", longest(Limits::kMediumText) } } };
    // an alert of the neighbour watch at the first place of the association
    return { kNeighbour, "CreateVigilantAlert",
        { { "idUser", kNeighbourId }, { "PropertyId", QStringLiteral("2") }, { "Type", "Vigilante" },
            { "Emergency", "Incendio" }, { "IdPlace", QStringLiteral("1") }, { "Description", longest(2000) },
            { "Lat", "-103.4" }, { "Lon", "20.6" } } };
}

} // namespace

// The server is filled once, in initTestCase(), and the tests then either read or send entries
// that must be refused. That keeps the counts at their limits, so a new test that adds something
// successfully could upset the others.
class DevServerBoundsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first, while the folder with its database still
    // exists.
    std::unique_ptr<DevServer> m_server;

    std::optional<ResponseAPI> add(const QString& kind)
    {
        const Addition a = additionOf(kind);
        return postAs(*m_server, a.user, a.endpoint, a.fields);
    }

    // Adds entries of the kind until the server takes no more: at most `limit`, fewer where the
    // demo data holds some already. Each one taken must be taken whole.
    void fill(const QString& kind, int limit)
    {
        // With a limit of 5 and 2 entries in the demo data, three are taken and the fourth call
        // ends the loop; with none, five are taken and no refusal is seen. Either way the next
        // entry is the one past the limit. A failed QVERIFY here leaves fill() alone, and
        // initTestCase() goes on with the failure recorded.
        for (int i = 0; i < limit; ++i) {
            const auto answer = add(kind);
            QVERIFY(answer);
            // The reason for the refusal is not looked at here; theNextEntryPastALimitIsRefused()
            // checks it by its message.
            if (answer->Type != QLatin1String("Success"))
                return;
        }
    }

    // Copies of a stored row, dated days back, as if others had written them over weeks.
    void copyRows(const char* sql, int copies)
    {
        // The count is passed as a string, which is why the statements cast ?1 to an integer.
        // SQLite sorts any integer below any text, so without the cast the condition i < ?1 would
        // stay true and the recursion would not end. Writing to the database directly also gets
        // around the daily limits, which the server applies to calls.
        QVERIFY(executeSql(m_server->dbPath(), sql, { QString::number(copies) }));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("bounds.sqlite")));
        QVERIFY(m_server->start(serverOnSharedToday() + QStringList { QStringLiteral("--quiet") }));
        // The fills come before the copies, because the copies of adverts, comments and alerts
        // start from the newest row such a call stored. With no row to copy, those statements
        // would insert nothing and still succeed.
        fill(QStringLiteral("staff"), Limits::kStaffPerHome);
        fill(QStringLiteral("vehicle"), Limits::kVehiclesPerHome);
        fill(QStringLiteral("pet"), Limits::kPetsPerHome);
        fill(QStringLiteral("advert"), Limits::kAdvertsPerDay);
        fill(QStringLiteral("comment"), Limits::kCommentsPerDay);
        fill(QStringLiteral("delivery"), Limits::kDeliveryNoticesPerDay);
        fill(QStringLiteral("alert"), Limits::kAlertsPerDay);
        // Weeks of such adverts and comments: the board and the notice send their newest only.
        copyRows("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(?1 AS INTEGER))"
                 " INSERT INTO community_adverts (association_id, user_id, property_id, title, description, price,"
                 " phone, email, type, status, registered_at)"
                 " SELECT association_id, user_id, property_id, title, description, price, phone, email, type, status,"
                 " strftime('%Y-%m-%dT%H:%M:%SZ', registered_at, '-' || (1 + i / 10) || ' days')"
                 " FROM n, (SELECT * FROM community_adverts WHERE user_id = 1 ORDER BY id DESC LIMIT 1)",
            3 * Limits::kBoardAdverts);
        // The division is between integers: copies 1 to 99 are dated one day back, 100 to 199 two
        // days, and so on. A day is the least any copy goes back, which keeps them behind the
        // fresh comments. Three times the limit of a notice makes sure there is more than it may
        // send.
        copyRows("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(?1 AS INTEGER))"
                 " INSERT INTO news_comments (news_id, user_id, property_id, content, registered_at)"
                 " SELECT news_id, user_id, property_id, content,"
                 " strftime('%Y-%m-%dT%H:%M:%SZ', registered_at, '-' || (1 + i / 100) || ' days')"
                 " FROM n, (SELECT * FROM news_comments WHERE user_id = 1 ORDER BY id DESC LIMIT 1)",
            3 * Limits::kCommentsPerNotice);
        // Copies an alert of user 2, the neighbour who sends them in additionOf(). Twenty share a
        // day, so the last one, number 300, lies 1 + 300 / 20 = 16 days back. These dates are
        // written without the final Z that the adverts and comments have.
        copyRows("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(?1 AS INTEGER))"
                 " INSERT INTO vigilant_alerts (association_id, user_id, property_id, place_id, type, emergency,"
                 " description, latitude, longuitude, registered_at)"
                 " SELECT association_id, user_id, property_id, place_id, type, emergency, description, latitude,"
                 " longuitude, strftime('%Y-%m-%dT%H:%M:%S', registered_at, '-' || (1 + i / 20) || ' days')"
                 " FROM n, (SELECT * FROM vigilant_alerts WHERE user_id = 2 ORDER BY id DESC LIMIT 1)",
            300);
        // Months of long complaints in the comment box, which the administration reads.
        copyRows("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(?1 AS INTEGER))"
                 " INSERT INTO comment_box_entries (association_id, user_id, property_id, type, content, created_at)"
                 " SELECT 1, 2, 2, 'Comment', printf('%.4000c', char(1)),"
                 " strftime('%Y-%m-%dT%H:%M:%SZ', (SELECT MAX(created_at) FROM comment_box_entries),"
                 " '-' || (1 + i / 100) || ' days') FROM n",
            300);
    }

    // The expected texts take their numbers from the same constants that drive the fills, so
    // changing a limit moves both together. The wording itself must match the server's letter for
    // letter.
    void theNextEntryPastALimitIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("staff") << "staff"
                               << QStringLiteral("Tu hogar ya tiene %1 personas de servicio registradas, el máximo "
                                                 "permitido")
                                      .arg(Limits::kStaffPerHome);
        QTest::newRow("vehicle") << "vehicle"
                                 << QStringLiteral("Tu hogar ya tiene %1 vehículos registrados, el máximo permitido")
                                        .arg(Limits::kVehiclesPerHome);
        QTest::newRow("pet") << "pet"
                             << QStringLiteral("Tu hogar ya tiene %1 mascotas registradas, el máximo permitido")
                                    .arg(Limits::kPetsPerHome);
        // As the message says, the window is the last 24 hours and not the calendar day; the same
        // holds for comments, deliveries and alerts.
        QTest::newRow("advert of the day")
            << "advert"
            << QStringLiteral("Ya publicaste %1 anuncios en las últimas 24 horas, el máximo permitido; intenta más "
                              "tarde")
                   .arg(Limits::kAdvertsPerDay);
        QTest::newRow("comment of the day")
            << "comment"
            << QStringLiteral("Ya escribiste %1 comentarios en las últimas 24 horas, el máximo permitido; intenta "
                              "más tarde")
                   .arg(Limits::kCommentsPerDay);
        QTest::newRow("delivery notice of the day")
            << "delivery"
            << QStringLiteral("Tu hogar ya registró %1 avisos de entrega en las últimas 24 horas, el máximo permitido")
                   .arg(Limits::kDeliveryNoticesPerDay);
        QTest::newRow("alert of the day")
            << "alert"
            << QStringLiteral("Ya enviaste %1 alertas en las últimas 24 horas, el máximo permitido")
                   .arg(Limits::kAlertsPerDay);
    }

    // Needs the home and the day already full from initTestCase(). The doubled n in "Warnning" is
    // the type as it travels on the wire, and a corrected spelling would make the comparison fail.
    void theNextEntryPastALimitIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        verifyEnvelope(add(kind), QStringLiteral("Warnning"), message);
    }

    void aTextPastItsLengthIsRefused_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("message");
        // fromUtf8() is needed because some field names carry accents, such as "descripción". The
        // name and the number must appear as the server writes them.
        const auto tooLong = [](const char* field, int max) {
            return QStringLiteral("El campo %1 no debe pasar de %2 caracteres").arg(QString::fromUtf8(field)).arg(max);
        };
        const Fields home { { "idUser", kTreasurerId }, { "PropertyId", kTreasurerHome } };
        StaffPerson member;
        // One character over is the shortest text that must be refused. The fills send exactly
        // kShortText and are accepted, so the two together pin the limit from both sides: for a
        // limit of 100, 100 passes and 101 does not.
        member.Name = longest(Limits::kShortText + 1);
        member.TypeStaff = QStringLiteral("OTRO");
        QTest::newRow("staff name") << "SaveStaffPerson"
                                    << home + Fields { { "StaffPerson", QString::fromUtf8(json::toJson(member)) } }
                                    << tooLong("nombre", Limits::kShortText);
        QTest::newRow("comment") << "SaveCommmentInNew"
                                 << home
                + Fields { { "NewAssociationId", kNotice }, { "Comment", longest(Limits::kLongText + 1) } }
                                 << tooLong("comentario", Limits::kLongText);
        // The description is the one field past its limit here, so the expected message can name
        // no other.
        QTest::newRow("visitor code") << "GetAccessCode"
                                      << home
                + Fields { { "Type", "Personal" }, { "Description", longest(Limits::kMediumText + 1) },
                      { "Validity", endOfDay(1) }, { "NumCodes", "1" } }
                                      << tooLong("descripción", Limits::kMediumText);
        // The description is short this time, so the refusal has to come from the guest's name
        // inside the list, under that field's own label.
        QTest::newRow("guest of a party") << "GetAccessCode"
                                          << home
                + Fields { { "Type", "Fiesta" }, { "Description", "Posada" }, { "Validity", endOfDay(1) },
                      { "NumCodes", "1" }, { "ListAuthorizedPerson", guestsJson({ longest(Limits::kShortText + 1) }) } }
                                          << tooLong("nombre de la persona autorizada", Limits::kShortText);
        // This endpoint is sent the person's number as userId, not idUser as elsewhere. A refusal
        // also leaves the profile as it was for the other rows.
        QTest::newRow("profile name") << "UpdateProfileUser"
                                      << Fields { { "userId", kTreasurerId },
                                             { "name", longest(Limits::kShortText + 1) },
                                             { "lastname", "Mendoza Ochoa" }, { "birthday", "01/02/1980" },
                                             { "email", kTreasurer }, { "phone", "3312345605" } }
                                      << tooLong("nombre", Limits::kShortText);
        QTest::newRow("new account's last name")
            << "RegisterUser"
            << Fields { { "name", "Ana" }, { "lastname", longest(Limits::kShortText + 1) },
                   { "birthday", "01/02/1990" }, { "email", "ana.larga@velmora.test" }, { "password", "velmora1" } }
            << tooLong("apellidos", Limits::kShortText);
    }

    // Javier's home has room left; only the length stops these.
    void aTextPastItsLengthIsRefused()
    {
        QFETCH(QString, endpoint);
        QFETCH(Fields, fields);
        QFETCH(QString, message);
        // RegisterUser is called with an empty address, since the person has no account yet. The
        // other rows are sent as the treasurer, whose id and home they carry.
        verifyEnvelope(
            postAs(*m_server, endpoint == QLatin1String("RegisterUser") ? QString() : kTreasurer, endpoint, fields),
            QStringLiteral("Warnning"), message);
    }

    // Each row pairs an endpoint with someone entitled to a successful answer: the owner, the
    // guard, a neighbour or the administration. The test insists on success, so a row with the
    // wrong reader fails before its size is measured.
    void answersThatCarryTheFullHomeStayReadable_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<Fields>("fields");
        const Fields owner { { "idUser", kOwnerId }, { "PropertyId", kHome } };
        const Fields guard { { "idUser", kGuardId }, { "PropertyId", kGuardHome } };
        QTest::newRow("LoginUser") << kOwner << "LoginUser"
                                   << Fields { { "user", kOwner }, { "password", demoPassword() } };
        QTest::newRow("GetPropertiesNeighborByUser")
            << kOwner << "GetPropertiesNeighborByUser" << Fields { { "idUser", kOwnerId }, { "idProperty", "0" } };
        QTest::newRow("GetCodesUser") << kOwner << "GetCodesUser" << owner;
        QTest::newRow("GetUsersVigilant")
            << kGuard << "GetUsersVigilant" << Fields { { "idUser", kGuardId }, { "AssociationId", kAssociation } };
        QTest::newRow("GetHistoryVigilantCodes") << kGuard << "GetHistoryVigilantCodes" << guard;
        QTest::newRow("GetAdvicesAccess") << kGuard << "GetAdvicesAccess" << guard;
        QTest::newRow("GetAdviceCommunity") << kNeighbour << "GetAdviceCommunity"
                                            << Fields { { "idUser", kNeighbourId }, { "AssociationId", kAssociation } };
        QTest::newRow("GetNews") << kNeighbour << "GetNews"
                                 << Fields { { "idUser", kNeighbourId }, { "AssociationId", kAssociation } };
        // The box was given 300 entries of 4000 characters. At six bytes each they come to
        // 7,200,000 bytes, about seven times the bound, so this passes only if the server sends
        // less than the whole box.
        QTest::newRow("GetCommentBox") << QStringLiteral("admin@velmora.test") << "GetCommentBox"
                                       << Fields { { "idUser", QStringLiteral("3") },
                                              { "idProperty", QStringLiteral("3") }, { "AssociationId", kAssociation },
                                              { "UserType", "Admin" } };
        // The 300 copied alerts have descriptions of 2000 characters, or 3,600,000 bytes once
        // escaped. Sending the full history would go past the bound.
        QTest::newRow("GetAlertHistory") << kGuard << "GetAlertHistory"
                                         << Fields { { "idUser", kGuardId }, { "AssociationId", kAssociation },
                                                { "Type", "Vigilante" } };
    }

    void answersThatCarryTheFullHomeStayReadable()
    {
        QFETCH(QString, user);
        QFETCH(QString, endpoint);
        QFETCH(Fields, fields);
        const auto answer = postAs(*m_server, user, endpoint, fields);
        QVERIFY(answer);
        // Checked before the size, because an error answer is short and would pass as readable.
        QCOMPARE(answer->Type, QStringLiteral("Success"));
        qsizetype size = 0;
        // Adds up all entries of the answer, so data spread over several of them cannot slip under
        // the bound piece by piece.
        for (const Dataresponse& entry : answer->Data)
            size += entry.Value.toUtf8().size();
        // Leaves the size in the test log even when the case passes, so growth towards the bound
        // can be seen early. The cast matches %lld on platforms where qsizetype is narrower.
        qInfo("%s: %lld bytes", qPrintable(endpoint), qlonglong(size));
        QVERIFY2(size < kReadable, qPrintable(QStringLiteral("%1 bytes").arg(size)));
    }

    // The owner's own list still carries the whole registry; the lists others get, none of it.
    void theRegistryGoesToTheHouseholdOnly()
    {
        const auto own = postAs(*m_server, kOwner, QStringLiteral("GetPropertiesNeighborByUser"),
            Fields { { "idUser", kOwnerId }, { "idProperty", "0" } });
        // The order matters: the answer is tested before its data is touched, and the data before
        // first() is called on it.
        QVERIFY(own && !own->Data.isEmpty());
        const QJsonArray homes = QJsonDocument::fromJson(own->Data.first().Value.toUtf8()).array();
        QVERIFY(!homes.isEmpty());
        const QJsonObject olivo = homes.first().toObject();
        // Equality shows two things at once: the fills reached the limit together with what the
        // demo data held, and the owner's list was not cut short to keep the answer small.
        QCOMPARE(olivo.value("Staff").toArray().size(), Limits::kStaffPerHome);
        QCOMPARE(olivo.value("Vehicules").toArray().size(), Limits::kVehiclesPerHome);
        QCOMPARE(olivo.value("Pets").toArray().size(), Limits::kPetsPerHome);

        const auto residents = postAs(*m_server, kGuard, QStringLiteral("GetUsersVigilant"),
            Fields { { "idUser", kGuardId }, { "AssociationId", kAssociation } });
        QVERIFY(residents && !residents->Data.isEmpty());
        for (const QJsonValue& entry : QJsonDocument::fromJson(residents->Data.first().Value.toUtf8()).array()) {
            const QJsonObject home = entry.toObject().value("Property").toObject();
            // A missing key reads as an empty array too, so it makes no difference whether the
            // server leaves the list out or sends it empty.
            QVERIFY(home.value("Vehicules").toArray().isEmpty());
            QVERIFY(home.value("Staff").toArray().isEmpty());
            QVERIFY(home.value("Pets").toArray().isEmpty());
            // Guards the three checks above: if "Property" were missing, the home would be an
            // empty object and they would all pass without having looked at anything.
            QVERIFY(home.contains("FinancialStatus"));
        }
    }

    void theBoardAndTheNoticeSendTheirNewest()
    {
        const Fields member { { "idUser", kNeighbourId }, { "AssociationId", kAssociation } };
        const auto board = postAs(*m_server, kNeighbour, QStringLiteral("GetAdviceCommunity"), member);
        QVERIFY(board && !board->Data.isEmpty());
        const QJsonArray adverts = QJsonDocument::fromJson(board->Data.first().Value.toUtf8()).array();
        // The board holds at least three times this many adverts from the copies alone, so staying
        // within the limit means the server chose among them.
        QVERIFY(!adverts.isEmpty() && adverts.size() <= Limits::kBoardAdverts);
        // newest first: the adverts of the last day lead, the copies of weeks before follow
        QVERIFY(adverts.first().toObject().value("RegisterDate").toString()
            > adverts.last().toObject().value("RegisterDate").toString());
        // The newest advert arrives with its full description: the board is kept small by sending
        // fewer adverts, not by shortening their texts.
        QCOMPARE(adverts.first().toObject().value("Description").toString(), longest(Limits::kLongText));

        const auto news = postAs(*m_server, kNeighbour, QStringLiteral("GetNews"), member);
        QVERIFY(news && !news->Data.isEmpty());
        // The number of comments is checked on each notice, while their order is checked just on
        // the one that was filled, since others may have no comments at all.
        for (const QJsonValue& notice : QJsonDocument::fromJson(news->Data.first().Value.toUtf8()).array()) {
            const QJsonArray comments = notice.toObject().value("Comments").toArray();
            QVERIFY(comments.size() <= Limits::kCommentsPerNotice);
            if (notice.toObject().value("Id").toInt() != kNotice.toInt())
                continue;
            // first() and last() below need at least one comment, and the filled notice must have
            // some.
            QVERIFY(!comments.isEmpty());
            // still oldest first, ending with the newest
            QVERIFY(comments.first().toObject().value("RegisterDate").toString()
                <= comments.last().toObject().value("RegisterDate").toString());
        }
    }
};

QTEST_GUILESS_MAIN(DevServerBoundsTest)
#include "tst_devserver_bounds.moc"
