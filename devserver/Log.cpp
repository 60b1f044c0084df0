#include "Log.h"

#include <QDateTime>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace velmora::devserver::Log {

namespace {
std::atomic<bool> g_quiet { false };
std::mutex g_lock;

void write(const QString& line)
{
    const QByteArray text = (QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz ")) + line).toUtf8();
    std::lock_guard guard(g_lock);
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
}
} // namespace

void setQuiet(bool quiet)
{
    g_quiet = quiet;
}

void request(const QString& line)
{
    if (!g_quiet)
        write(line);
}

void info(const QString& line)
{
    write(line);
}

} // namespace velmora::devserver::Log
