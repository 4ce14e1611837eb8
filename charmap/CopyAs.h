#pragma once

#include <QString>

// The forms in which the selection string can be copied, and the list of recent picks.
namespace Charmap {

enum class CopyForm { Characters, CodePoints, Html, Escapes };

// The text for each form: the characters themselves; "U+20AC U+00E9"; HTML with a
// named entity where HTML 4 has one ("&eacute;&euro;") and "&#x2030;" style references
// otherwise, printable ASCII other than & < > " left as it is; "\u20AC\u00E9", with
// "\U0001F600" above the Basic Multilingual Plane.
QString copyText(const QString &selection, CopyForm form);

// The stored name of a form ("Characters", "Code points", "HTML", "Escapes") and back;
// an unknown name gives Characters.
QString copyFormName(CopyForm form);
CopyForm copyFormNamed(const QString &name);

// The HTML 4 entity name of a code point ("euro"), empty when it has none, and the code
// point of an entity name (exact case: "Eacute" is not "eacute"), 0 for none.
QString htmlEntityName(char32_t codePoint);
char32_t htmlEntityCodePoint(const QString &name);

// The recent picks, newest first, each character once, at most 16.
constexpr int MaxRecent = 16;
QString recentAfterPick(const QString &recent, QChar picked);

} // namespace Charmap
