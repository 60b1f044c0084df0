/*
 * Sends notices over D-Bus without blocking the caller: each call to the service is asynchronous
 * and its answer is handled in a watcher. A notice passes through Notify, which connects on
 * demand, and goes straight to Send once the markup capability is known; until then it waits in a
 * queue that the capability answer empties. The id the service returns then links a later click or
 * closing signal to the stored callback.
 */
#include "platform/DesktopNotifierDBus.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDesktopNotices, "velmora.notices")

namespace velmora {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The action a click on the notice's body invokes.
const QString kDefaultAction = QStringLiteral("default");

QDBusMessage serviceCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

// The services that read markup in a notice's text know only these three characters as markup.
QString escapedForMarkup(QString text)
{
    // The ampersand must go first, or it would escape the entities made by the other two: "a<b"
    // would end as "a&amp;lt;b" instead of "a&lt;b".
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

} // namespace

DBusDesktopNotifier::DBusDesktopNotifier(QObject* parent)
    : QObject(parent)
{
}

DBusDesktopNotifier::DBusDesktopNotifier(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
}

void DBusDesktopNotifier::Notify(const QString& title, const QString& text, Clicked clicked)
{
    if (!Connect())
        return;
    Notice notice { title, text, std::move(clicked) };
    // Tests whether the answer is known, not whether it is true: a service without markup also
    // takes this direct path.
    if (m_readsMarkup) {
        Send(notice);
        return;
    }
    m_waiting.append(std::move(notice));
    AskCapabilities();
}

bool DBusDesktopNotifier::Connect()
{
    // A bus given to the constructor is kept; only the default one is opened here.
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    if (!m_bus->isConnected()) {
        const QString why = m_bus->lastError().message();
        Failed(why.isEmpty() ? QStringLiteral("no session bus") : why);
        return false;
    }
    // The exchange makes the subscription happen once; a second one would deliver each signal
    // twice.
    if (!std::exchange(m_listening, true)) {
        m_bus->connect(
            kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
        m_bus->connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
            SLOT(notificationClosed(uint, uint)));
    }
    return true;
}

void DBusDesktopNotifier::AskCapabilities()
{
    // Notices that arrive during the query share its answer, so three quick ones cost one call and
    // are sent in order.
    if (m_askingCapabilities)
        return;
    m_askingCapabilities
        = new QDBusPendingCallWatcher(m_bus->asyncCall(serviceCall(QStringLiteral("GetCapabilities"))), this);
    connect(m_askingCapabilities, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* watcher) {
        watcher->deleteLater();
        m_askingCapabilities = nullptr;
        const QDBusPendingReply<QStringList> reply = *watcher;
        // The queue is emptied before the outcome is known, so after an error these notices are
        // dropped and not shown late.
        const QList<Notice> waiting = std::exchange(m_waiting, {});
        if (reply.isError()) {
            Failed(reply.error().message()); // asked again with the next notice: the service may start later
            return;
        }
        m_readsMarkup = reply.value().contains(QStringLiteral("body-markup"));
        for (const Notice& notice : waiting)
            Send(notice);
    });
}

void DBusDesktopNotifier::Send(const Notice& notice)
{
    const QString appId = QString::fromLatin1(kAppId);
    QDBusMessage call = serviceCall(QStringLiteral("Notify"));
    // Id 0 asks for a new notice instead of replacing one, the actions are a flat list of key and
    // label pairs, and -1 leaves the display time to the service.
    call << QStringLiteral("Velmora") << uint(0) << appId << notice.title
         << (*m_readsMarkup ? escapedForMarkup(notice.text) : notice.text)
         << QStringList { kDefaultAction, QStringLiteral("Abrir") }
         << QVariantMap { { QStringLiteral("desktop-entry"), appId } } << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call), this);
    // The callback is copied into the lambda because the id it is filed under exists only once the
    // service answers.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, clicked = notice.clicked](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            const QDBusPendingReply<uint> reply = *finished;
            if (reply.isError())
                Failed(reply.error().message());
            else
                m_shown.insert(reply.value(), clicked);
        });
}

void DBusDesktopNotifier::Failed(const QString& why)
{
    if (std::exchange(m_failureLogged, true))
        return;
    qCInfo(lcDesktopNotices).noquote() << "no desktop notifications in this run:" << why;
}

void DBusDesktopNotifier::actionInvoked(uint id, const QString& action)
{
    if (action != kDefaultAction)
        return;
    // Taken out before it runs, so a repeated signal finds nothing. An unknown id, such as another
    // application's notice, gives an empty function and is ignored.
    const Clicked clicked = m_shown.take(id);
    if (clicked)
        clicked();
}

void DBusDesktopNotifier::notificationClosed(uint id, uint)
{
    m_shown.remove(id);
}

} // namespace velmora
