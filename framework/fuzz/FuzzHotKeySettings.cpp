// libFuzzer entry over the hot key's settings as a tool reads them at start: arbitrary
// bytes are read as the settings file, then "Hot Key"/"Used", "Code" and "Shift" go
// through the typed reads (in a locale chosen by the first byte) to a key name and the
// key list's entry. Any crash, sanitizer report or a value outside what the reads
// promise (the default, or a number in range that reads back as itself) is a finding.

#include "HotKeyNames.h"
#include "SettingReads.h"
#include "SettingsFile.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

std::optional<QString> stored(const QSettings::SettingsMap &map, const char *key)
{
    const auto it = map.constFind(QStringLiteral("Hot Key/") + QLatin1String(key));
    if (it == map.cend())
        return std::nullopt;
    return it.value().toString();
}

void checkInt(std::int16_t value, std::int16_t defaultValue, std::int16_t lowest, std::int16_t highest,
              const QLocale &locale)
{
    if (value != defaultValue && (value < lowest || value > highest))
        std::abort();
    // A value in range, stored as the tools store it, reads back as itself.
    if (SettingReads::readInt(QString::number(value), defaultValue, lowest, highest, locale) != value &&
        value >= lowest && value <= highest)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const std::array<QLocale, 5> locales = {
        QLocale::c(), QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::English, QLocale::India), QLocale(QLocale::Arabic, QLocale::Egypt)};
    const QLocale &locale = locales[data[0] % locales.size()];
    const QSettings::SettingsMap map =
        SettingsFile::parse(QByteArray(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1)));

    (void)SettingReads::readBool(stored(map, "Used"), false, locale);
    const std::int16_t code = SettingReads::readInt(stored(map, "Code"), 65, 0, 255, locale);
    const std::int16_t shift = SettingReads::readInt(stored(map, "Shift"), 0, 0, 15, locale);
    checkInt(code, 65, 0, 255, locale);
    checkInt(shift, 0, 0, 15, locale);

    // The dialog's key list: a code with a name has its own entry, others fall to none
    // (0 to Letter A).
    static const QList<int> codes = HotKeyListCodes();
    const int entry = HotKeyListSelection(codes, code);
    if (!KeyName(code).isEmpty() && (entry < 0 || codes[entry] != code))
        std::abort();
    if (KeyName(code).isEmpty() && code != 0 && entry != -1)
        std::abort();
    (void)ServerKeyNote(code, shift, QStringLiteral("Fuzzlet"));
    return 0;
}
