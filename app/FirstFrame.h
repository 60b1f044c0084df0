#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QQuickWindow>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <malloc.h>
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

// Where the resident memory is, in KiB, by what is mapped: the program's own file (its code, and
// the QML module's compiled views and resources, which are inside it), the shared libraries'
// code and data, the font files and the font configuration's cache, other files (the locale
// archive and the like), the anonymous memory (the allocator's heap and arenas, the threads'
// stacks, the renderer's buffers) and the rest ([vdso], the main stack).
struct ResidentSplit {
    long program = 0;
    long libraries = 0;
    long fonts = 0;
    long otherFiles = 0;
    long anonymous = 0;
    long other = 0;
};

inline bool isFontFile(const QByteArray& path)
{
    return path.startsWith("/usr/share/fonts/") || path.contains("/fontconfig/") || path.endsWith(".ttf")
        || path.endsWith(".otf") || path.endsWith(".ttc") || path.endsWith(".pfb");
}

inline long* splitShareOf(ResidentSplit& split, const QByteArray& path)
{
    if (path == QFile::encodeName(QCoreApplication::applicationFilePath()))
        return &split.program;
    if (path.isEmpty())
        return &split.anonymous;
    if (path.startsWith('['))
        return path == "[heap]" || path.startsWith("[anon") ? &split.anonymous : &split.other;
    if (isFontFile(path))
        return &split.fonts;
    if (path.contains(".so"))
        return &split.libraries;
    return &split.otherFiles;
}

// From /proc/self/smaps: a mapping's header line names its path (none for anonymous memory),
// its "Rss:" line says how much of it is resident.
inline ResidentSplit residentSplit()
{
    ResidentSplit split;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return split;
    long* share = &split.other;
    // Read a line at a time: the file says it is empty (size 0), so there is no end to test.
    for (QByteArray line = smaps.readLine(); !line.isEmpty(); line = smaps.readLine()) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields[0] == "Rss:")
            *share += fields.value(1).toLong();
        else if (fields.size() >= 5 && !fields[0].endsWith(':')) // "start-end perms offset dev inode path"
            share = splitShareOf(split, fields.mid(5).join(' '));
    }
    return split;
}

// The processor time this process has used so far, user and system, in milliseconds.
inline double processorMs(const rusage& usage)
{
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Prints what the process holds when the window has shown its first frame: the peak memory and
// the processor time, where the resident memory is and how much the allocator hands out, and the
// libraries mapped; then ends the run.
inline void quitAfterFirstFrame(QQuickWindow* window)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            rusage usage {};
            getrusage(RUSAGE_SELF, &usage);
            const struct mallinfo2 heap = mallinfo2();
            const ResidentSplit split = residentSplit();
            std::printf("first-frame peak-rss-kb=%ld cpu-ms=%.1f\n", usage.ru_maxrss, processorMs(usage));
            // Each first touch of a page of a file or of memory: much of the system's share of the time.
            std::printf("first-frame page-faults=%ld\n", usage.ru_minflt + usage.ru_majflt);
            std::printf("first-frame program-kb=%ld libraries-kb=%ld fonts-kb=%ld other-files-kb=%ld anonymous-kb=%ld "
                        "other-kb=%ld\n",
                split.program, split.libraries, split.fonts, split.otherFiles, split.anonymous, split.other);
            std::printf("first-frame heap-in-use-kb=%zu heap-free-kb=%zu\n", (heap.uordblks + heap.hblkhd) / 1024,
                heap.fordblks / 1024);
            std::printf("first-frame libraries=%s\n", qPrintable(mappedLibraries().join(QLatin1Char(','))));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::SingleShotConnection);
}
