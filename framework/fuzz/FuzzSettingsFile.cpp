// libFuzzer entry over the settings file reader: arbitrary bytes are read as a tool's
// settings file (plain INI or Qt's older escaped form, UTF-8 or Windows-1252). What is
// read must survive being written and read again unchanged, and writing it a second
// time must give the same text; every value must come back through the value encoding.
// Any crash, hang, sanitizer report or a broken round trip is a finding.

#include "QtIniForm.h"
#include "SettingsFile.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QSettings::SettingsMap read = SettingsFile::parse(bytes);

    const QByteArray written = SettingsFile::format(read);
    const QSettings::SettingsMap again = SettingsFile::parse(written);
    if (again != read)
        std::abort();
    if (SettingsFile::format(again) != written)
        std::abort();

    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        const QString value = it.value().toString();
        if (SettingsFile::decodeValue(SettingsFile::encodeValue(value)) != value)
            std::abort();
        // Every name read is in its one spelling.
        const qsizetype slash = it.key().lastIndexOf(QLatin1Char('/'));
        const QString key = it.key().mid(slash + 1);
        if (SettingsFile::canonicalName(key) != key)
            std::abort();
    }

    // The old form's pieces on their own, over the whole input as one line.
    const QString line = QString::fromUtf8(bytes.left(4096));
    (void)QtIniForm::decodeValue(line);
    (void)QtIniForm::unescapeName(line);
    return 0;
}
