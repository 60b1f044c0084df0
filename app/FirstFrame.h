#pragma once

#include <QCoreApplication>
#include <QQuickWindow>

#include <cstdio>
#include <sys/resource.h>

// Prints the peak memory when the window has shown its first frame, then ends the run.
inline void quitAfterFirstFrame(QQuickWindow* window)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("first-frame peak-rss-kb=%ld\n", usage.ru_maxrss);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }, Qt::SingleShotConnection);
}
