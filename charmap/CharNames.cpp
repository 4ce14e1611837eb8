/*
 * Turns code points into Unicode names read from ICU, and into the words a screen reader should
 * say. unicodeName asks ICU for the character's name and falls back to the extended name only for
 * controls. wordsForSilentCharacter uses that name, lowered, for the general categories a screen
 * reader would pass over. spokenInfoText and spokenCharacters put those words in place of such
 * characters in an info text or a picked string.
 */
#include "CharNames.h"

#include "CharmapCore.h"

#include <QStringList>

#include <unicode/uchar.h>

#include <utility>

namespace Charmap {

QString unicodeName(char32_t codePoint)
{
    // ICU's code points end at U+10FFFF; anything above gets the empty string before ICU is asked.
    if (codePoint > 0x10FFFF)
        return {};
    char buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_charName(UChar32(codePoint), U_UNICODE_CHAR_NAME, buffer, sizeof buffer, &status);
    if (U_SUCCESS(status) && length > 0)
        return QString::fromLatin1(buffer, length);
    // Controls have no name of their own, only a label.
    if (u_charType(UChar32(codePoint)) != U_CONTROL_CHAR)
        return {};
    status = U_ZERO_ERROR;
    // The extended name is the label form, such as "<control-0081>", given only to controls.
    length = u_charName(UChar32(codePoint), U_EXTENDED_CHAR_NAME, buffer, sizeof buffer, &status);
    return U_SUCCESS(status) && length > 0 ? QString::fromLatin1(buffer, length) : QString();
}

QString wordsForSilentCharacter(char32_t codePoint)
{
    if (codePoint > 0x10FFFF)
        return {};
    const int32_t category = U_GET_GC_MASK(UChar32(codePoint));
    if (category & (U_GC_CC_MASK | U_GC_CF_MASK)) {
        // Controls have no name, only a label: a word says what they are.
        const QString name = unicodeName(codePoint);
        // A control whose name is only a label says "control"; a named format code such as SOFT
        // HYPHEN is said by its name in lower case.
        return name.startsWith(QLatin1Char('<')) ? QStringLiteral("control") : name.toLower();
    }
    // Symbols and modifier letters too: many ("§", "¯", "ˆ") are as silent as punctuation.
    if (category & (U_GC_P_MASK | U_GC_Z_MASK | U_GC_S_MASK | U_GC_LM_MASK))
        return unicodeName(codePoint).toLower();
    return {};
}

QString spokenInfoText(int code)
{
    const QString text = infoText(code);
    const QString words = wordsForSilentCharacter(charForCode(code).unicode());
    // Index 0 of the info text is the character itself, so it gives way to the words: code 32
    // becomes "space" + " - character 032 (20h)".
    return words.isEmpty() ? text : words + text.mid(1);
}

QString spokenCharacters(const QString &characters)
{
    QStringList parts;
    QString run;
    for (const QChar ch : characters) {
        const QString words = wordsForSilentCharacter(ch.unicode());
        if (words.isEmpty()) {
            run += ch;
            continue;
        }
        // std::exchange hands over the run and leaves it empty, so "AB!C" gives "AB", "exclamation
        // mark", "C".
        if (!run.isEmpty())
            parts << std::exchange(run, QString());
        parts << words;
    }
    if (!run.isEmpty())
        parts << run;
    return parts.join(QStringLiteral(", "));
}

} // namespace Charmap
