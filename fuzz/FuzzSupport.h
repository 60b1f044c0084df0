#pragma once

// What every fuzz target shares: a Qt core application for the process (Qt's JSON and text
// classes want one for some of their paths) and quiet logs (a decoder's refusal is a log line,
// thousands of them a second would only slow the run).

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

namespace velmora::fuzz {

inline void startOnce()
{
    static int argc = 1;
    static char name[] = "velmora-fuzz";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        return new QCoreApplication(argc, argv);
    }();
    (void)app;
}

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace velmora::fuzz
