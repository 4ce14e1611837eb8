#include "SettingsStore.h"

#include "SettingReads.h"
#include "SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace {

// One file per tool, named after its title, in the user's configuration folder: the
// place Qt gives the native form (so QSettings::setPath moves it), in our own plain INI
// form. The folder is asked for with a name no file has, so that Qt's own reader never
// loads the tool's file.
QSettings openStore(const QString &title)
{
    const QString probe =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral(".traylets-folder")).fileName();
    const QString path = QFileInfo(probe).dir().filePath(title + QStringLiteral(".conf"));
    return QSettings(path, SettingsFile::settingsFormat());
}

// Names match without regard to case: the file holds them in one spelling.
QString keyPath(const QString &section, const QString &key)
{
    return SettingsFile::canonicalName(section) + QLatin1Char('/') + SettingsFile::canonicalName(key);
}

} // namespace

SettingsStore::SettingsStore(QString title)
    : m_title(std::move(title))
{
}

void SettingsStore::WriteSetting(const QString &section, const QString &key, const QString &value) const
{
    QSettings store = openStore(m_title);
    store.setValue(keyPath(section, key), value);
    store.sync();
}

void SettingsStore::WriteSettings(const QString &section, const QList<QPair<QString, QString>> &values) const
{
    QSettings store = openStore(m_title);
    for (const auto &[key, value] : values)
        store.setValue(keyPath(section, key), value);
    store.sync();
}

void SettingsStore::RemoveSetting(const QString &section, const QString &key) const
{
    QSettings store = openStore(m_title);
    store.remove(key.isEmpty() ? SettingsFile::canonicalName(section) : keyPath(section, key));
    store.sync();
}

std::optional<QString> SettingsStore::readRaw(const QString &section, const QString &key) const
{
    const QSettings store = openStore(m_title);
    const QVariant value = store.value(keyPath(section, key));
    if (!value.isValid())
        return std::nullopt;
    if (!value.canConvert<QString>())
        return std::nullopt;
    return value.toString();
}

QString SettingsStore::ReadStringSetting(const QString &section, const QString &key, const QString &defaultValue,
                                         std::int16_t lengthLimit, bool trim) const
{
    return SettingReads::readString(readRaw(section, key), defaultValue, lengthLimit, trim);
}

std::int16_t SettingsStore::ReadIntSetting(const QString &section, const QString &key, std::int16_t defaultValue,
                                           std::int16_t lowest, std::int16_t highest) const
{
    return SettingReads::readInt(readRaw(section, key), defaultValue, lowest, highest, QLocale());
}

bool SettingsStore::ReadBoolSetting(const QString &section, const QString &key, bool defaultValue) const
{
    return SettingReads::readBool(readRaw(section, key), defaultValue, QLocale());
}
