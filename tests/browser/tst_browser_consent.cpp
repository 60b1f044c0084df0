// The demo identity provider's consent pages in a real Chromium: the client's Facebook or Apple
// sign-in hands the browser the authorization page, the person presses "Continuar como ..." or
// "Cancelar", and the browser lands on the client's loopback listener with the code (or the
// refusal) and the state the client sent; the client then signs in, or stays on the login.

#include "Chromium.h"
#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "platform/DesktopSocialSignIn.h"
#include "state/AppDataConfig.h"
#include "state/Settings.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace velmora;

namespace {
// Decodes as UTF-8, which the accented names and page texts in this test need.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

// One server, one browser and one pair of sign-in objects serve all rows; init() resets the
// client's side before each. The members are destroyed in reverse order, so the network manager
// outlives the sign-in objects that hold its address, and the folder outlives the server whose
// database lies in it.
class TestBrowserConsent : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<test::DevServer> m_server;
    test::Chromium m_browser;
    QNetworkAccessManager m_network;
    // Addresses the client asked to have opened. The test opens the first one itself, so it can
    // inspect the request before the browser sees it.
    QList<QUrl> m_handedToBrowser;
    std::unique_ptr<DesktopFacebookSignIn> m_facebook;
    std::unique_ptr<DesktopAppleSignIn> m_apple;
    Settings m_saved;

    QUrl at(const QString& path) const { return QUrl(m_server->baseUrl().toString() + path); }

    // Both endpoints follow from the name: "apple" gives /identity/apple/authorize and
    // /identity/apple/token on the test server.
    OAuthProvider providerAt(const QString& name, const QString& scope) const
    {
        return OAuthProvider { at(S("/identity/%1/authorize").arg(name)), at(S("/identity/%1/token").arg(name)),
            S("velmora-desktop"), scope };
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<test::DevServer>(m_dir.filePath(S("consent.sqlite")));
        QVERIFY(m_server->start({ S("--quiet") }));
        QVERIFY2(m_browser.start(), qPrintable(m_browser.error()));
        // Copied before the two domains are changed, so that cleanupTestCase() can put the
        // settings back.
        m_saved = Settings::current();
        Settings::current().facebookEmailDomain = S("@fb.example");
        Settings::current().appleEmailDomain = S("@apple.example");
        // The client hands the address to the device's browser, here the test's Chromium.
        const auto handOver = [this](const QUrl& address) {
            m_handedToBrowser.append(address);
            return true;
        };
        m_facebook = std::make_unique<DesktopFacebookSignIn>(
            providerAt(S("facebook"), S("public_profile,email,user_birthday")), at(S("/identity/facebook")).toString(),
            &m_network, handOver);
        m_apple = std::make_unique<DesktopAppleSignIn>(
            providerAt(S("apple"), S("name email")), at(S("/identity/apple/me")), &m_network, handOver);
        // Only the raw pointers are installed; the members keep ownership. cleanupTestCase()
        // therefore installs nullptr before the objects go away.
        FacebookSignIn::install(m_facebook.get());
        AppleSignIn::install(m_apple.get());
    }

    void cleanupTestCase()
    {
        test::freshRun();
        FacebookSignIn::install(nullptr);
        AppleSignIn::install(nullptr);
        Settings::current() = m_saved;
    }

    void init()
    {
        test::freshRun();
        AppDataConfig::Instance()->UrlServer = m_server->apiUrl();
        // Each row expects exactly one address and reads the first, so one left by the row before
        // would satisfy the wait with an old state and listener.
        m_handedToBrowser.clear();
        m_facebook->LogOut();
    }

    void theConsentPageAnswersTheClientThroughTheBrowser_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer"); // the query item the client's listener receives
        QTest::addColumn<QString>("screen"); // what the login screen opens ("": it stays)
        QTest::addColumn<QString>("email");

        QTest::newRow("Facebook, a person with a home") << "facebook"
                                                        << "Continuar como Mariana Fuentes"
                                                        << "code"
                                                        << "Dashboard"
                                                        << "mariana.fuentes@example.com";
        // The expected address ends in the facebookEmailDomain set in initTestCase(), so the two
        // must be changed together.
        QTest::newRow("Facebook, a person without e-mail") << "facebook"
                                                           << "Continuar como Diego Ramos"
                                                           << "code"
                                                           << "TokenRegister"
                                                           << "10150000000000002@fb.example";
        QTest::newRow("Apple") << "apple"
                               << "Continuar como Sofía Herrera"
                               << "code"
                               << "TokenRegister"
                               << "sofia.herrera@privaterelay.example.com";
        QTest::newRow("Facebook, refused") << "facebook"
                                           << "Cancelar"
                                           << "error"
                                           << ""
                                           << "";
        QTest::newRow("Apple, refused") << "apple"
                                        << "Cancelar"
                                        << "error"
                                        << ""
                                        << "";
    }

    void theConsentPageAnswersTheClientThroughTheBrowser()
    {
        QFETCH(QString, provider);
        QFETCH(QString, button);
        QFETCH(QString, answer);
        QFETCH(QString, screen);
        QFETCH(QString, email);

        test::RecordingSceneHost host(S("Login"));
        LoginController login;
        const bool apple = provider == QLatin1String("apple");
        // The provider is known only at run time, so the spy takes the string form of the signal,
        // and the cast gives both branches the common type QObject*. It is created before the
        // sign-in starts, so that no signal is missed.
        QSignalSpy refused(apple ? static_cast<QObject*>(m_apple.get()) : m_facebook.get(),
            apple ? SIGNAL(failed(QString)) : SIGNAL(loginFailed(QString)));
        if (apple)
            login.LoginAppleIdHandled();
        else
            login.LoginFacebookHandled();
        // Exactly one address must have been handed over, and first() below needs the list not to
        // be empty.
        WAIT_COMPARE(m_handedToBrowser.size(), 1);
        const QUrl authorize = m_handedToBrowser.first();
        const QUrlQuery asked(authorize);
        const QUrl listener(asked.queryItemValue(S("redirect_uri"), QUrl::FullyDecoded));
        const QString state = asked.queryItemValue(S("state"), QUrl::FullyDecoded);
        QCOMPARE(listener.host(), S("127.0.0.1"));
        // Without this check an empty state sent and a missing one returned would compare equal
        // further down.
        QVERIFY(!state.isEmpty());

        QVERIFY2(m_browser.open(authorize), qPrintable(m_browser.error()));
        QVERIFY2(m_browser.waitForText(S("quiere tu nombre, correo electrónico")), qPrintable(m_browser.error()));
        QVERIFY2(m_browser.press(button), qPrintable(m_browser.error()));
        // The slash after the port makes the match exact: a listener on 4012 is not confused with
        // one on 40123. The listener runs in this process and can answer because the browser calls
        // keep the event loop running.
        QVERIFY2(
            m_browser.waitForAddress(S("http://127.0.0.1:%1/").arg(listener.port())), qPrintable(m_browser.error()));

        const QUrlQuery back(m_browser.currentUrl());
        // The state must come back unchanged on refusal too, so it is compared before the two
        // answers part.
        QCOMPARE(back.queryItemValue(S("state"), QUrl::FullyDecoded), state);
        if (answer == QLatin1String("error"))
            QCOMPARE(back.queryItemValue(S("error")), S("access_denied"));
        else
            QCOMPARE(back.queryItemValue(S("code")).size(), 64);
        QVERIFY2(m_browser.pageText().contains(S("Listo. Puedes volver a Velmora.")), qPrintable(m_browser.pageText()));

        // An empty screen marks the refused rows. The failure signal is awaited first, because
        // checking at once that nothing opened would prove little while the client may still be
        // working.
        if (screen.isEmpty()) {
            WAIT_COMPARE(refused.size(), 1);
            QVERIFY(host.opened.isEmpty());
            QVERIFY(!AppDataConfig::Instance()->CurrentProfileUser);
            return;
        }
        // The browser may show the listener's page before the client has finished signing in, so
        // the screen is waited for. Comparing the whole list also rules out a second screen.
        WAIT_COMPARE(host.opened, QStringList { screen });
        // The profile is optional; this check ends the test before the next line would read
        // through an empty one.
        QVERIFY(AppDataConfig::Instance()->CurrentProfileUser);
        QCOMPARE(AppDataConfig::Instance()->CurrentProfileUser->Email, email);
    }
};

// Runs on a QCoreApplication, which provides the event loop that the network calls and waits need
// without a display.
QTEST_GUILESS_MAIN(TestBrowserConsent)
#include "tst_browser_consent.moc"
