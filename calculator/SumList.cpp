/*
 * Keeps the sum list newest first and stores it under the "Sum List" section as numbered "Item"
 * keys. AddToSumList trims each text, drops blanks and repeats of the top entry, and drops the
 * oldest entry once the list is full. load adds Item 1, Item 2 and so on in turn, so the last one
 * read ends on top; store writes the oldest entry as Item 1, so a round trip keeps the order.
 */
#include "SumList.h"

#include "SettingsStore.h"
#include "TrimSpaces.h"

namespace {

const QString section = QStringLiteral("Sum List");

QString itemKey(int number) { return QStringLiteral("Item ") + QString::number(number); }

} // namespace

void SumList::AddToSumList(const QString &text)
{
    const QString entry = trimSpaces(text);
    if (entry.isEmpty())
        return;
    // Only the top entry is compared, ignoring case, so an equal entry further down stays.
    if (!m_entries.isEmpty() && m_entries.first().compare(entry, Qt::CaseInsensitive) == 0)
        return;
    // At 30 entries the last (oldest) one goes first, so the list never exceeds MaxEntries.
    if (m_entries.size() >= MaxEntries)
        m_entries.removeLast();
    m_entries.prepend(entry);
}

void SumList::load(const SettingsStore &settings)
{
    // A key missing from the store reads as an empty string, which AddToSumList skips.
    for (int i = 1; i <= MaxEntries; ++i)
        AddToSumList(settings.ReadStringSetting(section, itemKey(i), QString(), EntryLengthLimit, false));
}

void SumList::store(const SettingsStore &settings) const
{
    QList<QPair<QString, QString>> items;
    const int count = static_cast<int>(m_entries.size());
    // Item 1 takes index count-1, the oldest entry. With 3 entries, Item 3 takes index 0, the
    // newest.
    for (int i = 1; i <= count; ++i)
        items.append({itemKey(i), m_entries.at(count - i)});
    settings.WriteSettings(section, items);
}
