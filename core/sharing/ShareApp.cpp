/*
 * Composes the Spanish invitation from the two store links and hands it to the installed share
 * service. ShareAppHandled leaves the work to share() through a zero-delay timer, and the service
 * reports the outcome to a callback that only logs it. The logging category defined here also
 * serves ExternalAddress.cpp.
 */
#include "sharing/ShareApp.h"

#include "platform/ShareService.h"
#include "time/Clock.h"

#include <QImage>

Q_LOGGING_CATEGORY(lcSharing, "velmora.sharing")

namespace velmora {

ShareApp::ShareApp(QObject* parent)
    : ShareApp(StoreLinks::fromEnvironment(), parent)
{
}

ShareApp::ShareApp(StoreLinks links, QObject* parent)
    : QObject(parent)
    , m_links(std::move(links))
{
}

QString ShareApp::Text(const StoreLinks& links)
{
    return QStringLiteral("Estoy usando Velmora para administrar mis propiedades descarga la aplicación para Android ")
        + links.android + QStringLiteral(" y iOS ") + links.ios;
}

QString ShareApp::Text() const
{
    return Text(m_links);
}

void ShareApp::ShareAppHandled()
{
    // The end of the frame: the button's own work is done before the sheet covers the window.
    Clock::singleShot(this, 0, [this] { share(); });
}

void ShareApp::share()
{
    ShareService* service = ShareService::current();
    if (!service) {
        qCWarning(lcSharing).noquote() << QStringLiteral("Failed to share: ") + QStringLiteral("no share service");
        return;
    }
    // The callback captures nothing, so it stays valid even if this ShareApp is gone when the
    // service answers.
    service->Share(Text(), QImage(), [](bool ok, const QString& error) {
        if (ok)
            qCInfo(lcSharing).noquote() << QStringLiteral("Sharing started ");
        else
            qCWarning(lcSharing).noquote() << QStringLiteral("Failed to share: ") + error;
    });
}

} // namespace velmora
