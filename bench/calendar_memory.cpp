// The memory a calendar of 10,000 events costs the tool: the resident memory of this
// process before reading, at its peak while reading, and after, with the events kept
// and the file's text and the reader gone. Goal: under 20 MB kept for 10,000 events.
//
//   calendar_memory [EVENTS]
//
// The file is made up in code (CalendarFile.h) and written to a temporary folder first,
// so that making it up is not counted; then it is read from disk as the tool reads it.
#include "CalendarFile.h"
#include "IcsReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// VmRSS or VmHWM from /proc/self/status, in MB.
double statusMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field)) + 1).trimmed().split(' ').front().toDouble() / 1024;
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    const int events = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("personal.ics"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(CalendarFile::generate(events)) < 0)
            return 1;
    }
    malloc_trim(0);
    // Reset the peak to what is resident now (Linux 4.0 and later).
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const double before = statusMb("VmRSS:");

    std::vector<CalendarEvent> kept;
    qint64 size = 0;
    {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray text = in.read(IcsReader::LargestFile + 1);
        size = text.size();
        kept = IcsReader::read(text).events;
    }
    const double peak = statusMb("VmHWM:");
    const double after = statusMb("VmRSS:");
    malloc_trim(0);
    const double trimmed = statusMb("VmRSS:");

    std::printf("%d events read, %zu kept, file %.1f MB\n", events, kept.size(), size / 1048576.0);
    std::printf("resident before reading  %6.1f MB\n", before);
    std::printf("peak while reading       %6.1f MB  (+%.1f MB)\n", peak, peak - before);
    std::printf("after, events kept       %6.1f MB  (+%.1f MB)\n", after, after - before);
    std::printf("after malloc_trim        %6.1f MB  (+%.1f MB)\n", trimmed, trimmed - before);
    return 0;
}
