#include "CharNames.h"

#include <unicode/uchar.h>

namespace Charmap {

QString unicodeName(char32_t codePoint)
{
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
    length = u_charName(UChar32(codePoint), U_EXTENDED_CHAR_NAME, buffer, sizeof buffer, &status);
    return U_SUCCESS(status) && length > 0 ? QString::fromLatin1(buffer, length) : QString();
}

} // namespace Charmap
