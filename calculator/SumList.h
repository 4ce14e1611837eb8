#pragma once

#include <QStringList>

class SettingsStore;

// The list of sums and answers, newest first: at most 30 entries, none blank or with
// outer spaces, none equal (ignoring case) to the entry just below it.
class SumList {
public:
    static constexpr int MaxEntries = 30;
    static constexpr int EntryLengthLimit = 500;

    const QStringList &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear() { m_entries.clear(); }

    // Puts a text at the top of the list.
    void AddToSumList(const QString &text);

    // "Item 1" holds the oldest entry and "Item N" the newest.
    void load(const SettingsStore &settings);
    void store(const SettingsStore &settings) const;

private:
    QStringList m_entries;
};
