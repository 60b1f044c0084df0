// Access and alert records: JSON in both directions, the texts of the code lists, the
// validation trail, the list search and the place pictures.

#include "JsonText.h"
#include "LoopbackServer.h"
#include "TestEnvironment.h"

#include "records/AccessRecords.h"
#include "records/AccessValues.h"
#include "records/ListFilter.h"
#include "security/records/AlertRecords.h"
#include "security/records/CodeDisplay.h"
#include "security/records/PlacePictures.h"
#include "ui/ListModel.h"
#include "ui/ViewState.h"
#include "ui/Widget.h"
#include "json/Json.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

#include <functional>

using namespace velmora;
using json::fromJson;
using json::toJson;

namespace {

// T cannot be deduced from the bytes, so callers name it. Text that does not decode gives an empty
// optional, which the tests check before reading a field.
template <class T> std::optional<T> decode(const QByteArray& text)
{
    return fromJson<T>(QByteArrayView(text));
}

// A moment in March 2024 with zero seconds and no time zone given, to match date texts such as
// 2024-03-05T10:15:00, which is at(5, 10, 15).
QDateTime at(int day, int hour, int minute)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

ProfileUserNeighbor personNamed(const QString& name, const QString& lastName)
{
    ProfileUserNeighbor p;
    p.Name = name;
    p.LastName = lastName;
    return p;
}

NeighborProperty propertyAt(const QString& street, int numExt)
{
    NeighborProperty p;
    p.Street = street;
    p.NumExt = numExt;
    return p;
}

// One entry of the validation trail. The tracking text is made from these two fields; the status
// and pictures keep their defaults.
VisitCodeExtra validation(const QString& description, const QDateTime& when)
{
    VisitCodeExtra v;
    v.Description = description;
    v.ViglantDate = when;
    return v;
}

// The code the list tables vary: created on the 5th at 10:15, validated at 12:30, out at 14:45,
// valid to 23:59, for Ana López at Av. Lirios #12.
VisitCodeVigilant listedCode(const QString& type, const QString& status)
{
    // The three dates are filled whatever the status, so a row that shows "No ha salido" proves
    // that the status decides and not a missing date. The trail is left absent, which gives the
    // "no history" text unless a row adds entries.
    VisitCodeVigilant c;
    c.Id = 31;
    c.Code = QStringLiteral("AB12CD");
    c.Type = type;
    c.StatusVigilant = status;
    c.Description = QStringLiteral("Juan Pérez");
    c.RegisterDate = at(5, 10, 15);
    c.ViglantDate = at(5, 12, 30);
    c.GetOutDate = at(5, 14, 45);
    c.Validity = at(5, 23, 59);
    c.UserNeighbor = personNamed(QStringLiteral("Ana"), QStringLiteral("López"));
    c.Property = propertyAt(QStringLiteral("Av. Lirios"), 12);
    return c;
}

// Turns each text into "widget = text" and keeps the order, so one comparison of lists covers the
// widget names, their texts, their order and a missing or extra label.
QStringList asLines(const QList<ItemText>& texts)
{
    QStringList lines;
    for (const ItemText& t : texts)
        lines.append(t.widget + QStringLiteral(" = ") + t.text);
    return lines;
}

// Encodes in memory, so a test can serve a picture without a file. PNG is lossless, which lets the
// downloaded picture be compared with the original pixel by pixel.
QByteArray png(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

using RoundTrip = std::function<bool(const QByteArray&, QByteArray&)>;

} // namespace

// QtTest keeps the cells of a data table as QVariant, so the types used in addColumn and QFETCH
// must be known to the meta-type system.
Q_DECLARE_METATYPE(RoundTrip)
Q_DECLARE_METATYPE(CodeList)
Q_DECLARE_METATYPE(CodeSearch)
Q_DECLARE_METATYPE(VisitCodeVigilant)
Q_DECLARE_METATYPE(PlacePictureSource::Kind)

class TestSecurityRecords : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init() before each data row as well as before each plain test, so no row starts
    // from what the one before it left behind.
    void init() { test::freshRun(); }

    // ---- JSON ---------------------------------------------------------------------------

    void decodesACodeWhateverTheLetterCase()
    {
        // The keys mix lower, upper and mixed case, also inside the nested records, and must still
        // find their fields. unknownKey has no field and must not make the decoding fail.
        const QByteArray text = R"({
            "id": 31, "CODE": "AB12CD", "statuscode": "Active", "StatusVIGILANT": "Validated",
            "imageid": "img.test/id.png", "ImagePlates": "img.test/plates.png",
            "type": "Fiesta", "description": "Cumpleaños de Ana",
            "registerdate": "2024-03-05T10:15:00", "viglantDATE": "2024-03-05T12:30:00",
            "userneighbor": {"id": 7, "NAME": "Ana", "lastname": "López"},
            "PROPERTY": {"id": 3, "street": "Av. Lirios", "numext": 12, "financialstatus": "Debtor"},
            "validity": "2024-03-05T23:59:00", "numcodes": 2,
            "extravalidations": [{"description": "Entrada", "viglantdate": "2024-03-05T12:30:00",
                                  "statusvigilant": "Validated", "imageid": "a", "imageplates": "b"}],
            "getoutdate": "2024-03-05T14:45:00", "checkin": 1,
            "imageaccess": "p1", "IMAGEACCESS2": "p2", "imageAccess3": "p3",
            "subtype": "Servicio", "authorizeperson": "Rosa",
            "listauthorizeperson": [{"id": 1, "nameauthorized": "Invitado 1", "status": "Validated",
                                     "dateaccess": "2024-03-05T12:31:00"},
                                    {"ID": 2, "NameAuthorized": "Invitado 2", "STATUS": "Standby"}],
            "unknownKey": [1, 2, 3]
        })";
        // The checks below dereference the optional, so a failed decode has to end the test at the
        // next line.
        const auto code = decode<VisitCodeVigilant>(text);
        QVERIFY(code);
        QCOMPARE(code->Id, 31);
        QCOMPARE(code->Code, QStringLiteral("AB12CD"));
        QCOMPARE(code->StatusCode, QStringLiteral("Active"));
        QCOMPARE(code->StatusVigilant, QStringLiteral("Validated"));
        QCOMPARE(code->ImageId, QStringLiteral("img.test/id.png"));
        QCOMPARE(code->ImagePlates, QStringLiteral("img.test/plates.png"));
        QCOMPARE(code->Type, QStringLiteral("Fiesta"));
        QCOMPARE(code->Description, QStringLiteral("Cumpleaños de Ana"));
        QCOMPARE(code->RegisterDate, at(5, 10, 15));
        QCOMPARE(code->ViglantDate, at(5, 12, 30));
        QVERIFY(code->UserNeighbor);
        QCOMPARE(code->UserNeighbor->Id, 7);
        QCOMPARE(code->UserNeighbor->LastName, QStringLiteral("López"));
        QVERIFY(code->Property);
        QCOMPARE(code->Property->NumExt, 12);
        // The debtor state is not sent as a flag; it follows from the text "Debtor" in
        // financialstatus.
        QVERIFY(code->Property->IsDebtor());
        QCOMPARE(code->Validity, at(5, 23, 59));
        QCOMPARE(code->NumCodes, 2);
        QCOMPARE(code->ExtraValidations.size(), 1);
        QCOMPARE(code->ExtraValidations.at(0).Description, QStringLiteral("Entrada"));
        QCOMPARE(code->ExtraValidations.at(0).ViglantDate, at(5, 12, 30));
        QCOMPARE(code->ExtraValidations.at(0).StatusVigilant, QStringLiteral("Validated"));
        QCOMPARE(code->ExtraValidations.at(0).ImagePlates, QStringLiteral("b"));
        QCOMPARE(code->GetOutDate, at(5, 14, 45));
        QCOMPARE(code->Checkin, 1);
        QCOMPARE(code->ImageAccess, QStringLiteral("p1"));
        QCOMPARE(code->ImageAccess2, QStringLiteral("p2"));
        QCOMPARE(code->ImageAccess3, QStringLiteral("p3"));
        QCOMPARE(code->Subtype, QStringLiteral("Servicio"));
        QCOMPARE(code->AuthorizePerson, QStringLiteral("Rosa"));
        // Both guests arrive, although the second one spells its keys in another case and leaves
        // out the admission date.
        QCOMPARE(code->ListAuthorizePerson.size(), 2);
        QCOMPARE(code->ListAuthorizePerson.at(0).DateAccess, at(5, 12, 31));
        QCOMPARE(code->ListAuthorizePerson.at(1).Id, 2);
        QCOMPARE(code->ListAuthorizePerson.at(1).Status, QStringLiteral("Standby"));
        // The second guest has no dateaccess, so the field must hold an invalid date-time and not
        // the first guest's value or the current time.
        QVERIFY(!code->ListAuthorizePerson.at(1).DateAccess.isValid());
    }

    void decodesAnAlertWhateverTheLetterCase()
    {
        // The same case rule for alerts, with a nested place and resident, a list of plain texts
        // and a true/false value.
        const QByteArray text = R"({
            "ID": 5, "emergency": "Incendio", "TYPE": "Vigilante", "description": "Humo en el club",
            "registerdate": "2024-03-05T21:07:00",
            "place": {"id": 2, "name": "Alberca", "type": "Default", "image": "pool"},
            "status": "Done", "images": ["img.test/1.png", "img.test/2.png"],
            "userNEIGHBOR": {"name": "Luis", "imageprofile": "img.test/luis.png"},
            "property": {"street": "Calle Roble", "numext": 7},
            "reportdate": "2024-03-05T21:30:00", "report": "Enterado", "VIEW": true,
            "latitude": "-98.762519", "longuitude": "20.101301"
        })";
        const auto alert = decode<VigilantAlert>(text);
        QVERIFY(alert);
        QCOMPARE(alert->Id, 5);
        QCOMPARE(alert->Emergency, QStringLiteral("Incendio"));
        QCOMPARE(alert->Type, QStringLiteral("Vigilante"));
        QCOMPARE(alert->Description, QStringLiteral("Humo en el club"));
        QCOMPARE(alert->RegisterDate, at(5, 21, 7));
        QVERIFY(alert->Place);
        QCOMPARE(alert->Place->Id, 2);
        QCOMPARE(alert->Place->Name, QStringLiteral("Alberca"));
        QCOMPARE(alert->Place->Type, QStringLiteral("Default"));
        QCOMPARE(alert->Place->Image, QStringLiteral("pool"));
        QCOMPARE(alert->Status, QStringLiteral("Done"));
        // The parentheses around the expected list keep its comma from being read by the
        // preprocessor as a further macro argument.
        QCOMPARE(
            alert->Images, (JsonList<QString> { QStringLiteral("img.test/1.png"), QStringLiteral("img.test/2.png") }));
        QCOMPARE(alert->UserNeighbor->ImageProfile, QStringLiteral("img.test/luis.png"));
        QCOMPARE(alert->Property->Street, QStringLiteral("Calle Roble"));
        QCOMPARE(alert->ReportDate, at(5, 21, 30));
        QCOMPARE(alert->Report, QStringLiteral("Enterado"));
        QVERIFY(alert->View);
        // The coordinates are texts in the record, so they are compared digit for digit, without
        // rounding.
        QCOMPARE(alert->Latitude, QStringLiteral("-98.762519"));
        QCOMPARE(alert->Longuitude, QStringLiteral("20.101301"));
    }

    // Absent keys leave the empty value: no nested record, no list (written back as null), the
    // empty date-time; an empty array stays an empty array.
    void absentKeysAndEmptyLists()
    {
        // One known key is enough for a record. The lines below go through what the other fields
        // then hold.
        const auto bare = decode<VisitCodeVigilant>(R"({"Code": "AB12CD"})");
        QVERIFY(bare);
        QCOMPARE(bare->Id, 0);
        // isNull() and not isEmpty(): an absent text stays distinct from an empty one that was
        // sent.
        QVERIFY(bare->StatusVigilant.isNull());
        QVERIFY(!bare->UserNeighbor && !bare->Property);
        QVERIFY(!bare->RegisterDate.isValid());
        // A JsonList knows whether it was present at all. That is what lets an absent list be
        // written back as null and an empty one as [].
        QVERIFY(!bare->ExtraValidations.isPresent());
        QVERIFY(!bare->ListAuthorizePerson.isPresent());
        // Writing the bare record shows the other direction: absent records and lists come out as
        // null, and the invalid date-time comes out as the first moment of year 1.
        const QByteArray written = toJson(*bare);
        QVERIFY(written.contains(R"("UserNeighbor":null,"Property":null)"));
        QVERIFY(written.contains(R"("ExtraValidations":null)"));
        QVERIFY(written.contains(R"("RegisterDate":"0001-01-01T00:00:00")"));

        // One record holds both cases side by side: [] must come back as [] and null as null.
        // Treating the two alike would change what is sent back.
        const auto empty = decode<VisitCodeVigilant>(R"({"ExtraValidations": [], "ListAuthorizePerson": null})");
        QVERIFY(empty);
        QVERIFY(empty->ExtraValidations.isPresent());
        QVERIFY(toJson(*empty).contains(R"("ExtraValidations":[])"));
        QVERIFY(toJson(*empty).contains(R"("ListAuthorizePerson":null)"));

        const auto alert = decode<VigilantAlert>(R"({"Id": 1})");
        QVERIFY(alert);
        QVERIFY(!alert->Place && !alert->Images.isPresent() && !alert->View);
        // The three keys are checked as one piece of text, so their order and the missing spaces
        // are part of the expectation.
        QVERIFY(toJson(*alert).contains(R"("Place":null,"Status":null,"Images":null)"));
    }

    // Each record is written in its declared order and reads back unchanged.
    void roundTrips_data()
    {
        // text is the input, keys the expected order of the written keys, and roundTrip the
        // conversion for the row's record type.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<RoundTrip>("roundTrip");

        // The pointer argument carries nothing but the record type; it is null and is not
        // dereferenced. The returned function hides that type, so rows for different records fit
        // in the same column.
        const auto with = []<class T>(T*) {
            return RoundTrip([](const QByteArray& in, QByteArray& out) {
                const auto first = decode<T>(in);
                if (!first)
                    return false;
                // The written text is handed out before the second decode, so the caller can check
                // the order of its keys.
                out = toJson(*first);
                const auto again = decode<T>(out);
                // Three things must hold: the written text decodes, the second record equals the
                // first, and writing it again gives the same bytes. The byte check also catches a
                // change in form that the comparison of records might let through.
                return again && *again == *first && toJson(*again) == out;
            });
        };

        const auto row = [](const char* tag, const char* text, const QStringList& keys, const RoundTrip& trip) {
            QTest::newRow(tag) << QByteArray(text) << keys << trip;
        };
        // The dates come in three forms, one in UTC with Z, one with milliseconds and one with the
        // offset +02:00, and each has to survive the trip. The input leaves out many keys that the
        // written record must still contain.
        row("VisitCodeVigilant",
            R"({"code":"AB12CD","Type":"Obra","UserNeighbor":{"Name":"Ana","Interest":[]},
                "Property":{"Street":"Av. Lirios","NumExt":12,"Assocation":{"AddonShare":"Puerta 2"}},
                "ExtraValidations":[{"Description":"Entrada","ViglantDate":"2024-03-05T12:30:00Z"}],
                "ListAuthorizePerson":[{"Id":1,"NameAuthorized":"Invitado 1","Status":"Standby"}],
                "Validity":"2024-03-05T23:59:00.250","GetOutDate":"2024-03-05T14:45:00+02:00"})",
            { "Id", "Code", "StatusCode", "StatusVigilant", "ImageId", "ImagePlates", "Type", "Description",
                "RegisterDate", "ViglantDate", "UserNeighbor", "Property", "Validity", "NumCodes", "ExtraValidations",
                "GetOutDate", "Checkin", "ImageAccess", "ImageAccess2", "ImageAccess3", "Subtype", "AuthorizePerson",
                "ListAuthorizePerson" },
            with(static_cast<VisitCodeVigilant*>(nullptr)));
        // Three keys go in and five come out: ImageId and ImagePlates are written at their
        // declared places although the input has neither.
        row("VisitCodeExtra",
            R"({"statusvigilant":"Validated","Description":"Entrada","ViglantDate":"2024-03-05T12:30:00"})",
            { "StatusVigilant", "ImageId", "ImagePlates", "Description", "ViglantDate" },
            with(static_cast<VisitCodeExtra*>(nullptr)));
        // The input begins with nameauthorized and the output with Id, so the written order comes
        // from the record and not from the text that was read.
        row("AuthorizedPersonAccess",
            R"({"nameauthorized":"Invitado 3","ID":3,"Status":"Validated","DateAccess":"2024-03-05T12:31:00"})",
            { "Id", "NameAuthorized", "Status", "DateAccess" }, with(static_cast<AuthorizedPersonAccess*>(nullptr)));
        row("VigilantAlert",
            R"({"Emergency":"Robo","Type":"sos","Place":{"Id":2,"Type":"Own","Image":"img.test/p.png"},
                "Images":["img.test/1.png"],"View":true,"Latitude":"-99.1","Longuitude":"19.4"})",
            { "Id", "Emergency", "Type", "Description", "RegisterDate", "Place", "Status", "Images", "UserNeighbor",
                "Property", "ReportDate", "Report", "View", "Latitude", "Longuitude" },
            with(static_cast<VigilantAlert*>(nullptr)));
        // The input has the keys in exactly the reverse of the declared order.
        row("VigilantinPlace", R"({"image":"golf","name":"Campo","type":"Default","id":4})",
            { "Id", "Name", "Type", "Image" }, with(static_cast<VigilantinPlace*>(nullptr)));
    }

    void roundTrips()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, keys);
        QFETCH(RoundTrip, roundTrip);
        QByteArray written;
        // If the trip fails, written may be empty or half checked, so the key order is compared
        // after this has passed.
        QVERIFY(roundTrip(text, written));
        // The expected lists name the outer record's keys; those of nested records such as
        // Property are not among them.
        QCOMPARE(test::keysInOrder(written), keys);
    }

    // The guest list goes to the server as an array of objects in the order Id, NameAuthorized,
    // Status, DateAccess, with the empty admission date-time.
    void guestListSentAsTheServerReadsIt()
    {
        // The second name contains quotation marks and an accented letter: the quotes must be
        // escaped in the JSON, while the accent is written as plain UTF-8.
        const JsonList<AuthorizedPersonAccess> guests = { newAuthorizedPerson(1, QStringLiteral("Invitado 1")),
            newAuthorizedPerson(2, QStringLiteral("Rosa \"Tía\" Gil")) };
        // The whole text is compared byte by byte, so a space, another key order or a differently
        // written empty date would fail. The compiler joins the neighbouring literals into one
        // expected text.
        QCOMPARE(toJson(guests),
            QByteArray(
                R"([{"Id":1,"NameAuthorized":"Invitado 1","Status":"Standby","DateAccess":"0001-01-01T00:00:00"},)"
                "{\"Id\":2,\"NameAuthorized\":\"Rosa \\\"Tía\\\" Gil\",\"Status\":\"Standby\","
                "\"DateAccess\":\"0001-01-01T00:00:00\"}]"));
        // A guest taken out of the list is written just as it is inside it.
        QCOMPARE(toJson(guests.at(0)),
            QByteArray(
                R"({"Id":1,"NameAuthorized":"Invitado 1","Status":"Standby","DateAccess":"0001-01-01T00:00:00"})"));
    }

    void staffMemberCode_data()
    {
        QTest::addColumn<QByteArray>("staff");
        QTest::addColumn<QString>("code"); // null: no code

        // The key is in lower case here, so the lookup of the nested code has to ignore case as
        // well.
        QTest::newRow("a code") << QByteArray(R"({"Name":"Rosa","code":{"Code":"K7Q2ZP","Description":"Limpieza"}})")
                                << QStringLiteral("K7Q2ZP");
        // A null code, an absent one and a text in place of an object all mean that the person has
        // no code.
        QTest::newRow("null") << QByteArray(R"({"Name":"Rosa","Code":null})") << QString();
        QTest::newRow("absent") << QByteArray(R"({"Name":"Rosa"})") << QString();
        QTest::newRow("not a code") << QByteArray(R"({"Name":"Rosa","Code":"K7Q2ZP"})") << QString();
        // Code is an object here, but its inner Code is a number where a text is needed. The
        // result is no code, and not a code reading "12".
        QTest::newRow("wrong shape") << QByteArray(R"({"Name":"Rosa","Code":{"Code":12}})") << QString();
    }

    void staffMemberCode()
    {
        QFETCH(QByteArray, staff);
        QFETCH(QString, code);
        const auto member = decode<StaffPerson>(staff);
        // The person must decode in all five rows, also where the code has the wrong shape; a bad
        // code may not cost the rest of the record.
        QVERIFY(member);
        const auto accessCode = staffAccessCode(*member);
        // A null expected text stands for "no code", so the two sides agree when both say there is
        // one or both say there is none.
        QCOMPARE(accessCode.has_value(), !code.isNull());
        if (accessCode) {
            QCOMPARE(accessCode->Code, code);
            QCOMPARE(accessCode->Description, QStringLiteral("Limpieza"));
        }
    }

    // ---- value sets -------------------------------------------------------------------------

    // The texts the server sends and expects, letter for letter.
    void valueSetTexts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        // The constant stands on the left and the literal it must equal on the right. Unusual
        // spellings such as ActSopechosa are part of the text; tidying one up in the constant
        // would fail its row.
        const QList<std::pair<QString, const char*>> values = {
            { AccessType::Personal, "Personal" },
            { AccessType::Service, "Servicio" },
            { AccessType::Delivery, "Entrega" },
            { AccessType::Party, "Fiesta" },
            { AccessType::Works, "Obra" },
            { AccessType::Permanent, "Permanente" },
            { CodeStatus::Active, "Active" },
            { CodeStatus::Disabled, "Disabled" },
            { GateStatus::Validated, "Validated" },
            { GateStatus::CheckinOut, "CheckinOut" },
            { GateStatus::GetOut, "GetOut" },
            { GuestStatus::Standby, "Standby" },
            { GuestStatus::Validated, "Validated" },
            { AlertStatus::Active, "Active" },
            { AlertStatus::Done, "Done" },
            { AlertType::NeighbourWatch, "Vigilante" },
            { AlertType::Sos, "sos" },
            { Emergency::SuspiciousActivity, "ActSopechosa" },
            { Emergency::ToxicLeak, "FugaToxica" },
            { Emergency::Fire, "Incendio" },
            { Emergency::Robbery, "Robo" },
            { Emergency::Medical, "Medica" },
            { Emergency::OtherUnnamed, "Otra emergencia" },
            { AlertReport::Acknowledged, "Enterado" },
            { PlaceType::Default, "Default" },
        };
        // The text doubles as the row's name. Sets can share a text, as "Active" does for codes
        // and alerts, so a name may occur twice.
        for (const auto& [value, text] : values)
            QTest::newRow(text) << value << QString::fromUtf8(text);
    }

    void valueSetTexts()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QCOMPARE(value, text);
    }

    // ---- display rules ----------------------------------------------------------------------

    void trackingText_data()
    {
        // The rows start from JSON and not from a built record, so the difference between no key,
        // null and an empty list reaches the text through the decoder.
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("tracking");

        QTest::newRow("no key") << QByteArray(R"({"Code":"AB12CD"})")
                                << QStringLiteral("No hay historial de validaciones");
        QTest::newRow("null") << QByteArray(R"({"ExtraValidations":null})")
                              << QStringLiteral("No hay historial de validaciones");
        QTest::newRow("empty list") << QByteArray(R"({"ExtraValidations":[]})")
                                    << QStringLiteral("No hay historial de validaciones");
        // Each entry is followed by the separator, the last one too, so the text ends in " | ".
        // The day has no leading zero, while hour and minute have two digits: 09:05.
        QTest::newRow("one") << QByteArray(
            R"({"ExtraValidations":[{"Description":"Entrada","ViglantDate":"2024-03-05T09:05:00"}]})")
                             << QStringLiteral("Entrada el 5 mar 2024, 09:05 | ");
        // The entry of 5 March stands before that of 4 March, as in the list; the trail is not
        // sorted by date.
        QTest::newRow("two, in list order")
            << QByteArray(R"({"ExtraValidations":[{"Description":"Entrada","ViglantDate":"2024-03-05T21:40:00"},
                                                  {"Description":"Invitado 2","ViglantDate":"2024-03-04T08:00:00"}]})")
            << QStringLiteral("Entrada el 5 mar 2024, 21:40 | Invitado 2 el 4 mar 2024, 08:00 | ");
        // An empty entry still gives its piece of text: nothing before " el", and the first moment
        // of year 1 for the missing date.
        QTest::newRow("no description, no date")
            << QByteArray(R"({"ExtraValidations":[{}]})") << QStringLiteral(" el 1 ene 1, 00:00 | ");
        // The time is shown as sent and not moved to local time. At 23:59 a shift of one minute
        // forward would already change the day to the 6th.
        QTest::newRow("UTC stays UTC") << QByteArray(
            R"({"ExtraValidations":[{"Description":"Salida","ViglantDate":"2024-03-05T23:59:00Z"}]})")
                                       << QStringLiteral("Salida el 5 mar 2024, 23:59 | ");
    }

    void trackingText()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, tracking);
        const auto decoded = decode<VisitCodeVigilant>(code);
        // Checked on its own, so a decoding failure is not mistaken for a wrong tracking text.
        QVERIFY(decoded);
        QCOMPARE(codeTrackingText(*decoded), tracking);
    }

    // Per gate status: the "Status" label in each list, and whether the guard can record the exit.
    void gateStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("resident");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("delivery");
        QTest::addColumn<bool>("exit");

        //  tag, status, resident's codes, guard history, delivery notices, exit recordable
        const auto row = [](const char* tag, const QString& status, const char* resident, const char* history,
                             const char* delivery, bool exit) {
            QTest::newRow(tag) << status << QString::fromUtf8(resident) << QString::fromUtf8(history)
                               << QString::fromUtf8(delivery) << exit;
        };
        // A status that was not sent and an empty one count the same. The resident's list then
        // says "Sin usar", while both guard lists fall back to "Salida".
        row("unused", QString(), "Sin usar", "Salida", "Salida", false);
        row("empty", QStringLiteral(""), "Sin usar", "Salida", "Salida", false);
        row("Validated", QStringLiteral("Validated"), "Validado", "Validado", "Validado", true);
        // The status on which the three lists disagree: still unused for the resident, validated
        // in the guard's history, and out in the delivery notices. The exit can be recorded, as
        // with Validated.
        row("CheckinOut", QStringLiteral("CheckinOut"), "Sin usar", "Validado", "Salida", true);
        row("GetOut", QStringLiteral("GetOut"), "Salida", "Salida", "Salida", false);
        // Statuses are compared with their letter case, so "validated" is treated like a status
        // nobody knows: the fallback text in each list and no exit.
        row("other case", QStringLiteral("validated"), "Sin usar", "Salida", "Salida", false);
    }

    void gateStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, resident);
        QFETCH(QString, history);
        QFETCH(QString, delivery);
        QFETCH(bool, exit);
        // The same status goes through the three lists, so a change made for one list shows up
        // here if it touches another.
        QCOMPARE(codeStatusText(CodeList::ResidentCodes, status), resident);
        QCOMPARE(codeStatusText(CodeList::GuardHistory, status), history);
        QCOMPARE(codeStatusText(CodeList::DeliveryNotices, status), delivery);
        // Nothing but the gate status is set on this code, so the answer about the exit rests on
        // that field alone.
        VisitCodeVigilant code;
        code.StatusVigilant = status;
        QCOMPARE(codeExitCanBeRecorded(code), exit);
    }

    // The labels of a list item, in item order: one row per list × kind × gate status.
    void codeListItems_data()
    {
        QTest::addColumn<CodeList>("list");
        QTest::addColumn<VisitCodeVigilant>("code");
        QTest::addColumn<QStringList>("labels");

        // The codes made by listedCode() have no trail, so this text is expected wherever a row
        // adds no validations itself.
        const QString none = QStringLiteral("No hay historial de validaciones");
        // Reused by several rows. Streaming it into a row copies it, and it is assigned a new
        // listedCode() before each further use, so changes made for one row do not leak into the
        // next.
        VisitCodeVigilant code;

        // The resident's codes: no "labelGetOut" and no "User".
        QTest::newRow("resident, personal, unused")
            << CodeList::ResidentCodes << listedCode("Personal", QString())
            << QStringList { "Status = Sin usar", "Created = 5 mar 2024, 10:15", "Code = AB12CD", "Type = Personal",
                   "Description = Juan Pérez", "Vigilant = No se ha validado", "GetOut = No ha salido",
                   "Tracking = " + none, "Validity = 5 mar 2024, 23:59" };
        // Validated brings up the validation time of 12:30. The exit stays "No ha salido",
        // although the record does hold an exit time of 14:45.
        QTest::newRow("resident, service, validated")
            << CodeList::ResidentCodes << listedCode("Servicio", "Validated")
            << QStringList { "Status = Validado", "Created = 5 mar 2024, 10:15", "Code = AB12CD", "Type = Servicio",
                   "Description = Juan Pérez", "Vigilant = 5 mar 2024, 12:30", "GetOut = No ha salido",
                   "Tracking = " + none, "Validity = 5 mar 2024, 23:59" };
        code = listedCode("Fiesta", "GetOut");
        // Two validations, at 12:30 and 13:00, to show the trail inside a list item, in list order
        // and with the closing separator.
        code.ExtraValidations = { validation("Invitado 1", at(5, 12, 30)), validation("Invitado 2", at(5, 13, 0)) };
        QTest::newRow("resident, party, gone out")
            << CodeList::ResidentCodes << code
            << QStringList { "Status = Salida", "Created = 5 mar 2024, 10:15", "Code = AB12CD", "Type = Fiesta",
                   "Description = Juan Pérez", "Vigilant = 5 mar 2024, 12:30", "GetOut = 5 mar 2024, 14:45",
                   "Tracking = Invitado 1 el 5 mar 2024, 12:30 | Invitado 2 el 5 mar 2024, 13:00 | ",
                   "Validity = 5 mar 2024, 23:59" };
        // For the resident, CheckinOut reads as if the code had not been used: the status is "Sin
        // usar" and the stored validation time is not shown.
        QTest::newRow("resident, works, CheckinOut")
            << CodeList::ResidentCodes << listedCode("Obra", "CheckinOut")
            << QStringList { "Status = Sin usar", "Created = 5 mar 2024, 10:15", "Code = AB12CD", "Type = Obra",
                   "Description = Juan Pérez", "Vigilant = No se ha validado", "GetOut = No ha salido",
                   "Tracking = " + none, "Validity = 5 mar 2024, 23:59" };
        // The code does carry an end of validity, 23:59 on the 5th, but the type Permanente
        // replaces it with "Sin vigencia".
        QTest::newRow("resident, permanent, validated")
            << CodeList::ResidentCodes << listedCode("Permanente", "Validated")
            << QStringList { "Status = Validado", "Created = 5 mar 2024, 10:15", "Code = AB12CD", "Type = Permanente",
                   "Description = Juan Pérez", "Vigilant = 5 mar 2024, 12:30", "GetOut = No ha salido",
                   "Tracking = " + none, "Validity = Sin vigencia" };
        code = listedCode("Entrega", QString());
        // Without a validity date, a type other than Permanente still shows a date, the first
        // moment of year 1. "Sin vigencia" comes from the type and not from the missing date.
        code.Validity = QDateTime();
        QTest::newRow("resident, delivery, no validity sent")
            << CodeList::ResidentCodes << code
            << QStringList { "Status = Sin usar", "Created = 5 mar 2024, 10:15", "Code = AB12CD", "Type = Entrega",
                   "Description = Juan Pérez", "Vigilant = No se ha validado", "GetOut = No ha salido",
                   "Tracking = " + none, "Validity = 1 ene 1, 00:00" };

        // The guard's history: "labelGetOut" filled, no "User"; deliveries name who and where.
        QTest::newRow("history, personal, unused")
            << CodeList::GuardHistory << listedCode("Personal", QString())
            << QStringList { "Status = Salida", "Created = 5 mar 2024, 10:15", "Code = AB12CD", "Type = Personal",
                   "Description = Juan Pérez", "Vigilant = No se ha validado",
                   "GetOut = ", "labelGetOut = ", "Tracking = " + none, "Validity = 5 mar 2024, 23:59" };
        // The status label says "Validado", yet the validation line stays at "No se ha validado".
        // The two labels follow different rules: the time appears with Validated and GetOut, not
        // with CheckinOut.
        QTest::newRow("history, service, CheckinOut")
            << CodeList::GuardHistory << listedCode("Servicio", "CheckinOut")
            << QStringList { "Status = Validado", "Created = 5 mar 2024, 10:15", "Code = AB12CD", "Type = Servicio",
                   "Description = Juan Pérez", "Vigilant = No se ha validado",
                   "GetOut = ", "labelGetOut = ", "Tracking = " + none, "Validity = 5 mar 2024, 23:59" };
        // GetOut fills both the exit time and its caption "Salida:". With the other statuses in
        // this list the two are present but empty.
        code = listedCode("Obra", "GetOut");
        code.ExtraValidations = { validation("Cuadrilla", at(5, 12, 30)) };
        QTest::newRow("history, works, gone out")
            << CodeList::GuardHistory << code
            << QStringList { "Status = Salida", "Created = 5 mar 2024, 10:15", "Code = AB12CD", "Type = Obra",
                   "Description = Juan Pérez", "Vigilant = 5 mar 2024, 12:30", "GetOut = 5 mar 2024, 14:45",
                   "labelGetOut = Salida:", "Tracking = Cuadrilla el 5 mar 2024, 12:30 | ",
                   "Validity = 5 mar 2024, 23:59" };
        code = listedCode("Entrega", "Validated");
        // In the history a delivery's description is extended to "description para name last name
        // en street #number", so this row needs a description that differs from the default one.
        code.Description = QStringLiteral("Paqueteria");
        QTest::newRow("history, delivery, validated")
            << CodeList::GuardHistory << code
            << QStringList { "Status = Validado", "Created = 5 mar 2024, 10:15", "Code = AB12CD", "Type = Entrega",
                   "Description = Paqueteria para Ana López en Av. Lirios #12", "Vigilant = 5 mar 2024, 12:30",
                   "GetOut = ", "labelGetOut = ", "Tracking = " + none, "Validity = 5 mar 2024, 23:59" };
        // The rule for permanent codes holds in the guard's history too, again in place of a
        // stored validity date.
        QTest::newRow("history, permanent, gone out")
            << CodeList::GuardHistory << listedCode("Permanente", "GetOut")
            << QStringList { "Status = Salida", "Created = 5 mar 2024, 10:15", "Code = AB12CD", "Type = Permanente",
                   "Description = Juan Pérez", "Vigilant = 5 mar 2024, 12:30", "GetOut = 5 mar 2024, 14:45",
                   "labelGetOut = Salida:", "Tracking = " + none, "Validity = Sin vigencia" };

        // The delivery notices: no "Tracking"; "User" names who and where.
        code = listedCode("Entrega", QString());
        // Unlike in the history, the description stays as sent here; who and where go into the
        // separate "User" label.
        code.Description = QStringLiteral("Comida y bebida");
        QTest::newRow("delivery, unused")
            << CodeList::DeliveryNotices << code
            << QStringList { "Status = Salida", "Created = 5 mar 2024, 10:15", "Code = AB12CD", "Type = Entrega",
                   "Description = Comida y bebida", "Vigilant = No se ha validado",
                   "GetOut = ", "labelGetOut = ", "Validity = 5 mar 2024, 23:59",
                   "User = Ana López en Av. Lirios #12" };
        // With Validated the time of 12:30 is shown, and the exit time and its caption stay empty.
        QTest::newRow("delivery, validated")
            << CodeList::DeliveryNotices << listedCode("Entrega", "Validated")
            << QStringList { "Status = Validado", "Created = 5 mar 2024, 10:15", "Code = AB12CD", "Type = Entrega",
                   "Description = Juan Pérez", "Vigilant = 5 mar 2024, 12:30",
                   "GetOut = ", "labelGetOut = ", "Validity = 5 mar 2024, 23:59",
                   "User = Ana López en Av. Lirios #12" };
        // In this list CheckinOut gives the status "Salida" while the exit time and its caption
        // are still empty, since those two wait for GetOut.
        QTest::newRow("delivery, CheckinOut")
            << CodeList::DeliveryNotices << listedCode("Entrega", "CheckinOut")
            << QStringList { "Status = Salida", "Created = 5 mar 2024, 10:15", "Code = AB12CD", "Type = Entrega",
                   "Description = Juan Pérez", "Vigilant = No se ha validado",
                   "GetOut = ", "labelGetOut = ", "Validity = 5 mar 2024, 23:59",
                   "User = Ana López en Av. Lirios #12" };
        code = listedCode("Entrega", "GetOut");
        // With no resident and no property the label is still put together, from empty texts and
        // the number 0. What remains is the fixed part, which explains the run of spaces in the
        // expected "User" line.
        code.UserNeighbor.reset();
        code.Property.reset();
        QTest::newRow("delivery, gone out, no resident sent")
            << CodeList::DeliveryNotices << code
            << QStringList { "Status = Salida", "Created = 5 mar 2024, 10:15", "Code = AB12CD", "Type = Entrega",
                   "Description = Juan Pérez", "Vigilant = 5 mar 2024, 12:30", "GetOut = 5 mar 2024, 14:45",
                   "labelGetOut = Salida:", "Validity = 5 mar 2024, 23:59", "User =   en  #0" };
    }

    void codeListItems()
    {
        QFETCH(CodeList, list);
        QFETCH(VisitCodeVigilant, code);
        QFETCH(QStringList, labels);
        // Compares names, texts and order at once. A label that a list should not have fails the
        // row just as a wrong text does.
        QCOMPARE(asLines(codeListItemTexts(list, code)), labels);
    }

    // A list built with the filler: each item has exactly the widgets its list fills.
    void listItemsFillOnlyTheirWidgets_data()
    {
        // unfilled names the widgets that the list must leave out; those it must fill are taken
        // from codeListItemTexts().
        QTest::addColumn<CodeList>("list");
        QTest::addColumn<QStringList>("unfilled");
        QTest::newRow("resident") << CodeList::ResidentCodes << QStringList { "labelGetOut", "User" };
        QTest::newRow("history") << CodeList::GuardHistory << QStringList { "User" };
        QTest::newRow("delivery") << CodeList::DeliveryNotices << QStringList { "Tracking" };
    }

    void listItemsFillOnlyTheirWidgets()
    {
        QFETCH(CodeList, list);
        QFETCH(QStringList, unfilled);
        ListModel model;
        // The status GetOut gives the exit time and its caption real texts, so they can be told
        // from widgets that were left empty.
        const VisitCodeVigilant code = listedCode("Entrega", "GetOut");
        // The record goes in together with the filler for its list; the filler is what connects
        // codeListItemTexts() to the widgets of the item.
        model.append(code, codeListItemFiller(list));
        ViewState& item = model.item(0);
        for (const ItemText& label : codeListItemTexts(list, code)) {
            // Presence is checked before the text is read, so a missing widget is reported by its
            // name.
            QVERIFY2(item.has(label.widget), qPrintable(label.widget));
            QCOMPARE(item(label.widget).text(), label.text);
        }
        // The other half of the rule: a widget that belongs to another list must not exist in the
        // item at all, not even with an empty text.
        for (const QString& name : unfilled)
            QVERIFY2(!item.has(name), qPrintable(name));
        // The item also keeps the record it was made from, which is read back by its type and
        // recognised by the Id 31 from listedCode().
        QCOMPARE(model.record<VisitCodeVigilant>(0)->Id, 31);
    }

    void alertStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Active") << QStringLiteral("Active") << QStringLiteral("Activa");
        QTest::newRow("Done") << QStringLiteral("Done") << QStringLiteral("Atendida");
        // The comparison respects letter case, so "done" is not Done. An unknown status gives an
        // empty text and not the raw value.
        QTest::newRow("other case") << QStringLiteral("done") << QString();
        QTest::newRow("none") << QString() << QString();
    }

    void alertStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, shown);
        QCOMPARE(alertStatusText(status), shown);
    }

    // ---- list search --------------------------------------------------------------------------

    void listSearch_data()
    {
        QTest::addColumn<CodeSearch>("list");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown"); // codes shown, in order; "unchanged": the list shown stays

        const auto rows = [](const char* name, CodeSearch list, const QString& input, const char* shown) {
            QTest::newRow(name) << list << input << QString::fromUtf8(shown);
        };
        // The codes of the four test entries in the order received, which is what a cleared search
        // must bring back.
        const QString all = QStringLiteral("AB12CD,ZX98QW,LM45OP,QQ11RR");
        // Clearing, a single character and a search without a match behave the same in the four
        // lists, so these rows are made in a loop.
        for (const auto& [tag, list] :
            { std::pair { "history", CodeSearch::GuardHistory }, std::pair { "delivery", CodeSearch::DeliveryNotices },
                std::pair { "residents", CodeSearch::Residents },
                std::pair { "own codes", CodeSearch::ResidentCodes } }) {
            QTest::newRow(qPrintable(QStringLiteral("%1: cleared").arg(tag))) << list << QString() << all;
            // "a" occurs in several entries, but one character is too short to search with. Two
            // are enough, as the rows with "12" show.
            QTest::newRow(qPrintable(QStringLiteral("%1: one character").arg(tag)))
                << list << QStringLiteral("a") << QStringLiteral("unchanged");
            // An empty expected text means that the search ran and found nothing, so the list
            // becomes empty. That is a different result from "unchanged".
            QTest::newRow(qPrintable(QStringLiteral("%1: no match").arg(tag)))
                << list << QStringLiteral("xyz") << QString();
        }
        // Several matching fields still show the entry once; fields and text compared in upper case.
        rows("history: name or description", CodeSearch::GuardHistory, "an", "AB12CD,LM45OP");
        // The text is a part of the code ZX98QW in lower case, so part of a code is enough and
        // letter case does not matter.
        rows("history: code", CodeSearch::GuardHistory, "zx9", "ZX98QW");
        rows("history: street", CodeSearch::GuardHistory, "lirios", "AB12CD,LM45OP");
        // The text is found in the description of AB12CD; its resident has a different last name.
        // The accented letter must be turned into upper case as well for the two to meet.
        rows("history: last name with accent", CodeSearch::GuardHistory, "pérez", "AB12CD");
        // 120 is the house number of LM45OP. The history does not look at numbers, so nothing is
        // found.
        rows("history: number not searched", CodeSearch::GuardHistory, "120", "");
        rows("delivery: street", CodeSearch::DeliveryNotices, "ROBLE", "ZX98QW");
        // The accent counts: "martí" finds the last name in ZX98QW but not the first name in
        // LM45OP, which has a plain i-less "Marta".
        rows("delivery: last name", CodeSearch::DeliveryNotices, "martí", "ZX98QW");
        // The number is compared as text and in part, so "12" finds both 12 and 120.
        rows("residents: number as text", CodeSearch::Residents, "12", "AB12CD,LM45OP");
        // The text is the start of the code ZX98QW, yet the result is an empty list, since this
        // search leaves codes out.
        rows("residents: no code search", CodeSearch::Residents, "zx", "");
        rows("residents: no description search", CodeSearch::Residents, "jardin", "");
        // One entry matches by last name and the other by first name; both are shown, in the order
        // received.
        rows("residents: name or last name", CodeSearch::Residents, "mar", "ZX98QW,LM45OP");
        // AB12CD matches by its code. LM45OP has 120 as its house number, which this list does not
        // search.
        rows("own codes: code", CodeSearch::ResidentCodes, "12", "AB12CD");
        // Found in the description of LM45OP. AB12CD has a resident of that name, but residents
        // are not searched here.
        rows("own codes: description", CodeSearch::ResidentCodes, "ana", "LM45OP");
        rows("own codes: no resident search", CodeSearch::ResidentCodes, "lirios", "");
    }

    void listSearch()
    {
        QFETCH(CodeSearch, list);
        QFETCH(QString, input);
        QFETCH(QString, shown);

        // The resident and the property are optional, so an entry can be made without them, as the
        // last one below is.
        const auto entry = [](const char* code, const char* description, std::optional<ProfileUserNeighbor> who,
                               std::optional<NeighborProperty> where) {
            VisitCodeVigilant c;
            c.Code = QString::fromUtf8(code);
            c.Description = QString::fromUtf8(description);
            c.UserNeighbor = std::move(who);
            c.Property = std::move(where);
            return c;
        };
        // The last entry has neither resident nor property. It takes part in each search, so the
        // filter must cope with both being absent.
        const QList<VisitCodeVigilant> received = {
            entry("AB12CD", "Juan Pérez", personNamed("Ana", "López"), propertyAt("Av. Lirios", 12)),
            entry("ZX98QW", "Paqueteria", personNamed("Luis", "Martínez"), propertyAt("Calle Roble", 7)),
            entry("LM45OP", "Fiesta de Ana", personNamed("Marta", "Ruiz"), propertyAt("Av. Lirios", 120)),
            entry("QQ11RR", "Jardinero", std::nullopt, std::nullopt),
        };

        // The result has three forms: no value when the list shown should stay, an empty list when
        // nothing matched, and otherwise the matching entries.
        const auto result = filterCodes(received, input, list);
        if (shown == QLatin1String("unchanged")) {
            QVERIFY(!result);
            // There is no list to look into in this case, so the test ends before the optional is
            // dereferenced.
            return;
        }
        QVERIFY(result);
        QStringList codes;
        for (const VisitCodeVigilant& c : *result)
            codes.append(c.Code);
        // Joining the codes checks the order and also that none appears twice. For "an" in the
        // history, AB12CD matches by name and by description and must still be listed once. An
        // empty list joins to the empty text.
        QCOMPARE(codes.join(QLatin1Char(',')), shown);
    }

    // ---- place pictures -----------------------------------------------------------------------

    void everyBuiltInKeyHasItsOwnPicture()
    {
        // The order of the keys is part of the expectation, not just which keys there are.
        const QStringList keys = builtInPlacePictureKeys();
        QCOMPARE(keys, (QStringList { "house", "tennis", "gym", "park", "club", "pool", "golf" }));
        QList<QImage> seen;
        for (const QString& key : keys) {
            const QString path = builtInPlacePicture(key);
            QCOMPARE(path, QStringLiteral(":/security/pictures/%1.png").arg(key));
            // A path that cannot be loaded gives a null image, so this also proves that the
            // picture is built into the program under that path.
            const QImage picture(path);
            QVERIFY2(!picture.isNull(), qPrintable(path));
            // Images are compared by content, so two keys with the same picture fail here even
            // though their paths differ.
            QVERIFY2(!seen.contains(picture), qPrintable(key));
            seen.append(picture);
        }
        // The designed picture is what remains for an unknown key, so it must differ from the
        // seven built-in ones to be recognisable.
        const QImage designed(kDesignedPlacePicture);
        QVERIFY(!designed.isNull());
        QVERIFY(!seen.contains(designed));
    }

    void placePictureSource_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("image");
        QTest::addColumn<PlacePictureSource::Kind>("kind");
        QTest::addColumn<QString>("address");

        using Kind = PlacePictureSource;
        // Kind is a local short name for the class PlacePictureSource, so Kind::Kind is the
        // enumeration inside it and Kind::BuiltIn one of its values.
        const auto row
            = [](const char* tag, const char* type, const char* image, Kind::Kind kind, const char* address) {
                  QTest::newRow(tag) << QString::fromUtf8(type) << QString::fromUtf8(image) << kind
                                     << QString::fromUtf8(address);
              };
        row("built-in pool", "Default", "pool", Kind::BuiltIn, ":/security/pictures/pool.png");
        row("built-in golf", "Default", "golf", Kind::BuiltIn, ":/security/pictures/golf.png");
        // The type says built-in but the key is unknown: the result is AsDesigned with an empty
        // address, and not a path to a picture that does not exist.
        row("unknown key", "Default", "beach", Kind::AsDesigned, "");
        // Keys are compared with their letter case, so "Pool" counts as unknown.
        row("key in other case", "Default", "Pool", Kind::AsDesigned, "");
        row("no key", "Default", "", Kind::AsDesigned, "");
        row("own picture", "Custom", "img.test/p/4.png", Kind::Download, "img.test/p/4.png");
        // The type decides before the image text is looked at: "pool" is a key for Default, but
        // with another type it is taken as an address.
        row("key text as an address", "Custom", "pool", Kind::Download, "pool");
        // The type is compared with its letter case too. "default" is not Default, so the known
        // key is handled as an address to download.
        row("type in other case", "default", "pool", Kind::Download, "pool");
    }

    void placePictureSource()
    {
        QFETCH(QString, type);
        QFETCH(QString, image);
        QFETCH(PlacePictureSource::Kind, kind);
        QFETCH(QString, address);
        VigilantinPlace place;
        place.Type = type;
        place.Image = image;
        // The namespace is needed because this test has the same name as the function; without it
        // the name would mean the test itself.
        const PlacePictureSource source = velmora::placePictureSource(place);
        QCOMPARE(source.kind, kind);
        QCOMPARE(source.address, address);
    }

    // A built-in picture is put in at once with no download; another type downloads its
    // address; an unknown key leaves the designed picture.
    void showsThePlacePicture()
    {
        test::LoopbackServer server;
        // A small picture in a single colour that the test makes itself, so the download can be
        // checked against known pixels.
        QImage own(6, 4, QImage::Format_ARGB32);
        own.fill(QColor(0x33, 0x99, 0x66));
        server.replyTo("pool", 200, png(own));

        VigilantinPlace place;
        place.Type = QStringLiteral("Default");
        place.Image = QStringLiteral("pool");
        Widget builtIn(QStringLiteral("ImagePlace"));
        showPlacePicture(builtIn, place);
        // Compared without waiting, since a built-in picture must be in place when
        // showPlacePicture() returns.
        QCOMPARE(builtIn.picture(), QImage(QStringLiteral(":/security/pictures/pool.png")));

        place.Image = QStringLiteral("beach");
        Widget designed(QStringLiteral("ImagePlace"));
        // The widget is given the designed picture first, so the check shows that an unknown key
        // leaves it alone and does not clear it.
        designed.setPicture(QImage(kDesignedPlacePicture));
        showPlacePicture(designed, place);
        QCOMPARE(designed.picture(), QImage(kDesignedPlacePicture));

        place.Type = QStringLiteral("Custom");
        // The last part of the address is the same word as the built-in key. With the type Custom
        // it must go to the server and not to the built-in picture.
        place.Image = server.baseUrl() + QStringLiteral("pool");
        Widget downloaded(QStringLiteral("ImagePlace"));
        showPlacePicture(downloaded, place);
        // The download runs in the background, so the test waits first for the request to arrive
        // and then for the picture to be set.
        QVERIFY(server.waitForRequests(1));
        WAIT_VERIFY(downloaded.hasPicture());
        // A decoded PNG may use another pixel format than the picture it was made from, so it is
        // converted before the comparison.
        QCOMPARE(downloaded.picture().convertToFormat(QImage::Format_ARGB32), own);
        // The count covers the whole test: one request in total means that the built-in picture
        // and the unknown key asked the server for nothing.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().at(0).method, QByteArray("GET"));
    }
};

QTEST_MAIN(TestSecurityRecords)
#include "tst_security_records.moc"
