/*
 * Tests SettingsStore against real files on disk. Each test points QSettings' native user-scope
 * path at a fresh temporary folder, so a store built with a title uses that folder's
 * "<title>.conf". The fixture's fileOf and putFile let a test plant or inspect raw bytes behind
 * the store's back. That is how hand-written, corrupt, empty and older Qt-form files are fed in.
 * Every read passes a default, and the tests expect that default whenever the file is missing,
 * unreadable or cannot be written. Later tests compare exact file text to pin down the plain INI
 * form the store writes.
 */
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

// Each test gets its own configuration folder on disk.
class SettingsStoreTest : public ::testing::Test {
protected:
    // setPath is process-wide, so it is set again before each test; otherwise a test would use the
    // previous test's folder or Qt's usual per-user location.
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an
        // unusable folder.
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }

    // The file the store is expected to use for a title: Sumlet gives "<dir>/Sumlet.conf". Tests
    // that read or plant files rely on this naming.
    QString fileOf(const QString &title) const { return dir.filePath(title + ".conf"); }

    // Replaces the title's file with the given bytes; WriteOnly on a QFile truncates any earlier
    // content. The file closes when QFile is destroyed, so a store made afterwards sees every
    // byte.
    void putFile(const QString &title, const QByteArray &bytes) const
    {
        QFile file(fileOf(title));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A member of the fixture, so each test gets a new folder, which is removed with its contents
    // when the test ends.
    QTemporaryDir dir;
};

TEST_F(SettingsStoreTest, WritesReadBackThroughTheTitlesOwnFile)
{
    const SettingsStore store("Sumlet");
    store.WriteSetting("Sum List", "Item 1", "2+3");
    store.WriteSetting("General", "Auto Hide", "False");
    EXPECT_TRUE(QFile::exists(fileOf("Sumlet")));
    // The fourth argument is a length limit and the fifth chooses whether to cut a longer value to
    // it; the huge-value test shows the default coming back when cutting is off.
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 1", "", 500, false), "2+3");
    EXPECT_FALSE(store.ReadBoolSetting("General", "Auto Hide", true));

    // Another tool sees none of it.
    const SettingsStore other("Datelet");
    // A second title has its own file, Datelet.conf, so only its defaults come back.
    EXPECT_EQ(other.ReadStringSetting("Sum List", "Item 1", "none", 500, false), "none");
    EXPECT_TRUE(other.ReadBoolSetting("General", "Auto Hide", true));
}

TEST_F(SettingsStoreTest, TextsWithSeparatorsAndQuotesSurviveTheFile)
{
    const SettingsStore store("Sumlet");
    // Commas, quotes, semicolons, equals signs, an @ prefix, outer spaces, slashes, backslashes
    // and non-ASCII characters all must come back unchanged. The empty string must read back as
    // empty, not as the default.
    const QStringList values = {"2,000*3", "\"quoted\"", "a;b", "=5+5=", "@Variant(x)", "  spaced  ", "1/2\\3", "½+¼", ""};
    for (int i = 0; i < values.size(); ++i)
        store.WriteSetting("Sum List", QString("Item %1").arg(i + 1), values[i]);
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(store.ReadStringSetting("Sum List", QString("Item %1").arg(i + 1), "default", 500, false), values[i]);
}

TEST_F(SettingsStoreTest, RemoveKeyOrWholeSection)
{
    const SettingsStore store("Sumlet");
    for (int i = 1; i <= 3; ++i)
        store.WriteSetting("Sum List", QString("Item %1").arg(i), QString::number(i));
    store.WriteSetting("General", "Angles In Degrees", "True");

    // Removing one key leaves its neighbours in the section.
    store.RemoveSetting("Sum List", "Item 2");
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 2", "gone", 500, false), "gone");
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 3", "gone", 500, false), "3");

    // With only a section name, RemoveSetting drops every key in that section and leaves General
    // untouched.
    store.RemoveSetting("Sum List");
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 1", "gone", 500, false), "gone");
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 3", "gone", 500, false), "gone");
    EXPECT_TRUE(store.ReadBoolSetting("General", "Angles In Degrees", false));

    // Removing a section that does not exist is allowed and changes nothing that is stored.
    store.RemoveSetting("No Such Section"); // nothing to report
    EXPECT_TRUE(store.ReadBoolSetting("General", "Angles In Degrees", false));
}

TEST_F(SettingsStoreTest, HugeValueIsStoredAndHeldToTheLimit)
{
    const SettingsStore store("Sumlet");
    const QString huge(100000, QLatin1Char('7'));
    store.WriteSetting("Sum List", "Item 1", huge);
    // 100000 characters exceed the limit of 500. With cutting off, the default "" comes back. With
    // cutting on, the first 500 characters come back.
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 1", "", 500, false), "");
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 1", "", 500, true), QString(500, QLatin1Char('7')));
    // ReadIntSetting takes a default and an allowed range, here 0 to 255; the key is absent, so 65
    // comes back.
    EXPECT_EQ(store.ReadIntSetting("Hot Key", "Code", 65, 0, 255), 65);
    store.WriteSetting("Hot Key", "Code", huge);
    // A string of 100000 sevens is far outside 0..255 and outside any integer type, so the default
    // still wins.
    EXPECT_EQ(store.ReadIntSetting("Hot Key", "Code", 65, 0, 255), 65);
}

TEST_F(SettingsStoreTest, MissingOrEmptyFileGivesDefaults)
{
    const SettingsStore store("Glyphlet");
    EXPECT_EQ(store.ReadStringSetting("General", "Font", "Arial", 255, false), "Arial");
    // An existing but empty file gives the same defaults as no file.
    putFile("Glyphlet", "");
    EXPECT_EQ(store.ReadStringSetting("General", "Font", "Arial", 255, false), "Arial");
    EXPECT_EQ(store.ReadIntSetting("General", "First Day Of Week", 2, 1, 7), 2);
}

TEST_F(SettingsStoreTest, FileOfRandomBytesGivesDefaultsAndAcceptsWrites)
{
    // A fixed seed gives the same junk on every run, so a failure can be repeated.
    std::mt19937 random(42);
    QByteArray junk;
    for (int i = 0; i < 20000; ++i)
        junk.append(static_cast<char>(random() & 0xFF));
    putFile("Datelet", junk);

    const SettingsStore store("Datelet");
    // Whatever the parser makes of the junk, the result must stay inside the range 1 to 7 passed
    // in.
    const std::int16_t weekday = store.ReadIntSetting("General", "First Day Of Week", 2, 1, 7);
    EXPECT_GE(weekday, 1);
    EXPECT_LE(weekday, 7);
    EXPECT_TRUE(store.ReadBoolSetting("General", "Auto Hide", true));
    // A file the reader could not make sense of is still replaced by a write that reads back.
    store.WriteSetting("General", "First Day Of Week", "5");
    EXPECT_EQ(store.ReadIntSetting("General", "First Day Of Week", 2, 1, 7), 5);
}

TEST_F(SettingsStoreTest, FileThatIsADirectoryGivesDefaultsAndIgnoresWrites)
{
    // A folder takes the file's name, so the store can neither read nor replace it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Sumlet.conf"));
    const SettingsStore store("Sumlet");
    store.WriteSetting("General", "Auto Hide", "False");
    store.RemoveSetting("Sum List");
    // The write and the removal leave nothing behind, so the default true comes back, and the
    // folder is still in place.
    EXPECT_TRUE(store.ReadBoolSetting("General", "Auto Hide", true));
    EXPECT_TRUE(QFileInfo(fileOf("Sumlet")).isDir());
}

TEST_F(SettingsStoreTest, UnwritableConfigFolderIgnoresWrites)
{
    // The folder's place is taken by a plain file, so nothing can be created in it
    // (permission bits alone would not stop a test that runs as root).
    const QString blocked = dir.filePath("blocked");
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The config path is now a plain file, so no folder or settings file can be created beneath
    // it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocked);
    const SettingsStore store("Sumlet");
    store.WriteSetting("General", "Auto Hide", "False");
    store.RemoveSetting("General", "Auto Hide");
    EXPECT_TRUE(store.ReadBoolSetting("General", "Auto Hide", true));
}

} // namespace

namespace {

TEST_F(SettingsStoreTest, SeveralKeysAreWrittenInOneGo)
{
    const SettingsStore store("Sumlet");
    // Both pairs go into one section in a single call, and each reads back on its own.
    store.WriteSettings("Sum List", {{"Item 1", "2+3"}, {"Item 2", "5"}});
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 1", "", 500, false), "2+3");
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 2", "", 500, false), "5");
}

// Gives empty bytes when the file cannot be opened, so a missing file fails the text comparisons
// instead of stopping the test.
QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(SettingsStoreTest, FileIsPlainIniWithNamesAsTheyAre)
{
    const SettingsStore store("Sumlet");
    for (int i = 1; i <= 11; ++i)
        store.WriteSetting("Sum List", QString("Item %1").arg(i), QString::number(i * 11));
    store.WriteSetting("Sum List", "Item 1", "2,000*3");
    store.WriteSetting("General", "Angles In Degrees", "True");
    store.WriteSetting("Hot Key", "Used", "False");
    // Sections come out in name order, whatever order they were written in. Keys come out in
    // number order, with Item 10 after Item 9. A blank line separates sections. Item 1's later
    // value replaced the first one in place, and the comma needs no quotes.
    EXPECT_EQ(fileText(fileOf("Sumlet")), "[General]\nAngles In Degrees=True\n\n"
                                          "[Hot Key]\nUsed=False\n\n"
                                          "[Sum List]\nItem 1=2,000*3\nItem 2=22\nItem 3=33\nItem 4=44\nItem 5=55\n"
                                          "Item 6=66\nItem 7=77\nItem 8=88\nItem 9=99\nItem 10=110\nItem 11=121\n");
}

// Files as a person may write them by hand: any case, spaces round names and values,
// comments, Windows line ends, a byte-order mark, a Windows-1252 byte.
TEST_F(SettingsStoreTest, HandWrittenFilesAreRead)
{
    struct Row {
        const char *name;
        QByteArray file;
        bool autoHide;
        int code;
        QString font;
    };
    // The defaults true, 65 and Arial show a row that sets nothing readable for that key. Lower
    // case, "no" and "0" still match. A lone byte that is not UTF-8 is read as Windows-1252. The
    // first of two spellings of a section wins. A key before any section header is not taken as
    // General.
    const Row rows[] = {
        {"as written", "[General]\nAuto Hide=False\nFont=Courier New\n[Hot Key]\nCode=66\n", false, 66, "Courier New"},
        {"lower case", "[general]\nauto hide=no\nfont=Courier New\n[hot key]\ncode=67\n", false, 67, "Courier New"},
        {"upper case, spaces", "[ GENERAL ]\n  AUTO HIDE = 0 \n FONT =  Courier New  \n[HOT KEY]\nCODE = 68\n", false, 68,
         "Courier New"},
        {"comments, CRLF, BOM", "\xEF\xBB\xBF; mine\r\n[General]\r\n# off\r\nAuto Hide=False\r\nFont=Caf\xC3\xA9\r\n", false,
         65, "Caf\u00e9"},
        {"Windows-1252 byte", "[General]\nFont=Caf\xE9\n", true, 65, "Caf\u00e9"},
        {"quoted value", "[General]\nFont=\"  Courier \\\"New\\\"  \"\n", true, 65, "  Courier \"New\"  "},
        {"first of two wins", "[General]\nFont=One\n[GENERAL]\nfont=Two\n", true, 65, "One"},
        {"key outside a section", "Font=Lost\nCode=70\n", true, 65, "Arial"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Every row overwrites the same file, and a new store is built per row, so each row reads
        // only its own bytes.
        putFile("Glyphlet", row.file);
        const SettingsStore store("Glyphlet");
        EXPECT_EQ(store.ReadBoolSetting("General", "Auto Hide", true), row.autoHide);
        EXPECT_EQ(store.ReadIntSetting("Hot Key", "Code", 65, 0, 255), row.code);
        EXPECT_EQ(store.ReadStringSetting("General", "Font", "Arial", 255, false), row.font);
    }
}

TEST_F(SettingsStoreTest, HandWrittenNamesAreRewrittenInOneSpelling)
{
    putFile("Datelet", "[general]\nauto hide=false\n[HOT KEY]\nUSED=true\n");
    const SettingsStore store("Datelet");
    store.WriteSetting("General", "First Day Of Week", "3");
    // The next save rewrites hand-written names in one capitalisation and sorts the new key in.
    // Values keep their own case, so "false" and "true" stay lower case.
    EXPECT_EQ(fileText(fileOf("Datelet")), "[General]\nAuto Hide=false\nFirst Day Of Week=3\n\n[Hot Key]\nUsed=true\n");
}

// Values that a plain "key=value" line would change are quoted; all read back exactly.
TEST_F(SettingsStoreTest, AwkwardValuesReadBackExactly)
{
    const QStringList values = {
        " lead", "trail\t", "\"quoted\" and more", "\"", "a\\nb", "C:\\temp\\", "two\nlines\r\n", "bell\a\x7f",
        "x=y;z#w", "[not a section]", "\u00e9\u20ac\U0001F600", "\\\"", "@String(x)", "%20",
    };
    const SettingsStore store("Sumlet");
    for (int i = 0; i < values.size(); ++i)
        store.WriteSetting("Sum List", QString("Item %1").arg(i + 1), values[i]);
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(store.ReadStringSetting("Sum List", QString("Item %1").arg(i + 1), "default", 500, false), values[i])
            << i;
    const QByteArray text = fileText(fileOf("Sumlet"));
    // Items 5 and 6 keep their backslashes as written and need no quotes. Item 1's leading blank
    // is kept by quoting the whole value.
    EXPECT_TRUE(text.contains("\nItem 5=a\\nb\n")) << text.constData();
    EXPECT_TRUE(text.contains("\nItem 6=C:\\temp\\\n")) << text.constData();
    EXPECT_TRUE(text.contains("\nItem 1=\" lead\"\n")) << text.constData();
}

// A file that Qt's own INI form wrote, as earlier versions of the tools did, is read,
// and the next write puts it into the plain form.
TEST_F(SettingsStoreTest, FileInQtsOwnFormIsReadAndRewritten)
{
    const QStringList values = {"2,000*3", "\"quoted\"", "a;b", "=5+5=", "@Variant(x)", "  spaced  ",
                                "1/2\\3", "\u00bd+\u00bc", "", "tab\there\n", "\u20ac1"};
    // Written under another name and copied, so that the file is new to QSettings'
    // cache of files it has read, as it is to a freshly started tool.
    const QString written = dir.filePath("written-by-qt.ini");
    {
        // The QSettings is destroyed at the closing brace, which writes the file out before it is
        // copied.
        QSettings old(written, QSettings::IniFormat);
        old.setValue("General/Auto Hide", "False");
        old.setValue("Hot Key/Code", "66");
        for (int i = 0; i < values.size(); ++i)
            old.setValue(QString("Sum List/Item %1").arg(i + 1), values[i]);
    }
    // Copied under the title's name, so the store opens a file that QSettings has not read or
    // cached before.
    putFile("Sumlet", fileText(written));
    // Qt's own INI form writes General as "[%General]"; this checks that the planted file really
    // is in that form.
    ASSERT_TRUE(fileText(fileOf("Sumlet")).contains("[%General]"));
    const SettingsStore store("Sumlet");
    EXPECT_FALSE(store.ReadBoolSetting("General", "Auto Hide", true));
    EXPECT_EQ(store.ReadIntSetting("Hot Key", "Code", 65, 0, 255), 66);
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(store.ReadStringSetting("Sum List", QString("Item %1").arg(i + 1), "default", 500, false), values[i])
            << i;

    // One write rewrites the whole file in the plain form. Every section comes out sorted, no %
    // escape is left, and each value still reads back unchanged.
    store.WriteSetting("Hot Key", "Used", "True");
    const QByteArray text = fileText(fileOf("Sumlet"));
    EXPECT_TRUE(text.startsWith("[General]\nAuto Hide=False\n\n[Hot Key]\nCode=66\nUsed=True\n\n[Sum List]\n"))
        << text.constData();
    EXPECT_FALSE(text.contains('%')) << text.constData();
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(store.ReadStringSetting("Sum List", QString("Item %1").arg(i + 1), "default", 500, false), values[i])
            << i;
}

} // namespace
