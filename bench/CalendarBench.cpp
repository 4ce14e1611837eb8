// Reading a calendar file of 10,000 events and laying out one month of it (Google
// Benchmark). Goal: the whole file read in under 100 ms. The file is made up in code
// (CalendarFile.h); the user's zone is Berlin's.
//   read_whole_file    IcsReader::read over the file's text
//   read_in_slices     the tool's way: CalendarSet reads the file from disk a slice at a
//                      time from the event loop, until it tells that events changed
//   month_in_the_middle  eventsOfMonth for January 2026, with the file's repeating events
//   month_of_wild_rules  eventsOfMonth over 40 events that repeat every second: the
//                      bound on a month's work
#include "CalendarFile.h"
#include "CalendarSet.h"
#include "IcsReader.h"
#include "MonthEvents.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace {

constexpr int Events = 10000;

const QByteArray &file()
{
    static const QByteArray text = CalendarFile::generate(Events);
    return text;
}

void readWholeFile(benchmark::State &state)
{
    size_t read = 0;
    for (auto _ : state)
        read = IcsReader::read(file()).events.size();
    state.SetLabel(std::to_string(read) + " events, " + std::to_string(file().size() / 1024) + " KB");
}
BENCHMARK(readWholeFile)->Unit(benchmark::kMillisecond);

void readInSlices(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("personal.ics"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file()) != file().size()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    out.close();
    int events = 0;
    for (auto _ : state) {
        CalendarSet set;
        QEventLoop loop;
        QObject::connect(&set, &CalendarSet::eventsChanged, &loop, &QEventLoop::quit);
        set.setChoices({{path, false}});
        loop.exec();
        state.PauseTiming();
        events = 0;
        for (int month = 1; month <= 12; ++month)
            for (const auto &day : set.month(2026, month))
                events += static_cast<int>(day.size());
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(events) + " shown in 2026");
}
BENCHMARK(readInSlices)->Unit(benchmark::kMillisecond);

void monthInTheMiddle(benchmark::State &state)
{
    const CalendarRead read = IcsReader::read(file());
    size_t shown = 0;
    for (auto _ : state) {
        const MonthDays days = eventsOfMonth({{&read.events, false}}, 2026, 1);
        shown = 0;
        for (const auto &day : days)
            shown += day.size();
    }
    state.SetLabel(std::to_string(shown) + " shown");
}
BENCHMARK(monthInTheMiddle)->Unit(benchmark::kMillisecond);

void monthOfWildRules(benchmark::State &state)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (int n = 0; n < 40; ++n)
        text += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(n) + "\r\nDTSTART:19000101T000000Z\r\n"
                + (n % 2 ? "RRULE:FREQ=SECONDLY\r\n" : "RRULE:FREQ=SECONDLY;COUNT=2000000000\r\n") + "END:VEVENT\r\n";
    text += "END:VCALENDAR\r\n";
    const CalendarRead read = IcsReader::read(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(eventsOfMonth({{&read.events, false}}, 2026, 1));
}
BENCHMARK(monthOfWildRules)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
