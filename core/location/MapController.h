#pragma once

#include "ui/Widget.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

namespace velmora {

// The location panel with which a form places a property: it holds a position, takes the
// device's one on request, and hands the chosen one to the form. The panel is `panel`
// ("pnlMap"), hidden until ShowMap(); `pnlMain` is the form's panel, brought back on closing.
//
//   MapController map;                      // a member of the screen's controller
//   map.setPnlMain(&ui("pnlMain"));
//   map.Open();
//   connect(&map, &MapController::onUbicationSelectedHandle, ...);
class MapController : public QObject {
    Q_OBJECT
    Q_PROPERTY(double currentPositionX READ currentPositionX WRITE setCurrentPositionX NOTIFY positionChanged)
    Q_PROPERTY(double currentPositionY READ currentPositionY WRITE setCurrentPositionY NOTIFY positionChanged)
    Q_PROPERTY(QUrl mapUrl READ mapUrl NOTIFY positionChanged)
    Q_PROPERTY(velmora::Widget* panel READ panel CONSTANT)
    Q_PROPERTY(velmora::Widget* pnlMain READ pnlMain WRITE setPnlMain NOTIFY pnlMainChanged)

public:
    explicit MapController(QObject* parent = nullptr);

    // Longitude and latitude, in decimal degrees.
    double currentPositionX() const { return m_x; }
    void setCurrentPositionX(double x);
    double currentPositionY() const { return m_y; }
    void setCurrentPositionY(double y);
    // The position on a map in the browser:
    // https://www.google.com/maps/search/?api=1&query=<latitude>,<longitude>, the query
    // percent-encoded.
    QUrl mapUrl() const;
    static QUrl MapUrl(double longitude, double latitude);

    Widget* panel() { return &m_panel; }
    Widget* pnlMain() const { return m_pnlMain; }
    void setPnlMain(Widget* panel);

    // Follows the device's readings from now on.
    Q_INVOKABLE void Open();
    // Takes a position when neither coordinate is zero.
    Q_INVOKABLE void SetPosition(double x, double y);
    Q_INVOKABLE void ShowMap();
    // Asks GPSController for the device's position; it arrives through SetPosition.
    Q_INVOKABLE void GetGPSPosition();
    // Both close the panel and bring pnlMain back; the position stays for the form to read.
    Q_INVOKABLE void UseUbication();
    Q_INVOKABLE void CancelSelectUbication();
    Q_INVOKABLE void selectPosition();

signals:
    void onUbicationSelectedHandle(double x, double y);
    void positionChanged();
    void pnlMainChanged();

private:
    void close();

    double m_x;
    double m_y;
    Widget m_panel { QStringLiteral("pnlMap"), this };
    QPointer<Widget> m_pnlMain;
};

} // namespace velmora
