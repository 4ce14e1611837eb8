#pragma once

#include <QList>
#include <QString>

class HotKeyDlg;
class QListWidget;

// What the hot-key dialog reads and asks for. The hot-key module gives the dialog this
// much of itself, so that the dialog never reaches back into the module that opens it.
class HotKeyDlgHost {
public:
    virtual ~HotKeyDlgHost() = default;

    // The tool's title, as the dialog's texts name it.
    virtual QString toolTitle() const = 0;
    // Whether the key is held now, and the modifier flags stored with it.
    virtual bool hotKeyInUse() const = 0;
    virtual int hotKeyModifierFlags() const = 0;
    // False where the desktop gives programs no global keys at all.
    virtual bool keysAvailable() const = 0;
    // True where the X server keeps Ctrl+Alt+F1 to F12 and Ctrl+Alt+Backspace for itself.
    virtual bool serverKeepsConsoleKeys() const = 0;
    // The key code of the key list's entry in a row, or 0 for no entry.
    virtual int keyListCode(int row) const = 0;

    virtual void FillKeyList(QListWidget &list) = 0;
    virtual void EnableKeyControls(HotKeyDlg &dialog) = 0;
    virtual void ApplyHotKeyChoice(bool use, int index, bool alt, bool control, bool shift, bool windows) = 0;
};
