#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QQuickWindow>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <sys/resource.h>

// The shared libraries this process has mapped, by file name ("libQt6Core.so.6.4.2"); empty
// where the system has no /proc.
inline QStringList mappedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> names;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int path = line.indexOf('/');
        if (path >= 0 && line.contains(".so"))
            names.insert(QFileInfo(QString::fromLocal8Bit(line.mid(path))).fileName());
    }
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted;
}

// Prints the peak memory and the libraries mapped when the window has shown its first frame,
// then ends the run.
inline void quitAfterFirstFrame(QQuickWindow* window)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            rusage usage {};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("first-frame peak-rss-kb=%ld\n", usage.ru_maxrss);
            std::printf("first-frame libraries=%s\n", qPrintable(mappedLibraries().join(QLatin1Char(','))));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::SingleShotConnection);
}
