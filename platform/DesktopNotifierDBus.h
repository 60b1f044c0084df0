#pragma once

#include "platform/DesktopNotifier.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>

#include <optional>

class QDBusPendingCallWatcher;

namespace velmora {

// Notices through the freedesktop notification service (org.freedesktop.Notifications on the
// session bus), as the installed application org.velmora.Velmora with one action, "Abrir",
// the one a click on the notice invokes.
//
// The bus is reached on the first notice, not at start-up. The service's capabilities are
// asked for once: a service that reads markup in the text gets it escaped, one that does not
// gets it as it is. Without a bus or a service the notices are dropped; the first failure of
// the run is logged, the later ones are not.
class DBusDesktopNotifier : public QObject, public DesktopNotifier {
    Q_OBJECT

public:
    // On the session bus.
    explicit DBusDesktopNotifier(QObject* parent = nullptr);
    // On this bus instead.
    explicit DBusDesktopNotifier(const QDBusConnection& bus, QObject* parent = nullptr);

    void Notify(const QString& title, const QString& text, Clicked clicked) override;

    static constexpr const char* kAppId = "org.velmora.Velmora";

private slots:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    struct Notice {
        QString title;
        QString text;
        Clicked clicked;
    };

    bool Connect();
    void AskCapabilities();
    void Send(const Notice& notice);
    void Failed(const QString& why);

    std::optional<QDBusConnection> m_bus; // the session bus: none until the first notice
    bool m_listening = false;
    std::optional<bool> m_readsMarkup; // unknown until the service answers
    QDBusPendingCallWatcher* m_askingCapabilities = nullptr;
    QList<Notice> m_waiting; // notices waiting for the capabilities
    QHash<uint, Clicked> m_shown;
    bool m_failureLogged = false;
};

} // namespace velmora
