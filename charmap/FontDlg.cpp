#include "FontDlg.h"

#include "CharmapCore.h"
#include "ToolWindows.h"
#include "platform/Twips.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>

FontDlg::FontDlg(const ScreenMetrics &metrics, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Select Font"));
    setModal(true);
    ToolWindows::addUnlisted(this);

    const auto place = [&metrics](QWidget *w, double left, double top, double width, double height) {
        metrics.place(w, left, top, width, height);
    };
    lblInfo = new QLabel(QStringLiteral("Select the font whose character set you wish to view:"), this);
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setFont(metrics.font(QStringLiteral("Arial"), 8));
    place(lblInfo, 120, 120, 4095, 255);
    lstFonts = new QListWidget(this);
    lstFonts->setSelectionMode(QAbstractItemView::SingleSelection);
    place(lstFonts, 120, 360, 3975, 2010);
    lstFonts->installEventFilter(this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    place(cmdOK, 4320, 120, 1215, 375);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setAutoDefault(false);
    place(cmdCancel, 4320, 600, 1215, 375);
    // Escape rejects any QDialog; Enter goes to the default button.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click only selects: the list's activation does nothing more.

    setFixedSize(metrics.toPixelsX(5640), metrics.toPixelsY(2490));
    // On the panel's monitor, even when the font button was pressed from the keyboard
    // with the pointer elsewhere.
    centreOn(this, parent ? ScreenMetrics::of(parent) : metrics);
}

bool FontDlg::load(const QStringList &fonts, const QString &currentFont)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList sorted = fonts;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    lstFonts->addItems(sorted);
    QApplication::restoreOverrideCursor();
    if (lstFonts->count() == 0)
        return false;
    const int index = Charmap::preselectIndex(sorted, currentFont);
    lstFonts->setCurrentRow(index);
    lstFonts->scrollToItem(lstFonts->currentItem(), QAbstractItemView::PositionAtCenter);
    return true;
}

bool FontDlg::eventFilter(QObject *watched, QEvent *event)
{
    // As the list takes the focus a screen reader says the list; the font selected in it,
    // the one in use, only comes with an arrow key unless the list tells of it too.
    if (watched == lstFonts && event->type() == QEvent::FocusIn) {
        QTimer::singleShot(0, this, [this] {
            const int row = lstFonts->currentRow();
            if (row < 0 || !lstFonts->hasFocus() || !QAccessible::isActive())
                return;
            QAccessibleEvent focus(lstFonts, QAccessible::Focus);
            focus.setChild(row);
            QAccessible::updateAccessibility(&focus);
        });
    }
    return QDialog::eventFilter(watched, event);
}

QString FontDlg::chosenFont() const
{
    const QListWidgetItem *item = lstFonts->currentItem();
    return item ? item->text() : QString();
}
