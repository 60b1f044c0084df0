#pragma once

#include <QProcess>
#include <QString>

#include <memory>

namespace velmora::load {

// The stand-in server under load: its binary on a free loopback port with a fresh database of
// this run, quiet (no request log), ended with SIGTERM as a service manager would.
class LoadServer {
public:
    LoadServer(QString program, QString dbPath, QString prefsKey, QString demoPassword);
    ~LoadServer();

    bool start(QString* error);
    void stop();
    int port() const { return m_port; }

private:
    QString m_program;
    QString m_dbPath;
    QString m_prefsKey;
    QString m_demoPassword;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

} // namespace velmora::load
