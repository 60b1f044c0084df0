// What the client's log lines may carry: masked codes and identifiers, cut answer bodies; what
// a view draws of a long text; and the audit that fails a test program on a leaked secret.
#include "LogAudit.h"
#include "LoopbackServer.h"
#include "TestEnvironment.h"
#include "state/Logging.h"
#include "ui/Widget.h"

#include <QSignalSpy>
#include <QTest>

using namespace velmora;

// Checks what log lines may carry and what a widget draws of a long text, using data tables whose
// rows feed the test function of the same name. The masking, cutting and drawing tests call one
// function or widget and compare exact strings. The audit test works on shared state instead: a
// captured request and an answer teach the audit its secrets, then log lines are written, and the
// leaks found are taken out at the end so that its own deliberate leak does not stay behind.
class TestLogs : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init before each data row, not once per test function, so each row starts from
    // its own freshRun().
    void init() { test::freshRun(); }

    void maskedSecret_data();
    void maskedSecret();
    void maskedWithin_data();
    void maskedWithin();
    void cutForLog_data();
    void cutForLog();

    void drawnText_data();
    void drawnText();
    void aTapShowsTheWholeText();

    void theAuditFindsLearntSecrets_data();
    void theAuditFindsLearntSecrets();
};

void TestLogs::maskedSecret_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("masked");
    // At most two leading characters stay, followed by four asterisks whatever the length: six
    // characters and twenty-three both give a result of six.
    QTest::newRow("gate code") << "K7M2QX"
                               << "K7****";
    QTest::newRow("long identifier") << "6f1c2b4e-8a3d-4c5e-9b7f"
                                     << "6f****";
    QTest::newRow("one character") << "Q"
                                   << "Q****";
    QTest::newRow("two characters") << "QR"
                                    << "QR****";
    // An empty secret gets no asterisks, so a log line does not suggest a value where there was
    // none.
    QTest::newRow("empty") << ""
                           << "";
}

void TestLogs::maskedSecret()
{
    QFETCH(QString, secret);
    QFETCH(QString, masked);
    // The namespace is spelled out because inside this class the bare name finds the test slot
    // itself. The same holds for maskedWithin and cutForLog below.
    QCOMPARE(velmora::maskedSecret(secret), masked);
}

void TestLogs::maskedWithin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("logged");
    QTest::newRow("share text") << "Juan: tu código es K7M2QX, válido hoy"
                                << "K7M2QX"
                                << "Juan: tu código es K7****, válido hoy";
    // Each occurrence has to be masked; replacing just the first would leave the code readable
    // later in the line.
    QTest::newRow("twice") << "K7M2QX y K7M2QX"
                           << "K7M2QX"
                           << "K7**** y K7****";
    QTest::newRow("absent") << "sin código"
                            << "K7M2QX"
                            << "sin código";
    // QString's replace with an empty search text would insert the mask between the characters, so
    // an empty secret must leave the text as it is.
    QTest::newRow("no secret") << "texto"
                               << ""
                               << "texto";
}

void TestLogs::maskedWithin()
{
    QFETCH(QString, text);
    QFETCH(QString, secret);
    QFETCH(QString, logged);
    QCOMPARE(velmora::maskedWithin(text, secret), logged);
}

void TestLogs::cutForLog_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("expectedTail");
    QTest::newRow("short") << 20 << "";
    // QTest wants a streamed value to have exactly its column's type, hence the cast to int. A
    // body of just the limit counts as fitting.
    QTest::newRow("at the limit") << int(kLoggedBodyChars) << "";
    QTest::newRow("one over") << int(kLoggedBodyChars) + 1 << "... (1 more characters)";
    // The limit is on the characters kept, and the tail counts those dropped, so the logged line
    // is slightly longer than the limit.
    QTest::newRow("one megabyte") << (1 << 20)
                                  << QStringLiteral("... (%1 more characters)").arg((1 << 20) - kLoggedBodyChars);
}

void TestLogs::cutForLog()
{
    QFETCH(int, size);
    QFETCH(QString, expectedTail);
    const QString body(size, QLatin1Char('b'));
    const QString logged = velmora::cutForLog(body);
    // An empty tail in the row means the body must come back untouched.
    if (expectedTail.isEmpty()) {
        QCOMPARE(logged, body);
    } else {
        QCOMPARE(logged, body.left(kLoggedBodyChars) + expectedTail);
    }
}

void TestLogs::drawnText_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("cut");
    QTest::newRow("a name") << 12 << false;
    QTest::newRow("at the limit") << int(Widget::kDrawnTextChars) << false;
    QTest::newRow("one over") << int(Widget::kDrawnTextChars) + 1 << true;
    QTest::newRow("one megabyte") << (1 << 20) << true;
}

void TestLogs::drawnText()
{
    QFETCH(int, size);
    QFETCH(bool, cut);
    Widget label(QStringLiteral("lblDescription"));
    const QString text(size, QLatin1Char('d'));
    label.setText(text);
    QCOMPARE(label.text(), text); // the controller keeps it whole
    QCOMPARE(label.property("wholeText").toString(), text);
    QCOMPARE(label.isCut(), cut);
    // The C++ getter and the property of the same name differ: text() gives the whole string,
    // while the "text" property gives what is drawn. A cut text is the first kDrawnTextChars
    // characters plus one ellipsis character.
    const QString drawn = label.property("text").toString();
    if (cut)
        QCOMPARE(drawn, text.left(Widget::kDrawnTextChars) + QChar(0x2026));
    else
        QCOMPARE(drawn, text);
}

void TestLogs::aTapShowsTheWholeText()
{
    Widget label(QStringLiteral("lblDescription"));
    const QString text(Widget::kDrawnTextChars * 3, QLatin1Char('d'));
    label.setText(text);
    // The spy is created after setText, so the single signal counted below comes from showWhole.
    QSignalSpy changed(&label, &Widget::changed);
    // Calling by name fails unless the method is known to the meta-object system, which a view
    // needs in order to call it.
    QVERIFY(QMetaObject::invokeMethod(&label, "showWhole"));
    QCOMPARE(changed.size(), 1);
    QVERIFY(!label.isCut());
    QCOMPARE(label.property("text").toString(), text);

    // A new long text is cut again until the next tap.
    label.setText(text + QStringLiteral("!"));
    QVERIFY(label.isCut());
    QCOMPARE(label.property("text").toString().size(), Widget::kDrawnTextChars + 1);

    // A short text has nothing to show whole: no change.
    label.setText(QStringLiteral("corto"));
    // Drops whatever the two setText calls emitted, leaving the count to showWhole alone.
    changed.clear();
    label.showWhole();
    QCOMPARE(changed.size(), 0);
}

void TestLogs::theAuditFindsLearntSecrets_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("line");
    // This password and the key in the next row occur in neither the request nor the answer built
    // below, so the audit must know them by other means.
    QTest::newRow("demo password") << "velmora1"
                                   << "login with velmora1";
    QTest::newRow("preferences key") << "VelmoraPrefs2026Key"
                                     << "key VelmoraPrefs2026Key";
    QTest::newRow("token of a request") << "dG9rZW4tZGUtcHJ1ZWJh"
                                        << "Authorization dG9rZW4tZGUtcHJ1ZWJh";
    QTest::newRow("code of a request") << "Q7W2ZP"
                                       << "Code found: Q7W2ZP";
    QTest::newRow("device of a request") << "a3f9c2d1e8b7"
                                         << "pushToken:a3f9c2d1e8b7";
    QTest::newRow("code of an answer") << "M4N8XK"
                                       << "Sharing started: M4N8XK";
}

void TestLogs::theAuditFindsLearntSecrets()
{
    QFETCH(QString, secret);
    QFETCH(QString, line);
    // What the loopback server sees teaches the audit its secrets.
    test::CapturedRequest request;
    // The token is to be learnt without its "Basic " prefix: the logged line of that row holds the
    // bare token and must still be a hit.
    request.headers.append({ QByteArray("Authorization"), QByteArray("Basic dG9rZW4tZGUtcHJ1ZWJh") });
    request.parts.append({ QStringLiteral("AccessCode"), "Q7W2ZP", QString(), QByteArray() });
    request.parts.append({ QStringLiteral("PushNotificationId"), "a3f9c2d1e8b7", QString(), QByteArray() });
    // Sent in the same way as the two fields above, yet it must not be learnt, or the plain name
    // logged below would count as a second leak.
    request.parts.append({ QStringLiteral("Name"), "Juan Pérez", QString(), QByteArray() });
    test::logAudit::learnFromRequest(request);
    // The code sits in JSON text that is itself a string value of the payload, so the audit has to
    // look inside that nested text.
    test::logAudit::learnFromAnswer(test::envelope(QStringLiteral("Success"), QString(),
        { { QStringLiteral("Access"), QStringLiteral(R"({"Id":4,"AccessCode":"M4N8XK"})") } }));

    QVERIFY(test::logAudit::leaks().isEmpty());
    // Without noquote, QDebug would put the string in quotes and escape it, and the report could
    // not start with the masked line as checked below.
    qInfo().noquote() << line;
    qInfo().noquote() << velmora::maskedWithin(line, secret); // the masked form is no hit
    qInfo() << "Juan Pérez"; // a name is no secret
    // Takes the leaks out and empties the list, as the last check confirms.
    const QStringList found = test::logAudit::takeLeaks();
    QCOMPARE(found.size(), 1);
    // For "Code found: Q7W2ZP" the report has to begin "Code found: Q7****".
    QVERIFY(found.first().startsWith(velmora::maskedWithin(line, secret))); // the report does not repeat it
    QVERIFY(!found.first().contains(secret));
    QVERIFY(test::logAudit::leaks().isEmpty());
}

QTEST_GUILESS_MAIN(TestLogs)
#include "tst_core_logs.moc"
