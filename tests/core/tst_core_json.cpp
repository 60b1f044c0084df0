// JSON mapping of the records and of the answer envelope: decoding rules, date-times,
// encoding order, and records that go out and come back unchanged.

#include "JsonText.h"
#include "LoopbackServer.h"
#include "TestEnvironment.h"

#include "net/ResponseAPI.h"
#include "records/Neighbor.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "json/Json.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QScopeGuard>

#include <QTest>
#include <ctime>

using namespace velmora;
using json::fromJson;
using json::toJson;

// QFETCH and addColumn carry values in a QVariant, so both optional types used as columns need
// registering. The optional lets a row tell a refused text (no value) from an accepted but empty
// date.
Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(std::optional<velmora::CivilDateTime>)

namespace {

// Gives no value when the text does not parse or does not fit T; a caller that passes an error
// object can then read the path and the reason. The view only borrows the bytes, which live until
// the call ends.
template <class T> std::optional<T> decode(const QByteArray& text, json::DecodeError* error = nullptr)
{
    return fromJson<T>(QByteArrayView(text), error);
}

// Builds the record for the round trip. It mixes the cases that are easy to lose on the way:
// escapes and non-ASCII text, a negative number, dates with and without a zone, an empty list
// beside filled ones, and nested records.
NeighborProperty fullProperty()
{
    NeighborProperty p;
    p.Id = 41;
    // Quotes, a backslash, a newline and a tab must be escaped in JSON, and the accented letters
    // and the euro sign take more than one byte in UTF-8.
    p.Name = QStringLiteral("Casa \"La Ceiba\" \\ ñandú\n2º piso\t€");
    p.Image = QStringLiteral("https://img.velmora.test/p/41.png");
    p.Type = QStringLiteral("Inactive");
    p.Latitude = QStringLiteral("19.432608");
    p.Longuitude = QStringLiteral("-99.133209");
    p.NumExt = 120;
    p.NumInt = -1;
    p.Street = QStringLiteral("Av. de los Fresnos");
    p.ZipCode = QStringLiteral("01230");
    p.Status = QStringLiteral("Active");
    // The 250 milliseconds and the UTC mark both have to survive; a writer that stopped at whole
    // seconds would change the value.
    p.RegisterDate = QDateTime(QDate(2023, 11, 2), QTime(8, 5, 9, 250), Qt::UTC);
    AssociationNeighbor a;
    a.Id = 3;
    a.Name = QStringLiteral("Bosques de Velmora");
    a.City = QStringLiteral("Querétaro");
    a.Country = QStringLiteral("México");
    a.EnabledFinancial = QStringLiteral("HideAccounts");
    a.EnabledComments = QStringLiteral("Disabled");
    a.AddonShare = QStringLiteral("Acceso por la puerta 2");
    a.EnabledImageDashboard = QStringLiteral("Association");
    a.EnabledPreloader = QStringLiteral("Show");
    a.EnabledNeighborChat = QStringLiteral("Enabled");
    p.Assocation = a;
    DashboardProperty d;
    d.LastUpdate = QDateTime(QDate(2024, 1, 15), QTime(17, 45, 0)); // local, no zone
    d.Payments = 2;
    d.TotPayments = 5;
    d.sos = 1;
    d.Totsos = 3;
    p.Dashboard = d;
    p.RolesUser = { Role::Administrator, Role::Guard };
    p.StatusVisit = QStringLiteral("Disponible");
    p.IsOwner = true;
    p.Areas = JsonList<QString>(QList<QString> {}); // present but empty
    p.FinancialStatus = QStringLiteral("Debtor");
    StaffPerson s;
    s.Id = 9;
    s.Name = QStringLiteral("Rosa");
    s.HasCar = true;
    s.CarYear = 2019;
    // Code is a raw JSON value and not a string field, so the text is wrapped before it is
    // assigned.
    s.Code = QJsonValue(QStringLiteral("K7Q2ZP"));
    s.RegisterDate = QDateTime(QDate(2022, 5, 1), QTime(0, 0), Qt::UTC);
    p.Staff = { s };
    Vehicle v;
    v.Id = 4;
    v.Plates = QStringLiteral("ABC-123-D");
    v.Year = 2021;
    p.Vehicules = { v };
    Pet pet;
    pet.Name = QStringLiteral("Canela");
    // A leap day at noon, held as a plain date and time without any zone.
    pet.Birthday = CivilDateTime { QDate(2020, 2, 29), QTime(12, 0) };
    p.Pets = { pet };
    return p;
}

} // namespace

// Qt Test runs the private slots in the order declared here and pairs a function with the _data
// function of the same name, calling it once per row. A new test must be declared as a slot, or it
// is not run.
class TestJson : public QObject {
    Q_OBJECT

private slots:
    void init();

    void decodesProperty_data();
    void decodesProperty();
    void rejectsWrongShapes_data();
    void rejectsWrongShapes();
    void rolesAndAreasComparedExactly_data();
    void rolesAndAreasComparedExactly();
    void decodesUserAndResident();

    void envelope_data();
    void envelope();
    void entriesByNameAndPosition();
    void valueThatDoesNotFit_data();
    void valueThatDoesNotFit();

    void decodesDateTimes_data();
    void decodesDateTimes();
    void encodesDateTimes_data();
    void encodesDateTimes();
    void civilDateTimesKeepTheDayWritten_data();
    void civilDateTimesKeepTheDayWritten();

    void encodesEveryFieldInOrderWithNulls();
    void dashboardKeyOrder();
    void propertyRoundTrip_data();
    void propertyRoundTrip();
};

void TestJson::init()
{
    // Turns any warning into a test failure. Qt forgets this setting when a test function ends, so
    // it has to be set again in init(). A test that expects a warning announces it with
    // ignoreMessage, which takes that message out before it can count as a failure.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    test::freshRun();
}

// ---- records --------------------------------------------------------------------------------

void TestJson::decodesProperty_data()
{
    // The first three rows give the same record with its keys in different letter case and expect
    // the same result, so keys are matched without regard to case.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isOwner");
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<QStringList>("areas");
    QTest::addColumn<QString>("association"); // null: no association

    const QStringList roles { QStringLiteral("Administrador"), QStringLiteral("Vigilancia") };
    const QStringList payments { QStringLiteral("Payments") };
    const QString bosques = QStringLiteral("Bosques");

    QTest::newRow("keys as declared") << QByteArray(
        R"({"Id":7,"Name":"Casa 12","IsOwner":true,"RolesUser":["Administrador","Vigilancia"],)"
        R"("Areas":["Payments"],"Assocation":{"Id":3,"Name":"Bosques"}})")
                                      << 7 << QStringLiteral("Casa 12") << true << roles << payments << bosques;
    QTest::newRow("lower-case keys") << QByteArray(
        R"({"id":7,"name":"Casa 12","isowner":true,"rolesuser":["Administrador","Vigilancia"],)"
        R"("areas":["Payments"],"assocation":{"id":3,"name":"Bosques"}})")
                                     << 7 << QStringLiteral("Casa 12") << true << roles << payments << bosques;
    QTest::newRow("upper-case keys") << QByteArray(
        R"({"ID":7,"NAME":"Casa 12","ISOWNER":true,"ROLESUSER":["Administrador","Vigilancia"],)"
        R"("AREAS":["Payments"],"ASSOCATION":{"ID":3,"NAME":"Bosques"}})")
                                     << 7 << QStringLiteral("Casa 12") << true << roles << payments << bosques;
    // Near misses must not match: IsOwnerX leaves IsOwner false, and the correctly spelled
    // Association is unknown because the record's key is Assocation. Correcting the key in the
    // record would break the exchange these rows describe.
    QTest::newRow("unknown keys ignored")
        << QByteArray(R"({"Id":7,"Colour":"red","Extra":{"a":[1,{"b":null}]},"IsOwnerX":true,"Association":{"Id":1}})")
        << 7 << QString() << false << QStringList() << QStringList() << QString();
    QTest::newRow("lists absent") << QByteArray(R"({"Id":7,"IsOwner":false})") << 7 << QString() << false
                                  << QStringList() << QStringList() << QString();
    // A null gives the field its default, here 0, false, an empty text, an empty list or no
    // association, and is not an error as a wrong type would be.
    QTest::newRow("nulls read as empty") << QByteArray(
        R"({"Id":null,"Name":null,"IsOwner":null,"RolesUser":null,"Areas":null,"Assocation":null})")
                                         << 0 << QString() << false << QStringList() << QStringList() << QString();
    QTest::newRow("empty object") << QByteArray("{}") << 0 << QString() << false << QStringList() << QStringList()
                                  << QString();
    // 7.0 has no fraction and is accepted for an integer field; the rejecting test below shows
    // that 5.5 is not.
    QTest::newRow("whole-number double") << QByteArray(R"({"Id":7.0,"RolesUser":[]})") << 7 << QString() << false
                                         << QStringList() << QStringList() << QString();
}

void TestJson::decodesProperty()
{
    QFETCH(QByteArray, json);
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(bool, isOwner);
    QFETCH(QStringList, roles);
    QFETCH(QStringList, areas);
    QFETCH(QString, association);

    json::DecodeError error;
    const auto p = decode<NeighborProperty>(json, &error);
    // On failure the message shows the path and reason from the decoder. The check also guards the
    // dereferences that follow, since a failed QVERIFY2 leaves the function.
    QVERIFY2(p, qPrintable(error.toString()));
    QCOMPARE(p->Id, id);
    QCOMPARE(p->Name, name);
    QCOMPARE(p->IsOwner, isOwner);
    QCOMPARE(QStringList(p->RolesUser), roles);
    QCOMPARE(QStringList(p->Areas), areas);
    // The expected name is null, not merely empty, when the record should have no association, so
    // one column describes both cases.
    QCOMPARE(p->Assocation.has_value(), !association.isNull());
    // Association() can be called without an association: it then answers with a record whose name
    // is empty, which equals the null text of the row.
    QCOMPARE(p->Association().Name, association);
    // A missing list answers as an empty one.
    QCOMPARE(p->HasRole(Role::Guard), roles.contains(Role::Guard));
    // Asks for areas that are missing from the row as well as for those present, so a HasArea that
    // always said yes would fail.
    for (const QString& area : { Area::Payments, Area::Finances, Area::Reservations, Area::Voting })
        QCOMPARE(p->HasArea(area), areas.contains(area));
}

void TestJson::rejectsWrongShapes_data()
{
    // Each row breaks one thing and names the field where decoding must stop. A wrong type refuses
    // the record as a whole; it is not replaced by a default.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("path"); // where the decoding stopped

    QTest::newRow("Id as text") << QByteArray(R"({"Id":"5"})") << QStringLiteral("Id");
    QTest::newRow("Id not whole") << QByteArray(R"({"Id":5.5})") << QStringLiteral("Id");
    // The largest 32-bit signed integer is 2147483647, so 3000000000 has to be refused and not
    // wrapped to a negative number.
    QTest::newRow("Id beyond 32 bits") << QByteArray(R"({"Id":3000000000})") << QStringLiteral("Id");
    QTest::newRow("IsOwner as text") << QByteArray(R"({"IsOwner":"true"})") << QStringLiteral("IsOwner");
    QTest::newRow("IsOwner as number") << QByteArray(R"({"IsOwner":1})") << QStringLiteral("IsOwner");
    QTest::newRow("RolesUser as text") << QByteArray(R"({"RolesUser":"Administrador"})") << QStringLiteral("RolesUser");
    // List positions count from zero: Finanzas at 0 is fine and the number at 1 stops the
    // decoding.
    QTest::newRow("RolesUser item not text")
        << QByteArray(R"({"RolesUser":["Finanzas",3]})") << QStringLiteral("RolesUser[1]");
    QTest::newRow("Name as number") << QByteArray(R"({"Name":12})") << QStringLiteral("Name");
    // The input spells the key assocation, yet the path reports Assocation: paths use the declared
    // name, not the one received.
    QTest::newRow("nested wrong type") << QByteArray(R"({"assocation":{"Id":"3"}})") << QStringLiteral("Assocation.Id");
    QTest::newRow("association as list") << QByteArray(R"({"Assocation":[]})") << QStringLiteral("Assocation");
    QTest::newRow("bad date-time") << QByteArray(R"({"RegisterDate":"ayer"})") << QStringLiteral("RegisterDate");
    // From here on the failure is at the top level, before any field is entered, so the path is
    // empty and only the reason tells what went wrong.
    QTest::newRow("array for a record") << QByteArray(R"([{"Id":1}])") << QString();
    QTest::newRow("not JSON") << QByteArray("<html><body>Bad Gateway</body></html>") << QString();
    QTest::newRow("the text none") << QByteArray("none") << QString();
    QTest::newRow("empty text") << QByteArray() << QString();
}

void TestJson::rejectsWrongShapes()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, path);
    json::DecodeError error;
    QVERIFY(!decode<NeighborProperty>(json, &error));
    QCOMPARE(error.path, path);
    // The reason is only checked for being present, so its wording can change without touching the
    // rows.
    QVERIFY(!error.reason.isEmpty());
}

void TestJson::rolesAndAreasComparedExactly_data()
{
    // Keys ignore letter case but role and area values do not. The rows keep that difference:
    // another case or a trailing space makes a different value, with no folding and no trimming.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("area");
    QTest::addColumn<bool>("hasRole");
    QTest::addColumn<bool>("hasArea");
    QTest::newRow("exact") << QByteArray(R"({"RolesUser":["Administrador"],"Areas":["Payments"]})")
                           << Role::Administrator << Area::Payments << true << true;
    QTest::newRow("lower case") << QByteArray(R"({"RolesUser":["administrador"],"Areas":["payments"]})")
                                << Role::Administrator << Area::Payments << false << false;
    QTest::newRow("trailing space") << QByteArray(R"({"RolesUser":["Vigilancia "],"Areas":["Voting "]})") << Role::Guard
                                    << Area::Voting << false << false;
    // The wanted role and area stand second in their lists, so a lookup that read only the first
    // item would fail.
    QTest::newRow("among others") << QByteArray(
        R"({"RolesUser":["Secretario","Finanzas"],"Areas":["Finances","Reservations"]})")
                                  << Role::Treasurer << Area::Reservations << true << true;
}

void TestJson::rolesAndAreasComparedExactly()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, role);
    QFETCH(QString, area);
    QFETCH(bool, hasRole);
    QFETCH(bool, hasArea);
    const auto p = decode<NeighborProperty>(json);
    QVERIFY(p);
    QCOMPARE(p->HasRole(role), hasRole);
    QCOMPARE(p->HasArea(area), hasArea);
}

void TestJson::decodesUserAndResident()
{
    // Keys of both nesting levels come in mixed case here, which shows that the loose matching
    // also applies inside nested records.
    const auto resident = decode<NeighborInAsociation>(
        R"({"neighbor":{"id":12,"Name":"Ana","LastName":"Ruiz","interest":["Comida","Deportes"],)"
        R"("AccessCodeDate":"2024-03-05T10:20:30Z","Status":"PasswordReset"},"PROPERTY":{"Id":4,"IsOwner":true}})");
    QVERIFY(resident);
    QVERIFY(resident->Neighbor);
    QCOMPARE(resident->Neighbor->Id, 12);
    QCOMPARE(resident->Neighbor->FullName(), QStringLiteral("Ana Ruiz"));
    QCOMPARE(QStringList(resident->Neighbor->Interest),
        (QStringList { QStringLiteral("Comida"), QStringLiteral("Deportes") }));
    // The Z in the text must give a UTC date-time, not one moved to the local zone.
    QCOMPARE(resident->Neighbor->AccessCodeDate, QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30), Qt::UTC));
    QCOMPARE(resident->Neighbor->Status, QStringLiteral("PasswordReset"));
    QVERIFY(resident->Property);
    QCOMPARE(resident->Property->Id, 4);
    QVERIFY(resident->Property->IsOwner);

    // An absent nested record stays without a value. Callers have to test Property before they
    // dereference it.
    const auto alone = decode<NeighborInAsociation>(R"({"Neighbor":{"Name":"Luis"}})");
    QVERIFY(alone);
    QVERIFY(!alone->Property);
}

// ---- envelope -------------------------------------------------------------------------------

void TestJson::envelope_data()
{
    // When parses is false the remaining columns are placeholders, as envelope() returns before it
    // reads the response.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("names");

    // Value is a string that itself holds JSON, hence the escaped quotes. The envelope does not
    // look inside it, so the bare word none is accepted here and matters only when the entry is
    // decoded as a record.
    QTest::newRow("success with entries") << QByteArray(
        R"({"Type":"Success","Message":"","Source":"api","Data":[{"Name":"Profile","Value":"{\"Id\":1}"},)"
        R"({"Name":"LastProperty","Value":"none"}]})")
                                          << true << QStringLiteral("Success") << QString()
                                          << QStringList { QStringLiteral("Profile"), QStringLiteral("LastProperty") };
    QTest::newRow("lower-case keys") << QByteArray(
        R"({"type":"Success","message":"ok","data":[{"name":"Code","value":"A1B2C3"}]})")
                                     << true << QStringLiteral("Success") << QStringLiteral("ok")
                                     << QStringList { QStringLiteral("Code") };
    QTest::newRow("empty Data") << QByteArray(R"({"Type":"Success","Message":"","Data":[]})") << true
                                << QStringLiteral("Success") << QString() << QStringList();
    QTest::newRow("Data absent") << QByteArray(R"({"Type":"Success"})") << true << QStringLiteral("Success")
                                 << QString() << QStringList();
    // A refusal is still a well-formed envelope: it parses, its message is kept, and a null Data
    // reads as an empty list. IsSuccess is what tells it from a success.
    QTest::newRow("refusal") << QByteArray(R"({"Type":"Warnning","Message":"El código ya expiró","Data":null})") << true
                             << QStringLiteral("Warnning") << QStringLiteral("El código ya expiró") << QStringList();
    QTest::newRow("unknown keys") << QByteArray(R"({"Type":"Error","Message":"x","Trace":{"at":1},"Data":[]})") << true
                                  << QStringLiteral("Error") << QStringLiteral("x") << QStringList();
    QTest::newRow("not JSON") << QByteArray("<html><body>502 Bad Gateway</body></html>") << false << QString()
                              << QString() << QStringList();
    QTest::newRow("empty body") << QByteArray() << false << QString() << QString() << QStringList();
    QTest::newRow("array body") << QByteArray(R"([{"Type":"Success"}])") << false << QString() << QString()
                                << QStringList();
    QTest::newRow("Data not a list") << QByteArray(R"({"Type":"Success","Data":"Profile"})") << false << QString()
                                     << QString() << QStringList();
    // An object where the string is expected makes the whole envelope unreadable, not just this
    // entry.
    QTest::newRow("Value not text") << QByteArray(R"({"Type":"Success","Data":[{"Name":"Profile","Value":{"Id":1}}]})")
                                    << false << QString() << QString() << QStringList();
}

void TestJson::envelope()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, parses);
    QFETCH(QString, type);
    QFETCH(QString, message);
    QFETCH(QStringList, names);

    // Must come before Parse, which emits the warning. It also works as a check: Qt Test fails the
    // row if the announced message does not arrive.
    if (!parses)
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^Payload envelope does not fit its record: ")));
    const auto response = ResponseAPI::Parse(body);
    QCOMPARE(response.has_value(), parses);
    if (!parses)
        return;
    QCOMPARE(response->Type, type);
    QCOMPARE(response->Message, message);
    // Ties success to the exact type text, so Warnning and Error both have to answer false.
    QCOMPARE(response->IsSuccess(), type == QLatin1String("Success"));
    QStringList actual;
    for (const Dataresponse& entry : response->Data)
        actual.append(entry.Name);
    // Compares the names as a list, which fixes their order as well; reading entries by position
    // depends on that order.
    QCOMPARE(actual, names);
}

void TestJson::entriesByNameAndPosition()
{
    // One object is encoded twice with different Ids, so the two texts differ in a single number
    // and the Id shows which entry was read.
    NeighborProperty property;
    property.Id = 1;
    const QByteArray first = toJson(property);
    property.Id = 2;
    const QByteArray second = toJson(property);
    // The positions are 0 for Code, 1 and 2 for the two Property entries and 3 for Properties.
    // Moving an entry changes what the EntryAt checks below mean.
    const auto response = ResponseAPI::Parse(test::envelope(QStringLiteral("Success"), QString(),
        { { QStringLiteral("Code"), QStringLiteral("K7Q2ZP") },
            { QStringLiteral("Property"), QString::fromUtf8(first) },
            { QStringLiteral("Property"), QString::fromUtf8(second) },
            { QStringLiteral("Properties"),
                QStringLiteral("[") + QString::fromUtf8(first) + QStringLiteral(",") + QString::fromUtf8(second)
                    + QStringLiteral("]") } }));
    QVERIFY(response);

    // A name that occurs twice: the later entry wins.
    QCOMPARE(response->Decode<NeighborProperty>(QStringLiteral("Property"))->Id, 2);
    // Entry returns the text unchanged, without decoding it, and follows the same rule for
    // repeated names as Decode.
    QCOMPARE(response->Entry(QStringLiteral("Property")), QString::fromUtf8(second));
    // Plain-text payloads and reading by position.
    QCOMPARE(response->Entry(QStringLiteral("Code")), QStringLiteral("K7Q2ZP"));
    QCOMPARE(response->EntryAt(0), QStringLiteral("K7Q2ZP"));
    // Four entries end at position 3, so 4 is the first one past the end. It and a negative
    // position give no value.
    QVERIFY(!response->EntryAt(4));
    QVERIFY(!response->EntryAt(-1));
    // Names are compared exactly; a missing entry is no error.
    QVERIFY(!response->Entry(QStringLiteral("property")));
    // No warning is announced here, so init() would turn one into a failure: a missing entry has
    // to be silent, unlike one that is present but does not fit.
    QVERIFY(!response->Decode<JsonList<NeighborProperty>>(QStringLiteral("Missing")));

    // A list type works as the target too, so one entry can carry several records in order.
    const auto list = response->Decode<JsonList<NeighborProperty>>(QStringLiteral("Properties"));
    QVERIFY(list);
    QCOMPARE(list->size(), 2);
    QCOMPARE(list->at(1).Id, 2);
}

void TestJson::valueThatDoesNotFit_data()
{
    // These are values that the envelope accepts as text but that cannot become a
    // NeighborProperty: no JSON, incomplete JSON, the wrong outer shape or a wrong field type.
    QTest::addColumn<QString>("value");
    QTest::newRow("the text none") << QStringLiteral("none");
    QTest::newRow("a code") << QStringLiteral("A1B2C3");
    QTest::newRow("cut short") << QStringLiteral(R"({"Id":)");
    QTest::newRow("empty") << QString();
    QTest::newRow("list for a record") << QStringLiteral("[]");
    QTest::newRow("wrong field type") << QStringLiteral(R"({"IsOwner":"yes"})");
}

void TestJson::valueThatDoesNotFit()
{
    QFETCH(QString, value);
    const auto response = ResponseAPI::Parse(
        test::envelope(QStringLiteral("Success"), QString(), { { QStringLiteral("LastProperty"), value } }));
    // The envelope is fine although its payload is not, since the payload is decoded only on
    // request. One bad entry therefore does not cost the others.
    QVERIFY(response);
    // The expected warning names the entry, which tells a reader of the log which payload failed.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^Payload LastProperty does not fit its record: ")));
    QVERIFY(!response->Decode<NeighborProperty>(QStringLiteral("LastProperty")));
    // A failed Decode leaves the raw text readable. The null string of the empty row is expected
    // back as an empty text.
    QCOMPARE(response->Entry(QStringLiteral("LastProperty")), value.isNull() ? QStringLiteral("") : value);
}

// ---- date-times -----------------------------------------------------------------------------

void TestJson::decodesDateTimes_data()
{
    QTest::addColumn<QString>("text");
    // Three outcomes are kept apart: a value with a valid date, a value with an invalid date for a
    // text that means no date, and no value for a text that is refused.
    QTest::addColumn<std::optional<QDateTime>>("expected");

    const auto utc = [](int y, int mo, int d, int h, int mi, int s, int ms = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
    };
    // Without a time spec the QDateTime is in local time, which is the zone set in main().
    const auto local = [](int y, int mo, int d, int h, int mi, int s, int ms = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
    };
    using Opt = std::optional<QDateTime>;

    // 10:20:30 at +02:00 is 08:20:30 UTC, and the zone set in main() shows that as 02:20:30. A
    // text with a numeric offset is converted to local time, unlike one that ends in Z.
    QTest::newRow("offset to local") << QStringLiteral("2024-03-05T10:20:30+02:00")
                                     << Opt(utc(2024, 3, 5, 8, 20, 30).toLocalTime());
    // 10:20:30 at -06:00 is 16:20:30 UTC. QTime holds milliseconds only, so .1234567 is cut to
    // 123.
    QTest::newRow("negative offset, 7 digits")
        << QStringLiteral("2024-03-05T10:20:30.1234567-06:00") << Opt(utc(2024, 3, 5, 16, 20, 30, 123).toLocalTime());
    QTest::newRow("Z stays UTC") << QStringLiteral("2024-03-05T10:20:30Z") << Opt(utc(2024, 3, 5, 10, 20, 30));
    QTest::newRow("Z, 7 digits") << QStringLiteral("2024-03-05T10:20:30.1234567Z")
                                 << Opt(utc(2024, 3, 5, 10, 20, 30, 123));
    QTest::newRow("no zone as written") << QStringLiteral("2024-03-05T10:20:30") << Opt(local(2024, 3, 5, 10, 20, 30));
    // Rounding .9999999 up would move the value into the next year; the digits beyond the
    // milliseconds are dropped, which leaves 999.
    QTest::newRow("no zone, 7 digits, no rounding")
        << QStringLiteral("2024-12-31T23:59:59.9999999") << Opt(local(2024, 12, 31, 23, 59, 59, 999));
    // The leading zero counts: .050 is 50 milliseconds, not 5 or 500.
    QTest::newRow("no zone, 3 digits") << QStringLiteral("2024-03-05T10:20:30.050")
                                       << Opt(local(2024, 3, 5, 10, 20, 30, 50));
    // The first day of year 1 stands for no date, so it reads as an invalid QDateTime and is not
    // refused.
    QTest::newRow("zero date") << QStringLiteral("0001-01-01T00:00:00") << Opt(QDateTime());
    QTest::newRow("zero date, 7 digits") << QStringLiteral("0001-01-01T00:00:00.0000000") << Opt(QDateTime());
    QTest::newRow("empty") << QString() << Opt(QDateTime());
    QTest::newRow("not a date") << QStringLiteral("ayer") << Opt();
    // 2023 is not a leap year, so the text has the right form but names no day. It is refused and
    // not moved to 1 March.
    QTest::newRow("no such day") << QStringLiteral("2023-02-29T10:00:00") << Opt();
}

void TestJson::decodesDateTimes()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QDateTime>, expected);
    const auto value = json::parseDateTime(text);
    QCOMPARE(value.has_value(), expected.has_value());
    if (!expected)
        return;
    QCOMPARE(value->isValid(), expected->isValid());
    if (!expected->isValid())
        return;
    // QDateTime's equality compares instants only: 10:20:30 UTC equals 04:20:30 in the local zone
    // of this test. The time spec has to be compared separately, and so do the date and time
    // below.
    QCOMPARE(value->timeSpec(), expected->timeSpec());
    QCOMPARE(*value, *expected);
    // The wall clock a screen formats without further conversion.
    QCOMPARE(value->date(), expected->date());
    QCOMPARE(value->time(), expected->time());
}

void TestJson::encodesDateTimes_data()
{
    // The ending depends on the time spec: Z for UTC, a signed offset for a fixed offset, nothing
    // for local time.
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("text");
    const QDate day(2024, 3, 5);
    QTest::newRow("UTC") << QDateTime(day, QTime(10, 20, 30), Qt::UTC) << QStringLiteral("2024-03-05T10:20:30Z");
    QTest::newRow("UTC with ms") << QDateTime(day, QTime(10, 20, 30, 250), Qt::UTC)
                                 << QStringLiteral("2024-03-05T10:20:30.250Z");
    // 5 milliseconds are padded to .005; written as .5 they would read back as half a second. A
    // value on the whole second gets no fraction.
    QTest::newRow("few ms") << QDateTime(day, QTime(10, 20, 30, 5), Qt::UTC)
                            << QStringLiteral("2024-03-05T10:20:30.005Z");
    QTest::newRow("no zone") << QDateTime(day, QTime(10, 20, 30)) << QStringLiteral("2024-03-05T10:20:30");
    QTest::newRow("negative offset") << QDateTime(day, QTime(10, 20, 30), Qt::OffsetFromUTC, -6 * 3600)
                                     << QStringLiteral("2024-03-05T10:20:30-06:00");
    // The offset is given in seconds: 5 * 3600 + 1800 is 19800, written as +05:30.
    QTest::newRow("half-hour offset") << QDateTime(day, QTime(10, 20, 30), Qt::OffsetFromUTC, 5 * 3600 + 1800)
                                      << QStringLiteral("2024-03-05T10:20:30+05:30");
    // An empty date goes out as the zero date, not as null or an empty text, and the decoder turns
    // it back into an invalid date.
    QTest::newRow("empty") << QDateTime() << QStringLiteral("0001-01-01T00:00:00");
}

void TestJson::encodesDateTimes()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, text);
    QCOMPARE(json::formatDateTime(value), text);
    // What goes out reads back as the same instant.
    const auto back = json::parseDateTime(text);
    QVERIFY(back);
    // Equality by instant is what is wanted here: a text with an offset comes back in local time,
    // so its time spec may differ from the one sent.
    QCOMPARE(*back, value);
}

// A date-time without zone (a pet's birthday) is the day and time as written, whatever the
// zone of the device or of the text, and goes out as the same text.
void TestJson::civilDateTimesKeepTheDayWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<CivilDateTime>>("expected");
    // The text after one trip through the decoder and the encoder. It differs from the input where
    // a zone, a missing time or extra digits were given; for a refused text it is not used.
    QTest::addColumn<QString>("sentBack");
    using Opt = std::optional<CivilDateTime>;
    const QDate day(2016, 8, 14);
    QTest::newRow("midnight") << QStringLiteral("2016-08-14T00:00:00") << Opt(CivilDateTime::midnightOf(day))
                              << QStringLiteral("2016-08-14T00:00:00");
    QTest::newRow("date alone") << QStringLiteral("2016-08-14") << Opt(CivilDateTime::midnightOf(day))
                                << QStringLiteral("2016-08-14T00:00:00");
    // Converted to UTC this would be 15:00 on 13 August, a day too early. The date and time are
    // taken as written and the offset is discarded.
    QTest::newRow("a zone is dropped, not converted")
        << QStringLiteral("2016-08-14T00:00:00+09:00") << Opt(CivilDateTime::midnightOf(day))
        << QStringLiteral("2016-08-14T00:00:00");
    QTest::newRow("Z is dropped") << QStringLiteral("2016-08-14T23:30:00Z") << Opt(CivilDateTime { day, QTime(23, 30) })
                                  << QStringLiteral("2016-08-14T23:30:00");
    // Seven digits are cut to three on reading, so the text sent back is shorter than the one
    // received.
    QTest::newRow("7 digits") << QStringLiteral("2016-08-14T12:00:00.1234567")
                              << Opt(CivilDateTime { day, QTime(12, 0, 0, 123) })
                              << QStringLiteral("2016-08-14T12:00:00.123");
    QTest::newRow("zero date") << QStringLiteral("0001-01-01T00:00:00") << Opt(CivilDateTime {})
                               << QStringLiteral("0001-01-01T00:00:00");
    QTest::newRow("empty") << QString() << Opt(CivilDateTime {}) << QStringLiteral("0001-01-01T00:00:00");
    QTest::newRow("no such day") << QStringLiteral("2023-02-29T00:00:00") << Opt() << QString();
    QTest::newRow("not a date") << QStringLiteral("ayer") << Opt() << QString();
}

void TestJson::civilDateTimesKeepTheDayWritten()
{
    QFETCH(QString, text);
    QFETCH(std::optional<CivilDateTime>, expected);
    QFETCH(QString, sentBack);
    // A zone whose summer time starts at midnight: 2016-08-14T00:00 local does not exist.
    const QByteArray previous = qgetenv("TZ");
    // An unset variable and an empty one both read as empty bytes, so a flag is needed to put back
    // the exact earlier state.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // A failing QCOMPARE returns from the function at once. The guard restores the zone on that
    // path as well, so the tests that follow still run in the zone chosen in main().
    const auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", previous);
        else
            qunsetenv("TZ");
        // Changing the variable is not enough: the C library keeps the zone it has read until
        // tzset() makes it read the variable again.
        tzset();
    });
    // Standard time is UTC-4 and summer time UTC-3, starting on the second Sunday of August at
    // 0:00. In 2016 that is 14 August, the day used in the rows: clocks go from 00:00 to 01:00, so
    // code that went through a local QDateTime could not keep that midnight.
    qputenv("TZ", "<-04>4<-03>,M8.2.0/0,M5.2.0/0");
    tzset();
    const auto value = json::parseCivilDateTime(text);
    QCOMPARE(value.has_value(), expected.has_value());
    if (expected) {
        QCOMPARE(value->date, expected->date);
        QCOMPARE(value->time, expected->time);
        QCOMPARE(json::formatCivilDateTime(*value), sentBack);
        // In JSON the value is a plain quoted string with the same text that formatCivilDateTime
        // gives.
        QCOMPARE(QString::fromUtf8(json::toJson(*value)), QLatin1Char('"') + sentBack + QLatin1Char('"'));
    }
}

// ---- encoding -------------------------------------------------------------------------------

void TestJson::encodesEveryFieldInOrderWithNulls()
{
    // A default record writes its unset fields too: texts, lists and nested records as null,
    // numbers as 0, flags as false and the date as the zero date. The comparison is byte for byte,
    // so reordering the encoded fields breaks it.
    QCOMPARE(toJson(NeighborProperty {}),
        QByteArray(R"({"Id":0,"Name":null,"Image":null,"Type":null,"Latitude":null,"Longuitude":null,"NumExt":0,)"
                   R"("NumInt":0,"Street":null,"ZipCode":null,"Status":null,"RegisterDate":"0001-01-01T00:00:00",)"
                   R"("Assocation":null,"Dashboard":null,"RolesUser":null,"StatusVisit":null,"IsOwner":false,)"
                   R"("Areas":null,"FinancialStatus":null,"Staff":null,"Vehicules":null,"Pets":null})"));

    // A list the server left out goes back as null, an empty one as [].
    const auto decoded = decode<NeighborProperty>(
        R"({"Id":3,"Name":"","IsOwner":true,"Areas":[],"RegisterDate":"2024-03-05T10:20:30Z"})");
    QVERIFY(decoded);
    // An empty Name stays "" while the absent Image is null, and Areas stays [] while the absent
    // RolesUser is null. The decoder therefore has to remember whether a text or a list was given.
    QCOMPARE(toJson(*decoded),
        QByteArray(R"({"Id":3,"Name":"","Image":null,"Type":null,"Latitude":null,"Longuitude":null,"NumExt":0,)"
                   R"("NumInt":0,"Street":null,"ZipCode":null,"Status":null,"RegisterDate":"2024-03-05T10:20:30Z",)"
                   R"("Assocation":null,"Dashboard":null,"RolesUser":null,"StatusVisit":null,"IsOwner":true,)"
                   R"("Areas":[],"FinancialStatus":null,"Staff":null,"Vehicules":null,"Pets":null})"));
}

void TestJson::dashboardKeyOrder()
{
    DashboardProperty d;
    d.LastUpdate = QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30), Qt::UTC);
    // The counters that are set have different values, so two swapped fields would show up in the
    // text or in the comparison at the end.
    d.Payments = 1;
    d.TotPayments = 4;
    d.sos = 2;
    d.Totsos = 7;
    d.TotComments = 12;
    const QByteArray text = toJson(d);

    // The order is not regular: Comments and TotComments come last, after the sos pair, and not
    // within the two groups of counters. Sorting or regrouping the fields would change the output.
    const QStringList order = QStringLiteral(
        "LastUpdate Payments Finances Notices Community Documents Tickets Vigilant Access Voting TotPayments "
        "TotFinances TotNotices TotCommunity TotDocuments TotTickets TotVigilant TotAccess TotVoting sos Totsos "
        "Comments TotComments")
                                  .split(QLatin1Char(' '));
    QCOMPARE(test::keysInOrder(text), order);
    // Finances was not set and is written as 0, so a counter of zero is not left out.
    QVERIFY(text.startsWith(R"({"LastUpdate":"2024-03-05T10:20:30Z","Payments":1,"Finances":0,)"));
    QVERIFY(text.endsWith(R"("sos":2,"Totsos":7,"Comments":0,"TotComments":12})"));

    const auto back = decode<DashboardProperty>(text);
    QVERIFY(back);
    QVERIFY(*back == d);
}

void TestJson::propertyRoundTrip_data()
{
    // The second row sends the same text through the preferences, so a failure in that row alone
    // points to the storage and not to the JSON code.
    QTest::addColumn<bool>("throughPreferences");
    QTest::newRow("as JSON text") << false;
    QTest::newRow("stored as CurrentProperty and read back") << true;
}

void TestJson::propertyRoundTrip()
{
    QFETCH(bool, throughPreferences);
    const NeighborProperty original = fullProperty();
    QByteArray text = toJson(original);
    if (throughPreferences) {
        // Preferences hold a QString, so the bytes are converted from UTF-8 here and back to UTF-8
        // after the read. The non-ASCII characters in the record's texts depend on both
        // conversions.
        EncryptedPreferences::Write(QStringLiteral("CurrentProperty"), QString::fromUtf8(text));
        text = EncryptedPreferences::Read(QStringLiteral("CurrentProperty")).toUtf8();
    }
    json::DecodeError error;
    const auto decoded = decode<NeighborProperty>(text, &error);
    QVERIFY2(decoded, qPrintable(error.toString()));
    // The text comparison is stricter than the one below for strings: a null QString equals an
    // empty one, but they are encoded as null and "". It also finds an empty list that came back
    // as null.
    QCOMPARE(toJson(*decoded), toJson(original));
    // Compares through the record's own operator, in addition to the encoded form, so the check
    // does not rest on the encoder alone.
    QVERIFY(*decoded == original);
    QCOMPARE(decoded->Association().EnabledNeighborChat, QStringLiteral("Enabled"));
    QCOMPARE(decoded->Name, original.Name);
}

// Written by hand instead of using a Qt Test main macro, because the zone has to be set before the
// application object exists and before any local time is computed.
int main(int argc, char* argv[])
{
    // A fixed zone west of UTC without summer time, so that "converted to local time" shows.
    qputenv("TZ", "VLM+6");
    // In a POSIX zone text the sign counts hours west of UTC, so +6 means UTC-6: noon UTC is 06:00
    // local. The expected local times of the date-time rows are computed in this zone.
    QCoreApplication app(argc, argv);
    TestJson test;
    // qExec returns zero when the tests pass and another value otherwise, and this becomes the
    // exit code that a test runner reads.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_core_json.moc"
