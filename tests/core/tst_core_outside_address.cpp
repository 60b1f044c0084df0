// Addresses that leave the app: only the allowed schemes reach the device's handler, and a
// refused one is logged by its scheme alone.

#include "TestDoubles.h"

#include "platform/AddressOpener.h"
#include "sharing/ExternalAddress.h"

#include <QtTest>

using namespace velmora;

namespace {

// Tries each address through both Open and OpenWebPage while a recording opener takes the place of
// the device's handler, then compares what reached it with what was logged as refused. The opener
// installs itself when built and uninstalls itself when destroyed, so it has to live through both
// calls.
class RecordingOpener : public AddressOpener {
public:
    RecordingOpener() { install(this); }
    ~RecordingOpener() override { install(nullptr); }
    bool Open(const QUrl& address) override
    {
        opened.append(address);
        // Reporting success lets a true result from ExternalAddress mean that the address got this
        // far.
        return true;
    }
    QList<QUrl> opened;
};

} // namespace

class TestOutsideAddress : public QObject {
    Q_OBJECT

private slots:
    void onlyAllowedSchemesOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("anywhere");
        QTest::addColumn<bool>("asWebPage");
        QTest::newRow("https") << "https://example.org/a?b=c" << true << true;
        QTest::newRow("http") << "http://example.org/" << true << true;
        QTest::newRow("tel") << "tel:+523312345678" << true << false;
        QTest::newRow("mailto") << "mailto:admin@example.org" << true << false;
        // The scheme is allowed but the host is empty, which is enough for both ways to refuse it.
        QTest::newRow("a web address without host") << "https:///etc/passwd" << false << false;
        QTest::newRow("file") << "file:///etc/passwd" << false << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false << false;
        QTest::newRow("relative") << "recibos/1.png" << false << false;
    }
    void onlyAllowedSchemesOpen()
    {
        QFETCH(QString, address);
        QFETCH(bool, anywhere);
        QFETCH(bool, asWebPage);
        RecordingOpener opener;
        test::LogCapture log;
        QCOMPARE(ExternalAddress::Open(QUrl(address)), anywhere);
        QCOMPARE(ExternalAddress::OpenWebPage(QUrl(address)), asWebPage);
        // Two attempts per row must add up: "tel" gives one opened and one refused, "https" two
        // and none, "file" none and two.
        QCOMPARE(opener.opened.size(), int(anywhere) + int(asWebPage));
        const QStringList refused = log.matching(QStringLiteral("Refused to open"));
        QCOMPARE(refused.size(), int(!anywhere) + int(!asWebPage));
        // Looks for parts of the refused addresses beyond the scheme, such as the file path or the
        // script.
        for (const QString& line : refused)
            QVERIFY2(
                !line.contains(QStringLiteral("passwd")) && !line.contains(QStringLiteral("alert")), qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(TestOutsideAddress)
#include "tst_core_outside_address.moc"
