// libFuzzer entry over the help text reader: arbitrary bytes are put into a tool's help
// file and read back as the help viewer reads it (UTF-8 when valid, else Windows-1252).
// Any crash, sanitizer report or a text that breaks the reader's promises is a finding:
// nothing for 32768 bytes or more; otherwise each CR LF pair of the file turned into one
// line feed and no other line break lost or added, no surrounding spaces, never an empty
// text, and for plain UTF-8 exactly the text of the file.

#include "HelpText.h"
#include "Windows1252.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString &folder()
{
    // In memory where the system has such a folder: a file is written for every input.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/traylets-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/traylets-fuzz-XXXXXX"));
    if (!dir.isValid())
        std::abort();
    static const QString path = dir.path();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    {
        QFile file(QDir(folder()).filePath(QStringLiteral("Fuzzlet.txt")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    const std::optional<QString> text = LoadHelpText(folder(), QStringLiteral("Fuzzlet"));

    if (bytes.size() >= 32768) {
        if (text)
            std::abort();
        return 0;
    }
    if (text) {
        if (text->isEmpty() || text->startsWith(QLatin1Char(' ')) || text->endsWith(QLatin1Char(' ')))
            std::abort();
        const qsizetype pairs = bytes.count("\r\n");
        if (text->count(QLatin1Char('\n')) != bytes.count('\n') || text->count(QLatin1Char('\r')) != bytes.count('\r') - pairs)
            std::abort();
    }

    // The code page gives every byte one character and takes it back to the same byte.
    const QString single = Windows1252::decode(bytes);
    if (single.size() != bytes.size())
        std::abort();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const std::optional<unsigned char> back = Windows1252::fromChar(single[i]);
        if (!back || *back != static_cast<unsigned char>(bytes[i]))
            std::abort();
    }

    // Valid UTF-8 reads as itself.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QString expected = utf8(body);
    if (!utf8.hasError()) {
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        while (expected.startsWith(QLatin1Char(' ')))
            expected.remove(0, 1);
        while (expected.endsWith(QLatin1Char(' ')))
            expected.chop(1);
        if (expected.isEmpty() ? text.has_value() : (!text || *text != expected))
            std::abort();
    }
    return 0;
}
