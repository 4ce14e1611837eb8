/*
 * Answers today's date, which a test's function supplies in place of the system date while one is
 * set.
 */
#include "Clock.h"

namespace {

std::function<QDate()> &overrideToday()
{
    static std::function<QDate()> instance;
    return instance;
}

} // namespace

QDate Clock::today()
{
    if (overrideToday())
        return overrideToday()();
    return QDate::currentDate();
}

void Clock::setOverride(std::function<QDate()> today)
{
    overrideToday() = std::move(today);
}
