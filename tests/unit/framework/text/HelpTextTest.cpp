#include "HelpText.h"
#include "Windows1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class HelpTextTest : public ::testing::Test {
protected:
    void write(const QByteArray &bytes)
    {
        QFile file(dir.filePath("Datelet.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    std::optional<QString> load() const { return LoadHelpText(dir.path(), "Datelet"); }

    QTemporaryDir dir;
};

TEST_F(HelpTextTest, ReadsFilesShorterThan32768Bytes)
{
    write(QByteArray(32766, 'a') + "\n");
    ASSERT_TRUE(load());
    EXPECT_EQ(load()->size(), 32767);

    write(QByteArray(32767, 'a') + "\n");
    EXPECT_FALSE(load()) << "32768 bytes are refused whatever they hold";
}

TEST_F(HelpTextTest, TrimsOnlySpaces)
{
    write("   \t help \r\n\r\n  ");
    EXPECT_EQ(load(), QString("\t help \n\n"));

    write(QByteArray(100, ' '));
    EXPECT_FALSE(load()) << "a file of spaces holds no help";

    write("\r\n\r\n\r\n");
    EXPECT_EQ(load(), QString("\n\n\n")) << "blank lines are shown";
}

TEST_F(HelpTextTest, MissingFileThenAValidOne)
{
    EXPECT_FALSE(load());
    write("Datelet help");
    EXPECT_EQ(load(), QString("Datelet help"));
    EXPECT_EQ(LoadHelpText(dir.path() + "/", "Datelet"), QString("Datelet help")) << "a folder ending in a separator";
}

TEST_F(HelpTextTest, AFolderInPlaceOfTheFileIsRefused)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("Datelet.txt"));
    EXPECT_FALSE(load());
}

// A help file written on Linux (UTF-8) shows as written; one in the single-byte code
// page (not valid UTF-8) still does.
TEST_F(HelpTextTest, DecodesUtf8WhenValidOtherwiseWindows1252)
{
    write("\xEF\xBB\xBF\xE2\x82\xAC 5 caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D");
    EXPECT_EQ(load(), QString::fromUtf8("\u20ac 5 caf\u00e9 \u201cquoted\u201d"));
    // One byte that cannot be UTF-8 makes the whole file the code page's.
    write("caf\xC3\xA9 \xE9");
    EXPECT_EQ(load(), QString::fromUtf8("caf\u00c3\u00a9 \u00e9"));

    write("\x80 \x93quoted\x94 caf\xe9 \x81");
    EXPECT_EQ(load(), QString::fromUtf8("\u20ac \u201cquoted\u201d caf\u00e9 \u0081"));
    EXPECT_EQ(Windows1252::fromChar(QChar(0x20AC)), 0x80);
    EXPECT_EQ(Windows1252::fromChar(QChar(0x0100)), std::nullopt);
    EXPECT_EQ(helpFailureMessage("Datelet"),
              "Sorry, Help cannot be displayed, because the file Datelet.txt is corrupt or not found.");
}

} // namespace
