/*
 * Keeps one longitude and latitude pair, fed by the setters and by device readings, and announces
 * it only when a value differs. Open() must run before GetGPSPosition() for a reading to arrive
 * here, since the request itself carries no callback. Closing only swaps the two panels; the pair
 * leaves through selectPosition() or the getters.
 */
#include "location/MapController.h"

#include "location/GPSController.h"
#include "ui/UtilsCommon.h"

namespace velmora {

MapController::MapController(QObject* parent)
    : QObject(parent)
    , m_x(GPSController::DefaultLongitude)
    , m_y(GPSController::DefaultLatitude)
{
    m_panel.hide();
}

void MapController::setCurrentPositionX(double x)
{
    if (x == m_x)
        return;
    m_x = x;
    emit positionChanged();
}

void MapController::setCurrentPositionY(double y)
{
    if (y == m_y)
        return;
    m_y = y;
    emit positionChanged();
}

QUrl MapController::MapUrl(double longitude, double latitude)
{
    // Latitude goes first, the reverse of the parameters, and the comma is encoded below: the
    // default position gives 20.101301%2C-98.762519.
    const QString query = QString::number(latitude, 'f', 6) + QLatin1Char(',') + QString::number(longitude, 'f', 6);
    return QUrl::fromEncoded(
        "https://www.google.com/maps/search/?api=1&query=" + QUrl::toPercentEncoding(query), QUrl::StrictMode);
}

QUrl MapController::mapUrl() const
{
    return MapUrl(m_x, m_y);
}

void MapController::setPnlMain(Widget* panel)
{
    if (m_pnlMain == panel)
        return;
    m_pnlMain = panel;
    emit pnlMainChanged();
}

void MapController::Open()
{
    // The unique connection lets Open() run again without SetPosition() being called twice per
    // reading.
    if (GPSController* gps = GPSController::Instance())
        connect(gps, &GPSController::onUserGPSHandle, this, &MapController::SetPosition, Qt::UniqueConnection);
}

void MapController::SetPosition(double x, double y)
{
    if (x == 0 || y == 0)
        return;
    // Compared before both are stored, so a move on both axes sends one signal and listeners never
    // see half a position.
    const bool moved = x != m_x || y != m_y;
    m_x = x;
    m_y = y;
    if (moved)
        emit positionChanged();
}

void MapController::ShowMap()
{
    if (UtilsCommon* utils = UtilsCommon::Instance())
        utils->HandlePlayTweenAlpha(&m_panel, true);
}

void MapController::GetGPSPosition()
{
    if (GPSController* gps = GPSController::Instance())
        gps->GetCurrentGPSPosition();
}

void MapController::UseUbication()
{
    close();
}

void MapController::CancelSelectUbication()
{
    close();
}

void MapController::close()
{
    UtilsCommon* utils = UtilsCommon::Instance();
    if (!utils)
        return;
    utils->HandlePlayTweenAlpha(&m_panel, false);
    utils->HandlePlayTweenAlpha(m_pnlMain, true);
}

void MapController::selectPosition()
{
    emit onUbicationSelectedHandle(m_x, m_y);
}

} // namespace velmora
