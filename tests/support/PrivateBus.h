/*
 * Starts a throwaway D-Bus daemon and opens named connections to it. The constructor writes a
 * config into a temporary folder, launches the daemon on it and reads the address it prints; that
 * address is then what a BusConnection takes. If a step fails, the address stays empty.
 */
#pragma once

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace velmora::test {

// A D-Bus daemon for one test: it listens in a folder of its own and activates no service.
class PrivateBus {
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !m_folder.isValid())
            return;
        const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                                  "<policy context='default'><allow send_destination='*' eavesdrop='true'/>"
                                  "<allow eavesdrop='true'/><allow own='*'/></policy></busconfig>")
                       .arg(m_folder.path())
                       .toUtf8());
        // Closing flushes the config to disk before the daemon reads it.
        file.close();
        // With --nofork the daemon stays this QProcess's own child, so the destructor's kill()
        // reaches it.
        m_daemon.start(daemon,
            { QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                QStringLiteral("--print-address") });
        const QDeadlineTimer deadline(10000);
        // One 10 s budget covers all the waits: output without a full line loops again with the
        // time left.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(int(deadline.remainingTime()))) { }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    const QString& address() const { return m_address; }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
};

// A named connection to a bus, closed with its owner.
class BusConnection {
public:
    BusConnection(const QString& address, const QString& name)
        : m_name(name)
        , m_bus(QDBusConnection::connectToBus(address, name))
    {
    }
    // Qt keeps connections by name, so the name given to connectToBus() is what closes this one.
    ~BusConnection() { QDBusConnection::disconnectFromBus(m_name); }
    QDBusConnection& bus() { return m_bus; }

private:
    QString m_name;
    QDBusConnection m_bus;
};

} // namespace velmora::test
