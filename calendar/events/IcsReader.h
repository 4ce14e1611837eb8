#pragma once

#include "CalendarEvent.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// Something in a calendar file that could not be read, by the line where it begins.
struct CalendarProblem {
    int line = 0;
    QString what;
};

struct CalendarRead {
    std::vector<CalendarEvent> events;
    std::vector<CalendarProblem> problems;
};

// Reads the events of an iCalendar file (RFC 5545) a slice at a time, so that a file of
// thousands of events never holds up the window that waits for it. Each event is parsed
// on its own by libical, with the file's time zones at hand: a broken event is left out
// and named, the rest are read. Cancelled events are left out; an occurrence moved or
// cancelled on its own (RECURRENCE-ID) replaces the one its repeating event would give.
class IcsReader {
public:
    explicit IcsReader(QByteArray text);
    ~IcsReader();
    IcsReader(const IcsReader &) = delete;
    IcsReader &operator=(const IcsReader &) = delete;

    // Reads up to `events` more events; true once the whole file is read.
    bool readSome(int events);
    bool done() const;
    // What was read; complete once done() is true.
    CalendarRead take();

    // The whole file at once.
    static CalendarRead read(const QByteArray &text);

    // Files larger than this are not read at all.
    static constexpr qint64 LargestFile = 64 * 1024 * 1024;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
