/*
 * Turns virtual-key codes into the names the hot-key dialog lists and composes the dialog's texts.
 * KeyName is the only test of which codes can be chosen: HotKeyListCodes keeps just the codes it
 * names, so the key list and the check SetUpHotKey makes on the stored code agree, and
 * HotKeyListSelection maps a stored code back to a row of that list.
 */
#include "HotKeyNames.h"

#include "platform/GlobalHotKey.h"

QString KeyName(int code)
{
    // Codes 65 to 90 are their own character, so 65 gives "Letter A"; 48 to 57 likewise give
    // "Number 0" to "Number 9".
    if (code >= 65 && code <= 90)
        return QStringLiteral("Letter ") + QChar(code);
    if (code >= 48 && code <= 57)
        return QStringLiteral("Number ") + QChar(code);
    // 112 gives F1 and 127 gives F16, the number being the code less 111.
    if (code >= 112 && code <= 127)
        return QStringLiteral("F") + QString::number(code - 111);
    switch (code) {
    case 3: return QStringLiteral("Cancel");
    case 8: return QStringLiteral("Backspace");
    case 12: return QStringLiteral("Clear");
    case 13: return QStringLiteral("Return");
    case 19: return QStringLiteral("Pause");
    case 33: return QStringLiteral("Page Up");
    case 34: return QStringLiteral("Page Down");
    case 35: return QStringLiteral("End");
    case 36: return QStringLiteral("Home");
    case 37: return QStringLiteral("Left Arrow");
    case 38: return QStringLiteral("Up Arrow");
    case 39: return QStringLiteral("Right Arrow");
    case 40: return QStringLiteral("Down Arrow");
    case 41: return QStringLiteral("Select");
    case 42: return QStringLiteral("Print Screen");
    case 43: return QStringLiteral("Execute");
    case 44: return QStringLiteral("Snapshot");
    case 45: return QStringLiteral("Insert");
    case 46: return QStringLiteral("Delete");
    case 47: return QStringLiteral("Help");
    case 106: return QStringLiteral("Asterisk");
    case 107: return QStringLiteral("Plus");
    case 108: return QStringLiteral("Separator");
    case 109: return QStringLiteral("Subtract");
    case 110: return QStringLiteral("Point");
    case 111: return QStringLiteral("Slash");
    // Any other code gets the empty text, which keeps it out of the list and makes SetUpHotKey
    // fall back to 65.
    default: return QString();
    }
}

QList<int> HotKeyListCodes()
{
    QList<int> codes;
    // Scans the same 0 to 255 range the stored code is read in, so the result is in ascending code
    // order.
    for (int code = 1; code <= 255; ++code) {
        if (!KeyName(code).isEmpty())
            codes.append(code);
    }
    return codes;
}

int HotKeyListSelection(const QList<int> &codes, int hotKeyCode)
{
    for (int i = 0; i < codes.size(); ++i) {
        // A code of 0 selects the row of code 65; a code with no entry leaves -1 and the list
        // unselected.
        if (codes[i] == hotKeyCode || (hotKeyCode == 0 && codes[i] == 65))
            return i;
    }
    return -1;
}

QString ServerKeyNote(int code, int modifiers, const QString &title)
{
    // With Shift as well the keys are ordinary again.
    const int held = modifiers & (HotKeyModifier::Alt | HotKeyModifier::Control | HotKeyModifier::Shift);
    const bool serverKey = (code >= 112 && code <= 123) || code == 8;
    // Only exactly Alt plus Control counts: the Windows flag is masked off, so modifiers 3 or 11
    // with code 112 give the note, while 7 (Shift too) does not.
    if (!serverKey || held != (HotKeyModifier::Alt | HotKeyModifier::Control))
        return QString();
    return QStringLiteral("Note: on most desktops the X server keeps Ctrl+Alt+F1 to F12 and Ctrl+Alt+Backspace "
                          "for itself, so this key may never reach ") +
           title + QStringLiteral(".");
}

QString DesktopKeyMessage(const QString &desktopKey, const QString &title, bool plasma)
{
    // Both placeholders are filled in one pass, so a % in the desktop's key name is not
    // substituted again.
    if (plasma)
        return QStringLiteral("Plasma keeps %1 for %2; change it in System Settings, which is now open.").arg(desktopKey, title);
    return QStringLiteral("The desktop keeps %1 for %2; change it in the desktop's keyboard shortcut settings.")
        .arg(desktopKey, title);
}
