/*
 * Builds lists of candidate headings, longest form first, and takes the first list in which every
 * name passes the caller's fits test. prefixes gives cut-down forms only when every name is in
 * Latin, Greek or Cyrillic letters and the cut names stay distinct. styledLike first matches the
 * week word to the weekday headings' capital letter and full stop.
 */
#include "NameFitting.h"

#include <QSet>

#include <algorithm>

namespace NameFitting {

namespace {

bool cutsWordsShort(const QString &name)
{
    // Only letters are checked: a name without letters passes.
    for (const QChar ch : name) {
        if (!ch.isLetter())
            continue;
        const QChar::Script script = ch.script();
        if (script != QChar::Script_Latin && script != QChar::Script_Greek && script != QChar::Script_Cyrillic)
            return false;
    }
    return true;
}

bool allFit(const QStringList &names, const Fits &fits)
{
    // An empty list never fits. So an empty result from prefixes, meaning it could not abbreviate,
    // is passed over rather than chosen.
    return !names.isEmpty() && std::all_of(names.begin(), names.end(), fits);
}

// A word for a heading in the manner of the headings beside it.
QString styledLike(QString word, const QStringList &headings)
{
    const auto endsWithStop = [](const QString &heading) { return heading.endsWith(QLatin1Char('.')); };
    // For example, "wk." beside "Mon", "Tue" and so on loses its stop, and then becomes "Wk"
    // because every heading starts with a capital.
    if (word.endsWith(QLatin1Char('.')) && std::none_of(headings.begin(), headings.end(), endsWithStop))
        word.chop(1);
    const auto capitalised = [](const QString &heading) { return !heading.isEmpty() && heading[0].isUpper(); };
    if (!headings.isEmpty() && std::all_of(headings.begin(), headings.end(), capitalised))
        word = word.left(1).toUpper() + word.mid(1);
    return word;
}

} // namespace

QStringList prefixes(const QStringList &names, int letters)
{
    QStringList cut;
    QSet<QString> seen;
    for (const QString &name : names) {
        if (!cutsWordsShort(name))
            return {};
        QString part;
        for (const QChar ch : name) {
            // The cut stops at the first character that is not a letter, so "Sat." cut to three
            // letters is "Sat".
            if (part.size() >= letters || !ch.isLetter())
                break;
            part += ch;
        }
        // Names are compared in lower case. "Juin" and "Juillet" cut to three letters both give
        // "jui", so the whole cut fails.
        if (part.isEmpty() || seen.contains(part.toLower()))
            return {};
        seen.insert(part.toLower());
        cut << part;
    }
    return cut;
}

QStringList weekdayHeadings(const QStringList &shortNames, const QStringList &narrowNames, const Fits &fits)
{
    const QList<QStringList> candidates{shortNames, prefixes(shortNames, 3), prefixes(shortNames, 2), narrowNames};
    const int chosen = firstFitting(candidates, fits);
    // When nothing fits, the narrow names are used even though they overflow.
    return chosen >= 0 ? candidates[chosen] : narrowNames;
}

QString weekHeading(const QString &abbreviated, const QString &narrow, const QStringList &weekdayHeadings,
                    const Fits &fits)
{
    const QString shortWord = styledLike(abbreviated, weekdayHeadings);
    const QString narrowWord = styledLike(narrow, weekdayHeadings);
    QList<QStringList> candidates;
    for (const QString &word : {shortWord, narrowWord}) {
        // An empty word is never a candidate by itself. Its prefixes come back empty and allFit
        // rejects them.
        if (!word.isEmpty())
            candidates << QStringList{word};
    }
    // This gives the order: short word, narrow word, then three and two letters of the short word,
    // then of the narrow word.
    for (const QString &word : {shortWord, narrowWord})
        candidates << prefixes({word}, 3) << prefixes({word}, 2);
    const int chosen = firstFitting(candidates, fits);
    return chosen >= 0 ? candidates[chosen].front() : QStringLiteral("#");
}

int firstFitting(const QList<QStringList> &candidates, const Fits &fits)
{
    for (int i = 0; i < candidates.size(); ++i) {
        if (allFit(candidates[i], fits))
            return i;
    }
    return -1;
}

} // namespace NameFitting
