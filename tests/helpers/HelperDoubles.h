#pragma once

#include "platform/LocationService.h"
#include "platform/ShareService.h"
#include "time/Clock.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

namespace velmora::test {

// A location service that follows a script on the manual clock: after Start() it reports
// Initializing for `initialisingMs` (for ever when negative), then `settlesTo`, with `fix` as
// its reading while Running. Installed while it lives; counts its starts and stops.
class ScriptedLocationService : public LocationService {
public:
    ScriptedLocationService() { install(this); }
    ~ScriptedLocationService() override
    {
        if (current() == this)
            install(nullptr);
    }

    void Start() override
    {
        ++starts;
        m_started = true;
        m_startedAt = Clock::now();
    }
    void Stop() override
    {
        ++stops;
        m_started = false;
    }
    Status status() const override
    {
        if (!m_started)
            return Status::Stopped;
        if (initialisingMs < 0 || m_startedAt.msecsTo(Clock::now()) < initialisingMs)
            return Status::Initializing;
        return settlesTo;
    }
    GeoFix lastFix() const override { return status() == Status::Running ? fix : GeoFix {}; }

    Status settlesTo = Status::Running;
    qint64 initialisingMs = 0;
    GeoFix fix;
    int starts = 0;
    int stops = 0;

private:
    bool m_started = false;
    QDateTime m_startedAt;
};

// A share service that records what it is asked to share and answers at once with `ok` and
// `error`. Installed while it lives.
class RecordingShareService : public ShareService {
public:
    struct Call {
        QString target; // "sheet" or "whatsapp"
        QString text;
        QImage picture;
    };

    RecordingShareService() { install(this); }
    ~RecordingShareService() override
    {
        if (current() == this)
            install(nullptr);
    }

    void Share(const QString& text, const QImage& picture, Done done) override
    {
        record(QStringLiteral("sheet"), text, picture, done);
    }
    void ShareWhatsApp(const QString& text, const QImage& picture, Done done) override
    {
        record(QStringLiteral("whatsapp"), text, picture, done);
    }

    QList<Call> calls;
    bool ok = true;
    QString error;

private:
    void record(const QString& target, const QString& text, const QImage& picture, const Done& done)
    {
        calls.append({ target, text, picture });
        if (done)
            done(ok, error);
    }
};

} // namespace velmora::test
