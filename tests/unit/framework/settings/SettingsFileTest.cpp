#include "QtIniForm.h"
#include "SettingsFile.h"
#include "SettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Map = QSettings::SettingsMap;

QString text(const char16_t *s) { return QString::fromUtf16(s); }

// A map's entries as text, so that a failure shows which value came back changed.
std::string show(const Map &map)
{
    std::string out;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        out += it.key().toStdString() + " = [";
        for (QChar ch : it.value().toString()) {
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7f || ch.unicode() > 0x7e)
                out += "\\u" + QString::number(ch.unicode(), 16).toStdString();
            else
                out += static_cast<char>(ch.unicode());
        }
        out += "]\n";
    }
    return out;
}

Map values(const QString &section, const QStringList &list)
{
    Map map;
    for (int i = 0; i < list.size(); ++i)
        map.insert(QStringLiteral("%1/Item %2").arg(section).arg(i + 1), list[i]);
    return map;
}

// Maps that a plain "key=value" line would change unless the writer quotes and escapes
// them, each written to file text and parsed back from that text alone.
struct RoundTrip {
    const char *name;
    Map map;
};

const RoundTrip roundTrips[] = {
    {"surrounding blanks", values("Sum List", {" lead", "trail ", "  both  ", "\ttab", "tab\t", " ", "\t"})},
    {"leading quote", values("Sum List", {"\"", "\"quoted\"", "\"open", "\" x \"", "\"\"", "a\"b", "\"a\\\"b"})},
    {"backslashes", values("Sum List", {"C:\\temp\\", "\\", "\\n", "\\x41", "\\\"", " \\ ", " \\x41 ", "\\\\"})},
    {"separators and comment marks",
     values("Sum List", {"a=b", "=", "a;b", ";", "#x", "# x", "[not a section]", "[", "]", "2,000*3", "@String(x)"})},
    {"control characters",
     values("Sum List", {QStringLiteral("two\nlines"), "cr\r", "\r\n", QString("\x01\x1f\x7f"), QString(1, QChar(0)),
                         QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("\x01") + "A",
                         QStringLiteral("\x1b") + "ff", " \n ", "\a\b\f\v"})},
    {"non-ASCII", values("Sum List", {text(u"\u00e9\u20ac"), text(u"\U0001F600"), text(u"\u00a0nbsp\u00a0"),
                                      text(u"\u0085\u2028"), text(u"\ufeffmark"), text(u"\u00ff")})},
    {"empty values", values("General", {"", "", "x"})},
    {"every section the tools have",
     Map{{"General/Auto Hide", "False"},      {"General/Angles In Degrees", "True"}, {"General/Font", " Courier "},
         {"General/First Day Of Week", "2"}, {"Hot Key/Used", "True"},              {"Hot Key/Code", "66"},
         {"Hot Key/Shift", "3"},             {"Sum List/Item 2", "\"14\""},         {"Sum List/Item 10", "="},
         {"Sum List/Item 1", "2+3*4"}}},
};

TEST(SettingsFileText, WrittenMapsParseBackTheSame)
{
    for (const RoundTrip &row : roundTrips) {
        SCOPED_TRACE(row.name);
        const QByteArray written = SettingsFile::format(row.map);
        const Map read = SettingsFile::parse(written);
        EXPECT_EQ(read, row.map) << "file text:\n" << written.constData() << "read:\n" << show(read);
        // Written again, the text is the same: nothing drifts from one save to the next.
        EXPECT_EQ(SettingsFile::format(read), written);
    }
}

TEST(SettingsFileText, NamesThatDifferOnlyInCaseAreOneName)
{
    const Map map{{"general/auto hide", "False"}, {"GENERAL/FONT", "Arial"}, {"Hot key/cODE", "66"}};
    EXPECT_EQ(SettingsFile::parse(SettingsFile::format(map)),
              (Map{{"General/Auto Hide", "False"}, {"General/Font", "Arial"}, {"Hot Key/Code", "66"}}));

    // Two spellings of one name: one key remains, holding one of the two values.
    const Map read = SettingsFile::parse(SettingsFile::format(Map{{"General/Font", "One"}, {"general/font", "Two"}}));
    ASSERT_EQ(read.size(), 1) << show(read);
    EXPECT_TRUE(read.value("General/Font") == "One" || read.value("General/Font") == "Two") << show(read);
}

// The file as a tool writes it, read back by a reader that has never seen it: a new
// QSettings on a copy of the file, so that nothing comes from the writer's cache.
TEST(SettingsFileText, ToolsFileReadsBackInAFreshReader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const SettingsStore store("Sumlet");
    Map expected;
    for (const RoundTrip &row : roundTrips) {
        for (auto it = row.map.cbegin(); it != row.map.cend(); ++it) {
            const QString section = it.key().section('/', 0, 0);
            const QString key = QStringLiteral("%1 %2").arg(it.key().section('/', 1), row.name);
            store.WriteSetting(section, key, it.value().toString());
            expected.insert(section + '/' + SettingsFile::canonicalName(key), it.value());
        }
    }
    const QString copy = dir.filePath("copy.conf");
    ASSERT_TRUE(QFile::copy(dir.filePath("Sumlet.conf"), copy));
    QSettings fresh(copy, SettingsFile::settingsFormat());
    Map read;
    for (const QString &key : fresh.allKeys())
        read.insert(key, fresh.value(key).toString());
    EXPECT_EQ(read, expected) << show(read);
}

// Escapes that Qt's earlier INI form wrote into values, each with the text it stands for.
TEST(QtIniFormValues, EscapesDecodeToTheirText)
{
    const struct {
        const char *text;
        std::optional<QString> expected;
    } rows[] = {
        {R"(\x20ac)", text(u"\u20ac")},
        {R"(\x20AC)", text(u"\u20ac")},
        {R"(\x10)", QString(QChar(0x10))},
        {R"(\x1)", QString(QChar(0x01))},
        {R"(\x0)", QString(QChar(0))},
        {R"(\0)", QString(QChar(0))},
        {R"(a\0b)", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        {R"(\x7f)", QString(QChar(0x7f))},
        {R"(\x41\x42)", "AB"},
        {R"(\x10\x30)", QString(QChar(0x10)) + "0"}, // a digit after an escape is escaped too
        {R"(\x100)", QString(QChar(0x100))},
        {R"(\x0041)", "A"},
        {R"(\101)", "A"},
        {R"(\7)", "\a"},
        {R"(\a\b\f\n\r\t\v)", "\a\b\f\n\r\t\v"},
        {R"(\"\\\'\?)", "\"\\'?"},
        {R"("a,b")", "a,b"},
        {R"(a, b)", "a,b"},
        {R"("  x  ")", "  x  "},
        {R"(  x  )", "x"},
        {R"(\x)", ""},
        {R"(@String(x))", "x"},
        {R"(@ByteArray(y))", "y"},
        {R"(@@at)", "@at"},
        {R"(@Invalid())", std::nullopt},
        {R"(@Variant(\0\0\0\x7f))", std::nullopt},
        {R"(\xd83d\xde00)", text(u"\U0001F600")},
        {R"(\xd800)", text(u"\ufffd")}, // half a pair on its own cannot be kept
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(QtIniForm::decodeValue(QString::fromUtf8(row.text)), row.expected);
    }
}

TEST(QtIniFormNames, EscapesDecodeToTheirText)
{
    const struct {
        const char *name;
        QString expected;
    } rows[] = {
        {"Hot%20Key", "Hot Key"}, {"%U20AC", text(u"\u20ac")}, {"%u20AC", "%u20AC"}, {"%41%42", "AB"},
        {"%E9", text(u"\u00e9")}, {"100%", "100%"},            {"%2", "%2"},         {"%U20A", "%U20A"},
        {"a\\b", "a/b"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QtIniForm::unescapeName(row.name), row.expected);
    }
}

} // namespace
