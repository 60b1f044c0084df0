#pragma once

#include "platform/DesktopNotifier.h"
#include "platform/LoopbackPushService.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace velmora {

// While the window is not in front of the user (another application active, the window hidden
// or minimised), every push that arrives is also shown by the desktop's notification service.
// Clicking that notice brings the window back and opens the push as a tap on its banner does.
class DesktopPushRelay : public QObject {
    Q_OBJECT

public:
    DesktopPushRelay(
        LoopbackPushService* service, DesktopNotifier* notifier, QWindow* window, QObject* parent = nullptr);

    // Whether the user has the window in front of them: the in-app banner is enough then.
    bool WindowActive() const;

private:
    void Relay(const PushNotification& push);
    void Clicked(const PushNotification& push);
    void RaiseWindow();

    LoopbackPushService* m_service;
    DesktopNotifier* m_notifier;
    QPointer<QWindow> m_window;
};

} // namespace velmora
