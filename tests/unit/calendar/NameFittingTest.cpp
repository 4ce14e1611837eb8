/*
 * Checks how calendar headings are fitted into a box. weekdayHeadings picks one form for the whole
 * row of seven weekday names. weekHeading shapes the week column's label to match the style of
 * those headings. prefixes and firstFitting are also tested on their own. The fit test is a
 * predicate, here upTo, which measures a name by QString::size, so each box width is a count of
 * UTF-16 units rather than pixels.
 */
#include "NameFitting.h"

#include <gtest/gtest.h>

using namespace NameFitting;

namespace {

// A box that holds names of up to a number of characters.
Fits upTo(int characters)
{
    // Capturing the width by value keeps it alive after upTo returns, since the predicate is
    // called later.
    return [characters](const QString &name) { return name.size() <= characters; };
}

// Shared by several rows: segunda and domingo exceed six characters, and quarta and quinta share
// their first two letters.
const QStringList Portuguese{"segunda", "terça", "quarta", "quinta", "sexta", "sábado", "domingo"};
// S and Q repeat here, yet the rows that fall back to these names expect them unchanged, so
// repeats are accepted at the narrow level.
const QStringList PortugueseNarrow{"S", "T", "Q", "Q", "S", "S", "D"};

} // namespace

TEST(NameFitting, WeekdayHeadingsFallBackToShorterFormsForTheWholeRow)
{
    // The expectations follow one order. The short names are kept when all fit; otherwise
    // three-letter prefixes, then two-letter ones, if all fit and are distinct; otherwise the
    // narrow names. Arabic never gets prefixes. With a box of 0 the narrow names come back even
    // though they do not fit either. Swahili at 4 shows the distinctness rule: "Jum" would fit but
    // repeats, so the narrow names are used.
    const struct {
        const char *name;
        QStringList shortNames, narrowNames;
        int boxCharacters;
        QStringList expected;
    } table[] = {
        {"short names fit", {"Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So."}, {"M", "D", "M", "D", "F", "S", "S"}, 3,
         {"Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So."}},
        {"one long name cuts the whole row to three letters", Portuguese, PortugueseNarrow, 6,
         {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"}},
        {"two letters would repeat qu: narrow names", Portuguese, PortugueseNarrow, 2, PortugueseNarrow},
        {"Swahili beginnings repeat: narrow names",
         {"Jumatatu", "Jumanne", "Jumatano", "Alhamisi", "Ijumaa", "Jumamosi", "Jumapili"},
         {"2", "3", "4", "5", "A", "I", "1"}, 4, {"2", "3", "4", "5", "A", "I", "1"}},
        {"Arabic is not cut short", {"الاثنين", "الثلاثاء", "الأربعاء", "الخميس", "الجمعة", "السبت", "الأحد"},
         {"ن", "ث", "ر", "خ", "ج", "س", "ح"}, 5, {"ن", "ث", "ر", "خ", "ج", "س", "ح"}},
        {"Cyrillic two letters fit", {"понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"},
         {"П", "В", "С", "Ч", "П", "С", "В"}, 2, {"по", "вт", "ср", "че", "пя", "су", "во"}},
        {"nothing fits: narrow names", Portuguese, PortugueseNarrow, 0, PortugueseNarrow},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(weekdayHeadings(row.shortNames, row.narrowNames, upTo(row.boxCharacters)), row.expected);
    }
}

TEST(NameFitting, WeekHeadingIsWrittenLikeTheWeekdayHeadingsAndFits)
{
    const QStringList english{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const QStringList french{"lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim."};
    // English headings have no full stop and start with a capital, so "wk." becomes "Wk". French
    // keep both, until a box of 3 cuts "sem." to its letters. Greek takes a capital. Woche is too
    // wide, so the narrow form is used. Arabic, with no form that fits and no cutting, falls back
    // to "#".
    const struct {
        const char *name;
        QString abbreviated, narrow;
        QStringList headings;
        int boxCharacters;
        QString expected;
    } table[] = {
        {"no full stop and a capital, as the English headings", "wk.", "wk", english, 3, "Wk"},
        {"full stop and small letter kept, as the French headings", "sem.", "sem.", french, 4, "sem."},
        {"French cut to its letters in a narrow box", "sem.", "sem.", french, 3, "sem"},
        {"German word too wide: the narrow one", "Woche", "W", {"Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So."}, 3,
         "W"},
        {"Greek capitalised", "εβδ.", "εβδ.", {"Δευ", "Τρί", "Τετ", "Πέμ", "Παρ", "Σάβ", "Κυρ"}, 4, "Εβδ"},
        {"Arabic is not cut short: a sign that fits", "الأسبوع", "الأسبوع",
         {"ن", "ث", "ر", "خ", "ج", "س", "ح"}, 3, "#"},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(weekHeading(row.abbreviated, row.narrow, row.headings, upTo(row.boxCharacters)), row.expected);
    }
}

TEST(NameFitting, PrefixesStopAtTheFirstNonLetter)
{
    // Cutting stops at the first non-letter, so full stops go even when the length limit would
    // allow them.
    EXPECT_EQ(prefixes({"lun.", "mar.", "mié."}, 3), (QStringList{"lun", "mar", "mié"}));
    // Names shorter than the limit come back whole.
    EXPECT_EQ(prefixes({"Mo", "Di"}, 3), (QStringList{"Mo", "Di"}));
    // The empty result shows that prefixes colliding when case is ignored count as repeats, making
    // the whole list unusable.
    EXPECT_TRUE(prefixes({"Mo", "mo"}, 3).isEmpty()); // told apart only by case
}

TEST(NameFitting, FirstFittingList)
{
    // The index of the first list whose names all fit: at 5 only "Sep"/"May" fit, giving 1; at 9
    // "September" fits too, giving 0; -1 when no list fits.
    EXPECT_EQ(firstFitting({{"September", "May"}, {"Sep", "May"}}, upTo(5)), 1);
    EXPECT_EQ(firstFitting({{"September", "May"}, {"Sep", "May"}}, upTo(9)), 0);
    EXPECT_EQ(firstFitting({{"September"}}, upTo(2)), -1);
}
