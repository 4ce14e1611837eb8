#include "HotKeyModule.h"

#include "Extras.h"
#include "HotKeyDlg.h"
#include "HotKeyNames.h"
#include "KeyboardUse.h"
#include "QueryForm.h"
#include "Tool.h"
#include "platform/GlobalHotKey.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QStringList>

#include <utility>

MessageTarget::MessageTarget(QObject *parent)
    : QObject(parent)
    , m_procedure(&MessageTarget::ownProc)
{
    setObjectName(QStringLiteral("picSubclass"));
}

std::int32_t MessageTarget::send(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam)
{
    // A copy: the procedure may replace itself while it runs.
    const WindowProc procedure = m_procedure;
    return CallWindowProc(procedure, *this, message, wParam, lParam);
}

void MessageTarget::post(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam)
{
    QMetaObject::invokeMethod(
        this, [this, message, wParam, lParam] { send(message, wParam, lParam); }, Qt::QueuedConnection);
}

MessageTarget::WindowProc MessageTarget::setWindowProc(WindowProc procedure)
{
    WindowProc previous = std::move(m_procedure);
    m_procedure = procedure ? std::move(procedure) : WindowProc(&MessageTarget::ownProc);
    return previous;
}

std::int32_t CallWindowProc(const MessageTarget::WindowProc &procedure, MessageTarget &target, std::uint32_t message,
                            std::uint32_t wParam, std::int32_t lParam)
{
    return procedure ? procedure(target, message, wParam, lParam) : 0;
}

HotKeyModule::HotKeyModule(Extras &extras, std::unique_ptr<GlobalHotKey> platform)
    : m_extras(extras)
    , m_platform(platform ? std::move(platform) : GlobalHotKey::create())
{
    connect(m_platform.get(), &GlobalHotKey::triggered, this, &HotKeyModule::keyPressed);
    connect(m_platform.get(), &GlobalHotKey::failed, this, &HotKeyModule::claimFailed);
    connect(m_platform.get(), &GlobalHotKey::keyReported, this, &HotKeyModule::desktopReportedKey);
}

HotKeyModule::~HotKeyModule()
{
    if (m_dialog)
        delete m_dialog.data();
    RemoveHotKey();
}

void HotKeyModule::SetUpHotKey()
{
    const SettingsStore &settings = m_extras.settings();
    bool used = settings.ReadBoolSetting("Hot Key", "Used", false);
    HotKeyCode = static_cast<std::uint16_t>(settings.ReadIntSetting("Hot Key", "Code", 65, 0, 255));
    HotKeyModifiers = static_cast<std::uint16_t>(settings.ReadIntSetting("Hot Key", "Shift", 0, 0, 15));
    // A code that names no key (Tab, Escape, space...) cannot be a hot key; nothing is
    // written back, so the stored choice stays as it was.
    if (KeyName(HotKeyCode).isEmpty()) {
        HotKeyCode = 65;
        used = false;
    }
    m_claimedFromDialog = false;
    if (used)
        InstallHotKey();
}

void HotKeyModule::InstallHotKey()
{
    RemoveHotKey();
    // A key chosen in the dialog may be put to the user by a desktop that asks; one read
    // at start-up is claimed without asking, so no window of the desktop opens then.
    const auto claim = m_claimedFromDialog ? GlobalHotKey::Claim::ChosenNow : GlobalHotKey::Claim::Stored;
    if (m_platform->registerHotKey(HotKeyCode, HotKeyModifiers, claim)) {
        PreviousWindowProc = picSubclass.setWindowProc(
            [this](MessageTarget &target, std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) {
                return HotKeyWindowProc(target, message, wParam, lParam);
            });
        HotKeyActive = true;
        return;
    }
    reportFailure();
}

void HotKeyModule::reportFailure()
{
    const QueryForm *panel = m_extras.panel();
    m_extras.message(MessageIcon::Error,
                     QStringLiteral("Sorry, the hot key for ") + m_extras.title() + QStringLiteral(" could not be set up."),
                     MessageButtons::Ok, panel ? panel->windowTitle() : m_extras.title());
}

void HotKeyModule::RemoveHotKey()
{
    if (!HotKeyActive)
        return;
    m_platform->unregisterHotKey();
    if (PreviousWindowProc)
        picSubclass.setWindowProc(PreviousWindowProc);
    HotKeyActive = false;
}

QString HotKeyModule::toolTitle() const
{
    return m_extras.title();
}

void HotKeyModule::FillKeyList(QListWidget &list)
{
    list.clear();
    KeyListCodes = HotKeyListCodes();
    for (int code : std::as_const(KeyListCodes))
        list.addItem(KeyName(code));
    const int selected = HotKeyListSelection(KeyListCodes, HotKeyCode);
    if (selected >= 0)
        list.setCurrentRow(selected);
}

void HotKeyModule::ApplyHotKeyChoice(bool use, int index, bool alt, bool control, bool shift, bool windows)
{
    // A list always has an entry selected; without one the key stays as it was.
    if (index >= 0 && index < KeyListCodes.size())
        HotKeyCode = static_cast<std::uint16_t>(KeyListCodes[index]);
    HotKeyModifiers = static_cast<std::uint16_t>((alt ? HotKeyModifier::Alt : 0) | (control ? HotKeyModifier::Control : 0) |
                                                 (shift ? HotKeyModifier::Shift : 0) |
                                                 (windows ? HotKeyModifier::Windows : 0));
    m_claimedFromDialog = use;
    if (use)
        InstallHotKey();
    else
        RemoveHotKey();
    const SettingsStore &settings = m_extras.settings();
    settings.WriteSetting("Hot Key", "Used", HotKeyActive ? QStringLiteral("True") : QStringLiteral("False"));
    settings.WriteSetting("Hot Key", "Code", QString::number(HotKeyCode));
    settings.WriteSetting("Hot Key", "Shift", QString::number(HotKeyModifiers));
}

std::int32_t HotKeyModule::HotKeyWindowProc(MessageTarget &target, std::uint32_t message, std::uint32_t wParam,
                                            std::int32_t lParam)
{
    // Copied first: opening the panel may lead to a new install, which replaces it.
    const MessageTarget::WindowProc previous = PreviousWindowProc;
    if (message == WM_HOTKEY) {
        const std::uint32_t keyTime = m_pendingKeyTime;
        const std::optional<QPoint> pointer = std::exchange(m_pendingPointer, std::nullopt);
        m_pendingKeyTime = 0;
        // Opened by a key: the user works with the keyboard, so the focus shows.
        KeyboardUse::instance().setActive(true);
        if (keyTime != 0)
            openPanelFor(keyTime, pointer);
        else
            m_extras.ShowQueryForm(pointer);
    }
    return CallWindowProc(previous, target, message, wParam, lParam);
}

void HotKeyModule::openPanelFor(std::uint32_t userTime, std::optional<QPoint> pointer)
{
    QueryForm *panel = m_extras.ensurePanel();
    const bool wasVisible = panel && panel->isVisible();
    m_extras.ShowQueryForm(pointer);
    // The user acted in another program: the newly shown panel is made the active
    // window on behalf of that action.
    if (!wasVisible && panel && panel->isVisible())
        m_platform->activateWindow(panel, userTime);
}

void HotKeyModule::EnableKeyControls(HotKeyDlg &dialog)
{
    const bool enabled = dialog.chkUseHotKey->checkState() != Qt::Unchecked;
    dialog.fraKey->setEnabled(enabled);
    dialog.lstKeys->setEnabled(enabled);
    for (QCheckBox *box : dialog.chkModifier)
        box->setEnabled(enabled);
}

void HotKeyModule::ShowHotKeyDlg()
{
    if (m_dialog) {
        m_dialog->show();
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    Tool &tool = m_extras.tool();
    if (tool.hotKeyDialogIsModal()) {
        tool.hideCompanionWindows();
        HotKeyDlg dialog(*this);
        m_dialog = &dialog;
        dialog.exec();
        return;
    }
    auto *dialog = new HotKeyDlg(*this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void HotKeyModule::claimFailed()
{
    // The platform took the key as asked for and has now said no: the same outcome as
    // a refusal at once.
    if (!HotKeyActive)
        return;
    RemoveHotKey();
    // Stored before the message waits for its OK: the tool may be ended meanwhile.
    if (m_claimedFromDialog)
        m_extras.settings().WriteSetting("Hot Key", "Used", QStringLiteral("False"));
    reportFailure();
}

void HotKeyModule::desktopReportedKey(int code, int modifiers, const QString &description, bool chosenNow)
{
    if (!HotKeyActive || (code == HotKeyCode && modifiers == HotKeyModifiers))
        return;
    // The desktop's key is the one that works: stored and shown from now on, so that the
    // dialog never offers a key that does nothing. A key this tool cannot name leaves the
    // choice as it was; the message says which key works.
    if (code != 0 && !KeyName(code).isEmpty()) {
        HotKeyCode = static_cast<std::uint16_t>(code);
        HotKeyModifiers = static_cast<std::uint16_t>(modifiers);
        const SettingsStore &settings = m_extras.settings();
        settings.WriteSetting("Hot Key", "Code", QString::number(HotKeyCode));
        settings.WriteSetting("Hot Key", "Shift", QString::number(HotKeyModifiers));
    }
    // A key kept from an earlier choice in the desktop's settings is no news at start-up.
    if (!chosenNow)
        return;
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    const bool plasma = desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
    const QueryForm *panel = m_extras.panel();
    m_extras.message(MessageIcon::Information, DesktopKeyMessage(description, m_extras.title(), plasma), MessageButtons::Ok,
                     panel ? panel->windowTitle() : m_extras.title());
}

void HotKeyModule::keyPressed(std::uint32_t keyTime)
{
    m_pendingKeyTime = keyTime;
    m_pendingPointer = m_platform->pointerAtPress();
    // The message carries the modifiers in its low and the key in its high 16 bits.
    picSubclass.post(WM_HOTKEY, 1, static_cast<std::int32_t>(HotKeyModifiers | (static_cast<std::uint32_t>(HotKeyCode) << 16)));
}
