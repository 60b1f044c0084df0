#pragma once

// A real headless Chromium, driven through chromedriver's WebDriver protocol, for tests that open
// the stand-in server's web pages as a person does in the device's browser.
//
// The browser runs on a new, empty profile that is removed afterwards, and ends with the test:
// the destructor ends the session, the browser and the driver, and both processes also end if the
// test process dies. Every wait is bounded. While a call waits, the test's event loop runs, so a
// listener of the test (the client's sign-in listener) answers the browser meanwhile.
//
// The programs are found on PATH ("chromium", "chromedriver") or named by VELMORA_CHROMIUM and
// VELMORA_CHROMEDRIVER. When one is missing start() fails and error() says which.

#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <optional>

namespace velmora::test {

class Chromium {
public:
    Chromium();
    ~Chromium();
    Chromium(const Chromium&) = delete;
    Chromium& operator=(const Chromium&) = delete;

    // Starts the browser and a WebDriver session on it.
    bool start();
    // Why the last call failed.
    QString error() const { return m_error; }

    // Opens the address and waits until its page has loaded.
    bool open(const QUrl& address);
    QUrl currentUrl();
    // The text the page shows, as a reader sees it (innerText of the body).
    QString pageText();
    // Types into the field the CSS selector names, after emptying it.
    bool type(const QString& selector, const QString& text);
    // Presses the button whose visible text is this one and waits until the page it leads to
    // has loaded.
    bool press(const QString& buttonText);
    // Runs the script (a function body; `arguments` are not passed) in the page; its returned value.
    std::optional<QJsonValue> script(const QString& body);
    // Waits, within the time, until the page shows this text.
    bool waitForText(const QString& text, int timeoutMs = 10000);
    // Waits, within the time, until the browser is on an address that starts with this one.
    bool waitForAddress(const QString& prefix, int timeoutMs = 10000);

    // The program names in force, as found.
    static QString chromiumProgram();
    static QString driverProgram();

private:
    std::optional<QJsonValue> call(const QByteArray& method, const QString& path, const QJsonValue& body = {});
    std::optional<QString> elementBy(const QString& strategy, const QString& selector);
    bool startBrowser();
    bool startDriver();
    void stop();

    QTemporaryDir m_profile;
    std::unique_ptr<QProcess> m_browser;
    std::unique_ptr<QProcess> m_driver;
    QNetworkAccessManager m_network;
    int m_debugPort = 0;
    int m_driverPort = 0;
    QString m_session;
    QString m_error;
};

} // namespace velmora::test
