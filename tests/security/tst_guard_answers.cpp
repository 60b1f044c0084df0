// The guard station against every kind of server answer: transport failures, bodies that are
// no envelope, refusals, and "Success" envelopes whose entries do not fit what is read. After
// each answer the loader is gone, what the guard typed is still there and the panels that
// showed show the same data.

#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "platform/PhotoPicker.h"
#include "records/AccessValues.h"
#include "security/AccessControlController.h"
#include "security/ScannerController.h"
#include "state/AppDataConfig.h"
#include "time/Clock.h"
#include "tours/AccessControlDemo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace velmora;

using test::envelope;

namespace {

// init() hands this moment to the clock, so whatever the station reads from Clock is the same in
// every run. It is given in local time, so it reads 15:00 on the 23rd in whatever time zone the
// machine is set to.
const QDateTime kNow(QDate(2026, 12, 23), QTime(15, 0), Qt::LocalTime);

// What the station does with an answer.
enum Outcome {
    Logged, // a transport failure: one log line, no alert
    Ignored, // no usable answer: no alert, nothing changes
    Refused, // a refusal: the alert shows the envelope's Message
};

// Takes arrays and objects only. QJsonValue::toObject() turns a number, a text or null into an
// empty object, so a bare 42 would come out as {}. The rows that need such a body write it out as
// text instead.
QByteArray compact(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// Builds a complete, readable code around one id. The resident gets the same id as the code, while
// the home gets 100 more, so for id 4 the home is 104 and a request that sent the home's id in
// place of the resident's would be noticed. The full name the panels show is `name` followed by
// "Hernández".
VisitCodeVigilant aCode(int id, const QString& code, const QString& type, const QString& name = QStringLiteral("Lucía"))
{
    VisitCodeVigilant c;
    c.Id = id;
    c.Code = code;
    c.Type = type;
    c.Description = QStringLiteral("Comida familiar");
    ProfileUserNeighbor resident;
    resident.Id = id;
    resident.Name = name;
    resident.LastName = QStringLiteral("Hernández");
    c.UserNeighbor = resident;
    NeighborProperty home;
    // Kept apart from the code's and the resident's id, which are equal.
    home.Id = 100 + id;
    home.Street = QStringLiteral("Av. Robles");
    home.NumExt = 14;
    home.StatusVisit = QStringLiteral("Disponible");
    home.IsOwner = true;
    c.Property = home;
    return c;
}

// An entry's Value is itself a text that holds JSON, so the list is serialized here and then
// serialized once more, as a string, when the envelope is built around it.
QString listText(const QList<VisitCodeVigilant>& codes)
{
    return QString::fromUtf8(json::toJson(JsonList<VisitCodeVigilant>(codes)));
}

// A "Success" envelope with a single entry that holds the codes. The tests use it to fill a list
// before the answer under test arrives, and `entry` has to be the name the operation reads:
// "Codes" for the history and the notices, "listUsers" for the residents.
QByteArray listAnswer(const QString& entry, const QList<VisitCodeVigilant>& codes)
{
    return envelope(QStringLiteral("Success"), {}, { { entry, listText(codes) } });
}

// A record as the server might send it: a readable code with one field spoiled.
QJsonObject codeObject(const QString& key = QString(), const QJsonValue& value = QJsonValue())
{
    QJsonObject code { { QStringLiteral("Id"), 7 }, { QStringLiteral("Code"), QStringLiteral("ZX98YW") },
        { QStringLiteral("Type"), QStringLiteral("Personal") },
        { QStringLiteral("Description"), QStringLiteral("Visita de paso") } };
    // Without a key the record stays readable, which suits the rows where the fault lies around
    // the record and not in it. insert() replaces a key that exists and adds one that does not:
    // "Id" with the text "7" overwrites the number 7, while "Property" is added to a record that
    // had none.
    if (!key.isEmpty())
        code.insert(key, value);
    return code;
}

// The keys are present and hold null, which a reader may treat differently from keys that are
// absent. The rows cover both: "a record of nulls" here, "an empty object" for the absent keys.
QJsonObject allNull(const QStringList& keys)
{
    QJsonObject object;
    for (const QString& key : keys)
        object.insert(key, QJsonValue::Null);
    return object;
}

// For envelopes whose own fields are of the wrong kind, such as a Type that is a number or Data
// that is an object. test::envelope takes its Type and Message as texts and its data as pairs of
// texts, so it cannot express them.
QByteArray envelopeWith(const QJsonObject& object)
{
    return compact(object);
}

// The answers every endpoint must survive: transport failures, bodies that are no envelope,
// and envelopes that are not "Success".
void addEnvelopeRows()
{
    // answer() fetches these columns by name and type, so a rename here has to be made there as
    // well, and in the resident profile rows, which declare the same four themselves. Qt Test
    // needs the columns before the first row, which is why addEntryRows(), which declares none, is
    // always called after this function.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");

    // The expected outcome follows the HTTP status first. With a status of 500, 502 or 404 the
    // body is not looked at as an envelope, only logged.
    QTest::newRow("500 with a page") << 500 << QByteArray("<html><body><h1>Internal Server Error</h1></body></html>")
                                     << int(Logged) << QString();
    QTest::newRow("502 empty") << 502 << QByteArray() << int(Logged) << QString();
    // The body alone would pass for a "Success". The row makes sure that the status decides and
    // the envelope inside a 404 is not acted on.
    QTest::newRow("404 with an envelope") << 404 << envelope(QStringLiteral("Success")) << int(Logged) << QString();
    QTest::newRow("200 empty") << 200 << QByteArray() << int(Ignored) << QString();
    QTest::newRow("200 not JSON") << 200 << QByteArray("Service Unavailable") << int(Ignored) << QString();
    QTest::newRow("200 a page") << 200 << QByteArray("<!DOCTYPE html><html></html>") << int(Ignored) << QString();
    // Dropping the last seven bytes takes the closing brace with it, so the text starts like a
    // good envelope and then ends in the middle.
    QTest::newRow("cut short") << 200 << envelope(QStringLiteral("Success")).chopped(7) << int(Ignored) << QString();
    // The element inside is a proper "Success" object. Only the array around it is wrong, and the
    // station must not reach into it.
    QTest::newRow("an array") << 200
                              << compact(QJsonArray {
                                     QJsonObject { { QStringLiteral("Type"), QStringLiteral("Success") } } })
                              << int(Ignored) << QString();
    QTest::newRow("a number") << 200 << QByteArray("42") << int(Ignored) << QString();
    // A Type of the wrong kind makes the whole envelope unreadable, so the Message "x" must not
    // reach an alert. Compare the row with null everywhere, where the envelope can be read and
    // counts as a refusal.
    QTest::newRow("a Type that is a number")
        << 200 << envelopeWith({ { QStringLiteral("Type"), 1 }, { QStringLiteral("Message"), QStringLiteral("x") } })
        << int(Ignored) << QString();
    QTest::newRow("Data an object") << 200
                                    << envelopeWith({ { QStringLiteral("Type"), QStringLiteral("Success") },
                                           { QStringLiteral("Data"), QJsonObject { { QStringLiteral("Name"), 1 } } } })
                                    << int(Ignored) << QString();
    QTest::newRow("a Data entry that is a number")
        << 200
        << envelopeWith(
               { { QStringLiteral("Type"), QStringLiteral("Success") }, { QStringLiteral("Data"), QJsonArray { 5 } } })
        << int(Ignored) << QString();
    // The record itself is readable, but it stands in Value as an object and not as a text holding
    // JSON. One entry of the wrong kind is enough to make the envelope unusable.
    QTest::newRow("a Value that is an object")
        << 200
        << envelopeWith({ { QStringLiteral("Type"), QStringLiteral("Success") },
               { QStringLiteral("Data"),
                   QJsonArray { QJsonObject { { QStringLiteral("Name"), QStringLiteral("Code") },
                       { QStringLiteral("Value"), codeObject() } } } } })
        << int(Ignored) << QString();
    // Nulls are accepted as missing texts, so this envelope is read, its Type is not "Success" and
    // it is handled as a refusal. The alert is expected with an empty content.
    QTest::newRow("null everywhere") << 200
                                     << compact(allNull({ QStringLiteral("Type"), QStringLiteral("Message"),
                                            QStringLiteral("Source"), QStringLiteral("Data") }))
                                     << int(Refused) << QString("");
    // Whatever is not "Success" is a refusal, including a Type the station has no name for.
    QTest::newRow("an unknown Type") << 200 << envelope(QStringLiteral("Maybe"), QStringLiteral("Respuesta inesperada"))
                                     << int(Refused) << QString("Respuesta inesperada");
    QTest::newRow("an error") << 200 << envelope(QStringLiteral("Error"), QStringLiteral("Object reference not set"))
                              << int(Refused) << QString("Object reference not set");
    // answer() compares the alert's content with all 200000 characters, so a message that is
    // shortened on its way to the alert fails the row.
    const QString huge = QString(200000, QLatin1Char('x'));
    // The one row of Type "Warnning", spelled as the station expects it. For a code read at the
    // gate it has an effect of its own, the panel closes, and
    // aCameraReadCodeKeepsTheValidatedPanel looks for this very spelling in the body.
    QTest::newRow("a huge Message") << 200 << envelope(QStringLiteral("Warnning"), huge) << int(Refused) << huge;
}

// "Success" envelopes whose entry does not give what is read. `entry` names the entry; `list`
// tells whether a list of codes is read there (an object otherwise).
void addEntryRows(const QString& entry, bool list)
{
    // A well formed envelope around the given entries, so that in the rows using it the fault lies
    // in the data alone.
    const auto success = [](const QList<std::pair<QString, QString>>& data) {
        return envelope(QStringLiteral("Success"), QStringLiteral("Code"), data);
    };
    // Lets the same spoiled record serve both kinds of reader. With the text Id, an endpoint that
    // reads an object gets {"Id":"7",...} and one that reads a list gets [{"Id":"7",...}].
    const auto value = [&](const QJsonValue& v) {
        return success({ { entry, QString::fromUtf8(list ? compact(QJsonArray { v }) : compact(v)) } });
    };
    // Here the Data key is absent; the next two rows have it as an empty list and as null. All
    // three must end the same way, without an alert.
    QTest::newRow("Success without Data") << 200
                                          << envelopeWith({ { QStringLiteral("Type"), QStringLiteral("Success") },
                                                 { QStringLiteral("Message"), QStringLiteral("Code") } })
                                          << int(Ignored) << QString();
    QTest::newRow("Success with no entry") << 200 << success({}) << int(Ignored) << QString();
    QTest::newRow("Data null") << 200
                               << envelopeWith({ { QStringLiteral("Type"), QStringLiteral("Success") },
                                      { QStringLiteral("Data"), QJsonValue::Null } })
                               << int(Ignored) << QString();
    // The Name is null too, so the entry cannot be matched to the one that is read.
    // aResidentListAnswerThatDoesNotFitKeepsTheVisit compares the current row's tag with this
    // exact text, because the resident list behaves differently for it; renaming the row breaks
    // that test.
    QTest::newRow("an entry with null Value")
        << 200
        << envelopeWith({ { QStringLiteral("Type"), QStringLiteral("Success") },
               { QStringLiteral("Data"),
                   QJsonArray { allNull({ QStringLiteral("Name"), QStringLiteral("Value") }) } } })
        << int(Ignored) << QString();
    QTest::newRow("a Value that is not JSON")
        << 200 << success({ { entry, QStringLiteral("<html>oops</html>") } }) << int(Ignored) << QString();
    QTest::newRow("an empty Value") << 200 << success({ { entry, QString("") } }) << int(Ignored) << QString();
    // The Value is a text of four letters that parses as JSON null, unlike the row above where
    // Value itself is null in the envelope.
    QTest::newRow("a Value that is null")
        << 200 << success({ { entry, QStringLiteral("null") } }) << int(Ignored) << QString();
    QTest::newRow("a Value that is a number")
        << 200 << success({ { entry, QStringLiteral("42") } }) << int(Ignored) << QString();
    // The inner quotes belong to the Value, so it parses as a JSON text. A bare code is still no
    // record, although it looks like one the guard could have read.
    QTest::newRow("a Value that is a text")
        << 200 << success({ { entry, QStringLiteral("\"ZX98YW\"") } }) << int(Ignored) << QString();
    if (list) {
        // A single readable record is not taken as a list of one.
        QTest::newRow("an object where the list is read")
            << 200 << success({ { entry, QString::fromUtf8(compact(codeObject())) } }) << int(Ignored) << QString();
        QTest::newRow("a number in the list")
            << 200 << success({ { entry, QStringLiteral("[5]") } }) << int(Ignored) << QString();
    } else {
        // This parses as a record without any field set. It carries no code, so it has to count as
        // no answer and not as a code with empty fields.
        QTest::newRow("an empty object") << 200 << success({ { entry, QStringLiteral("{}") } }) << int(Ignored)
                                         << QString();
        QTest::newRow("a record of nulls")
            << 200
            << success({ { entry,
                   QString::fromUtf8(compact(allNull({ QStringLiteral("Id"), QStringLiteral("Code"),
                       QStringLiteral("Type"), QStringLiteral("UserNeighbor"), QStringLiteral("Property"),
                       QStringLiteral("ListAuthorizePerson") }))) } })
            << int(Ignored) << QString();
        // The reverse of the case above: a list of one readable record is not unwrapped into that
        // record.
        QTest::newRow("a list where the object is read")
            << 200 << success({ { entry, QString::fromUtf8(compact(QJsonArray { codeObject() })) } }) << int(Ignored)
            << QString();
    }
    // From here on a single field is spoiled and the rest of the record can be read. The record is
    // still dropped as a whole, so no panel shows half of it. In this row the text "7" must not be
    // converted into the number 7.
    QTest::newRow("a text Id") << 200 << value(codeObject(QStringLiteral("Id"), QStringLiteral("7"))) << int(Ignored)
                               << QString();
    // 7.5 must not be cut down to 7, which would be the id of some other code.
    QTest::newRow("a fractional Id") << 200 << value(codeObject(QStringLiteral("Id"), 7.5)) << int(Ignored)
                                     << QString();
    QTest::newRow("an object where a text is")
        << 200 << value(codeObject(QStringLiteral("Code"), QJsonObject { { QStringLiteral("a"), 1 } })) << int(Ignored)
        << QString();
    QTest::newRow("a number where a text is")
        << 200 << value(codeObject(QStringLiteral("Description"), 5)) << int(Ignored) << QString();
    // An empty list where an object belongs is as wrong as a filled one; it does not stand for a
    // missing resident.
    QTest::newRow("a list where the resident is")
        << 200 << value(codeObject(QStringLiteral("UserNeighbor"), QJsonArray {})) << int(Ignored) << QString();
    QTest::newRow("a text where the home is")
        << 200 << value(codeObject(QStringLiteral("Property"), QStringLiteral("Av. Robles"))) << int(Ignored)
        << QString();
    // The field is of the right kind, a text, and only its content fails to parse as a date. That
    // is enough to drop the record.
    QTest::newRow("a date that is no date")
        << 200 << value(codeObject(QStringLiteral("RegisterDate"), QStringLiteral("ayer"))) << int(Ignored)
        << QString();
    QTest::newRow("an object where the guests are")
        << 200 << value(codeObject(QStringLiteral("ListAuthorizePerson"), QJsonObject {})) << int(Ignored) << QString();
}

} // namespace

// Each test first brings the station into a known state with good answers, then lets answer()
// deliver the answer of the current data row, and finally compares the station with the state it
// had before. Qt Test runs the function named like a test plus "_data" for its rows, and calls
// init() and cleanup() around each row, so no row sees the server, the host or the login of
// another.
class TestGuardAnswers : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;

    // The caller owns the screen, while the host gets a plain pointer to it, set before Start() so
    // that the host knows the controller from the beginning. A test that opens a second screen
    // redirects the host to that one.
    std::unique_ptr<AccessControlController> open()
    {
        auto screen = std::make_unique<AccessControlController>();
        host->controller = screen.get();
        screen->Start();
        return screen;
    }

    // Opens the validated panel the way a guard does, by typing a code the server accepts. It
    // returns only when the loader is gone: answer() checks the loader right after its own
    // operation, and one left over from here would make that check meaningless.
    void validate(AccessControlController& s, const VisitCodeVigilant& code)
    {
        server->replyTo("ValidateAccessCode", 200,
            envelope(QStringLiteral("Success"), QStringLiteral("Code"),
                { { QStringLiteral("Code"), QString::fromUtf8(json::toJson(code)) } }));
        s.ui(QStringLiteral("txtCodeValidate")).setText(code.Code);
        s.CodeEnteredHandled();
        WAIT_VERIFY(s.ui(QStringLiteral("pnlValidCode")).shown());
        WAIT_VERIFY(!s.loader().shown());
    }

    // Answers the endpoint from the current data row, runs the operation and waits until the
    // answer has been handled; then checks the loader, the alert and the log.
    template <class Operation>
    void answer(
        AccessControlController& s, const QByteArray& endpoint, const QString& refusalTitle, Operation&& operation)
    {
        // These fetch from the row that is running, so a test that calls answer() needs a data
        // function with these four columns.
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        // Replaces the good reply the set-up may have left for the same endpoint. It has to be in
        // place before the operation sends its request.
        server->replyTo(endpoint, status, body);
        // An alert raised by the set-up would otherwise be counted as the result of this answer.
        s.alert().Hide();
        // Capturing starts after the set-up, so the log lines checked below come from this
        // operation.
        test::LogCapture log;
        // The set-up has often asked the same endpoint already, so requests are counted from here.
        // After validate() has run once, `before` is 1 and the wait below is for 2.
        const int before = server->requestCount(endpoint);
        operation();
        // No events have been processed since the operation began, so the answer cannot have been
        // handled yet and the loader must be up at this point.
        QVERIFY(s.loader().shown());
        // The request is awaited before the loader. A vanished loader alone would not show that
        // the server was asked at all.
        WAIT_COMPARE(server->requestCount(endpoint), before + 1);
        WAIT_VERIFY(!s.loader().shown());
        // Gives work that was queued while the answer was handled a chance to run, so a loader
        // that comes back is noticed, as is an alert that comes up late.
        QCoreApplication::processEvents();
        QVERIFY(!s.loader().shown());
        switch (outcome) {
        case Logged:
            QVERIFY(!s.alert().shown());
            // The line must carry the body as it was received, and exactly once. For the 502 row
            // the body is empty, so the text looked for is "Response:  error: " with two spaces.
            QCOMPARE(log.matching(QStringLiteral("Response: %1 error: ").arg(QString::fromUtf8(body))).size(), 1);
            break;
        case Ignored:
            QVERIFY(!s.alert().shown());
            break;
        case Refused:
            // Callers that validate a code pass QString(), which is null, to say that no alert is
            // expected even for a refusal. The break leaves the switch, so the log is still
            // checked afterwards.
            if (refusalTitle.isNull()) { // the validation shows only the refusals it knows
                QVERIFY(!s.alert().shown());
                break;
            }
            QVERIFY(s.alert().shown());
            QCOMPARE(s.alert().Title, refusalTitle);
            QCOMPARE(s.alert().Content, message);
            QCOMPARE(s.alert().Type, 1);
            break;
        }
        // "Basic " is how the value of an HTTP Basic authorization header begins. Whatever the
        // outcome, no log line may repeat the credentials sent with the request.
        for (const auto& line : log.texts())
            QVERIFY2(!line.contains(QStringLiteral("Basic ")), qPrintable(line));
    }

    // The expected values are those of aCode(4, "AB12CD", "Personal") with its default name, so
    // this fits only after validate() was given a code with that id, code, resident and
    // description. Both the stored code and the shown texts are compared, since either could
    // change without the other.
    void verifyValidatedPanel(AccessControlController& s)
    {
        QVERIFY(s.ui(QStringLiteral("pnlValidCode")).shown());
        QCOMPARE(s.currentCodeVigilant.Id, 4);
        ViewState& shown = s.panel(QStringLiteral("pnlValidCode"));
        QCOMPARE(shown(QStringLiteral("Code")).text(), QStringLiteral("AB12CD"));
        QCOMPARE(shown(QStringLiteral("UserName")).text(), QStringLiteral("Lucía Hernández"));
        QCOMPARE(shown(QStringLiteral("Description")).text(), QStringLiteral("Comida familiar"));
        QCOMPARE(s.currentSection(), QStringLiteral("Vigilant"));
    }

private slots:
    // The server has to exist before its address can be given to the configuration, and the fresh
    // run comes first so that nothing set here is wiped again.
    void init()
    {
        test::freshRun();
        Clock::useManualTime(kNow);
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("AccessControl"));
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
        test::logInAsGuard();
    }
    // The clock setting outlives the test object's members, so it is put back here; the server and
    // the host are simply built anew by the next init().
    void cleanup()
    {
        host.reset();
        server.reset();
        Clock::useSystemTime();
    }

    // ---- a code read at the gate

    void aCameraReadCodeKeepsTheValidatedPanel_data()
    {
        // The order matters: the first call declares the columns that the second one fills.
        addEnvelopeRows();
        addEntryRows(QStringLiteral("Code"), false);
    }
    void aCameraReadCodeKeepsTheValidatedPanel()
    {
        auto screen = open();
        validate(*screen, aCode(4, QStringLiteral("AB12CD"), QStringLiteral("Personal")));
        screen->ui(QStringLiteral("txtPlates")).setText(QStringLiteral("XYZ-123"));
        // Calls the validation directly with the code, without going through the text field, as a
        // camera scan does. The new code differs from the open AB12CD, so any trace of it in the
        // panel would show.
        answer(*screen, "ValidateAccessCode", QString(), [&] { screen->ValidateAccessCode(QStringLiteral("ZX98YW")); });
        // answer() fetched its own local copy, so the body is fetched again for the check below.
        QFETCH(QByteArray, body);
        QCOMPARE(screen->ui(QStringLiteral("txtPlates")).text(), QStringLiteral("XYZ-123"));
        QVERIFY(!screen->ui(QStringLiteral("pnlInvalidCode")).shown());
        if (body.contains("\"Warnning\"")) { // a warning closes the panel, as every refusal of a code does
            QVERIFY(!screen->ui(QStringLiteral("pnlValidCode")).shown());
            QVERIFY(screen->ui(QStringLiteral("btnScan")).shown());
            return;
        }
        verifyValidatedPanel(*screen);
    }

    void aTypedCodeLeavesTheStationUsable_data()
    {
        addEnvelopeRows();
        addEntryRows(QStringLiteral("Code"), false);
    }
    void aTypedCodeLeavesTheStationUsable()
    {
        // From the main panel, and over the validated panel as the keyboard scanner reads.
        for (const bool overPanel : { false, true }) {
            // A new screen for each round, so the second does not start from what the first left.
            // The server stays the same and its request count goes on, which answer() allows for
            // by counting from its own start.
            auto screen = open();
            if (overPanel)
                validate(*screen, aCode(4, QStringLiteral("AB12CD"), QStringLiteral("Personal")));
            answer(*screen, "ValidateAccessCode", QString(), [&] {
                screen->ui(QStringLiteral("txtCodeValidate")).setText(QStringLiteral("ZX98YW"));
                screen->CodeEnteredHandled();
            });
            // A failed check inside answer() returns from answer() alone. Without this test the
            // loop would carry on with a station in an unknown state and pile up further failures.
            if (QTest::currentTestFailed())
                return;
            // Shows that the code just typed was sent, and not the AB12CD that may still be open
            // from the set-up.
            QCOMPARE(server->requests().last().field(QStringLiteral("AccessCode")), QStringLiteral("ZX98YW"));
            QCOMPARE(screen->currentSection(), QStringLiteral("Vigilant"));
            QVERIFY(!screen->ui(QStringLiteral("pnlInvalidCode")).shown());
            // Either the code that was open or the main buttons: never a station without a way on.
            if (screen->ui(QStringLiteral("pnlValidCode")).shown()) {
                verifyValidatedPanel(*screen);
            } else {
                for (const char* button : { "btnWithoutCode", "btnScan", "btnHistory", "btnAdvices" })
                    QVERIFY2(
                        screen->ui(QString::fromLatin1(button)).shown(), overPanel ? "over the panel" : "main panel");
            }
        }
    }

    void aResidentsProfileAnswerThatDoesNotFitShowsNothing_data()
    {
        // The envelope rows are not repeated here, so the columns that answer() fetches are
        // declared on the spot.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        // The Message "IsNeighbor" marks the answer as a resident's profile and not a visit code.
        // It stays right in these rows, so what is tested is the entry alone.
        const auto neighbor = [](const QString& value) {
            return envelope(
                QStringLiteral("Success"), QStringLiteral("IsNeighbor"), { { QStringLiteral("Neighbor"), value } });
        };
        QTest::newRow("no entry") << 200 << envelope(QStringLiteral("Success"), QStringLiteral("IsNeighbor"))
                                  << int(Ignored) << QString();
        QTest::newRow("not JSON") << 200 << neighbor(QStringLiteral("Marta Soto")) << int(Ignored) << QString();
        QTest::newRow("a list") << 200 << neighbor(QStringLiteral("[]")) << int(Ignored) << QString();
        // The entry named "Neighbor" holds an object that has a "Neighbor" field of its own. It is
        // this inner field that is a text where the resident's record belongs.
        QTest::newRow("a text where the resident is")
            << 200
            << neighbor(
                   QString::fromUtf8(compact(QJsonObject { { QStringLiteral("Neighbor"), QStringLiteral("Marta") } })))
            << int(Ignored) << QString();
        QTest::newRow("a text number") << 200
                                       << neighbor(QString::fromUtf8(compact(QJsonObject { { QStringLiteral("Property"),
                                              QJsonObject { { QStringLiteral("NumExt"), QStringLiteral("8") } } } })))
                                       << int(Ignored) << QString();
        // Readable, but with neither a resident nor a home there is nothing to show, so the
        // profile must not open.
        QTest::newRow("nothing but nulls")
            << 200
            << neighbor(QString::fromUtf8(compact(allNull({ QStringLiteral("Neighbor"), QStringLiteral("Property") }))))
            << int(Ignored) << QString();
        QTest::newRow("an empty object") << 200 << neighbor(QStringLiteral("{}")) << int(Ignored) << QString();
    }
    void aResidentsProfileAnswerThatDoesNotFitShowsNothing()
    {
        auto screen = open();
        // A marker in the profile panel. If an answer filled in even the name before it was
        // rejected, the text would no longer be "antes".
        screen->panel(QStringLiteral("pnlAccessCodeProfile"))(QStringLiteral("Name")).setText(QStringLiteral("antes"));
        answer(*screen, "ValidateAccessCode", QString(), [&] {
            screen->ui(QStringLiteral("txtCodeValidate")).setText(QStringLiteral("USR001"));
            screen->CodeEnteredHandled();
        });
        QCOMPARE(screen->currentSection(), QStringLiteral("Vigilant"));
        QCOMPARE(screen->panel(QStringLiteral("pnlAccessCodeProfile"))(QStringLiteral("Name")).text(),
            QStringLiteral("antes"));
        QVERIFY(!screen->ui(QStringLiteral("pnlValidCode")).shown());
        QVERIFY(screen->ui(QStringLiteral("btnScan")).shown());
    }

    // ---- recording the entry

    void aFailedRecordingKeepsTheCodeAndTheInputs_data() { addEnvelopeRows(); }
    // None of the envelope rows is a readable "Success" with status 200, so in each of them the
    // entry was not recorded and the guard must be able to try again without typing or
    // photographing anything twice.
    void aFailedRecordingKeepsTheCodeAndTheInputs()
    {
        // Declared before the screen, so it is destroyed after it and is there for as long as the
        // screen may use the camera.
        test::CameraDouble camera;
        auto screen = open();
        validate(*screen, aCode(4, QStringLiteral("AB12CD"), QStringLiteral("Personal")));
        // The picture has to be ready before FromCamera() asks for one. It arrives later than the
        // call, hence the wait on the image.
        camera.next = test::aPhoto(Qt::red);
        screen->idPhoto().FromCamera();
        WAIT_VERIFY(screen->ui(QStringLiteral("imgIdPhoto")).hasPicture());
        screen->ui(QStringLiteral("txtPlates")).setText(QStringLiteral("XYZ-123"));
        answer(*screen, "SaveReportAccessControl", QStringLiteral("Validar código de acceso"),
            [&] { screen->SaveReportCodeHandled(); });
        verifyValidatedPanel(*screen);
        QCOMPARE(server->requests().last().field(QStringLiteral("CodeId")), QStringLiteral("4"));
        QCOMPARE(screen->ui(QStringLiteral("txtPlates")).text(), QStringLiteral("XYZ-123"));
        QVERIFY(screen->ui(QStringLiteral("imgIdPhoto")).hasPicture());
        // The scan button belongs to the main buttons. Were it visible, the station would have
        // left the code as if the entry had been recorded.
        QVERIFY(!screen->ui(QStringLiteral("btnScan")).shown());
    }

    void aFailedPartyRecordingKeepsThePickedGuest_data() { addEnvelopeRows(); }
    void aFailedPartyRecordingKeepsThePickedGuest()
    {
        auto screen = open();
        VisitCodeVigilant code = aCode(4, QStringLiteral("AB12CD"), QStringLiteral("Fiesta"));
        AuthorizedPersonAccess guest;
        guest.Id = 1;
        guest.NameAuthorized = QStringLiteral("Ana");
        guest.Status = QStringLiteral("Standby");
        code.ListAuthorizePerson = { guest };
        validate(*screen, code);
        ViewState& row = screen->validationGuests().item(0);
        // The name is edited before the guest is picked. The guest sent by the server is "Ana",
        // and the checks below expect "Ana María", so the picked guest has to carry the typed name
        // and keep it after the failure.
        row(QStringLiteral("txtName")).setText(QStringLiteral("Ana María"));
        row(QStringLiteral("tglGuest")).setChecked(true);
        screen->SelectAuthPersonValidation(0);
        screen->ui(QStringLiteral("txtPlates")).setText(QStringLiteral("XYZ-123"));
        answer(*screen, "SaveReportAccessControl", QStringLiteral("Validar código de acceso"),
            [&] { screen->SaveReportCodeHandled(); });
        // Checked first because the next line reads through it.
        QVERIFY(screen->currentAuthorizedPerson);
        QCOMPARE(screen->currentAuthorizedPerson->NameAuthorized, QStringLiteral("Ana María"));
        QCOMPARE(screen->validationGuests().count(), 1);
        QCOMPARE(row(QStringLiteral("txtName")).text(), QStringLiteral("Ana María"));
        QVERIFY(screen->ui(QStringLiteral("pnlValidCode")).shown());
        QCOMPARE(screen->ui(QStringLiteral("txtPlates")).text(), QStringLiteral("XYZ-123"));
    }

    // ---- the history, the lookup of one code and the exits

    void aHistoryAnswerThatDoesNotFitLeavesTheSearchAsItWas_data()
    {
        addEnvelopeRows();
        addEntryRows(QStringLiteral("Codes"), true);
    }
    void aHistoryAnswerThatDoesNotFitLeavesTheSearchAsItWas()
    {
        // Of the two codes only this one contains "pl", in "Plomero"; the other keeps the
        // description "Comida familiar". That makes the search below narrow two rows to one.
        VisitCodeVigilant plumber = aCode(2, QStringLiteral("ZZ99YY"), QStringLiteral("Servicio"));
        plumber.Description = QStringLiteral("Plomero");
        server->replyTo("GetHistoryVigilantCodes", 200,
            listAnswer(
                QStringLiteral("Codes"), { aCode(1, QStringLiteral("AB12CD"), QStringLiteral("Personal")), plumber }));
        auto screen = open();
        screen->HistoryVigilantCodes();
        WAIT_COMPARE(screen->history().count(), 2);
        WAIT_VERIFY(!screen->loader().shown());
        Widget& search = screen->panel(QStringLiteral("pnlHistory"))(QStringLiteral("txtSearchCode"));
        search.setText(QStringLiteral("pl"));
        // The list is filtered before the second request, so the test can tell a kept filter from
        // a list that was rebuilt in full.
        screen->SearchCode();
        QCOMPARE(screen->history().count(), 1);
        answer(*screen, "GetHistoryVigilantCodes", QStringLiteral("Códigos"), [&] { screen->HistoryVigilantCodes(); });
        QCOMPARE(screen->currentSection(), QStringLiteral("HistoryVigilantCodes"));
        QCOMPARE(search.text(), QStringLiteral("pl"));
        // The complete list and the visible rows are separate: two codes stay loaded while one row
        // is shown. Checking only the row would miss a list that was emptied behind it.
        QCOMPARE(DemoAccess<AccessControlController>::history(*screen).size(), 2);
        QCOMPARE(screen->history().count(), 1);
        QCOMPARE(screen->history().record<VisitCodeVigilant>(0)->Id, 2);
        // Clearing the text brings both codes back, which shows that the loaded list can still be
        // searched after the bad answer.
        search.setText(QString());
        screen->SearchCode();
        QCOMPARE(screen->history().count(), 2);
    }

    void aLookupAnswerThatDoesNotFitLeavesTheHistoryAsItWas_data()
    {
        addEnvelopeRows();
        addEntryRows(QStringLiteral("Codes"), true);
    }
    void aLookupAnswerThatDoesNotFitLeavesTheHistoryAsItWas()
    {
        server->replyTo("GetHistoryVigilantCodes", 200,
            listAnswer(QStringLiteral("Codes"), { aCode(1, QStringLiteral("AB12CD"), QStringLiteral("Personal")) }));
        auto screen = open();
        screen->HistoryVigilantCodes();
        WAIT_COMPARE(screen->history().count(), 1);
        WAIT_VERIFY(!screen->loader().shown());
        Widget& search = screen->panel(QStringLiteral("pnlHistory"))(QStringLiteral("txtSearchCode"));
        // Matches nothing in the loaded history, which holds only AB12CD, and here SearchCode()
        // asks the server for the code. In the history test above "pl" is answered from the loaded
        // list.
        search.setText(QStringLiteral("qw12er"));
        answer(*screen, "GetVigilantCode", QStringLiteral("Códigos"), [&] { screen->SearchCode(); });
        // The code is sent in capitals, while the search field keeps the letters as the guard
        // typed them.
        QCOMPARE(server->requests().last().field(QStringLiteral("Code")), QStringLiteral("QW12ER"));
        QCOMPARE(search.text(), QStringLiteral("qw12er"));
        QCOMPARE(screen->history().count(), 1);
        QCOMPARE(screen->history().record<VisitCodeVigilant>(0)->Id, 1);
        QCOMPARE(DemoAccess<AccessControlController>::history(*screen).size(), 1);
        QCOMPARE(screen->currentSection(), QStringLiteral("HistoryVigilantCodes"));
    }

    void aFailedExitLeavesTheHistoryAsItWas_data() { addEnvelopeRows(); }
    void aFailedExitLeavesTheHistoryAsItWas()
    {
        VisitCodeVigilant inside = aCode(4, QStringLiteral("AB12CD"), QStringLiteral("Personal"));
        // The visitor has entered and not left, so the row offers its exit button, which is what
        // HistoryButton(0) presses.
        inside.StatusVigilant = GateStatus::Validated;
        server->replyTo("GetHistoryVigilantCodes", 200, listAnswer(QStringLiteral("Codes"), { inside }));
        auto screen = open();
        screen->HistoryVigilantCodes();
        WAIT_COMPARE(screen->history().count(), 1);
        WAIT_VERIFY(!screen->loader().shown());
        answer(*screen, "GetOutCodeUser", QStringLiteral("Historial de códigos"), [&] { screen->HistoryButton(0); });
        QCOMPARE(server->requests().last().field(QStringLiteral("CodeId")), QStringLiteral("4"));
        // The one request is the set-up's. A second would mean that the history was reloaded
        // although the exit was not recorded.
        QCOMPARE(server->requestCount("GetHistoryVigilantCodes"), 1);
        QCOMPARE(screen->history().count(), 1);
        QVERIFY(screen->history().item(0)(QStringLiteral("btnGetOut")).shown());
        QCOMPARE(screen->currentSection(), QStringLiteral("HistoryVigilantCodes"));
    }

    // ---- a visit without code

    void aResidentListAnswerThatDoesNotFitKeepsTheVisit_data()
    {
        addEnvelopeRows();
        addEntryRows(QStringLiteral("listUsers"), true);
    }
    void aResidentListAnswerThatDoesNotFitKeepsTheVisit()
    {
        // Residents come in the same record type as codes, here with code and type left empty.
        // Index 1 is Beto, whose id is 2, so an index mistaken for an id would show in the checks
        // below.
        server->replyTo("GetUsersVigilant", 200,
            listAnswer(QStringLiteral("listUsers"),
                { aCode(1, {}, {}, QStringLiteral("Ana")), aCode(2, {}, {}, QStringLiteral("Beto")) }));
        auto screen = open();
        screen->viewAccessWCode();
        screen->GetUsers();
        WAIT_COMPARE(screen->users().count(), 2);
        WAIT_VERIFY(!screen->loader().shown());
        screen->SelectUser(1);
        screen->ui(QStringLiteral("tglVisitPersonal")).setChecked(true);
        screen->SelectAccessVisit();
        screen->ui(QStringLiteral("txtDescriptionVisit")).setText(QStringLiteral("Jardinero"));
        screen->ui(QStringLiteral("txtPlatesVisit")).setText(QStringLiteral("ABC-1"));
        // Typed but not yet searched, so both rows are still shown when the answer arrives. The
        // search runs only at the end.
        screen->ui(QStringLiteral("txtSearchUser")).setText(QStringLiteral("be"));
        answer(*screen, "GetUsersVigilant", QStringLiteral("Datos de propiedad"), [&] { screen->GetUsers(); });
        // Entries without the resident list mean no residents: nothing left to search, while
        // the rows shown stay, each with its resident.
        const bool noResidents = QByteArray(QTest::currentDataTag()) == "an entry with null Value";
        // Read from the controller's own list and not from the rows, because for that one row of
        // data the two differ: no residents loaded, two still shown.
        QCOMPARE(DemoAccess<AccessControlController>::residents(*screen).size(), noResidents ? 0 : 2);
        QCOMPARE(screen->users().count(), 2);
        QCOMPARE(screen->users().record<VisitCodeVigilant>(1)->Resident().Name, QStringLiteral("Beto"));
        QVERIFY(DemoAccess<AccessControlController>::pickedResident(*screen));
        QCOMPARE(DemoAccess<AccessControlController>::pickedResident(*screen)->Resident().Id, 2);
        QCOMPARE(screen->panel(QStringLiteral("pnlWithoutCode"))(QStringLiteral("Name")).text(),
            QStringLiteral("Beto Hernández"));
        QCOMPARE(screen->TypeAccess, AccessType::Personal);
        QCOMPARE(screen->ui(QStringLiteral("txtDescriptionVisit")).text(), QStringLiteral("Jardinero"));
        QCOMPARE(screen->ui(QStringLiteral("txtPlatesVisit")).text(), QStringLiteral("ABC-1"));
        QCOMPARE(screen->ui(QStringLiteral("txtSearchUser")).text(), QStringLiteral("be"));
        // With the residents kept, "be" finds Beto and leaves one row. This shows that the list
        // behind the rows is still usable, not merely displayed.
        screen->SearchUser();
        QCOMPARE(screen->users().count(), noResidents ? 2 : 1); // no match leaves the rows shown
        QCOMPARE(screen->currentSection(), QStringLiteral("WithoutCode"));
    }

    void aFailedVisitKeepsWhatTheGuardEntered_data() { addEnvelopeRows(); }
    void aFailedVisitKeepsWhatTheGuardEntered()
    {
        // The home of this resident has the id 104, so the "4" expected in the request below can
        // only be the resident's or the entry's id.
        server->replyTo("GetUsersVigilant", 200,
            listAnswer(QStringLiteral("listUsers"), { aCode(4, {}, {}, QStringLiteral("Ana")) }));
        test::CameraDouble camera;
        auto screen = open();
        screen->viewAccessWCode();
        screen->GetUsers();
        WAIT_COMPARE(screen->users().count(), 1);
        WAIT_VERIFY(!screen->loader().shown());
        screen->SelectUser(0);
        // A different kind of visit from the test above, so a type that fell back to the personal
        // one would be noticed.
        screen->ui(QStringLiteral("tglVisitService")).setChecked(true);
        screen->SelectAccessVisit();
        screen->ui(QStringLiteral("txtDescriptionVisit")).setText(QStringLiteral("Jardinero"));
        screen->ui(QStringLiteral("txtPlatesVisit")).setText(QStringLiteral("ABC-1"));
        camera.next = test::aPhoto(Qt::green);
        screen->platesNewVisitPhoto().FromCamera();
        WAIT_VERIFY(screen->ui(QStringLiteral("imgPlatesNewVisit")).hasPicture());
        answer(*screen, "SaveNewVisit", QStringLiteral("Validar código de acceso"),
            [&] { screen->SaveNewVisitHandled(); });
        QCOMPARE(server->requests().last().field(QStringLiteral("idUser")), QStringLiteral("4"));
        QCOMPARE(screen->currentSection(), QStringLiteral("WithoutCode"));
        QVERIFY(DemoAccess<AccessControlController>::pickedResident(*screen));
        QCOMPARE(DemoAccess<AccessControlController>::pickedResident(*screen)->Resident().Id, 4);
        QCOMPARE(screen->panel(QStringLiteral("pnlWithoutCode"))(QStringLiteral("Name")).text(),
            QStringLiteral("Ana Hernández"));
        QCOMPARE(screen->TypeAccess, AccessType::Service);
        QCOMPARE(screen->ui(QStringLiteral("txtDescriptionVisit")).text(), QStringLiteral("Jardinero"));
        QCOMPARE(screen->ui(QStringLiteral("txtPlatesVisit")).text(), QStringLiteral("ABC-1"));
        QVERIFY(screen->ui(QStringLiteral("imgPlatesNewVisit")).hasPicture());
    }

    // ---- delivery notices

    void aNoticeListAnswerThatDoesNotFitLeavesTheListAsItWas_data()
    {
        addEnvelopeRows();
        addEntryRows(QStringLiteral("Codes"), true);
    }
    void aNoticeListAnswerThatDoesNotFitLeavesTheListAsItWas()
    {
        // "paq" occurs in "Paqueteria" and nowhere in the other notice, so the search leaves this
        // one, with id 12.
        VisitCodeVigilant parcel = aCode(12, QStringLiteral("ENT001"), AccessType::Delivery);
        parcel.Description = QStringLiteral("Paqueteria");
        VisitCodeVigilant food = aCode(13, QStringLiteral("ENT002"), AccessType::Delivery);
        food.Description = QStringLiteral("Comida");
        server->replyTo("GetAdvicesAccess", 200, listAnswer(QStringLiteral("Codes"), { parcel, food }));
        auto screen = open();
        screen->viewAdvicesAccess();
        screen->GetAdvicesAccess();
        WAIT_COMPARE(screen->advices().count(), 2);
        WAIT_VERIFY(!screen->loader().shown());
        screen->ui(QStringLiteral("txtSearchAdvice")).setText(QStringLiteral("paq"));
        screen->SearchAdvice();
        QCOMPARE(screen->advices().count(), 1);
        answer(*screen, "GetAdvicesAccess", QStringLiteral("Avisos de entrega"), [&] { screen->GetAdvicesAccess(); });
        QCOMPARE(screen->ui(QStringLiteral("txtSearchAdvice")).text(), QStringLiteral("paq"));
        // As with the history, the list of two and the one filtered row are kept separately, and a
        // bad answer may change neither.
        QCOMPARE(DemoAccess<AccessControlController>::advices(*screen).size(), 2);
        QCOMPARE(screen->advices().count(), 1);
        QCOMPARE(screen->advices().record<VisitCodeVigilant>(0)->Id, 12);
        QCOMPARE(screen->currentSection(), QStringLiteral("Advices"));
    }

    void aFailedDeliveryKeepsTheNoticeAndTheInputs_data() { addEnvelopeRows(); }
    void aFailedDeliveryKeepsTheNoticeAndTheInputs()
    {
        VisitCodeVigilant parcel = aCode(12, QStringLiteral("ENT001"), AccessType::Delivery);
        parcel.Description = QStringLiteral("Paqueteria");
        server->replyTo("GetAdvicesAccess", 200, listAnswer(QStringLiteral("Codes"), { parcel }));
        test::CameraDouble camera;
        auto screen = open();
        screen->viewAdvicesAccess();
        screen->GetAdvicesAccess();
        WAIT_COMPARE(screen->advices().count(), 1);
        WAIT_VERIFY(!screen->loader().shown());
        // Picks the notice to deliver. The photo and the plates that follow belong to it, and a
        // failed recording has to leave all three in place.
        screen->SelectAdviceAccess(0);
        camera.next = test::aPhoto(Qt::red);
        screen->idAdvicePhoto().FromCamera();
        WAIT_VERIFY(screen->ui(QStringLiteral("imgIdAdvice")).hasPicture());
        screen->ui(QStringLiteral("txtPlatesAdvice")).setText(QStringLiteral("MOTO-7"));
        answer(*screen, "SaveReportAdviceAccess", QStringLiteral("Validar aviso de entrega"),
            [&] { screen->SaveReportAdviceAccessHandled(); });
        // Shows that the request was about the picked notice, so the failure handled is the one of
        // this delivery.
        QCOMPARE(server->requests().last().field(QStringLiteral("IdAccess")), QStringLiteral("12"));
        QVERIFY(DemoAccess<AccessControlController>::pickedAdvice(*screen));
        QCOMPARE(DemoAccess<AccessControlController>::pickedAdvice(*screen)->Id, 12);
        QCOMPARE(screen->panel(QStringLiteral("pnlAdvices"))(QStringLiteral("Description")).text(),
            QStringLiteral("Paqueteria"));
        QCOMPARE(screen->ui(QStringLiteral("txtPlatesAdvice")).text(), QStringLiteral("MOTO-7"));
        QVERIFY(screen->ui(QStringLiteral("imgIdAdvice")).hasPicture());
        QCOMPARE(screen->currentSection(), QStringLiteral("Advices"));
    }
};

// Supplies main() and runs the private slots above. The class has Q_OBJECT and is defined in a
// source file, so the moc output has to be included after it for the test to link.
QTEST_MAIN(TestGuardAnswers)
#include "tst_guard_answers.moc"
