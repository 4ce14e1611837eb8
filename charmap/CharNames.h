#pragma once

#include <QString>

// Unicode's names of characters, read from ICU's name data the first time one is asked
// for: a start that shows no name loads none of it.
namespace Charmap {

// "EURO SIGN", "LATIN SMALL LETTER E WITH ACUTE", "NO-BREAK SPACE"; a control code gets
// its label ("<control-0081>"), a code with no character nothing.
QString unicodeName(char32_t codePoint);

} // namespace Charmap
