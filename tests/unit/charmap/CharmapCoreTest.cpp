/*
 * Checks the plain helpers behind a character map of Windows-1252 byte codes. They map bytes to
 * characters and back, lay out a grid with its scrolling, move the cursor by key, and write the
 * info line. They also handle the selection, which is a QString of characters, and its click
 * rules, size the window in twips, place a view beside a panel on its monitor, and tidy the font
 * list. The grid tests share one layout: 16 columns of 18-pixel cells and 14 rows holding codes 32
 * to 255. A scroll value counts the rows hidden above, so a cell's code is 32 + 16 × (row +
 * scroll) + column.
 */
#include "CharmapCore.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Charmap;

namespace {

// Builds a QString from a UTF-16 literal so expected text can carry characters written as escapes.
QString u(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

TEST(CodePage, BytesMapToWindows1252)
{
    // Bytes 129, 141, 143, 144 and 157 come back as the same-numbered code point, while the other
    // bytes from 128 to 159 map elsewhere; below 128 and from 160 up each code is its own code
    // point.
    const struct {
        int code;
        char16_t ch;
    } table[] = {
        {32, u' '},      {38, u'&'},      {65, u'A'},      {127, 0x7F},     {128, 0x20AC}, {129, 0x0081},
        {130, 0x201A},   {138, 0x0160},   {141, 0x008D},   {143, 0x008F},   {144, 0x0090}, {150, 0x2013},
        {153, 0x2122},   {157, 0x009D},   {159, 0x0178},   {160, 0x00A0},   {233, 0x00E9}, {255, 0x00FF},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(charForCode(row.code).unicode(), row.ch);
    }
}

TEST(CodePage, EveryByteComesBackFromItsCharacter)
{
    // Runs over all 256 codes, including 0 to 31 that the grid never shows, so the mapping must be
    // one to one.
    for (int code = 0; code <= 255; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(codeForChar(charForCode(code)), code);
    }
}

TEST(CodePage, CharactersOutsideTheCodePageHaveNoByte)
{
    // U+0080 and U+009F are here because bytes 128 and 159 map to other characters, so these two
    // code points have no byte.
    for (char16_t ch : {char16_t(0x03A9), char16_t(0x0100), char16_t(0x20AD), char16_t(0x0080), char16_t(0x009F)}) {
        SCOPED_TRACE(int(ch));
        EXPECT_FALSE(codeForChar(QChar(ch)).has_value());
    }
}

TEST(Grid, CellSizeLeavesTheScrollBarOut)
{
    // The 14-pixel scroll bar comes off the width, then the width is rounded and divided by 16
    // columns, rounding down: 302 leaves 288, which gives 18; 300 leaves 286, and 286 / 16 =
    // 17.875, which gives 17.
    EXPECT_EQ(cellSizeFor(302, 14), 18);
    EXPECT_EQ(cellSizeFor(300, 14), 17);
    EXPECT_EQ(cellSizeFor(301.5, 14), 18); // 287.5 rounds to 288
    EXPECT_EQ(cellSizeFor(301.4, 14), 17); // 287.4 rounds to 287
}

TEST(Grid, ScrollRangeFollowsTheRows)
{
    // The maximum is 14 minus the visible rows: showing 1 row leaves 13 to scroll, and showing all
    // 14 leaves none.
    EXPECT_EQ(scrollMaximum(1), 13);
    EXPECT_EQ(scrollMaximum(8), 6);
    EXPECT_EQ(scrollMaximum(14), 0);
}

TEST(Grid, CodeAtPointIsHeldInsideTheTable)
{
    // Points past column 15 count as column 15, and points left of the box count as column 0. Rows
    // are floored: y = -1 is one row above and gives 16 at scroll 0, two rows up gives 0, and
    // codes never go below 0. Points far below clamp to the last row, so at scroll 6 the first
    // column gives 240.
    const struct {
        const char *name;
        double x, y;
        int scroll, code;
    } table[] = {
        {"top left at start", 0, 0, 6, 128},
        {"top left scrolled up", 0, 0, 0, 32},
        {"cell of A", 18 + 9, 36 + 9, 0, 65},
        {"last pixel of a cell", 17.9, 17.9, 0, 32},
        {"first pixel of the next cell", 18, 18, 0, 49},
        {"bottom right", 15 * 18 + 1, 7 * 18 + 1, 6, 255},
        {"strip right of column 15", 300, 1, 0, 47},
        {"far right", 5000, 1, 0, 47},
        {"left of the box", -40, 1, 0, 32},
        {"less than a cell above", 5, -1, 0, 16},
        {"more than a cell above", 5, -19, 0, 0},
        {"far above", 5, -500, 0, 0},
        {"far below", 5, 5000, 6, 240},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(codeAtPoint(row.x, row.y, 18, row.scroll), row.code);
    }
}

TEST(Grid, CellRectsOnlyForRowsOnShow)
{
    // A rectangle comes back only when the code's row lies within the visible rows after scroll;
    // 255 at scroll 6 is visible row 7, column 15, so its corner is at 270, 126.
    EXPECT_EQ(cellRect(128, 18, 6, 8), QRect(0, 0, 18, 18));
    EXPECT_EQ(cellRect(255, 18, 6, 8), QRect(270, 126, 18, 18));
    EXPECT_EQ(cellRect(65, 18, 0, 8), QRect(18, 36, 18, 18));
    EXPECT_FALSE(cellRect(127, 18, 6, 8)); // above the first row on show
    EXPECT_FALSE(cellRect(160, 18, 0, 8)); // below the last
    // With one visible row at scroll 0, only codes 32 to 47 get a rectangle.
    EXPECT_TRUE(cellRect(32, 18, 0, 1));
    EXPECT_FALSE(cellRect(48, 18, 0, 1));
}

TEST(Cursor, KeysMoveItInsideTheCodesOnShowOrNot)
{
    // Moves stay within 32 to 255. Left and Right run across row ends, Up and Down move by 16 but
    // stop in the first or last row, and paging moves by the visible row count. Page Up from 200
    // by 8 rows gives 200 − 128 = 72. From 100 the same move would go below 32, so the cursor
    // lands in the first row in column 4, on code 36.
    const struct {
        const char *name;
        int from;
        CursorKey key;
        int rows;
        int to;
    } table[] = {
        {"left", 100, CursorKey::Left, 8, 99},
        {"left runs on to the row above", 112, CursorKey::Left, 8, 111},
        {"left stops at 32", 32, CursorKey::Left, 8, 32},
        {"right runs on to the row below", 111, CursorKey::Right, 8, 112},
        {"right stops at 255", 255, CursorKey::Right, 8, 255},
        {"up one row", 100, CursorKey::Up, 8, 84},
        {"up stops in the first row", 40, CursorKey::Up, 8, 40},
        {"down one row", 100, CursorKey::Down, 8, 116},
        {"down stops in the last row", 250, CursorKey::Down, 8, 250},
        {"home: the row's first code", 100, CursorKey::RowStart, 8, 96},
        {"end: the row's last code", 100, CursorKey::RowEnd, 8, 111},
        {"home in the first row", 40, CursorKey::RowStart, 8, 32},
        {"ctrl+home", 200, CursorKey::First, 8, 32},
        {"ctrl+end", 40, CursorKey::Last, 8, 255},
        {"page up by the visible rows", 200, CursorKey::PageUp, 8, 72},
        {"page up stops in the first row, same column", 100, CursorKey::PageUp, 8, 36},
        {"page down by the visible rows", 40, CursorKey::PageDown, 3, 88},
        {"page down stops in the last row, same column", 200, CursorKey::PageDown, 8, 248},
        {"page of one row", 100, CursorKey::PageDown, 1, 116},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cursorAfterKey(row.from, row.key, row.rows), row.to);
    }
}

TEST(Cursor, ScrollingKeepsItOnShow)
{
    // scrollToShow: the least scroll that shows the code's row.
    EXPECT_EQ(scrollToShow(200, 6, 8), 6);  // row 10 of 6..13: on show
    EXPECT_EQ(scrollToShow(100, 6, 8), 4);  // row 4 comes in at the top
    EXPECT_EQ(scrollToShow(32, 6, 8), 0);
    // 255 is row 13; with 8 rows shown the least scroll that reaches it is 13 − 7 = 6.
    EXPECT_EQ(scrollToShow(255, 0, 8), 6);  // row 13 comes in at the bottom
    EXPECT_EQ(scrollToShow(176, 0, 8), 2);  // row 9 at the bottom of 2..9
    EXPECT_EQ(scrollToShow(255, 0, 14), 0); // everything on show
    // With one visible row, code 130 is row 6, so the scroll becomes exactly 6.
    EXPECT_EQ(scrollToShow(130, 3, 1), 6);
    // codeOnShow: the same column, the nearest row on show.
    EXPECT_EQ(codeOnShow(40, 6, 8), 136);
    // The column is kept and the row clamped into the visible range: 250 is row 13, column 10, and
    // with rows 0 to 7 shown it becomes 32 + 112 + 10 = 154; 40 likewise becomes 136.
    EXPECT_EQ(codeOnShow(250, 0, 8), 154);
    EXPECT_EQ(codeOnShow(200, 6, 8), 200);
}

TEST(Info, TextNamesTheCharacterInDecimalAndHex)
{
    // The decimal is padded to three digits but the hex has no leading zeros, as in 7h, and code
    // 32 puts the space itself before the dash.
    const struct {
        int code;
        QString text;
    } table[] = {
        {65, "A - character 065 (41h)"},  {38, "& - character 038 (26h)"},
        {32, "  - character 032 (20h)"},  {255, u(u"\u00FF - character 255 (FFh)")},
        {128, u(u"\u20AC - character 128 (80h)")}, {171, u(u"\u00AB - character 171 (ABh)")},
        {7, u(u"\u0007 - character 007 (7h)")},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(infoText(row.code), row.text);
    }
}

TEST(Selection, MembershipIsExactAndRemovalTakesEveryOccurrence)
{
    // Membership looks for the code's code-page character, so a code stands for its Windows-1252
    // character and not for the same-numbered code point.
    EXPECT_TRUE(IsSelected("xAy", 'A'));
    EXPECT_FALSE(IsSelected("xay", 'A'));
    EXPECT_TRUE(IsSelected(u(u"\u20AC"), 128));
    EXPECT_FALSE(IsSelected(QString(QChar(128)), 128)); // U+0080 is not the byte 128's character

    // Removal takes out every copy, adding appends one at the end, and removing a missing
    // character leaves the string alone.
    QString s = "ABACA";
    SetCharSelected(s, false, 'A');
    EXPECT_EQ(s, "BC");
    SetCharSelected(s, true, 'B');
    EXPECT_EQ(s, "BCB");
    SetCharSelected(s, false, 'Z');
    EXPECT_EQ(s, "BCB");
}

TEST(Selection, ClickRules)
{
    // A plain click replaces the selection with the clicked character. Ctrl removes every copy if
    // the character is present and appends it if not. Shift runs, in code order and either
    // direction, from the anchor, which these rows take as the first character, to the clicked
    // code. The run uses code-page characters, so 128 to 131 adds U+0081 and U+201A. With an empty
    // selection, or an anchor that has no shown code such as a tab or an omega, Shift acts like a
    // plain click.
    const struct {
        const char *name;
        QString before;
        int code;
        bool shift, ctrl;
        QString after;
    } table[] = {
        {"plain click replaces", "xyz", 'A', false, false, "A"},
        {"plain click on empty", "", 'A', false, false, "A"},
        {"ctrl takes out every A", "ABA", 'A', false, true, "B"},
        {"ctrl adds at the end", "B", 'A', false, true, "BA"},
        {"ctrl and shift toggle", "AB", 'A', true, true, "B"},
        {"shift runs up from the anchor", "B", 'E', true, false, "BCDE"},
        {"shift runs down from the anchor", "BCDE", 'A', true, false, "BA"},
        {"shift with empty selection", "", 'E', true, false, "E"},
        {"shift on the anchor itself", "EX", 'E', true, false, "E"},
        {"shift from a space, the first code", " X", '#', true, false, " !\"#"},
        {"shift across the code page's high half", u(u"\u20AC"), 131, true, false, u(u"\u20AC\u0081\u201A\u0192")},
        {"shift from a typed control character", "\tX", 'E', true, false, "E"},
        {"shift from a character without a byte", u(u"\u03A9"), 'E', true, false, "E"},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(selectionAfterClick(row.before, row.code, row.shift, row.ctrl), row.after);
    }
}

TEST(Resize, RowsRoundHalvesToEvenAndStayInRange)
{
    // A cell of 18 pixels at 15 twips per pixel is 270 twips; 960 twips are not grid.
    const struct {
        // The row count is (wanted − 960) / 270, rounded half to even and clamped to 1 to 14. The
        // height is first rounded to whole twips: 3255.4 becomes 3255, which gives exactly 8.5
        // rows, and that rounds to 8.
        const char *name;
        double wanted;
        int rows;
    } table[] = {
        {"eight rows", 3120, 8},
        {"three cells more", 3120 + 810, 11},
        {"8.5 rows", 960 + 8.5 * 270, 8},
        {"9.5 rows", 960 + 9.5 * 270, 10},
        {"just over 8.5 before rounding the twips", 3255.4, 8},
        {"nothing left", 0, 1},
        {"negative", -2000, 1},
        {"far too tall", 20000, 14},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rowsForHeight(row.wanted, 960, 18, 15), row.rows);
    }
}

TEST(Resize, SameRowsGiveTheSameWholeTwipHeight)
{
    // The height is 960 plus rows × 18 pixels × 15 twips: 960 + 8 × 270 = 3120.
    EXPECT_EQ(heightForRows(8, 960, 18, 15), 3120);
    EXPECT_EQ(heightForRows(14, 960, 18, 15), 4740);
    EXPECT_EQ(heightForRows(1, 960, 18, 15), 1230);
    // A screen whose factor is not whole still gives whole twips, the same every time.
    const double h = heightForRows(5, 960.25f, 17, 1440.0 / 120);
    EXPECT_EQ(h, 1980);
    // 30 extra twips is less than a fifth of a 204-twip row, so it rounds back to 5 rows and the
    // same height.
    EXPECT_EQ(heightForRows(rowsForHeight(h + 30, 960.25f, 17, 12), 960.25f, 17, 12), h);
}

TEST(Layout, BandTopCentresAndTruncates)
{
    // The band is centred in the room left after the first two values: 3120 − 480 − 2190 = 450,
    // minus 255 leaves 195, and half of that, 97, is added to 2670.
    EXPECT_EQ(bandTop(480, 2190, 3120, 255), 2767); // 195 \ 2
    EXPECT_EQ(bandTop(480, 2190, 3120, 285), 2752);
    // A band taller than the room gives a negative gap, halved toward zero, so the band starts 27
    // twips above 2670.
    EXPECT_EQ(bandTop(480, 2190, 2900, 285), 2643); // -55 \ 2 = -27
}

TEST(View, PlacedBesideThePanelInsideItsMonitor)
{
    // A 1280 by 1024 pixel monitor measured at 15 twips per pixel.
    const QRectF single(0, 0, 19200, 15360);
    // A second monitor right of a 1280-pixel one, lower by 200 pixels, 768 pixels high.
    const QRectF right(19200, 3000, 16384, 11520);
    // The view goes 60 twips left of the panel, 855 − 60 = 915 twips before it in all, when that
    // stays inside the monitor; otherwise it goes 60 twips right of the panel's 4815-twip width.
    // Its top follows the panel's but is clamped so the 855-twip view stays on the monitor. On the
    // second monitor 19500 − 915 is left of 19200, so the view goes right rather than onto the
    // first monitor.
    const struct {
        const char *name;
        QRectF monitor;
        double left, top;
        QPointF at;
    } table[] = {
        {"left of the panel", single, 3000, 2000, {2085, 2000}},
        {"just fits on the left", single, 915, 2000, {0, 2000}},
        {"no room on the left", single, 900, 2000, {900 + 4815 + 60, 2000}},
        {"at the screen's left edge", single, 0, 2000, {4875, 2000}},
        {"above the screen", single, 3000, -300, {2085, 0}},
        {"low on the screen", single, 3000, 15000, {2085, 15360 - 855}},
        {"second monitor: left of the panel", right, 22000, 5000, {22000 - 915, 5000}},
        {"second monitor's left edge: not onto the first", right, 19500, 5000, {19500 + 4875, 5000}},
        {"above the second monitor's top", right, 22000, 1000, {21085, 3000}},
        {"low on the second monitor", right, 22000, 14000, {21085, 14520 - 855}},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(charViewPosition(row.left, row.top, 4815, 855, 855, row.monitor), row.at);
    }
}

TEST(FontList, FamiliesListedOnceWithoutFoundryTags)
{
    // A trailing bracketed tag is dropped and repeated families are listed once in first-seen
    // order, while a bracket inside the name is kept.
    EXPECT_EQ(plainFamilies({"C059 [UKWN]", "C059 [urw]", "DejaVu Sans", "Nimbus Sans [URW ]", "Nimbus Sans [urw]",
                             "Odd [Name] Font"}),
              (QStringList{"C059", "DejaVu Sans", "Nimbus Sans", "Odd [Name] Font"}));
    // The space inside the tag does not matter, and the family comes back without a trailing
    // space.
    EXPECT_EQ(plainFamily("Nimbus Sans [URW ]"), "Nimbus Sans");
    EXPECT_EQ(plainFamily("[Bracketed]"), "[Bracketed]"); // nothing would be left
}

TEST(FontList, PreselectComparesInCapitals)
{
    const QStringList fonts{"DejaVu Sans", "Liberation Serif", "liberation serif"};
    // The comparison ignores case and takes the first match, so the answer is 1 and not 2; an
    // unknown name falls back to 0, and an empty list gives -1.
    EXPECT_EQ(preselectIndex(fonts, "LIBERATION serif"), 1);
    EXPECT_EQ(preselectIndex(fonts, "DejaVu Sans"), 0);
    EXPECT_EQ(preselectIndex(fonts, "No Such Font"), 0);
    EXPECT_EQ(preselectIndex({}, "Arial"), -1);
}
