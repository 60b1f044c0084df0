#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace velmora {

class ScreenController;

// The user's profile access code on a screen. The guard station refuses a profile code once
// `secondsCodeProfile` have passed since its AccessCodeDate, and the login hands back the last
// code the user had, so a known code is shown only while it is still live, with the time it has
// left counting down each second; a missing or expired code is asked for again
// (GetAccessCodeProfile), and so is one that runs out while its section is open. Leaving the
// section stops the count.
//
//   ProfileCode m_profileCode { *this, { "codeProfile", "remaingTimeCodeProfile", "AccessCodeProfile" },
//                               [this](const QString& code) { typeEncodeQR = 0; m_qr.Encode(code); } };
class ProfileCode {
public:
    struct Names {
        QString code; // the label of the code
        QString remaining; // the label of the time left, "mm:ss"
        QString section; // the screen's section that shows the code
    };
    ProfileCode(ScreenController& screen, Names names, std::function<void(const QString& code)> encodeQr);

    int secondsCodeProfile; // a code's validity, the server's setting
    int timeCodeProfile = 0; // seconds left on the shown code
    // Whether a new code that comes without the profile that dates it is shown as issued now;
    // otherwise it is only kept in memory.
    bool showsUndatedCode = false;

    // The user's known code while it is live; otherwise a new one is asked for.
    void View();
    // Shows the code when live, else asks for a new one; `fresh` marks a code the server has just
    // issued, which is never asked for again (clocks apart would ask without end).
    void Show(const QString& code, const QDateTime& date, bool fresh = false);
    void Request();
    void Stop() { ++m_run; }

private:
    void Answered(const QString& code, const QString& profileJson);
    void CountDown(quint64 run);

    ScreenController& m_screen;
    Names m_names;
    std::function<void(const QString&)> m_encodeQr;
    quint64 m_run = 0;
};

} // namespace velmora
