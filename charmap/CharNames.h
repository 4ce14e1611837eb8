#pragma once

#include <QString>

// Unicode's names of characters, read from ICU's name data the first time one is asked
// for: a start that shows no name loads none of it.
namespace Charmap {

// "EURO SIGN", "LATIN SMALL LETTER E WITH ACUTE", "NO-BREAK SPACE"; a control code gets
// its label ("<control-0081>"), a code with no character nothing.
QString unicodeName(char32_t codePoint);

// A character as a screen reader should say it: in words where it is punctuation, a
// symbol, a space or a control or format code ("exclamation mark", "section sign",
// "no-break space", "control"), which screen readers pass over at their usual punctuation
// level; otherwise "" (the character itself says enough).
QString wordsForSilentCharacter(char32_t codePoint);

// The info text of a code (see infoText) as a screen reader hears it: the character in
// words where it would be passed over, "space - character 032 (20h)".
QString spokenInfoText(int code);

// Picked characters as a screen reader hears them: those it would pass over in words,
// set off by commas, the rest as they stand ("AB, exclamation mark, C").
QString spokenCharacters(const QString &characters);

} // namespace Charmap
