#include "PortalTrigger.h"

#include <QStringList>

namespace {

QString keysymName(int code)
{
    // Letters by their unshifted keysym, as the key is pressed.
    if (code >= 'A' && code <= 'Z')
        return QString(QChar(code - 'A' + 'a'));
    if (code >= '0' && code <= '9')
        return QString(QChar(code));
    if (code >= 112 && code <= 127)
        return QStringLiteral("F%1").arg(code - 111);
    switch (code) {
    case 3: return QStringLiteral("Cancel");
    case 8: return QStringLiteral("BackSpace");
    case 12: return QStringLiteral("Clear");
    case 13: return QStringLiteral("Return");
    case 19: return QStringLiteral("Pause");
    case 33: return QStringLiteral("Prior");
    case 34: return QStringLiteral("Next");
    case 35: return QStringLiteral("End");
    case 36: return QStringLiteral("Home");
    case 37: return QStringLiteral("Left");
    case 38: return QStringLiteral("Up");
    case 39: return QStringLiteral("Right");
    case 40: return QStringLiteral("Down");
    case 41: return QStringLiteral("Select");
    // The print key of old keyboards and the screen-snapshot key are one key here.
    case 42: return QStringLiteral("Print");
    case 43: return QStringLiteral("Execute");
    case 44: return QStringLiteral("Print");
    case 45: return QStringLiteral("Insert");
    case 46: return QStringLiteral("Delete");
    case 47: return QStringLiteral("Help");
    case 106: return QStringLiteral("KP_Multiply");
    case 107: return QStringLiteral("KP_Add");
    case 108: return QStringLiteral("KP_Separator");
    case 109: return QStringLiteral("KP_Subtract");
    case 110: return QStringLiteral("KP_Decimal");
    case 111: return QStringLiteral("KP_Divide");
    default: return QString();
    }
}

} // namespace

QString portalTrigger(int code, int modifiers)
{
    const QString key = keysymName(code);
    if (key.isEmpty())
        return QString();
    QStringList parts;
    if (modifiers & 2)
        parts << QStringLiteral("CTRL");
    if (modifiers & 1)
        parts << QStringLiteral("ALT");
    if (modifiers & 4)
        parts << QStringLiteral("SHIFT");
    if (modifiers & 8)
        parts << QStringLiteral("LOGO");
    parts << key;
    return parts.join(QLatin1Char('+'));
}
