#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// How the calendar writes weekday and month names into boxes of a fixed width. Locales
// whose short names are whole words ("segunda", "Jumatatu") fall back to shorter forms,
// the same form for every name of a row, so the headings stay alike.
namespace NameFitting {

using Fits = std::function<bool(const QString &)>;

// The first N letters of each name, when that makes a proper abbreviation: the names are
// written in a script that abbreviates by cutting words short (Latin, Greek, Cyrillic)
// and the cut names are still told apart. Empty otherwise.
QStringList prefixes(const QStringList &names, int letters);

// The weekday headings: the short names when every one fits; else their three- or
// two-letter beginnings (see prefixes); else the narrow names.
QStringList weekdayHeadings(const QStringList &shortNames, const QStringList &narrowNames, const Fits &fits);

// The heading of the week-number column, written like the weekday headings beside it: a
// capital first letter where they begin with one, no closing full stop where none of them
// ends with one. The locale's abbreviated word for a week when it fits; else its narrow
// word; else the first three or two letters of either (see prefixes); else "#".
QString weekHeading(const QString &abbreviated, const QString &narrow, const QStringList &weekdayHeadings,
                    const Fits &fits);

// The first list of names in which every name fits, or -1 when none does.
int firstFitting(const QList<QStringList> &candidates, const Fits &fits);

} // namespace NameFitting
