// The hot key's module and dialog in-process, under the virtual desktop: real settings
// files in a temporary folder and real key grabs on the X server.
#include "Extras.h"
#include "HotKeyDlg.h"
#include "HotKeyModule.h"
#include "KeyboardUse.h"
#include "MainMenu.h"
#include "QueryForm.h"
#include "TestTool.h"
#include "Tool.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Another X client holding a key combination, as another program would.
class ForeignGrab {
public:
    ForeignGrab(xcb_keysym_t keysym, std::uint16_t modifiers)
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root)
        , m_modifiers(modifiers)
    {
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_connection);
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, keysym);
        m_keycode = codes ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);
        xcb_generic_error_t *error = xcb_request_check(
            m_connection, xcb_grab_key_checked(m_connection, 1, m_root, m_modifiers, m_keycode, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
        held = m_keycode != 0 && !error;
        std::free(error);
    }
    ~ForeignGrab() { xcb_disconnect(m_connection); }

    // Whether this client can take the combination now (and then gives it back).
    static bool canGrab(xcb_keysym_t keysym, std::uint16_t modifiers)
    {
        ForeignGrab probe(keysym, modifiers);
        return probe.held;
    }

    bool held = false;

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    std::uint16_t m_modifiers;
    xcb_keycode_t m_keycode = 0;
};

constexpr std::uint16_t altMask = XCB_MOD_MASK_1;     // where the virtual desktop maps Alt
constexpr std::uint16_t numLockMask = XCB_MOD_MASK_2; // and Num Lock

// The server's modifier map with one modifier emptied, as `xmodmap -e 'clear mod4'`
// does; the map is put back afterwards.
class ClearedModifier {
public:
    explicit ClearedModifier(int modifier)
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        xcb_get_modifier_mapping_reply_t *reply =
            xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
        m_perModifier = reply->keycodes_per_modifier;
        const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(reply);
        m_saved.assign(codes, codes + 8 * m_perModifier);
        std::free(reply);
        std::vector<xcb_keycode_t> cleared = m_saved;
        std::fill_n(cleared.begin() + modifier * m_perModifier, m_perModifier, 0);
        set(cleared);
    }
    ~ClearedModifier()
    {
        set(m_saved);
        xcb_disconnect(m_connection);
    }

private:
    void set(const std::vector<xcb_keycode_t> &codes)
    {
        std::free(xcb_set_modifier_mapping_reply(
            m_connection, xcb_set_modifier_mapping(m_connection, static_cast<std::uint8_t>(m_perModifier), codes.data()),
            nullptr));
        // Qt and the module learn of the change from the server's notice.
        QTest::qWait(200);
    }

    xcb_connection_t *m_connection;
    int m_perModifier = 0;
    std::vector<xcb_keycode_t> m_saved;
};

class HotKeyModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        setMessageResponder([this](const MessageRequest &request) {
            messages.push_back(request);
            return MessageAnswer::Ok;
        });
        extras.load();
        extras.setPanel(tool.createPanel(extras));
    }

    void TearDown() override
    {
        setMessageResponder(nullptr);
        delete extras.panel();
    }

    void writeSettings(const QString &used, const QString &code, const QString &shift)
    {
        extras.settings().WriteSetting("Hot Key", "Used", used);
        extras.settings().WriteSetting("Hot Key", "Code", code);
        extras.settings().WriteSetting("Hot Key", "Shift", shift);
    }
    QString setting(const char *key) const
    {
        return extras.settings().readRaw("Hot Key", QString::fromLatin1(key)).value_or("<missing>");
    }
    QByteArray settingsFile() const
    {
        QFile file(dir.filePath("Testlet.conf"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static int rowOf(const HotKeyModule &module, int code) { return module.KeyListCodes.indexOf(code); }

    QTemporaryDir dir;
    TestTool tool;
    Extras extras{tool};
    std::vector<MessageRequest> messages;
};

TEST_F(HotKeyModuleTest, ChoiceIsStoredAndClaimedAgainAtTheNextStart)
{
    {
        HotKeyModule module(extras);
        module.SetUpHotKey();
        EXPECT_FALSE(module.HotKeyActive);
        HotKeyDlg dialog(module);
        // Ctrl + Alt + F12
        module.ApplyHotKeyChoice(true, rowOf(module, 123), true, true, false, false);
        EXPECT_TRUE(module.HotKeyActive);
        EXPECT_EQ(setting("Used"), "True");
        EXPECT_EQ(setting("Code"), "123");
        EXPECT_EQ(setting("Shift"), "3");
        EXPECT_FALSE(ForeignGrab::canGrab(XK_F12, XCB_MOD_MASK_CONTROL | altMask));
        EXPECT_TRUE(messages.empty());
    }
    // The module's end let the key go.
    EXPECT_TRUE(ForeignGrab::canGrab(XK_F12, XCB_MOD_MASK_CONTROL | altMask));

    const QByteArray before = settingsFile();
    HotKeyModule module(extras);
    module.SetUpHotKey();
    EXPECT_TRUE(module.HotKeyActive);
    EXPECT_EQ(module.HotKeyCode, 123);
    EXPECT_EQ(module.HotKeyModifiers, 3);
    EXPECT_FALSE(ForeignGrab::canGrab(XK_F12, XCB_MOD_MASK_CONTROL | altMask));
    // Also with the lock keys on, alone and together: Caps Lock is Lock, Num Lock is Mod2
    // on the virtual desktop.
    for (int locks : {int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2}) {
        SCOPED_TRACE(locks);
        EXPECT_FALSE(ForeignGrab::canGrab(XK_F12, static_cast<std::uint16_t>(XCB_MOD_MASK_CONTROL | altMask | locks)));
    }
    EXPECT_EQ(settingsFile(), before);

    HotKeyDlg dialog(module);
    EXPECT_TRUE(dialog.chkUseHotKey->isChecked());
    EXPECT_EQ(dialog.lstKeys->currentItem()->text(), "F12");
    EXPECT_TRUE(dialog.chkModifier[0]->isChecked());
    EXPECT_TRUE(dialog.chkModifier[1]->isChecked());
    EXPECT_FALSE(dialog.chkModifier[2]->isChecked());
    EXPECT_FALSE(dialog.chkModifier[3]->isChecked());
}

TEST_F(HotKeyModuleTest, UnnamedStoredCodeStartsWithoutAHotKeyAndPreselectsLetterA)
{
    writeSettings("True", "32", "0");
    const QByteArray before = settingsFile();
    HotKeyModule module(extras);
    module.SetUpHotKey();
    EXPECT_FALSE(module.HotKeyActive);
    EXPECT_EQ(module.HotKeyCode, 65);
    EXPECT_EQ(settingsFile(), before);
    EXPECT_TRUE(messages.empty());

    HotKeyDlg dialog(module);
    EXPECT_FALSE(dialog.chkUseHotKey->isChecked());
    EXPECT_EQ(dialog.lstKeys->currentItem()->text(), "Letter A");
    EXPECT_FALSE(dialog.fraKey->isEnabled());
    EXPECT_FALSE(dialog.lstKeys->isEnabled());
    for (QCheckBox *box : dialog.chkModifier) {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(box->isChecked());
    }
    // Ticking the box enables the key controls, keeping their contents.
    QTest::mouseClick(dialog.chkUseHotKey, Qt::LeftButton, {}, QPoint(6, dialog.chkUseHotKey->height() / 2));
    EXPECT_TRUE(dialog.chkUseHotKey->isChecked());
    EXPECT_TRUE(dialog.lstKeys->isEnabled());
    EXPECT_TRUE(dialog.chkModifier[3]->isEnabled());
    EXPECT_EQ(dialog.lstKeys->currentItem()->text(), "Letter A");
}

TEST_F(HotKeyModuleTest, RefusedKeyIsReportedAndStoredAsUnused)
{
    ForeignGrab other(XK_F11, XCB_MOD_MASK_SHIFT);
    ASSERT_TRUE(other.held);

    // At start: the message, no hot key, nothing written.
    writeSettings("True", "122", "4");
    const QByteArray before = settingsFile();
    HotKeyModule module(extras);
    module.SetUpHotKey();
    EXPECT_FALSE(module.HotKeyActive);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages[0].caption, "Testlet");
    EXPECT_EQ(messages[0].text, "Sorry, the hot key for Testlet could not be set up.");
    EXPECT_EQ(messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(settingsFile(), before);

    // From the dialog: a working key first, then the refused one leaves none at all.
    HotKeyDlg dialog(module);
    module.ApplyHotKeyChoice(true, rowOf(module, 121), false, false, true, false);
    EXPECT_TRUE(module.HotKeyActive);
    module.ApplyHotKeyChoice(true, rowOf(module, 122), false, false, true, false);
    EXPECT_FALSE(module.HotKeyActive);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(setting("Used"), "False");
    EXPECT_EQ(setting("Code"), "122");
    EXPECT_EQ(setting("Shift"), "4");
    EXPECT_TRUE(ForeignGrab::canGrab(XK_F10, XCB_MOD_MASK_SHIFT));
}

// A platform that takes every key as asked for and answers later, as the desktop
// portal does; the test gives the answer.
class LateAnswerHotKey : public GlobalHotKey {
public:
    bool registerHotKey(int, int, Claim claim) override
    {
        claims.push_back(claim);
        return true;
    }
    void unregisterHotKey() override {}
    std::vector<Claim> claims;
};

// A desktop that asks the user about a key (and opens a window of its own for it) is
// asked only when the user has just chosen the key in the dialog, never at start-up.
TEST_F(HotKeyModuleTest, OnlyAKeyChosenInTheDialogIsPutToTheUser)
{
    using Claim = GlobalHotKey::Claim;
    writeSettings("True", "123", "3");
    auto platform = std::make_unique<LateAnswerHotKey>();
    LateAnswerHotKey *late = platform.get();
    HotKeyModule module(extras, std::move(platform));
    module.SetUpHotKey();
    module.ApplyHotKeyChoice(true, rowOf(module, 122), true, true, false, false);
    module.SetUpHotKey();
    EXPECT_EQ(late->claims, (std::vector<Claim>{Claim::Stored, Claim::ChosenNow, Claim::Stored}));
}

// A refusal that comes after the key was taken as asked for ends as a refusal at once
// does; one for a key no longer wanted changes nothing.
TEST_F(HotKeyModuleTest, LateRefusalIsReportedLikeARefusalAtOnce)
{
    enum class Claim { AtStartUp, FromDialog, FromDialogThenReleased };
    struct Row {
        const char *name;
        Claim claim;
        bool reported;
        const char *usedAfter;
    };
    const Row rows[] = {
        {"claimed at start-up: nothing is stored", Claim::AtStartUp, true, "True"},
        {"claimed from the dialog: stored as unused", Claim::FromDialog, true, "False"},
        {"released from the dialog before the answer", Claim::FromDialogThenReleased, false, "False"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        messages.clear();
        writeSettings("True", "123", "3");
        auto platform = std::make_unique<LateAnswerHotKey>();
        GlobalHotKey *late = platform.get();
        HotKeyModule module(extras, std::move(platform));
        module.SetUpHotKey();
        if (row.claim != Claim::AtStartUp)
            module.ApplyHotKeyChoice(row.claim == Claim::FromDialog, rowOf(module, 123), true, true, false, false);
        EXPECT_TRUE(messages.empty());
        const QByteArray before = settingsFile();

        emit late->failed();
        EXPECT_FALSE(module.HotKeyActive);
        ASSERT_EQ(messages.size(), row.reported ? 1u : 0u);
        if (row.reported) {
            EXPECT_EQ(messages[0].text, "Sorry, the hot key for Testlet could not be set up.");
            EXPECT_EQ(messages[0].icon, MessageIcon::Error);
        }
        if (row.claim == Claim::AtStartUp) {
            EXPECT_EQ(settingsFile(), before);
        }
        EXPECT_EQ(setting("Used"), row.usedAfter);
        EXPECT_EQ(setting("Code"), "123");
        EXPECT_EQ(setting("Shift"), "3");
        // The key's message opens nothing any more.
        module.picSubclass.send(WM_HOTKEY, 1, 0x7b0003);
        EXPECT_FALSE(extras.panel()->isVisible());
    }
}

// A key the keyboard has no key for, or a modifier it has no bit for, could never be
// pressed: it is refused like a key another program holds.
TEST_F(HotKeyModuleTest, UnpressableKeyIsReportedAndStoredAsUnused)
{
    struct Row {
        const char *name;
        int code;
        int modifiers;
        bool clearMod4;
    };
    const Row rows[] = {
        {"Execute, which the keymap lacks", 43, 0, false},
        {"F16, which the keymap lacks", 127, 2, false},
        {"Windows key without a modifier bit", 'W', 8 | 2, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        messages.clear();
        std::unique_ptr<ClearedModifier> cleared = row.clearMod4 ? std::make_unique<ClearedModifier>(6) : nullptr;
        writeSettings("True", QString::number(row.code), QString::number(row.modifiers));
        HotKeyModule module(extras);
        module.SetUpHotKey();
        EXPECT_FALSE(module.HotKeyActive);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "Sorry, the hot key for Testlet could not be set up.");
        EXPECT_EQ(messages[0].icon, MessageIcon::Error);

        module.ApplyHotKeyChoice(true, rowOf(module, row.code), row.modifiers & 1, row.modifiers & 2, row.modifiers & 4,
                                 row.modifiers & 8);
        EXPECT_FALSE(module.HotKeyActive);
        EXPECT_EQ(messages.size(), 2u);
        EXPECT_EQ(setting("Used"), "False");
        EXPECT_EQ(setting("Code"), QString::number(row.code));
    }
}

// Each named key is held on exactly the keys that produce it: the keypad's Home (keypad
// 7) with Num Lock off, its Delete key only as Point with Num Lock on.
TEST_F(HotKeyModuleTest, KeypadKeysAreHeldInTheNumLockStateThatMakesThem)
{
    struct Row {
        const char *name;
        int code;
        xcb_keysym_t keypadKey;
        bool heldWithoutNumLock;
        bool heldWithNumLock;
    };
    const Row rows[] = {
        {"Point", 110, XK_KP_Delete, false, true},
        {"Delete", 46, XK_KP_Delete, true, false},
        {"Home", 36, XK_KP_Home, true, false},
        {"Down Arrow", 40, XK_KP_Down, true, false},
        {"Insert", 45, XK_KP_Insert, true, false},
        {"Return", 13, XK_KP_Enter, true, true},
        {"Clear", 12, XK_KP_Begin, true, false},
        {"Number 7 is not keypad 7", '7', XK_KP_Home, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        writeSettings("True", QString::number(row.code), "2");
        HotKeyModule module(extras);
        module.SetUpHotKey();
        ASSERT_TRUE(module.HotKeyActive);
        EXPECT_EQ(!ForeignGrab::canGrab(row.keypadKey, XCB_MOD_MASK_CONTROL), row.heldWithoutNumLock);
        EXPECT_EQ(!ForeignGrab::canGrab(row.keypadKey, XCB_MOD_MASK_CONTROL | numLockMask), row.heldWithNumLock);
        EXPECT_EQ(!ForeignGrab::canGrab(row.keypadKey, XCB_MOD_MASK_CONTROL | numLockMask | XCB_MOD_MASK_LOCK),
                  row.heldWithNumLock);
    }
    EXPECT_TRUE(messages.empty());
}

// Ctrl+Alt+F1 to F12 and Ctrl+Alt+Backspace: a note under the key says the X server
// may keep them; it goes again with Shift added or another key chosen, and is never
// shown where the key is bound through the desktop portal.
TEST_F(HotKeyModuleTest, DialogNotesKeysTheServerKeeps)
{
    HotKeyModule module(extras);
    HotKeyDlg dialog(module);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const int plainHeight = dialog.height();
    const QPoint box(6, dialog.chkUseHotKey->height() / 2);
    QTest::mouseClick(dialog.chkUseHotKey, Qt::LeftButton, {}, box);
    dialog.lstKeys->setCurrentRow(rowOf(module, 112));
    QTest::mouseClick(dialog.chkModifier[0], Qt::LeftButton, {}, box);
    EXPECT_TRUE(dialog.lblNote->isHidden());
    QTest::mouseClick(dialog.chkModifier[1], Qt::LeftButton, {}, box);
    EXPECT_TRUE(dialog.lblNote->isVisible());
    EXPECT_EQ(dialog.lblNote->text(), "Note: on most desktops the X server keeps Ctrl+Alt+F1 to F12 and "
                                      "Ctrl+Alt+Backspace for itself, so this key may never reach Testlet.");
    EXPECT_GT(dialog.height(), plainHeight);
    EXPECT_LE(dialog.lblNote->geometry().bottom(), dialog.cmdOK->geometry().top());
    dialog.lstKeys->setCurrentRow(rowOf(module, 8)); // Backspace
    EXPECT_TRUE(dialog.lblNote->isVisible());
    QTest::mouseClick(dialog.chkModifier[2], Qt::LeftButton, {}, box);
    EXPECT_TRUE(dialog.lblNote->isHidden());
    EXPECT_EQ(dialog.height(), plainHeight);
    QTest::mouseClick(dialog.chkModifier[2], Qt::LeftButton, {}, box);
    dialog.lstKeys->setCurrentRow(rowOf(module, 124)); // F13
    EXPECT_TRUE(dialog.lblNote->isHidden());

    // Through the desktop portal no X server stands between the keys and the desktop.
    HotKeyModule portalModule(extras, std::make_unique<LateAnswerHotKey>());
    HotKeyDlg portalDialog(portalModule);
    portalDialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&portalDialog));
    QTest::mouseClick(portalDialog.chkUseHotKey, Qt::LeftButton, {}, box);
    portalDialog.lstKeys->setCurrentRow(rowOf(portalModule, 112));
    QTest::mouseClick(portalDialog.chkModifier[0], Qt::LeftButton, {}, box);
    QTest::mouseClick(portalDialog.chkModifier[1], Qt::LeftButton, {}, box);
    EXPECT_TRUE(portalDialog.lblNote->isHidden());
    EXPECT_EQ(portalDialog.height(), plainHeight);
}

TEST_F(HotKeyModuleTest, WindowProcedureOpensThePanelAndPassesEveryMessageOn)
{
    struct Received {
        std::uint32_t message, wParam;
        std::int32_t lParam;
    };
    std::vector<Received> received;
    const MessageTarget::WindowProc own = [&](MessageTarget &, std::uint32_t message, std::uint32_t wParam,
                                              std::int32_t lParam) {
        received.push_back({message, wParam, lParam});
        return static_cast<std::int32_t>(message) + 1000;
    };

    HotKeyModule module(extras);
    EXPECT_FALSE(module.PreviousWindowProc);
    module.picSubclass.setWindowProc(own);
    writeSettings("True", "119", "6"); // Ctrl + Shift + F8
    module.SetUpHotKey();
    ASSERT_TRUE(module.HotKeyActive);

    // Any other message: passed on unchanged, with its result; the panel stays hidden.
    EXPECT_EQ(module.picSubclass.send(15, 7, -3), 1015);
    EXPECT_FALSE(extras.panel()->isVisible());
    // The hot key's message opens the panel, with the keyboard's focus marks, and still
    // reaches the window's procedure.
    KeyboardUse::instance().setActive(false);
    EXPECT_EQ(module.picSubclass.send(WM_HOTKEY, 1, 0x770006), 1786);
    EXPECT_TRUE(extras.panel()->isVisible());
    EXPECT_TRUE(KeyboardUse::active());
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, 15u);
    EXPECT_EQ(received[0].wParam, 7u);
    EXPECT_EQ(received[0].lParam, -3);
    EXPECT_EQ(received[1].message, WM_HOTKEY);
    EXPECT_EQ(received[1].wParam, 1u);
    EXPECT_EQ(received[1].lParam, 0x770006);

    // Removed: the window's own procedure is back, and the message opens nothing.
    extras.panel()->hide();
    module.RemoveHotKey();
    EXPECT_FALSE(module.HotKeyActive);
    EXPECT_TRUE(ForeignGrab::canGrab(XK_F8, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
    EXPECT_EQ(module.picSubclass.send(WM_HOTKEY, 1, 0), 1786);
    EXPECT_FALSE(extras.panel()->isVisible());
    EXPECT_EQ(received.size(), 3u);
}

TEST_F(HotKeyModuleTest, ConfirmingUntickedReleasesAtOnceAndCancelKeepsAll)
{
    writeSettings("True", "113", "1"); // Alt + F2
    HotKeyModule module(extras);
    module.SetUpHotKey();
    ASSERT_TRUE(module.HotKeyActive);

    // Cancel after changing every control: key and settings as they were.
    const QByteArray before = settingsFile();
    {
        HotKeyDlg dialog(module);
        dialog.chkUseHotKey->setChecked(false);
        dialog.lstKeys->setCurrentRow(0);
        dialog.chkModifier[3]->setChecked(true);
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(module.HotKeyActive);
    EXPECT_EQ(settingsFile(), before);
    EXPECT_FALSE(ForeignGrab::canGrab(XK_F2, altMask));

    // Unticked, with another key chosen: released at once, the choice still written.
    HotKeyDlg dialog(module);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.chkUseHotKey, Qt::LeftButton, {}, QPoint(6, dialog.chkUseHotKey->height() / 2));
    EXPECT_FALSE(dialog.lstKeys->isEnabled());
    dialog.lstKeys->setCurrentRow(rowOf(module, 'Q'));
    dialog.chkModifier[1]->setChecked(true);
    QTest::keyClick(&dialog, Qt::Key_Return); // Enter is OK
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(module.HotKeyActive);
    EXPECT_TRUE(ForeignGrab::canGrab(XK_F2, altMask));
    EXPECT_EQ(setting("Used"), "False");
    EXPECT_EQ(setting("Code"), "81");
    EXPECT_EQ(setting("Shift"), "3");
}

TEST_F(HotKeyModuleTest, DialogLayoutAndTexts)
{
    HotKeyModule module(extras);
    HotKeyDlg dialog(module);
    EXPECT_EQ(dialog.windowTitle(), "Hot Key Setup");
    EXPECT_EQ(dialog.lblInfo->text(), "Using this dialog box, you can set up a 'hot key' that allows you to display "
                                      "Testlet with just a single keystroke.");
    EXPECT_EQ(dialog.chkUseHotKey->text(), "Use a hot key for Testlet");
    EXPECT_EQ(dialog.lstKeys->toolTip(), "Key to use as a hot key");
    EXPECT_EQ(dialog.lstKeys->count(), 78);
    const char *captions[] = {"With Alt key", "With Control key", "With Shift key", "With Windows key"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialog.chkModifier[i]->text(), captions[i]);
    EXPECT_TRUE(dialog.cmdOK->isDefault());
    EXPECT_FALSE(dialog.imgIcon->pixmap().isNull());
    // The icon's right margin equals the label's left margin.
    const QRectF icon = dialog.twipsRect(dialog.imgIcon);
    EXPECT_EQ(dialog.twipsRect(&dialog).width() - icon.right(), dialog.twipsRect(dialog.lblInfo).left());
    EXPECT_EQ(icon.top(), 120);
}

TEST_F(HotKeyModuleTest, SecondCommandBringsTheOpenModelessDialogForward)
{
    HotKeyModule module(extras);
    module.ShowHotKeyDlg();
    QPointer<HotKeyDlg> first = module.openDialog();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    module.ShowHotKeyDlg();
    EXPECT_EQ(module.openDialog(), first.data());
    EXPECT_EQ(tool.companionHides, 0);
    first->reject();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first); // discarded when closed
}

TEST_F(HotKeyModuleTest, ModalDialogHidesCompanionWindowsFirst)
{
    tool.modal = true;
    HotKeyModule module(extras);
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        if (HotKeyDlg *dialog = module.openDialog()) {
            wasModal = dialog->isModal();
            dialog->reject();
        }
    });
    module.ShowHotKeyDlg();
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(tool.companionHides, 1);
    EXPECT_FALSE(module.openDialog());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
