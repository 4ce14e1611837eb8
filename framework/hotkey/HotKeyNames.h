#pragma once

#include <QList>
#include <QString>

// The name of the key a virtual-key code stands for, or the empty text for a code that
// cannot be chosen as a hot key.
QString KeyName(int code);
// The codes of the keys that can be chosen, in code order: the entries of the key list.
QList<int> HotKeyListCodes();
// The entry of the key list to select for a hot-key code: the code's own entry, or
// Letter A while no code has been set (0); -1 when there is none.
int HotKeyListSelection(const QList<int> &codes, int hotKeyCode);

// The note the dialog shows under the key for a combination that a desktop's X server
// usually keeps for itself (Ctrl+Alt+F1 to F12 switch to a text console, Ctrl+Alt+
// Backspace ends the session): the key can be claimed but never arrives. Empty for every
// other combination.
QString ServerKeyNote(int code, int modifiers, const QString &title);

// What the user is told when the desktop keeps another key for the tool than the one
// just chosen: the desktop's own name for the key it keeps, and where to change it.
// On Plasma its System Settings has opened on the tool's shortcuts by then.
QString DesktopKeyMessage(const QString &desktopKey, const QString &title, bool plasma);
