#include "PortalTrigger.h"

#include <QKeySequence>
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

// The virtual-key code of a Qt key; 0 for one with none here. Keypad keys are told by
// the keypad modifier.
int codeOfQtKey(int key, bool keypad)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 'A';
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !keypad)
        return key - Qt::Key_0 + '0';
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return key - Qt::Key_F1 + 112;
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Comma: return 108;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    switch (key) {
    case Qt::Key_Cancel: return 3;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return: return 13;
    case Qt::Key_Pause: return 19;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Select: return 41;
    case Qt::Key_Execute: return 43;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Help: return 47;
    default: return 0;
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

std::optional<PortalKey> keyFromTriggerDescription(const QString &description)
{
    // Several triggers come as a list separated by ", "; the first is taken. Otherwise in
    // Qt's words.
    QString first = description.trimmed();
    const qsizetype comma = first.indexOf(QLatin1String(", "));
    if (comma > 0)
        first.truncate(comma);
    // A desktop may answer in the form the key was asked for in ("CTRL+ALT+F12",
    // "LOGO+KP_Divide"), which Qt's words do not all cover. Downwards, so that the one
    // Print key is the screen-snapshot key, as in Qt's words.
    for (int code = 255; code >= 1; --code) {
        for (int modifiers = 0; modifiers <= 15; ++modifiers) {
            const QString trigger = portalTrigger(code, modifiers);
            if (!trigger.isEmpty() && trigger.compare(first, Qt::CaseInsensitive) == 0)
                return PortalKey{code, modifiers};
        }
    }
    QKeySequence sequence = QKeySequence::fromString(first, QKeySequence::PortableText);
    if (sequence.isEmpty())
        sequence = QKeySequence::fromString(first, QKeySequence::NativeText);
    if (sequence.count() != 1)
        return std::nullopt;
    const QKeyCombination combination = sequence[0];
    const Qt::KeyboardModifiers held = combination.keyboardModifiers();
    const int code = codeOfQtKey(combination.key(), held.testFlag(Qt::KeypadModifier));
    if (code == 0)
        return std::nullopt;
    PortalKey key;
    key.code = code;
    key.modifiers = (held.testFlag(Qt::AltModifier) ? 1 : 0) | (held.testFlag(Qt::ControlModifier) ? 2 : 0) |
                    (held.testFlag(Qt::ShiftModifier) ? 4 : 0) | (held.testFlag(Qt::MetaModifier) ? 8 : 0);
    return key;
}
