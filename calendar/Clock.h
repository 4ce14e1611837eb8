#pragma once

#include <QDate>

#include <functional>

// Today's date for the calendar. The program reads the local date afresh on every call;
// tests put a date of their own in its place.
class Clock {
public:
    static QDate today();
    // While set, today() answers with this instead of the system's date.
    static void setOverride(std::function<QDate()> today);
};
