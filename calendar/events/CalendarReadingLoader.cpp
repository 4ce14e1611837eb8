/*
 * Loads the calendar reading library from the modules folder beside the program on the first call
 * and keeps its table, or the loader's error text, for every later call.
 */
#include "CalendarReading.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

struct Loaded {
    const CalendarReading *table = nullptr;
    QString error;
};

const Loaded &loaded()
{
    // Only from the modules folder beside the program, where it is installed with it.
    static const Loaded module = [] {
        QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/modules/libdatelet-calendar-files.so"));
        using Entry = const CalendarReading *(*)();
        const auto entry = reinterpret_cast<Entry>(library.resolve("trayletsCalendarReading"));
        Loaded result;
        // Without the entry point the table stays null, and the library's error text says why.
        if (entry)
            result.table = entry();
        else
            result.error = library.errorString();
        return result;
    }();
    return module;
}

} // namespace

const CalendarReading *calendarReading()
{
    return loaded().table;
}

QString calendarReadingError()
{
    return loaded().error;
}
