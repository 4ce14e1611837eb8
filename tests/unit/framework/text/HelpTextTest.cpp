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

TEST(FlowHelpText, ParagraphsFlowListsGatherTablesStay)
{
    const struct {
        const char *name;
        QString text;
        QString flowed;
    } rows[] = {
        {"prose lines join into one", "Click the icon: a panel\nopens beside the pointer.",
         "Click the icon: a panel opens beside the pointer."},
        {"paragraphs stay apart", "One\ntwo.\n\nThree\nfour.", "One two.\n\nThree four."},
        {"Windows line ends", "One\r\ntwo.\r\n\r\nThree.", "One two.\n\nThree."},
        {"a heading keeps its underline", "THE MENUS\n---------", "THE MENUS\n---------"},
        {"a title keeps its double line", "SUMLET - a calculator\n=====================",
         "SUMLET - a calculator\n====================="},
        {"an indented table keeps its rows", "  You type   Sumlet answers\n  12         12",
         "  You type   Sumlet answers\n  12         12"},
        {"a caption over an indented block stays", "Numbers\n  The point is \".\"\n  and commas go.",
         "Numbers\n  The point is \".\"\n  and commas go."},
        {"list items take up their continuations", "- Tick the box to use one; untick it\n  to give it back.\n- Pick the key.",
         "- Tick the box to use one; untick it to give it back.\n- Pick the key."},
        {"blank lines at either end stay", "\nText\nhere.\n", "\nText here.\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FlowHelpText(row.text), row.flowed);
    }
}

TEST(FlowHelpText, TheShippedHelpReadsInWholeSentences)
{
    QFile file(QStringLiteral(TRAYLETS_HELP_DIR "/Sumlet.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString flowed = FlowHelpText(Windows1252::decode(file.readAll()));
    EXPECT_TRUE(flowed.contains("\nClick the Sumlet icon with the left mouse button: a small panel opens beside the "
                                "mouse pointer. Type a sum"));
    // The menu table keeps one item to a line.
    EXPECT_TRUE(flowed.contains("\n  Help                 shows this text.\n"));
}

} // namespace
