/*
 * Provides positions from a fixed setting, a replayed NMEA log or the device, and chooses among
 * them. CreateLocationService only picks how a source will be made; QtLocationService calls that
 * maker at every Start(). From then on the source's signals move m_status and m_fix, which callers
 * poll through status() and lastFix(). Stop() drops the source but keeps the last fix until the
 * next Start().
 */
#include "platform/LocationServiceQt.h"

#include <QFile>
#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QLoggingCategory>
#include <QNmeaPositionInfoSource>

Q_LOGGING_CATEGORY(lcPosition, "velmora.position")

namespace velmora {

QtLocationService::QtLocationService(SourceMaker makeSource, QObject* parent)
    : QObject(parent)
    , m_makeSource(std::move(makeSource))
{
}

void QtLocationService::Start()
{
    // A repeated Start() first drops the running source and the old fix, so a position from an
    // earlier request cannot pass for a new one.
    dropSource();
    m_fix = {};
    m_source = m_makeSource ? m_makeSource(this) : nullptr;
    if (!m_source) {
        m_status = Status::Failed;
        return;
    }
    m_status = Status::Initializing;
    // Both signals are connected before startUpdates(), so that nothing reported while the source
    // starts is missed.
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo& info) {
        const QGeoCoordinate where = info.coordinate();
        // An update without valid coordinates leaves the status at Initializing, so the caller
        // goes on waiting.
        if (!where.isValid())
            return;
        // GeoFix holds the longitude first, the reverse of the "latitude,longitude" text.
        m_fix = { where.longitude(), where.latitude(), true };
        m_status = Status::Running;
    });
    // A timeout before the first fix does end the request as Failed.
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error error) {
        // A receiver that goes quiet after a fix still has that fix to give.
        if (error == QGeoPositionInfoSource::NoError
            || (error == QGeoPositionInfoSource::UpdateTimeoutError && m_status == Status::Running))
            return;
        qCWarning(lcPosition) << "position source error" << error;
        m_status = Status::Failed;
    });
    m_source->startUpdates();
}

void QtLocationService::Stop()
{
    dropSource();
    m_status = Status::Stopped;
}

bool QtLocationService::isEnabledByUser() const
{
    // Without a source, as before Start(), there is nothing to ask and the answer is true.
    return !m_source || m_source->supportedPositioningMethods() != QGeoPositionInfoSource::NoPositioningMethods;
}

void QtLocationService::dropSource()
{
    if (QGeoPositionInfoSource* source = m_source.data()) {
        // The pointer is cleared and the signals cut first, so that nothing emitted while stopping
        // can change the status. deleteLater() is needed because Stop() may be called from within
        // one of the source's own signals.
        m_source.clear();
        source->disconnect(this);
        source->stopUpdates();
        source->deleteLater();
    }
}

namespace {

// Replays the log with the pauses between its sentences.
QGeoPositionInfoSource* nmeaReplay(const QString& path, QObject* parent)
{
    auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
    // The file is a child of the source, so it lives as long as the replay and goes with it, also
    // in the failure branch below.
    auto* file = new QFile(path, source);
    if (!file->open(QIODevice::ReadOnly)) {
        qCWarning(lcPosition).noquote() << "the NMEA log cannot be read:" << path << file->errorString();
        delete source;
        return nullptr;
    }
    source->setDevice(file);
    return source;
}

} // namespace

bool ParsePosition(const QString& text, double* latitude, double* longitude)
{
    // A decimal comma is refused: "19,43,-99,13" splits into four parts.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    bool latOk = false;
    bool lonOk = false;
    const double lat = parts.at(0).trimmed().toDouble(&latOk);
    const double lon = parts.at(1).trimmed().toDouble(&lonOk);
    // The limits themselves are accepted: a latitude of 90 passes, 91 does not. The outputs are
    // written only after every check, so a refused text leaves them untouched.
    if (!latOk || !lonOk || lat < -90 || lat > 90 || lon < -180 || lon > 180)
        return false;
    *latitude = lat;
    *longitude = lon;
    return true;
}

std::unique_ptr<LocationService> CreateLocationService(
    const QString& position, const QString& nmeaLog, QString* description)
{
    auto say = [description](const QString& text) {
        if (description)
            *description = text;
    };
    if (!position.isEmpty()) {
        double latitude = 0;
        double longitude = 0;
        if (ParsePosition(position, &latitude, &longitude)) {
            say(QStringLiteral("fixed position %1").arg(position));
            return std::make_unique<FixedLocationService>(latitude, longitude);
        }
        qCWarning(lcPosition).noquote() << "VELMORA_POSITION is not \"latitude,longitude\":" << position;
    }
    if (!nmeaLog.isEmpty()) {
        // Only existence is checked here. A log that exists but cannot be opened is still chosen,
        // and each Start() then fails instead of falling back to the device.
        if (QFile::exists(nmeaLog)) {
            say(QStringLiteral("NMEA log %1").arg(nmeaLog));
            return std::make_unique<QtLocationService>(
                [nmeaLog](QObject* parent) { return nmeaReplay(nmeaLog, parent); });
        }
        qCWarning(lcPosition).noquote() << "VELMORA_NMEA_LOG names no file:" << nmeaLog;
    }
    if (QGeoPositionInfoSource::availableSources().isEmpty()) {
        say(QStringLiteral("no position source"));
        // The empty maker gives Start() no source, so callers get a service that reports Failed
        // rather than a null pointer.
        return std::make_unique<QtLocationService>(QtLocationService::SourceMaker {});
    }
    say(QStringLiteral("the device's position source"));
    return std::make_unique<QtLocationService>(
        [](QObject* parent) { return QGeoPositionInfoSource::createDefaultSource(parent); });
}

std::unique_ptr<LocationService> CreateLocationService(QString* description)
{
    return CreateLocationService(
        qEnvironmentVariable("VELMORA_POSITION"), qEnvironmentVariable("VELMORA_NMEA_LOG"), description);
}

} // namespace velmora
