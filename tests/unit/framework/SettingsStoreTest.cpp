/*
 * Exercises SettingsStore against real files. Each test points the user-scope native QSettings
 * path at a fresh temporary folder, so a store titled by a tool name reads and writes that name's
 * .conf file there. The tests cover round trips and separation between titles, key and section
 * removal, and length and range limits. They also cover empty, random or directory-shaped files
 * and a folder that cannot be created. In those cases reads give the caller's default and writes
 * leave no trace.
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
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // This must run before any store is built in a test, or the store would use the real user
        // folder. UnwritableConfigFolderIgnoresWrites overrides it again for itself.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }

    // Assumes the native format writes the title's file straight into the folder with a .conf
    // suffix. SeveralKeysAreWrittenInOneGo reads that file back as INI.
    QString fileOf(const QString &title) const { return dir.filePath(title + ".conf"); }

    void putFile(const QString &title, const QByteArray &bytes) const
    {
        QFile file(fileOf(title));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Deleted with its contents when the fixture is destroyed, so no test sees another's files.
    QTemporaryDir dir;
};

TEST_F(SettingsStoreTest, WritesReadBackThroughTheTitlesOwnFile)
{
    const SettingsStore store("Sumlet");
    store.WriteSetting("Sum List", "Item 1", "2+3");
    store.WriteSetting("General", "Auto Hide", "False");
    EXPECT_TRUE(QFile::exists(fileOf("Sumlet")));
    // The arguments after the default are a length limit and a flag.
    // HugeValueIsStoredAndHeldToTheLimit shows that with the flag false, an over-long value yields
    // the default. With it true, the value is cut to the limit.
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 1", "", 500, false), "2+3");
    EXPECT_FALSE(store.ReadBoolSetting("General", "Auto Hide", true));

    // Another tool sees none of it.
    const SettingsStore other("Datelet");
    EXPECT_EQ(other.ReadStringSetting("Sum List", "Item 1", "none", 500, false), "none");
    EXPECT_TRUE(other.ReadBoolSetting("General", "Auto Hide", true));
}

TEST_F(SettingsStoreTest, TextsWithSeparatorsAndQuotesSurviveTheFile)
{
    const SettingsStore store("Sumlet");
    // The list covers text that INI storage treats specially: commas, quotes, semicolons, equals
    // signs, an @Variant( prefix, edge spaces, slashes, a backslash and non-ASCII text. The empty
    // string must read back as empty, not as "default".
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

    store.RemoveSetting("Sum List", "Item 2");
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 2", "gone", 500, false), "gone");
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 3", "gone", 500, false), "3");

    // Without a key the whole section goes, while other sections stay intact. Removing an absent
    // section is silent.
    store.RemoveSetting("Sum List");
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 1", "gone", 500, false), "gone");
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 3", "gone", 500, false), "gone");
    EXPECT_TRUE(store.ReadBoolSetting("General", "Angles In Degrees", false));

    store.RemoveSetting("No Such Section"); // nothing to report
    EXPECT_TRUE(store.ReadBoolSetting("General", "Angles In Degrees", false));
}

TEST_F(SettingsStoreTest, HugeValueIsStoredAndHeldToTheLimit)
{
    const SettingsStore store("Sumlet");
    const QString huge(100000, QLatin1Char('7'));
    store.WriteSetting("Sum List", "Item 1", huge);
    // The value is 100000 characters against a limit of 500. With the flag false the default ""
    // comes back. With it true, the first 500 sevens come back.
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 1", "", 500, false), "");
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 1", "", 500, true), QString(500, QLatin1Char('7')));
    // ReadIntSetting takes a default, then a minimum and maximum. A value outside 0 to 255, such
    // as the 100000-digit number, yields 65.
    EXPECT_EQ(store.ReadIntSetting("Hot Key", "Code", 65, 0, 255), 65);
    store.WriteSetting("Hot Key", "Code", huge);
    EXPECT_EQ(store.ReadIntSetting("Hot Key", "Code", 65, 0, 255), 65);
}

TEST_F(SettingsStoreTest, MissingOrEmptyFileGivesDefaults)
{
    const SettingsStore store("Glyphlet");
    EXPECT_EQ(store.ReadStringSetting("General", "Font", "Arial", 255, false), "Arial");
    // An empty file must behave like a missing one.
    putFile("Glyphlet", "");
    EXPECT_EQ(store.ReadStringSetting("General", "Font", "Arial", 255, false), "Arial");
    EXPECT_EQ(store.ReadIntSetting("General", "First Day Of Week", 2, 1, 7), 2);
}

TEST_F(SettingsStoreTest, FileOfRandomBytesGivesDefaultsAndAcceptsWrites)
{
    // A fixed seed gives the same 20000 bytes on every run.
    std::mt19937 random(42);
    QByteArray junk;
    for (int i = 0; i < 20000; ++i)
        junk.append(static_cast<char>(random() & 0xFF));
    putFile("Datelet", junk);

    const SettingsStore store("Datelet");
    // Only the range is checked, since random bytes could by chance hold a parseable weekday. The
    // later write must still succeed over the damaged file.
    const std::int16_t weekday = store.ReadIntSetting("General", "First Day Of Week", 2, 1, 7);
    EXPECT_GE(weekday, 1);
    EXPECT_LE(weekday, 7);
    EXPECT_TRUE(store.ReadBoolSetting("General", "Auto Hide", true));
    store.WriteSetting("General", "First Day Of Week", "5");
    EXPECT_EQ(store.ReadIntSetting("General", "First Day Of Week", 2, 1, 7), 5);
}

TEST_F(SettingsStoreTest, FileThatIsADirectoryGivesDefaultsAndIgnoresWrites)
{
    // A directory takes the settings file's name. Writes and removals must fail quietly and leave
    // the directory in place.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Sumlet.conf"));
    const SettingsStore store("Sumlet");
    store.WriteSetting("General", "Auto Hide", "False");
    store.RemoveSetting("Sum List");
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
    // The path now names a plain file, so no settings file can be created beneath it.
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
    // All pairs go to one section in a single call.
    store.WriteSettings("Sum List", {{"Item 1", "2+3"}, {"Item 2", "5"}});
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 1", "", 500, false), "2+3");
    EXPECT_EQ(store.ReadStringSetting("Sum List", "Item 2", "", 500, false), "5");
    // Reads the file directly to show the values reached disk.
    QSettings raw(fileOf("Sumlet"), QSettings::IniFormat);
    EXPECT_EQ(raw.value("Sum List/Item 2").toString(), "5");
}

} // namespace
