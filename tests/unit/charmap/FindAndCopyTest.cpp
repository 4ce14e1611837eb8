// Finding a character by name or code, the names themselves, the forms of Copy as, and
// the recent picks.

#include "CharFind.h"
#include "CharNames.h"
#include "CharmapCore.h"
#include "CopyAs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Charmap;

// The grid as the default font shows it: each code's Windows-1252 character and its name.
CellFacts codePageFacts(int code)
{
    const char32_t c = charForCode(code).unicode();
    return {c, unicodeName(c)};
}

std::optional<int> firstMatch(const QString &text)
{
    return findMatch(parseFindQuery(text), FirstCode, +1, codePageFacts);
}

TEST(CharNames, UnicodeNamesAndControlLabels)
{
    EXPECT_EQ(unicodeName(0x20AC), "EURO SIGN");
    EXPECT_EQ(unicodeName(0xE9), "LATIN SMALL LETTER E WITH ACUTE");
    EXPECT_EQ(unicodeName(0xA0), "NO-BREAK SPACE");
    EXPECT_EQ(unicodeName(0x20), "SPACE");
    EXPECT_EQ(unicodeName(0x81), "<control-0081>");
    EXPECT_EQ(unicodeName(0x0378), "");      // no character there
    EXPECT_EQ(unicodeName(0x110000), "");
}

TEST(CharFind, EveryWayOfWritingACodeFindsItsCell)
{
    const std::vector<std::pair<const char *, int>> cases = {
        {"U+20AC", 128}, {"u+20ac", 128}, {"20AC", 128}, {"0x20ac", 128}, {"&#8364;", 128}, {"&#x20AC;", 128},
        {"&euro;", 128}, {"&euro", 128},  {"#128", 128}, {"128", 128},    {"€", 128},       {"E9", 233},
        {"&eacute;", 233}, {"&Eacute;", 201}, {"U+00E9", 233}, {"65", 65}, {"#32", 32},   {"&amp;", 38},
    };
    for (const auto &[text, code] : cases)
        EXPECT_EQ(firstMatch(text), code) << text;
}

TEST(CharFind, NameWordsInAnyOrderAndCase)
{
    const std::vector<std::pair<const char *, int>> cases = {
        {"euro", 128},
        {"EURO SIGN", 128},
        {"e acute", 201},         // the capital comes first in the grid
        {"acute small e", 233},   // words swapped
        {"no-break space", 160},
        {"no break", 160},
        {"section", 167},
        {"quote left", 139},      // SINGLE LEFT-POINTING ANGLE QUOTATION MARK comes first
        {"&lsquo;", 145},
        {"trade", 153},
    };
    for (const auto &[text, code] : cases)
        EXPECT_EQ(firstMatch(text), code) << text;
}

TEST(CharFind, NextAndPreviousRunRoundAndNothingFoundIsNothing)
{
    const FindQuery acute = parseFindQuery("acute");
    // ´ (180), then the capitals from Á (193), then the small letters from á (225)
    EXPECT_EQ(findMatch(acute, FirstCode, +1, codePageFacts), 180);
    EXPECT_EQ(findMatch(acute, 181, +1, codePageFacts), 193);
    EXPECT_EQ(findMatch(acute, 254, +1, codePageFacts), 180);  // round the end
    EXPECT_EQ(findMatch(acute, 179, -1, codePageFacts), 253);  // ý, backwards round the start
    EXPECT_EQ(findMatch(parseFindQuery("quote left"), 140, +1, codePageFacts), 145);
    for (const char *nothing : {"no such character", "U+1F600", "999", "&nosuch;", "", "   "})
        EXPECT_EQ(firstMatch(nothing), std::nullopt) << nothing;
}

TEST(CharFind, ASymbolFontsCellsWithoutNamesAreFoundOnlyByCode)
{
    // A font that says nothing of what it draws: its cells have no names.
    const auto symbolFacts = [](int code) { return CellFacts{charForCode(code).unicode(), QString()}; };
    EXPECT_EQ(findMatch(parseFindQuery("euro"), FirstCode, +1, symbolFacts), std::nullopt);
    EXPECT_EQ(findMatch(parseFindQuery("#128"), FirstCode, +1, symbolFacts), 128);
}

TEST(CopyAs, EachFormOfAMixedSelection)
{
    // ASCII, Latin-1, the code page's 128 to 159, a space and a character beyond the BMP
    const QString mixed = QStringLiteral("A&é€ \u2122") + QString::fromUcs4(U"\U0001F600", 1);
    EXPECT_EQ(copyText(mixed, CopyForm::Characters), mixed);
    EXPECT_EQ(copyText(mixed, CopyForm::CodePoints), "U+0041 U+0026 U+00E9 U+20AC U+0020 U+2122 U+1F600");
    EXPECT_EQ(copyText(mixed, CopyForm::Html), "A&amp;&eacute;&euro; &trade;&#x1F600;");
    EXPECT_EQ(copyText(mixed, CopyForm::Escapes), "\\u0041\\u0026\\u00E9\\u20AC\\u0020\\u2122\\U0001F600");
    EXPECT_EQ(copyText(QStringLiteral("é€"), CopyForm::Html), "&eacute;&euro;");
    // The code page's characters without an HTML name, and a non-breaking space
    EXPECT_EQ(copyText(QStringLiteral("\u017D\u00A0<"), CopyForm::Html), "&#x17D;&nbsp;&lt;");
    EXPECT_EQ(copyText(QString(), CopyForm::CodePoints), "");
}

TEST(CopyAs, FormNamesReadBack)
{
    for (const CopyForm form : {CopyForm::Characters, CopyForm::CodePoints, CopyForm::Html, CopyForm::Escapes})
        EXPECT_EQ(copyFormNamed(copyFormName(form)), form);
    EXPECT_EQ(copyFormNamed("html"), CopyForm::Html);
    EXPECT_EQ(copyFormNamed("nonsense"), CopyForm::Characters);
}

TEST(RecentPicks, NewestFirstEachOnceAtMostSixteen)
{
    QString recent;
    for (const QChar c : QStringLiteral("ABCA"))
        recent = recentAfterPick(recent, c);
    EXPECT_EQ(recent, "ACB");
    for (const QChar c : QStringLiteral("0123456789abcdefgh"))
        recent = recentAfterPick(recent, c);
    EXPECT_EQ(recent.size(), MaxRecent);
    EXPECT_EQ(recent, "hgfedcba98765432");
}

} // namespace
