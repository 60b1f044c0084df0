// The direct JSON reader and the reader through a QJsonDocument give the same records and the
// same failures: on texts made to sit on every rule's edge, on the seed corpora of the fuzz
// targets and on answers captured from the stand-in server. Each text is read as every record
// the client decodes, one and as a list.

#include "ReaderAgreement.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

using namespace velmora;

namespace {

// Two fields whose names differ only in case: one key may fill both.
struct Twins {
    // The two int fields differ only in case, so they tell apart an exact key match from a
    // case-blind one: {"ID":7} fills both, {"ID":2,"Id":1} gives each its own.
    int Id = 0;
    int ID = 0;
    QString Name;
    VELMORA_RECORD(Twins, Id, ID, Name)
};

// The outer object counts as one level, so depth - 1 brackets follow it: nested(3, "1") gives
// {"Extra":[[1]]}. A depth of 1 or less leaves no brackets at all.
QByteArray nested(int depth, const QByteArray& inner)
{
    return QByteArray(R"({"Extra":)") + QByteArray(depth - 1, '[') + inner + QByteArray(depth - 1, ']') + '}';
}

// Adds one data row for each file under dir, subdirectories included, to the table of the calling
// _data function, which must have added its one QByteArray column first. The prefix keeps rows of
// same-named files in two directories apart.
void addFilesOf(const QString& dir, const QString& prefix)
{
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files.append(it.next());
    // QDirIterator promises no order; sorting keeps the rows in the same order on every machine.
    files.sort();
    for (const QString& path : files) {
        QFile file(path);
        // On failure the macro returns from this helper only: the files after this one get no row,
        // while the calling _data function goes on.
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QTest::newRow(qPrintable(prefix + QDir(dir).relativeFilePath(path))) << file.readAll();
    }
}

// The macro must expand to a string literal, as it is joined to "/" by the compiler.
QString corpusDir(const char* name)
{
    return QStringLiteral(VELMORA_FUZZ_CORPUS "/") + QLatin1StringView(name);
}

} // namespace

class TestJsonAgreement : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init() before each data row too, not just once for each test function.
    void init() { test::freshRun(); }

    void edgeTexts_data();
    void edgeTexts();
    void keyPrecedence_data();
    void keyPrecedence();
    void notJsonWinsOverAnUnfitField_data();
    void notJsonWinsOverAnUnfitField();
    void seedCorpora_data();
    void seedCorpora();
    void capturedAnswers_data();
    void capturedAnswers();
};

// The rows carry no expected result. A row passes when both readers do the same with its text, so
// it does not tell whether that text is accepted.
void TestJsonAgreement::edgeTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    const auto row = [](const char* name, const QByteArray& text) { QTest::newRow(name) << text; };

    // Keys.
    row("exact key after a case variant", R"({"id":1,"Id":2,"NAME":"a","Name":"b"})");
    row("exact key before a case variant", R"({"Id":2,"id":1})");
    // QJsonObject keeps its keys sorted by code unit, capitals before small letters: ID, iD, id. A
    // direct reader meets them in the order of the text, so it has to compare spellings to choose
    // the same one.
    row("case variants, none exact", R"({"iD":1,"ID":2,"id":3,"nAME":"x","NAME":"y"})");
    row("repeated key", R"({"Id":1,"Id":2,"Id":3})");
    row("null after a value", R"({"Id":5,"Id":null,"Name":"a","name":null})");
    row("exact null after a variant", R"({"id":5,"Id":null})");
    row("unfit variant, fitting exact key", R"({"id":"x","Id":3})");
    row("unfit key, fitting repeat", R"({"Id":"x","Id":3})");
    row("fitting key, unfit repeat", R"({"Id":3,"Id":"x"})");
    row("two unfit fields", R"({"Name":5,"Id":"x","IsOwner":1})");
    row("escaped key", R"({"\u0049d":4,"I\u0064":5,"N\u0061me":"n"})");
    // U+FEFF opens both keys, once as raw UTF-8 and once as an escape. A decoder that drops a
    // leading mark would drop only the raw one.
    row("key with a byte-order mark", "{\"\xEF\xBB\xBFId\":4,\"\\ufeffName\":\"x\"}");
    // Unicode case folding turns U+017F into s and U+212A into k, so a case-blind comparison can
    // match these keys to ASCII names where a byte comparison would not.
    row("keys folding to ASCII", "{\"\xC5\xBFos\":3,\"Tot\xC5\xBFos\":4,\"\xE2\x84\xAAind\":1}");
    row("empty and odd keys", R"({"":1,"Id ":2," Id":3,"Id\u0000":4})");
    // A value no field takes must still be read through, as its end and its errors decide the rest
    // of the text.
    row("unknown keys of every kind", R"({"X":{"a":[1,{"b":null}],"c":"\ud800"},"Y":[true,false,null,-1.5e3],"Id":1})");
    // Texts.
    row("byte-order mark in a text",
        "{\"Name\":\"\xEF\xBB\xBF"
        "Casa\",\"Type\":\"\xEF\xBB\xBF\\u0041\",\"Status\":\"a\xEF\xBB\xBF\"}");
    row("only a byte-order mark", "{\"Name\":\"\xEF\xBB\xBF\"}");
    // Of these escapes JSON defines only \/ and \\; the backslashes before q, space, % and the
    // byte 0x01 are outside its grammar.
    row("lenient escapes", "{\"Name\":\"a\\qb\\ c\\%\\\x01\\/\\\\\"}");
    // A high surrogate alone, then a low one before a high one, then a proper pair that makes
    // U+1F600.
    row("lone surrogates", R"({"Name":"\ud800","Type":"\udc00\ud800x","Status":"\ud83d\ude00"})");
    // The literal is split after \x01 because a hex escape swallows every hex digit that follows,
    // here the b. The nul is added as a char, since a QByteArray built from a literal stops at the
    // first nul.
    row("control characters",
        QByteArray("{\"Name\":\"a\x01"
                   "b\tc\x7f\",\"Type\":\"a")
            + '\0' + "b\"}");
    // Characters of two, three and four bytes, up to U+10FFFF, the last code point, and the
    // noncharacter U+FFFE.
    row("UTF-8",
        "{\"Name\":\"\xC3\xB1"
        "and\xC3\xBA \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF \xEF\xBF\xBE\"}");
    row("cut UTF-8", "{\"Name\":\"\xC3\"}");
    // These three bytes would decode to U+D800, which UTF-8 does not allow.
    row("surrogate in UTF-8", "{\"Name\":\"\xED\xA0\x80\"}");
    row("beyond U+10FFFF", "{\"Name\":\"\xF4\x90\x80\x80\"}");
    // Both sequences spell U+0000 in more bytes than it needs, which UTF-8 forbids.
    row("overlong UTF-8", "{\"Name\":\"\xC0\x80\",\"Type\":\"\xE0\x80\x80\"}");
    row("bad UTF-8 in an unknown key's value", "{\"X\":\"\xFF\",\"Id\":1}");
    // The backslash stands before a two-byte character. A reader that takes one byte as the
    // escaped character leaves \xA9 behind as a stray continuation byte.
    row("escape before UTF-8", "{\"Name\":\"\\\xC3\xA9\"}");
    row("escaped bytes above 0x7F",
        "{\"Name\":\"\\\xDB"
        "0\\\xFF\\\x80\",\"Type\":\"\\\xC3\"}");
    row("bad \\u escape", R"({"Name":"\u12G4"})");
    row("short \\u escape", R"({"Name":"\u12"})");
    // Raw and decoded lengths differ: each repeat is 11 bytes but 8 characters, so 4400 bytes
    // become 3200 characters.
    row("long text with escapes", "{\"Name\":\"" + QByteArray("ab\\\"cd\\n\xC3\xA9 ").repeated(400) + "\"}");
    // Numbers.
    row("numbers Qt reads loosely", R"([{"Id":1.},{"Id":.5},{"Id":-0},{"Id":-0.0},{"Id":1e2},{"Id":1E+2},{"Id":0e5}])");
    row("fractions",
        R"([{"Amount":-0.0},{"Amount":1.5e-3},{"Amount":1e-310},{"Amount":0.1},{"Amount":123456789012345678901234567890}])");
    row("too large a number", R"({"Amount":1e400})");
    // The smallest double above zero is about 4.9e-324; 2e-324 is less than half of it and rounds
    // to zero.
    row("too small a number", R"({"Amount":2e-324})");
    row("leading zero", R"({"Id":01})");
    row("sign alone", R"({"Id":-})");
    row("plus sign", R"({"Id":+1})");
    row("exponent without digits", R"({"Id":1e})");
    // The first two are the limits of a 32-bit int and the third is one past them.
    // 9007199254740993 is 2^53 + 1, which a double rounds to 9007199254740992.
    row("whole-number limits",
        R"([{"NumExt":2147483647},{"NumExt":-2147483648},{"NumExt":2147483648},{"Id":9007199254740993}])");
    // The limits of a signed 64-bit integer, then 2^63, one past the upper limit.
    row("64-bit limits", R"({"X":[9223372036854775807,-9223372036854775808,9223372036854775808],"Id":1})");
    // Literals, whitespace, documents.
    row("cut literal", R"({"IsOwner":tru})");
    row("capital literal", R"({"IsOwner":True})");
    row("literal glued to a number", R"({"X":[true1]})");
    row("every whitespace", " \t\r\n{ \"Id\" :\t1 ,\r\n\"Name\" : \"a\" } \n");
    // JSON's whitespace is space, tab, line feed and carriage return; a vertical tab is not among
    // them.
    row("vertical tab", "{\"Id\":1}\x0b");
    row("nul after the text", QByteArray("{\"Id\":1}") + '\0');
    row("byte-order mark first", "\xEF\xBB\xBF{\"Id\":1}");
    row("byte-order mark after a space", " \xEF\xBB\xBF{\"Id\":1}");
    row("two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF{}");
    row("a number alone", "5");
    row("a text alone", R"("x")");
    row("null alone", "null");
    row("nothing", "");
    row("spaces only", "   ");
    row("empty array", "[]");
    row("empty object", "{}");
    row("trailing comma in an array", "[1,]");
    row("trailing comma in an object", R"({"Id":1,})");
    row("leading comma", "[,1]");
    row("missing colon", R"({"Id" 1})");
    row("missing comma", R"({"Id":1 "Name":"a"})");
    row("unquoted key", "{Id:1}");
    row("closing twice", "{}}");
    row("unterminated", R"({"Id":1)");
    // The unfit Id is met before the text turns out not to be JSON, so a reader that works front
    // to back must not report it at once.
    row("unfit field, then not JSON", R"({"Id":"x","Name":})");
    row("unfit field, then garbage", R"({"Id":"x"} x)");
    row("unfit list element, then not JSON", R"({"RolesUser":[1,tru]})");
    row("nested 1024 deep", nested(1023, "1"));
    row("nested 1025 deep", nested(1024, "1"));
    // Shapes.
    row("nested record unfit", R"({"Assocation":{"Id":true}})");
    row("list element unfit", R"({"RolesUser":["a",1,"b"]})");
    row("list with nulls", R"([{"Id":1},null,{"Id":2}])");
    row("record for a list", R"({"Data":{"Name":"x"},"RolesUser":{}})");
    // Date-times.
    row("date-times",
        R"([{"RegisterDate":"2024-03-05T10:20:30+02:00"},{"RegisterDate":" 2024-03-05T10:20:30Z "},)"
        R"({"RegisterDate":"2024-03-05"},{"RegisterDate":"2024-03-05T10:20"},)"
        R"({"RegisterDate":"0001-01-01T00:00:00.000"},{"RegisterDate":"2024-03-05 10:20:30"},)"
        R"({"RegisterDate":"2024-03-05T10:20:30+0200"},{"RegisterDate":"2024-03-05T10:20:30.5+05:30"},)"
        R"({"RegisterDate":"\u00a02024-03-05T10:20:30"},{"RegisterDate":"2024-03-05T10:20:30.\u0663Z"},)"
        R"({"RegisterDate":""},{"RegisterDate":"2024-03-05T10:20:30.1234567-06:00"}])");
    row("no such day", R"({"RegisterDate":"2024-02-30T00:00:00"})");
    row("not a date-time", R"({"RegisterDate":"ayer"})");
    row("date-time as a number", R"({"RegisterDate":20240305})");
    // Values kept as JSON.
    row("JSON values",
        R"([{"Code":"K7"},{"Code":{"Code":"A","x":[1,2]}},{"Code":12},{"Code":1.5},{"Code":true},)"
        R"({"Code":[1e2,-0,"\ud800"]},{"Code":null},{"Code":9223372036854775808}])");
    // Envelopes.
    row("envelope with a byte-order mark in a value",
        "{\"Type\":\"Success\",\"Data\":[{\"Name\":\"P\",\"Value\":\"\xEF\xBB\xBF{\\\"Id\\\":1}\"}]}");
    // TYPE and type are both variants of the Type in the row above, with different values, so the
    // choice between them shows in the result.
    row("envelope with variant keys",
        R"({"TYPE":"Success","type":"Error","data":[{"NAME":"P","value":"{\"id\":1}"}]})");
}

// Differences are gathered from every reading before the check, so one failing row lists them all.
// Twins is local to this test and is therefore compared here by itself, alone and as a list; an
// empty string means agreement.
void TestJsonAgreement::edgeTexts()
{
    QFETCH(QByteArray, text);
    QStringList found = fuzz::disagreementsAsEveryRecord(text);
    for (const QString& difference : { fuzz::disagreement<Twins>(text), fuzz::disagreement<JsonList<Twins>>(text) }) {
        if (!difference.isEmpty())
            found.append(QStringLiteral("twins: ") + difference);
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

// The rule behind the numbers: a field takes the key spelled exactly like it, else the case
// variant that sorts first; of a repeated key the later value counts.
void TestJsonAgreement::keyPrecedence_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("twinId");
    QTest::addColumn<int>("twinID");

    // Twins::ID has no exact key here. The variants sort as Id, iD, id, so it takes the 2 of Id.
    QTest::newRow("exact key wherever it stands") << QByteArray(R"({"id":1,"Id":2,"iD":3})") << 2 << 2 << 2;
    QTest::newRow("the variant QJsonObject sorts first") << QByteArray(R"({"iD":1,"id":3,"ID":2})") << 2 << 2 << 2;
    QTest::newRow("a repeated key: the later") << QByteArray(R"({"Id":1,"Id":2})") << 2 << 2 << 2;
    // For ID the variants sort as Id, id, so the null is chosen over the 5 and leaves 0.
    QTest::newRow("a later null empties the field") << QByteArray(R"({"id":5,"Id":null})") << 0 << 0 << 0;
    QTest::newRow("one key, two twin fields") << QByteArray(R"({"ID":7})") << 7 << 7 << 7;
    QTest::newRow("each twin its own key") << QByteArray(R"({"ID":2,"Id":1})") << 1 << 1 << 2;
    // iD sorts before id, as D comes before d, so both twins take 4 although 3 stands first.
    QTest::newRow("a twin's variant, sorted") << QByteArray(R"({"id":3,"iD":4})") << 4 << 4 << 4;
}

// Agreement alone would pass if both readers shared a mistake. The values are checked on the
// direct reader, and the last two lines then tie the reader through the document to them.
void TestJsonAgreement::keyPrecedence()
{
    QFETCH(QByteArray, text);
    QFETCH(int, id);
    QFETCH(int, twinId);
    QFETCH(int, twinID);
    const auto property = json::fromJson<NeighborProperty>(text);
    QVERIFY(property);
    QCOMPARE(property->Id, id);
    const auto twins = json::fromJson<Twins>(text);
    QVERIFY(twins);
    QCOMPARE(twins->Id, twinId);
    QCOMPARE(twins->ID, twinID);
    QCOMPARE(fuzz::disagreement<NeighborProperty>(text), QString());
    QCOMPARE(fuzz::disagreement<Twins>(text), QString());
}

// An empty path means the text must fail as not JSON; any other is the dotted path of the field
// that does not fit.
void TestJsonAgreement::notJsonWinsOverAnUnfitField_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("path");
    QTest::newRow("unfit alone") << QByteArray(R"({"Name":5,"Id":"x"})") << QStringLiteral("Id");
    QTest::newRow("unfit nested") << QByteArray(R"({"Assocation":{"Name":[]}})") << QStringLiteral("Assocation.Name");
    // The closing brace is missing, which shows only at the end, long after the unfit Id.
    QTest::newRow("unfit, then cut short") << QByteArray(R"({"Id":"x","Name":"a")") << QString();
    QTest::newRow("unfit element, then bad UTF-8") << QByteArray("{\"RolesUser\":[1,\"\xFF\"]}") << QString();
}

void TestJsonAgreement::notJsonWinsOverAnUnfitField()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, path);
    json::DecodeError error;
    QVERIFY(!json::fromJson<NeighborProperty>(text, &error));
    QCOMPARE(error.path, path);
    // Compares two bools, so it holds both ways: the reason starts with "not JSON" exactly when no
    // path is expected.
    QCOMPARE(error.reason.startsWith(QLatin1String("not JSON")), path.isEmpty());
}

void TestJsonAgreement::seedCorpora_data()
{
    QTest::addColumn<QByteArray>("text");
    for (const char* corpus : { "envelope", "records", "agreement", "preferences", "form" })
        addFilesOf(corpusDir(corpus), QLatin1StringView(corpus) + QLatin1Char('/'));
}

// A seed's row does not tell which kind of target it was made for, so it is read whole and again
// without its first byte. An empty seed has no byte to drop and is read only whole.
void TestJsonAgreement::seedCorpora()
{
    QFETCH(QByteArray, text);
    QStringList found = fuzz::disagreementsOnAnswer(text);
    // The seeds of the record targets start with the byte that picks the record.
    if (!text.isEmpty())
        found += fuzz::disagreementsOnAnswer(text.mid(1)) + fuzz::disagreementsAsEveryRecord(text.mid(1));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void TestJsonAgreement::capturedAnswers_data()
{
    QTest::addColumn<QByteArray>("text");
    addFilesOf(QStringLiteral(VELMORA_ANSWER_FIXTURES), QString());
}

// The document reader must accept every captured answer first; otherwise two readers failing alike
// would pass.
void TestJsonAgreement::capturedAnswers()
{
    QFETCH(QByteArray, text);
    QVERIFY(json::fromJsonThroughDocument<ResponseAPI>(text));
    const QStringList found = fuzz::disagreementsOnAnswer(text);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

// Written out instead of QTEST_MAIN so that TZ is set before the application object and any
// conversion to local time. In POSIX notation +6 means six hours behind UTC: 10:20:30+02:00 is
// 08:20:30 UTC and 02:20:30 local, whatever zone the machine is in.
int main(int argc, char* argv[])
{
    // A zone west of UTC without summer time, so that an offset converted to local time shows.
    qputenv("TZ", "VLM+6");
    QCoreApplication app(argc, argv);
    TestJsonAgreement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_core_json_agreement.moc"
