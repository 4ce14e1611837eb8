#pragma once

#include "HotKeyDlg.h"
#include "HotKeyDlgHost.h"
#include "platform/GlobalHotKey.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class Extras;
class QListWidget;

// The message that tells a window its hot key was pressed.
constexpr std::uint32_t WM_HOTKEY = 786;

// A small message target of ours in place of a hidden window: messages are handed to
// its window procedure, and the procedure can be replaced by one that chains to the
// procedure it replaced.
class MessageTarget : public QObject {
    Q_OBJECT
public:
    using WindowProc =
        std::function<std::int32_t(MessageTarget &target, std::uint32_t message, std::uint32_t wParam, std::int32_t lParam)>;

    explicit MessageTarget(QObject *parent = nullptr);

    // Hands the message to the current procedure now and returns its result.
    std::int32_t send(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam);
    // Hands the message to the procedure later, from the event loop.
    void post(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam);
    // Puts in a new procedure and returns the one it replaced.
    WindowProc setWindowProc(WindowProc procedure);

    // The target's own procedure: a hidden window acts on no message and answers 0.
    static std::int32_t ownProc(MessageTarget &, std::uint32_t, std::uint32_t, std::int32_t) { return 0; }

private:
    WindowProc m_procedure;
};

// Runs a window procedure for a message, as the chain's next link.
std::int32_t CallWindowProc(const MessageTarget::WindowProc &procedure, MessageTarget &target, std::uint32_t message,
                            std::uint32_t wParam, std::int32_t lParam);

// The tool's system-wide hot key: its settings, the claim on the key through the
// platform, the window procedure through which the key's message opens the panel, and
// the set-up dialog.
class HotKeyModule : public QObject, public HotKeyDlgHost {
    Q_OBJECT
public:
    // The platform backend defaults to the one for the running window system.
    explicit HotKeyModule(Extras &extras, std::unique_ptr<GlobalHotKey> platform = nullptr);
    ~HotKeyModule() override;

    // True while the key is held for the tool and picSubclass's procedure is replaced.
    bool HotKeyActive = false;
    // The key as a virtual-key code, and the modifier flags (1 Alt, 2 Ctrl, 4 Shift,
    // 8 Windows key) to hold with it.
    std::uint16_t HotKeyCode = 0;
    std::uint16_t HotKeyModifiers = 0;
    // The key code of each entry of the dialog's key list, in list order.
    QList<int> KeyListCodes;
    // The procedure of picSubclass that InstallHotKey replaced; empty until the first
    // successful install.
    MessageTarget::WindowProc PreviousWindowProc;
    // The target of the hot key's message.
    MessageTarget picSubclass;

    Extras &extras() const { return m_extras; }
    GlobalHotKey &platform() const { return *m_platform; }

    // Reads the settings and claims the key when one is in use. Writes nothing.
    void SetUpHotKey();
    void InstallHotKey();
    void RemoveHotKey();
    void FillKeyList(QListWidget &list) override;
    void ApplyHotKeyChoice(bool use, int index, bool alt, bool control, bool shift, bool windows) override;
    std::int32_t HotKeyWindowProc(MessageTarget &target, std::uint32_t message, std::uint32_t wParam, std::int32_t lParam);
    void EnableKeyControls(HotKeyDlg &dialog) override;

    // What the dialog reads.
    QString toolTitle() const override;
    bool hotKeyInUse() const override { return HotKeyActive; }
    int hotKeyModifierFlags() const override { return HotKeyModifiers; }
    bool keysAvailable() const override { return m_platform->available(); }
    bool serverKeepsConsoleKeys() const override { return m_platform->serverKeepsConsoleKeys(); }
    int keyListCode(int row) const override { return row >= 0 && row < KeyListCodes.size() ? KeyListCodes[row] : 0; }

    // Shows the panel as a click on the icon does and makes it the active window on
    // behalf of the user's action at userTime in another program (the hot key, or a
    // command the desktop ran for the user; 0 when its time is unknown).
    // The pointer's position at that action, where it is known, places the panel.
    void openPanelFor(std::uint32_t userTime, std::optional<QPoint> pointer = std::nullopt);

    // The "Hot key..." command: opens the set-up dialog, modally where the tool asks for
    // it; an open modeless dialog is brought to the front instead of opening a second.
    void ShowHotKeyDlg();
    HotKeyDlg *openDialog() const { return m_dialog; }

private:
    void keyPressed(std::uint32_t keyTime);
    // The platform's late refusal of a key it had taken as asked for.
    void claimFailed();
    // The failure message of a key that cannot be had.
    void reportFailure();
    // The desktop's word on the key it holds for the tool: that key is stored and shown,
    // and a user who has just chosen another is told.
    void desktopReportedKey(int code, int modifiers, const QString &description, bool chosenNow);

    Extras &m_extras;
    std::unique_ptr<GlobalHotKey> m_platform;
    QPointer<HotKeyDlg> m_dialog;
    // The time of the key press whose message is on its way, 0 when none is.
    std::uint32_t m_pendingKeyTime = 0;
    // Where the pointer was at that press, where the platform says.
    std::optional<QPoint> m_pendingPointer;
    // Whether the key now held was chosen in the dialog (its "Used" was stored) rather
    // than read at start-up.
    bool m_claimedFromDialog = false;
};
