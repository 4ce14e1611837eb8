#include "NameFitting.h"

#include <QSet>

#include <algorithm>

namespace NameFitting {

namespace {

bool cutsWordsShort(const QString &name)
{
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
    return !names.isEmpty() && std::all_of(names.begin(), names.end(), fits);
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
            if (part.size() >= letters || !ch.isLetter())
                break;
            part += ch;
        }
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
    return chosen >= 0 ? candidates[chosen] : narrowNames;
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
