/*
 * Shows an access code with a countdown and fetches the next one when it runs out. View starts
 * from the code held in AppDataConfig; Show checks its date, draws it and starts CountDown; at
 * zero CountDown calls Request, whose reply goes through Answered back into Show. m_run names the
 * current count: Stop raises it, and a timer callback that carries an older number does nothing.
 */
#include "qr/ProfileCode.h"

#include "net/Completion.h"
#include "net/Form.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/Logging.h"
#include "state/Settings.h"
#include "time/Clock.h"
#include "ui/ScreenController.h"
#include "json/Json.h"

namespace velmora {

namespace {

// A code's date as the server meant it: a date without zone is read as UTC.
QDateTime asUtc(QDateTime date)
{
    // Only the label changes here, not the clock digits: 10:00 without a zone becomes 10:00 UTC,
    // where toUTC() alone would shift it by the device's offset.
    if (date.timeSpec() == Qt::LocalTime)
        date.setTimeSpec(Qt::UTC);
    return date.toUTC();
}

// Two digits are a minimum, not a limit: 125 gives "02:05", 6000 gives "100:00".
QString minutesAndSeconds(int seconds)
{
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

ProfileCode::ProfileCode(ScreenController& screen, Names names, std::function<void(const QString&)> encodeQr)
    : secondsCodeProfile(Settings::current().profileCodeSeconds)
    , m_screen(screen)
    , m_names(std::move(names))
    , m_encodeQr(std::move(encodeQr))
{
}

void ProfileCode::View()
{
    const auto& user = AppDataConfig::Instance()->CurrentProfileUser;
    if (user && !user->AccessCode.isEmpty())
        Show(user->AccessCode, user->AccessCodeDate);
    else
        Request();
}

void ProfileCode::Show(const QString& code, const QDateTime& date, bool fresh)
{
    const QDateTime issued = asUtc(date);
    const QDateTime now = Clock::nowUtc();
    qCInfo(lcApp).noquote() << QStringLiteral("dateCode: ") + json::formatDateTime(date) + QStringLiteral(" now: ")
            + json::formatDateTime(now);
    Stop();
    // The end is exclusive: with a validity of 300 seconds, a code issued at 12:00:00 counts as
    // expired at 12:05:00 sharp.
    if (!date.isValid() || now >= issued.addSecs(secondsCodeProfile)) {
        timeCodeProfile = 0;
        if (fresh)
            qCWarning(lcApp) << "The new access code is already expired; check the device's clock";
        else
            Request();
        return;
    }
    m_encodeQr(code);
    m_screen.ui(m_names.code).setText(code);
    // A device clock behind the server makes secsTo() negative: 10 seconds behind, 300 becomes
    // 310.
    const int remaining = secondsCodeProfile - int(issued.secsTo(now));
    qCInfo(lcApp).noquote() << QStringLiteral("timeEnabled: %1").arg(remaining);
    timeCodeProfile = 0;
    if (remaining > 0) {
        timeCodeProfile = remaining;
        CountDown(m_run);
    }
}

void ProfileCode::CountDown(quint64 run)
{
    if (run != m_run)
        return; // stopped, or replaced by a newer code
    m_screen.ui(m_names.remaining).setText(minutesAndSeconds(timeCodeProfile));
    Clock::singleShot(&m_screen, 1000, [this, run] {
        if (run != m_run)
            return;
        if (m_screen.currentSection() != m_names.section) {
            Stop(); // the code is no longer on screen
            return;
        }
        --timeCodeProfile;
        if (timeCodeProfile > 0) {
            CountDown(run);
            return;
        }
        if (timeCodeProfile == 0)
            Request();
    });
}

void ProfileCode::Request()
{
    m_screen.ShowLoader(QStringLiteral("Generando código de acceso"));
    const AppDataConfig& state = *AppDataConfig::Instance();
    Form form;
    form.AddField(QStringLiteral("idUser"), state.UserId());
    form.AddField(QStringLiteral("PropertyId"), QString::number(state.PropertyId()));
    ServerConnect::Instance()->Post(
        QStringLiteral("GetAccessCodeProfile"), form, &m_screen, [this](const RequestResult& result) {
            const auto envelope = AnswerCheck::Refusal(&m_screen, QStringLiteral("Código de acceso"))(result);
            if (!envelope)
                return;
            if (const auto code = envelope->EntryAt(0))
                Answered(*code, envelope->EntryAt(1).value_or(QString()));
        });
}

void ProfileCode::Answered(const QString& code, const QString& profileJson)
{
    auto& user = AppDataConfig::Instance()->CurrentProfileUser;
    QDateTime date;
    if (!profileJson.isEmpty()) {
        auto profile = decodePayload<ProfileUserNeighbor>(profileJson, QStringLiteral("profile"));
        if (!profile)
            return;
        // Written only once decoded, so an unreadable profile leaves the stored one in place.
        EncryptedPreferences::Write(QStringLiteral("UserProfile"), profileJson);
        user = *profile;
        date = profile->AccessCodeDate;
    }
    // Set after the profile is replaced, so the reply's own code wins over one inside the profile.
    if (user)
        user->AccessCode = code;
    if (!date.isValid()) {
        if (!showsUndatedCode)
            return;
        // Kept in the profile too, so a later View judges the code by this moment and not by
        // whatever date the profile held.
        date = Clock::nowUtc();
        if (user)
            user->AccessCodeDate = date;
    }
    Show(code, date, true);
}

} // namespace velmora
