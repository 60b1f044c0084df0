#pragma once

// How alerts read on the two alert screens: the alert card (an active alert, or the report
// panel), the history item, the emergency sprite and the map address of an SOS position.

#include "security/records/AlertRecords.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QUrl>

namespace velmora {

class ViewState;

// Which of the two twin screens an alert is shown on.
enum class AlertScreen { NeighbourWatch, Sos };

// Who looks at the card: the guard station or anybody else.
struct AlertViewer {
    AlertScreen screen = AlertScreen::NeighbourWatch;
    bool guard = false;
};

// "Hora de reporte: yyyy/MM/dd HH:mm".
QString alertReportTimeText(const QDateTime& registered);

// The raiser and the home: neighbour watch "{Name} en {Street} #{NumExt}", SOS
// "{Name} {LastName} en {Street} #{NumExt}".
QString alertRaiserText(AlertScreen screen, const VigilantAlert& alert);

// Fills the card's named widgets: labels, place and raiser pictures (a download for the
// raiser), the emergency sprite, the pictures of a neighbour-watch alert ("Picture0"... with
// their count in "gridImages".index). `inReportPanel`: the card is the report panel, whose
// "btnSaveReport" sends the typed report; in the list the card shows the button the viewer
// acts with.
void fillAlertCard(ViewState& card, const VigilantAlert& alert, AlertViewer viewer, bool inReportPanel);

// An item of the history table. "btnDone" is shown only when the viewer may act on the alert.
void fillHistoryItem(ViewState& item, const VigilantAlert& alert, AlertViewer viewer, QColor active, QColor done);
// Whether a history item offers its button to this viewer.
bool historyOffersAction(const VigilantAlert& alert, AlertViewer viewer);

// The picture of an emergency sprite; a null picture for a name that has none (a custom SOS text).
QImage emergencySprite(const QString& emergency);

// The maps page of an SOS alert's position: https://<host>/maps?q=loc:<Longuitude>,<Latitude>
// (the alert's Longuitude holds the latitude, so the latitude comes first), each value
// percent-encoded. An empty address when the host is not a plain host name.
QUrl alertMapAddress(const QString& host, const VigilantAlert& alert);

// The pair the location service holds until the device gives a position (longitude, latitude):
// an alert sent with exactly this pair was raised without a fix. The pair is a real place
// elsewhere, so it is never shown as the alert's position.
bool isFallbackPosition(double longitude, double latitude);
// The alert's coordinates are that pair (its Latitude holds the longitude sent, its
// Longuitude the latitude).
bool alertHasNoPosition(const VigilantAlert& alert);

// A coordinate as the server receives it: the shortest decimal text that reads back the same
// number, never locale-formatted (-98.762519, -99.1).
QString coordinateText(double degrees);

} // namespace velmora
