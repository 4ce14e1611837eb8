#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <optional>

// The per-user store of one tool's options: section -> key -> text, kept under the
// tool's title in a plain INI file (SettingsFile), names matched without regard to case. No operation ever reports a failure: reads fall back to the caller's
// default, failed writes and removals are ignored. Nothing is cached, so a value
// written is seen by the next read, and every change is synced to disk at once
// because a tool may be ended at any moment.
class SettingsStore {
public:
    explicit SettingsStore(QString title);

    const QString &title() const { return m_title; }

    void WriteSetting(const QString &section, const QString &key, const QString &value) const;
    // Writes several keys of one section and syncs once, so that a tool ended half-way
    // leaves either all of them or none on disk.
    void WriteSettings(const QString &section, const QList<QPair<QString, QString>> &values) const;
    // With an empty key the whole section goes.
    void RemoveSetting(const QString &section, const QString &key = QString()) const;

    QString ReadStringSetting(const QString &section, const QString &key, const QString &defaultValue,
                              std::int16_t lengthLimit, bool trim) const;
    std::int16_t ReadIntSetting(const QString &section, const QString &key, std::int16_t defaultValue,
                                std::int16_t lowest, std::int16_t highest) const;
    bool ReadBoolSetting(const QString &section, const QString &key, bool defaultValue) const;

    // The raw text of a key, or nothing when it is missing or unreadable.
    std::optional<QString> readRaw(const QString &section, const QString &key) const;

private:
    QString m_title;
};
