/*
 * Each notificationArrived signal is packed into a PushNotification, which Relay either drops or
 * hands to the notifier with a callback that ends in Clicked.
 */
#include "app/DesktopPushRelay.h"

#include <QGuiApplication>

namespace velmora {

DesktopPushRelay::DesktopPushRelay(
    LoopbackPushService* service, DesktopNotifier* notifier, QWindow* window, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_notifier(notifier)
    , m_window(window)
{
    connect(service, &LoopbackPushService::notificationArrived, this,
        [this](const QString& title, const QString& body, const QVariantMap& data) {
            Relay({ title, body, data });
        });
}

bool DesktopPushRelay::WindowActive() const
{
    return m_window && m_window->isVisible() && m_window->isActive()
        && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void DesktopPushRelay::Relay(const PushNotification& push)
{
    if (WindowActive())
        return;
    // The click can come long after Relay has returned, so the callback keeps its own copy of the
    // push and does nothing once the relay is gone.
    m_notifier->Notify(push.title, push.body, [relay = QPointer(this), push] {
        if (relay)
            relay->Clicked(push);
    });
}

void DesktopPushRelay::Clicked(const PushNotification& push)
{
    RaiseWindow();
    m_service->Open(push);
}

void DesktopPushRelay::RaiseWindow()
{
    if (!m_window)
        return;
    // Only the minimised bit is cleared, so a maximised window comes back maximised.
    m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

} // namespace velmora
