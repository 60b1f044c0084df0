/*
 * Turns alert records into the texts, colours, pictures and buttons of the alert cards and history
 * items. Both filling functions read the optional parts of an alert through small accessors that
 * give an empty record when a part is missing, so labels come out blank and no null check is
 * needed at each field. The viewer passed in decides which button is offered. Nothing about an
 * alert is kept between calls. The position functions compare an alert's coordinates exactly with
 * the location service's fallback pair, which works only while coordinates are sent unrounded.
 */
#include "security/AlertCards.h"

#include "location/GPSController.h"
#include "records/AccessValues.h"
#include "security/records/CodeDisplay.h"
#include "security/records/PlacePictures.h"
#include "sharing/ExternalAddress.h"
#include "text/DisplayText.h"
#include "ui/UtilsCommon.h"
#include "ui/ViewState.h"

#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace velmora {

namespace {

const QString kNoPlace;

// Returns a reference into the alert, so the result must not outlive it. The static empty record
// gives the reference something lasting to point to when the alert has no place; raiserOf() and
// homeOf() work the same way.
const VigilantinPlace& placeOf(const VigilantAlert& alert)
{
    static const VigilantinPlace none;
    return alert.Place ? *alert.Place : none;
}

const ProfileUserNeighbor& raiserOf(const VigilantAlert& alert)
{
    static const ProfileUserNeighbor none;
    return alert.UserNeighbor ? *alert.UserNeighbor : none;
}

const NeighborProperty& homeOf(const VigilantAlert& alert)
{
    static const NeighborProperty none;
    return alert.Property ? *alert.Property : none;
}

// With an empty address, or no UtilsCommon instance, the widget keeps the picture it has.
void downloadInto(Widget& widget, const QString& address)
{
    if (address.isEmpty())
        return;
    if (UtilsCommon* utils = UtilsCommon::Instance())
        utils->GetTextureWWW(address, &widget);
}

// Exactly one of the two buttons is shown in every case. On the neighbour watch the guard gets
// btnReport and a neighbour gets btnSaveReport; on the SOS screen both get btnReport, with
// different captions.
void showButtons(ViewState& card, AlertViewer viewer, bool inReportPanel)
{
    Widget& report = card(QStringLiteral("btnReport"));
    Widget& save = card(QStringLiteral("btnSaveReport"));
    if (inReportPanel) {
        report.hide();
        save.show();
        save.setText(QStringLiteral("Enviar reporte"));
        return;
    }
    // The guard (and anybody on the SOS screen) writes a report in the report panel; a
    // neighbour acknowledges a neighbour-watch alert at once.
    const bool writesReport = viewer.guard || viewer.screen == AlertScreen::Sos;
    report.setShown(writesReport);
    report.setText(viewer.guard ? QStringLiteral("Atender alerta") : QStringLiteral("Reportar"));
    save.setShown(!writesReport);
    save.setText(AlertReport::Acknowledged);
}

void fillPictures(ViewState& card, const VigilantAlert& alert)
{
    if (alert.Images.isEmpty())
        return;
    int index = 0;
    // index++ hands out the old value, so three addresses fill Picture0 to Picture2 and leave
    // index at 3, the count the grid needs below.
    for (const QString& address : alert.Images)
        downloadInto(card(QStringLiteral("Picture%1").arg(index++)), address);
    card(QStringLiteral("gridImages")).setIndex(index);
}

QColor emergencyColour(const QString& emergency)
{
    static const QHash<QString, QColor> colours {
        { Emergency::SuspiciousActivity, QColor(0xef, 0x6c, 0x00) },
        { Emergency::ToxicLeak, QColor(0x55, 0x8b, 0x2f) },
        { Emergency::Fire, QColor(0xc6, 0x28, 0x28) },
        { Emergency::Robbery, QColor(0x45, 0x27, 0xa0) },
        { Emergency::Medical, QColor(0x15, 0x65, 0xc0) },
    };
    // A name that is not in the table gives a default QColor, which is invalid; emergencySprite()
    // uses that to tell that there is no sprite.
    return colours.value(emergency);
}

// The white mark on the sprite's disc, drawn in a 100 x 100 box.
QPainterPath emergencyMark(const QString& emergency)
{
    QPainterPath mark;
    if (emergency == Emergency::SuspiciousActivity) { // an eye
        mark.moveTo(18, 50);
        mark.quadTo(50, 18, 82, 50);
        mark.quadTo(50, 82, 18, 50);
        mark.addEllipse(QPointF(50, 50), 10, 10);
    } else if (emergency == Emergency::ToxicLeak) { // a drop
        mark.moveTo(50, 18);
        mark.cubicTo(70, 45, 72, 55, 72, 62);
        // The box is centred on (50, 62) with radius 22, so the arc starts at (72, 62), where the
        // curve above ended, runs clockwise through the bottom and ends at (28, 62).
        mark.arcTo(28, 40, 44, 44, 0, -180);
        mark.cubicTo(28, 55, 30, 45, 50, 18);
    } else if (emergency == Emergency::Fire) { // a flame
        mark.moveTo(50, 15);
        mark.cubicTo(78, 45, 76, 82, 50, 84);
        mark.cubicTo(24, 82, 22, 55, 40, 40);
        mark.cubicTo(40, 55, 48, 58, 50, 15);
    } else if (emergency == Emergency::Robbery) { // a shield
        mark.moveTo(50, 16);
        mark.lineTo(78, 28);
        mark.cubicTo(78, 58, 66, 74, 50, 84);
        mark.cubicTo(34, 74, 22, 58, 22, 28);
        mark.closeSubpath();
    } else if (emergency == Emergency::Medical) { // a cross
        mark.addRect(42, 20, 16, 60);
        mark.addRect(20, 42, 60, 16);
        // The bars overlap in the square from 42 to 58. The default odd-even fill would leave that
        // square empty and put a hole in the middle of the cross.
        mark.setFillRule(Qt::WindingFill);
    }
    return mark;
}

} // namespace

QString alertReportTimeText(const QDateTime& registered)
{
    return QStringLiteral("Hora de reporte: ") + display::DateTime(registered);
}

QString alertRaiserText(AlertScreen screen, const VigilantAlert& alert)
{
    const ProfileUserNeighbor& raiser = raiserOf(alert);
    const QString name = screen == AlertScreen::Sos ? personNameText(raiser) : raiser.Name;
    return name + QStringLiteral(" en ") + propertyAddressText(homeOf(alert));
}

void fillAlertCard(ViewState& card, const VigilantAlert& alert, AlertViewer viewer, bool inReportPanel)
{
    const VigilantinPlace& place = placeOf(alert);
    card(QStringLiteral("NamePlace")).setText(place.Name);
    card(QStringLiteral("NameUser")).setText(alertRaiserText(viewer.screen, alert));
    card(QStringLiteral("NameEmergency")).setText(alert.Emergency);
    card(QStringLiteral("DateRegister")).setText(alertReportTimeText(alert.RegisterDate));
    Widget& sprite = card(QStringLiteral("ImageEmergency"));
    sprite.setText(alert.Emergency);
    sprite.setPicture(emergencySprite(alert.Emergency));
    if (alert.Place)
        showPlacePicture(card(QStringLiteral("ImagePlace")), place);
    downloadInto(card(QStringLiteral("ImageUser")), raiserOf(alert).ImageProfile);
    showButtons(card, viewer, inReportPanel);
    const bool sos = viewer.screen == AlertScreen::Sos;
    // The location button and the "no position" notice exclude each other, and neither is shown on
    // the neighbour watch.
    card(QStringLiteral("btnLocation")).setShown(sos && !alertHasNoPosition(alert));
    Widget& noPosition = card(QStringLiteral("NoLocation"));
    noPosition.setText(QStringLiteral("Sin ubicación del teléfono"));
    noPosition.setShown(sos && alertHasNoPosition(alert));
    // An SOS card ends here, with its description hidden and no alert pictures requested.
    if (viewer.screen == AlertScreen::Sos) {
        card(QStringLiteral("Description")).hide();
        return;
    }
    card(QStringLiteral("Description")).setText(alert.Description);
    fillPictures(card, alert);
}

// Once View is set nobody is offered the button. Before that any viewer may act on a
// neighbour-watch alert, but only the guard on an SOS.
bool historyOffersAction(const VigilantAlert& alert, AlertViewer viewer)
{
    if (alert.View)
        return false;
    return viewer.screen == AlertScreen::NeighbourWatch || viewer.guard;
}

// The report and its date are shown only for a finished alert; any other status shows the waiting
// texts, even if the record holds a report. A status that is neither active nor done leaves the
// label's colour alone.
void fillHistoryItem(ViewState& item, const VigilantAlert& alert, AlertViewer viewer, QColor active, QColor done)
{
    const bool attended = alert.Status == AlertStatus::Done;
    const ProfileUserNeighbor& raiser = raiserOf(alert);
    const NeighborProperty& home = homeOf(alert);
    Widget& status = item(QStringLiteral("Status"));
    status.setText(alertStatusText(alert.Status));
    if (alert.Status == AlertStatus::Active)
        status.setColor(active);
    else if (attended)
        status.setColor(done);
    item(QStringLiteral("DateReport")).setText(attended ? codeDateText(alert.ReportDate) : QStringLiteral("En espera"));
    item(QStringLiteral("Date")).setText(codeDateText(alert.RegisterDate));
    item(QStringLiteral("Report")).setText(attended ? alert.Report : QStringLiteral("No atendida"));
    item(QStringLiteral("Content")).setText(alert.Description);
    item(QStringLiteral("Type")).setText(alert.Emergency);
    // One arg() call with four strings replaces in a single pass, so a "%3" inside a name is not
    // filled in. That form takes strings, hence the number is converted first.
    item(QStringLiteral("User"))
        .setText(QStringLiteral("%1 %2 - %3 #%4")
                     .arg(raiser.Name, raiser.LastName, home.Street, QString::number(home.NumExt)));
    Widget& button = item(QStringLiteral("btnDone"));
    button.setShown(historyOffersAction(alert, viewer));
    button.setText(viewer.guard ? QStringLiteral("Atender alerta") : AlertReport::Acknowledged);
    if (!alert.Images.isEmpty())
        downloadInto(item(QStringLiteral("Image")), alert.Images.first());
}

QImage emergencySprite(const QString& emergency)
{
    const QColor colour = emergencyColour(emergency);
    if (!colour.isValid())
        return {};
    // A new QImage holds undefined pixels, so it is filled before painting. The scale of 0.96 maps
    // the 100-unit box of the marks onto 96 pixels; the disc spans 1.92 to 94.08 and keeps its
    // smoothed edge inside the image.
    QImage sprite(96, 96, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(0.96, 0.96);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(2, 2, 96, 96));
    painter.setBrush(Qt::white);
    painter.drawPath(emergencyMark(emergency));
    if (emergency == Emergency::SuspiciousActivity) {
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(50, 50), 5, 5);
    }
    return sprite;
}

// The host is joined into the address as it stands, so it must pass IsPlainHost() first.
// Percent-encoding keeps a "&" or "#" in a coordinate from starting another part of the address.
QUrl alertMapAddress(const QString& host, const VigilantAlert& alert)
{
    if (!ExternalAddress::IsPlainHost(host))
        return {};
    const QByteArray address = "https://" + host.toLatin1() + "/maps?q=loc:" + QUrl::toPercentEncoding(alert.Longuitude)
        + ',' + QUrl::toPercentEncoding(alert.Latitude);
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

bool isFallbackPosition(double longitude, double latitude)
{
    return longitude == GPSController::DefaultLongitude && latitude == GPSController::DefaultLatitude;
}

bool alertHasNoPosition(const VigilantAlert& alert)
{
    bool longitudeRead = false;
    bool latitudeRead = false;
    const double longitude = alert.Latitude.trimmed().toDouble(&longitudeRead);
    const double latitude = alert.Longuitude.trimmed().toDouble(&latitudeRead);
    return longitudeRead && latitudeRead && isFallbackPosition(longitude, latitude);
}

// Rounding here would change the fallback pair on its way through the server, and the exact
// comparison in isFallbackPosition() would no longer recognise it.
QString coordinateText(double degrees)
{
    return QString::number(degrees, 'g', QLocale::FloatingPointShortest);
}

} // namespace velmora
