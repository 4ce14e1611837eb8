#include "HotKeyDlg.h"

#include "HotKeyDlgHost.h"
#include "HotKeyNames.h"
#include "ToolWindows.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace {
// The dialog's size in twips.
constexpr double dialogWidth = 4455;
constexpr double dialogHeight = 4185;
// What the note under the key frame adds to the dialog's height.
constexpr double noteHeight = 615;
} // namespace

HotKeyDlg::HotKeyDlg(HotKeyDlgHost &host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_host(host)
    , m_metrics(ScreenMetrics::current())
{
    setWindowTitle(QStringLiteral("Hot Key Setup"));
    setObjectName(QStringLiteral("HotKeyDlg"));
    // The small dialog font the layout was measured in; Arial's metrics keep the captions
    // inside their boxes.
    setFont(m_metrics.font(QStringLiteral("Arial"), 8.25));
    // A fixed border: the layout's size is the inside of the window, so that its 120-twip
    // margins all round hold.
    setFixedSize(m_metrics.toPixelsX(dialogWidth), m_metrics.toPixelsY(dialogHeight));

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblInfo, 120, 120, 3615, 615);

    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgIcon->setAccessibleName(QStringLiteral("Hot key"));

    chkUseHotKey = new QCheckBox(this);
    chkUseHotKey->setObjectName(QStringLiteral("chkUseHotKey"));
    place(chkUseHotKey, 240, 960, 3975, 255);

    fraKey = new QGroupBox(QStringLiteral("Key"), this);
    fraKey->setObjectName(QStringLiteral("fraKey"));
    place(fraKey, 120, 1440, 4215, 2055);

    lstKeys = new QListWidget(fraKey);
    lstKeys->setObjectName(QStringLiteral("lstKeys"));
    lstKeys->setToolTip(QStringLiteral("Key to use as a hot key"));
    lstKeys->setAccessibleName(lstKeys->toolTip());
    lstKeys->installEventFilter(this);
    lstKeys->setSelectionMode(QAbstractItemView::SingleSelection);
    place(lstKeys, 240, 360, 1695, 1425);

    const char *const modifierCaptions[] = {"With Alt key", "With Control key", "With Shift key", "With Windows key"};
    for (int i = 0; i < 4; ++i) {
        chkModifier[i] = new QCheckBox(QString::fromLatin1(modifierCaptions[i]), fraKey);
        chkModifier[i]->setObjectName(QStringLiteral("chkModifier(%1)").arg(i));
        place(chkModifier[i], 2280, 360 + 360 * i, 1695, 255);
    }

    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setTextFormat(Qt::PlainText);
    lblNote->setWordWrap(true);
    lblNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblNote, 120, 3600, 4215, noteHeight);
    lblNote->hide();

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    place(cmdOK, 960, 3720, 1215, 375);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    place(cmdCancel, 2280, 3720, 1215, 375);

    // QDialog closes on Escape through reject(), which is what Cancel does.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdOK, &QPushButton::clicked, this, &HotKeyDlg::cmdOKClick);
    connect(chkUseHotKey, &QCheckBox::clicked, this, [this] { m_host.EnableKeyControls(*this); });

    load();

    connect(chkUseHotKey, &QCheckBox::toggled, this, &HotKeyDlg::showServerKeyNote);
    connect(lstKeys, &QListWidget::currentRowChanged, this, &HotKeyDlg::showServerKeyNote);
    for (QCheckBox *box : chkModifier)
        connect(box, &QCheckBox::toggled, this, &HotKeyDlg::showServerKeyNote);
    showServerKeyNote();

    centreOnScreen();
    ToolWindows::addUnlisted(this);
}

void HotKeyDlg::centreOnScreen()
{
    // The monitor the pointer was on when the dialog was opened.
    centreOn(this, m_metrics);
}

void HotKeyDlg::place(QWidget *control, double left, double top, double width, double height) const
{
    m_metrics.place(control, left, top, width, height);
}

bool HotKeyDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Coming into the key list, a screen reader hears the key chosen there, not only the
    // list's name: the list tells it which entry has the focus.
    // Said after the list has announced itself.
    if (watched == lstKeys && event->type() == QEvent::FocusIn) {
        QMetaObject::invokeMethod(this, [this] {
            if (!lstKeys->hasFocus() || lstKeys->currentRow() < 0)
                return;
            QAccessibleEvent focus(lstKeys, QAccessible::Focus);
            focus.setChild(lstKeys->currentRow());
            QAccessible::updateAccessibility(&focus);
        }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

QRectF HotKeyDlg::twipsRect(const QWidget *control) const
{
    return m_metrics.twipsRect(control);
}

void HotKeyDlg::load()
{
    const QString &title = m_host.toolTitle();
    lblInfo->setText(QStringLiteral("Using this dialog box, you can set up a 'hot key' that allows you to display ") +
                     title + QStringLiteral(" with just a single keystroke."));
    chkUseHotKey->setText(QStringLiteral("Use a hot key for ") + title);

    // The icon's right margin equals the label's left margin.
    const double iconWidth = 480;
    const double iconLeft = dialogWidth - 120 - iconWidth;
    place(imgIcon, iconLeft, 120, iconWidth, 480);
    imgIcon->setPixmap(QIcon(QStringLiteral(":/icons/hotkey.svg")).pixmap(imgIcon->size()));

    chkUseHotKey->setChecked(m_host.hotKeyInUse());
    m_host.EnableKeyControls(*this);
    m_host.FillKeyList(*lstKeys);
    for (int i = 0; i < 4; ++i)
        chkModifier[i]->setChecked((m_host.hotKeyModifierFlags() & (1 << i)) != 0);

    // Where no key can be had at all, say so instead of taking a key that never fires.
    if (!m_host.keysAvailable()) {
        lblInfo->setText(QStringLiteral("This desktop gives programs no global keys, so ") + title +
                         QStringLiteral(" cannot have a hot key here."));
        chkUseHotKey->setChecked(false);
        chkUseHotKey->setEnabled(false);
        m_host.EnableKeyControls(*this);
    }
}

void HotKeyDlg::showServerKeyNote()
{
    const int row = lstKeys->currentRow();
    int modifiers = 0;
    for (int i = 0; i < 4; ++i)
        modifiers |= chkModifier[i]->isChecked() ? 1 << i : 0;
    const int code = row >= 0 ? m_host.keyListCode(row) : 0;
    const QString note = chkUseHotKey->isChecked() && m_host.serverKeepsConsoleKeys() && code != 0
                             ? ServerKeyNote(code, modifiers, m_host.toolTitle())
                             : QString();
    if (note.isEmpty() == lblNote->isHidden() && note == lblNote->text())
        return;
    lblNote->setText(note);
    lblNote->setVisible(!note.isEmpty());
    // The buttons move down below the note, and back.
    const double shift = note.isEmpty() ? 0 : noteHeight + 120;
    place(cmdOK, 960, 3720 + shift, 1215, 375);
    place(cmdCancel, 2280, 3720 + shift, 1215, 375);
    setFixedSize(m_metrics.toPixelsX(dialogWidth), m_metrics.toPixelsY(dialogHeight + shift));
}

void HotKeyDlg::cmdOKClick()
{
    // Nothing to choose here: the stored choice stays for desktops that have keys.
    if (!m_host.keysAvailable()) {
        accept();
        return;
    }
    m_host.ApplyHotKeyChoice(chkUseHotKey->checkState() != Qt::Unchecked, lstKeys->currentRow(),
                               chkModifier[0]->checkState() != Qt::Unchecked,
                               chkModifier[1]->checkState() != Qt::Unchecked,
                               chkModifier[2]->checkState() != Qt::Unchecked,
                               chkModifier[3]->checkState() != Qt::Unchecked);
    accept();
}
