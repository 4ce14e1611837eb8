#pragma once

#include <QObject>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

// The modifier flags of a hot key, as the settings store them.
namespace HotKeyModifier {
enum : int { Alt = 1, Control = 2, Shift = 4, Windows = 8 };
}

// One system-wide key combination owned by the program: while registered, pressing
// the combination in any program emits triggered() here and reaches no other program.
// One backend per way, chosen at run time: the X11 key grab (GlobalHotKeyX11.cpp), the
// desktop portal's global shortcuts in a Wayland session (GlobalHotKeyPortal.cpp), and
// a do-nothing backend that refuses every key where neither is there.
class GlobalHotKey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~GlobalHotKey() override;

    // Where a key to claim comes from: the settings at start-up, or the user's choice just
    // made. A desktop that asks the user about keys is asked only about the latter.
    enum class Claim { Stored, ChosenNow };

    // Claims the key (a virtual-key code, see keysymForKeyCode) with the modifier flags.
    // Releases whatever was held before. Returns false when the combination cannot be
    // had, and then holds nothing. A backend whose desktop answers later (it may ask the
    // user first) returns true at once, as asked for, and emits failed() if the answer
    // turns out to be no.
    virtual bool registerHotKey(int code, int modifiers, Claim claim) = 0;
    // Releases the combination; harmless when nothing is held. An answer still to come
    // for it is dropped: no failed() follows for a key no longer wanted.
    virtual void unregisterHotKey() = 0;
    // Brings a window just shown in answer to the key to the front, on behalf of the key
    // press made at the given server time, so that a window manager's focus-stealing
    // prevention lets it become the active window.
    virtual void activateWindow(QWidget *window, std::uint32_t keyTime);
    // False where the desktop gives programs no global keys at all.
    virtual bool available() const { return true; }
    // True where the X server itself keeps Ctrl+Alt+F1 to F12 and Ctrl+Alt+Backspace for
    // switching terminals and ending the session, so that a grab of them may never fire.
    virtual bool serverKeepsConsoleKeys() const { return false; }

    // Where the pointer was, in Qt's pixels, when the combination last triggered: a busy
    // program gets to a press late, and the user may have moved the pointer on by then.
    // Empty where the window system does not say.
    std::optional<QPoint> pointerAtPress() const { return m_pointerAtPress; }

    // The backend for the platform the application runs on.
    static std::unique_ptr<GlobalHotKey> create();

signals:
    // The combination was pressed; keyTime is the window system's time of the press.
    void triggered(std::uint32_t keyTime);
    // The key last asked for could not be had after all (refused, an error, or no answer
    // in time); nothing is held now.
    void failed();
    // The desktop holds a key for the tool and says which: where the user gave the tool
    // another key in the desktop's own settings, that key is the one that works. code and
    // modifiers as registerHotKey takes them (0 and 0 for a key this tool cannot name),
    // description in the desktop's own words. chosenNow: the answer to a key just chosen.
    void keyReported(int code, int modifiers, const QString &description, bool chosenNow);

protected:
    std::optional<QPoint> m_pointerAtPress;
};

// Refuses every key: the backend where no global key grab is possible.
class NoGlobalHotKey : public GlobalHotKey {
    Q_OBJECT
public:
    using GlobalHotKey::GlobalHotKey;
    bool registerHotKey(int, int, Claim) override { return false; }
    void unregisterHotKey() override {}
    bool available() const override { return false; }
};
