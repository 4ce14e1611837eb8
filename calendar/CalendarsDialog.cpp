/*
 * Edits the list of calendar files whose days the calendar shows, each a path with a holidays
 * flag, and lets calendars that other programs keep be ticked on or off. Every edit copies
 * m_choices, changes the copy and passes it to change, which hands the whole list to the store
 * callback and then redraws through showChoices. showChoices rebuilds the list's entries, the
 * selection, the Remove button, the holidays box and the ticks of the found calendars from
 * m_choices alone. Files come from a replaceable chooser, a file dialog unless set otherwise.
 * Paths are compared in one absolute, cleaned spelling, so one file is not listed twice.
 */
#include "CalendarsDialog.h"

#include "CalendarSet.h"
#include "ToolWindows.h"
#include "platform/Twips.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Shows a modal chooser for several existing files, starting in folder, and returns the chosen
// paths; a cancelled chooser, or one destroyed while it waited, gives an empty list.
QStringList askForFiles(QWidget *parent, const QString &folder)
{
    // On the heap and watched: the tool may end while the dialog waits, taking its parent.
    const QPointer<QFileDialog> chooser = new QFileDialog(parent, QStringLiteral("Add Calendar Files"), folder,
                                                          QStringLiteral("Calendar files (*.ics);;All files (*)"));
    chooser->setFileMode(QFileDialog::ExistingFiles);
    // One of the tool's own windows: the panel stays up while a file is chosen.
    ToolWindows::add(chooser);
    const bool chosen = chooser->exec() == QDialog::Accepted;
    // The QPointer is null if the chooser went with its parent during exec, so it is not touched
    // again.
    if (!chooser)
        return {};
    const QStringList files = chosen ? chooser->selectedFiles() : QStringList();
    // Deleted here because a chooser with a parent would otherwise live as long as that parent.
    delete chooser;
    return files;
}

// A function-local static, made on first use, holding the chooser that every Add calls.
CalendarsDialog::FileChooser &fileChooser()
{
    static CalendarsDialog::FileChooser chooser = askForFiles;
    return chooser;
}

// One spelling per file, so that a file chosen twice over is seen to be the same.
QString plainPath(const QString &path)
{
    // For example "x/../cal.ics" becomes the absolute path of cal.ics in the current folder. The
    // comparison is by text, so spellings that differ in letter case still count as different
    // files.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool samePath(const QString &a, const QString &b)
{
    return plainPath(a) == plainPath(b);
}

} // namespace

// An empty chooser puts the default file dialog back; any other chooser serves every later Add.
void CalendarsDialog::setFileChooser(FileChooser chooser)
{
    fileChooser() = chooser ? std::move(chooser) : FileChooser(askForFiles);
}

// m_choices starts as a copy of the set's choices, and from then on the dialog works on its own
// copy, sending each new list through m_store.
CalendarsDialog::CalendarsDialog(CalendarSet &calendars, std::vector<FoundCalendar> found, Store store, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_calendars(calendars)
    , m_found(std::move(found))
    , m_store(std::move(store))
    , m_choices(calendars.choices())
{
    setObjectName(QStringLiteral("CalendarsDialog"));
    setWindowTitle(QStringLiteral("Calendars"));
    // Closing the dialog deletes it, which is why addClicked checks that it is still alive.
    setAttribute(Qt::WA_DeleteOnClose);
    const ScreenMetrics metrics = ScreenMetrics::current();
    setFont(metrics.font(QStringLiteral("Arial"), 8.25));

    lblFiles = new QLabel(QStringLiteral("&Calendar files whose days the calendar shows:"), this);
    lblFiles->setObjectName(QStringLiteral("lblFiles"));
    lstFiles = new QListWidget(this);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    lstFiles->setAccessibleName(QStringLiteral("Calendar files"));
    lstFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    lblFiles->setBuddy(lstFiles);
    lstFiles->installEventFilter(this);

    cmdAdd = new QPushButton(QStringLiteral("&Add..."), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setAccessibleName(QStringLiteral("Add calendar files"));
    cmdAdd->setAutoDefault(false);
    cmdRemove = new QPushButton(QStringLiteral("&Remove"), this);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    cmdRemove->setAccessibleName(QStringLiteral("Remove the selected file"));
    cmdRemove->setAutoDefault(false);

    chkHolidays = new QCheckBox(QStringLiteral("Days in the selected file are public &holidays"), this);
    chkHolidays->setObjectName(QStringLiteral("chkHolidays"));

    fraFound = new QGroupBox(QStringLiteral("Calendars of other programs on this computer"), this);
    fraFound->setObjectName(QStringLiteral("fraFound"));
    auto *foundLayout = new QVBoxLayout(fraFound);
    // The boxes are pushed in the order of m_found, so index i of chkFound and of m_found name the
    // same calendar.
    for (const FoundCalendar &calendar : m_found) {
        auto *box = new QCheckBox(calendar.label(), fraFound);
        box->setObjectName(QStringLiteral("chkFound(%1)").arg(chkFound.size()));
        box->setToolTip(QDir::toNativeSeparators(calendar.path));
        foundLayout->addWidget(box);
        chkFound.push_back(box);
    }
    lblNoneFound = new QLabel(QStringLiteral("None found."), fraFound);
    lblNoneFound->setObjectName(QStringLiteral("lblNoneFound"));
    lblNoneFound->setVisible(m_found.empty());
    foundLayout->addWidget(lblNoneFound);

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdRemove);
    buttons->addStretch();
    auto *filesRow = new QHBoxLayout;
    filesRow->addWidget(lstFiles, 1);
    filesRow->addLayout(buttons);
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblFiles);
    layout->addLayout(filesRow, 1);
    layout->addWidget(chkHolidays);
    layout->addSpacing(metrics.toPixelsY(120));
    layout->addWidget(fraFound);
    layout->addLayout(closeRow);
    // The size its contents take, like the tool's other dialogs: nothing to resize.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Wide enough for a file's name and a good part of its folder.
    lstFiles->setMinimumSize(metrics.toPixelsX(5400), metrics.toPixelsY(1200));

    // Tab goes through the controls in the order they are read.
    QWidget *order[] = {lstFiles, cmdAdd, cmdRemove, chkHolidays};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The found boxes follow the holidays box and come before Close; with none found, the holidays
    // box leads straight to Close.
    QWidget *last = chkHolidays;
    for (QCheckBox *box : chkFound) {
        setTabOrder(last, box);
        last = box;
    }
    setTabOrder(last, cmdClose);

    connect(cmdAdd, &QPushButton::clicked, this, &CalendarsDialog::addClicked);
    connect(cmdRemove, &QPushButton::clicked, this, &CalendarsDialog::removeSelected);
    // A widget shortcut, so Delete removes a file only while the list has the focus.
    auto *deleteKey = new QShortcut(QKeySequence::Delete, lstFiles, nullptr, nullptr, Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, &CalendarsDialog::removeSelected);
    // clicked fires only on the user's action, so the setChecked calls in showChoices do not call
    // back into holidaysToggled or foundToggled.
    connect(chkHolidays, &QCheckBox::clicked, this, &CalendarsDialog::holidaysToggled);
    for (size_t i = 0; i < chkFound.size(); ++i)
        connect(chkFound[i], &QCheckBox::clicked, this, [this, i](bool chosen) { foundToggled(m_found[i], chosen); });
    // showChoices blocks the list's signals, so its own setCurrentRow does not call back here.
    connect(lstFiles, &QListWidget::currentRowChanged, this, [this] { showChoices(lstFiles->currentRow()); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    // A file that goes missing, or comes back, is shown so.
    connect(&m_calendars, &CalendarSet::eventsChanged, this, [this] { showChoices(lstFiles->currentRow()); });

    // The first file is selected if there is one; -1 leaves the list without a selection.
    showChoices(m_choices.empty() ? -1 : 0);
    adjustSize();
    centreOn(this, metrics);
    ToolWindows::addUnlisted(this);
}

bool CalendarsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Coming into the list, a screen reader hears the file selected there, not only the
    // list's name: the list tells it which entry has the focus, once it has said itself.
    if (watched == lstFiles && event->type() == QEvent::FocusIn) {
        // Queued so that it runs after the focus has arrived and the list has said its own name;
        // by then the focus may have moved on, so the checks are made again.
        QMetaObject::invokeMethod(this, [this] {
            const int row = lstFiles->currentRow();
            if (row < 0 || !lstFiles->hasFocus() || !QAccessible::isActive())
                return;
            QAccessibleEvent focus(lstFiles, QAccessible::Focus);
            focus.setChild(row);
            QAccessible::updateAccessibility(&focus);
        }, Qt::QueuedConnection);
    }
    // The event is never swallowed: it always goes on to the base filter.
    return QDialog::eventFilter(watched, event);
}

// Existing items are kept and reused row by row, and an item's text and spoken text are set only
// when the text has changed.
void CalendarsDialog::showChoices(int selectRow)
{
    const QSignalBlocker quiet(lstFiles);
    for (int row = 0; row < static_cast<int>(m_choices.size()); ++row) {
        const CalendarChoice &choice = m_choices[row];
        const QFileInfo file(choice.path);
        const bool missing = m_calendars.isMissing(choice.path);
        QString text = QStringLiteral("%1 in %2").arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
        // Said by a screen reader with commas where the eye reads brackets, which it
        // would spell out.
        QString spoken = QStringLiteral("%1, in %2").arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
        if (choice.holidays) {
            text += QStringLiteral(" (holidays)");
            spoken += QStringLiteral(", holidays");
        }
        if (missing) {
            text += QStringLiteral(" (missing)");
            spoken += QStringLiteral(", missing");
        }
        // Rows beyond the current items get new items; items left over past the list's end are
        // deleted below.
        QListWidgetItem *item = row < lstFiles->count() ? lstFiles->item(row) : new QListWidgetItem(lstFiles);
        if (item->text() != text) {
            item->setText(text);
            item->setData(Qt::AccessibleTextRole, spoken);
        }
        item->setToolTip(QDir::toNativeSeparators(choice.path));
    }
    while (lstFiles->count() > static_cast<int>(m_choices.size()))
        delete lstFiles->takeItem(lstFiles->count() - 1);

    // Clamps the wanted row to the last one. For example, removing row 2 of three files asks for
    // row 2, which becomes row 1, and an empty list gives -1.
    const int row = std::min(selectRow, lstFiles->count() - 1);
    if (lstFiles->currentRow() != row)
        lstFiles->setCurrentRow(row);
    const bool selected = row >= 0;
    cmdRemove->setEnabled(selected);
    chkHolidays->setEnabled(selected);
    // m_choices[row] is read only when row is at least 0, thanks to the short-circuit.
    chkHolidays->setChecked(selected && m_choices[row].holidays);
    // A found calendar is ticked when any listed file has its path, whether it came from its box
    // or from Add.
    for (size_t i = 0; i < chkFound.size(); ++i) {
        const bool chosen = std::any_of(m_choices.begin(), m_choices.end(),
                                        [&](const CalendarChoice &choice) { return samePath(choice.path, m_found[i].path); });
        chkFound[i]->setChecked(chosen);
    }
}

// Stores before redrawing, so the store always gets the list the user is shown.
void CalendarsDialog::change(std::vector<CalendarChoice> choices, int selectRow)
{
    m_choices = std::move(choices);
    m_store(m_choices);
    showChoices(selectRow);
}

// The selected file's folder, else the last file's folder, else the home folder.
QString CalendarsDialog::folderToStart() const
{
    const int row = lstFiles->currentRow();
    if (row >= 0)
        return QFileInfo(m_choices[row].path).absolutePath();
    if (!m_choices.empty())
        return QFileInfo(m_choices.back().path).absolutePath();
    return QDir::homePath();
}

void CalendarsDialog::addClicked()
{
    // While the chooser waits, the dialog may be closed and deleted, so the paths are used only if
    // it still exists.
    const QPointer<CalendarsDialog> alive(this);
    const QStringList paths = fileChooser()(this, folderToStart());
    if (alive)
        addFiles(paths);
}

// Empty paths are skipped. A path already listed only moves the selection to it; a new path is
// added in its plain spelling and selected. For example, with [a] listed, adding a and b selects
// row 1, b. When nothing is new, only the selection changes and nothing is stored.
void CalendarsDialog::addFiles(const QStringList &paths)
{
    std::vector<CalendarChoice> choices = m_choices;
    int selectRow = lstFiles->currentRow();
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        const auto same = std::find_if(choices.begin(), choices.end(),
                                       [&](const CalendarChoice &choice) { return samePath(choice.path, path); });
        if (same != choices.end()) {
            selectRow = static_cast<int>(same - choices.begin());
            continue;
        }
        choices.push_back({plainPath(path), false});
        selectRow = static_cast<int>(choices.size()) - 1;
    }
    if (choices != m_choices)
        change(std::move(choices), selectRow);
    else
        showChoices(selectRow);
}

void CalendarsDialog::removeSelected()
{
    const int row = lstFiles->currentRow();
    if (row < 0 || row >= static_cast<int>(m_choices.size()))
        return;
    std::vector<CalendarChoice> choices = m_choices;
    // The removed row's number now names the next file, or is clamped to the new last file.
    choices.erase(choices.begin() + row);
    // The next file takes the selection, so that Delete can go on down the list.
    change(std::move(choices), row);
    // Remove is now disabled, so the focus goes to Add rather than being lost.
    if (lstFiles->count() == 0)
        cmdAdd->setFocus();
}

void CalendarsDialog::holidaysToggled(bool holidays)
{
    const int row = lstFiles->currentRow();
    if (row < 0 || row >= static_cast<int>(m_choices.size()))
        return;
    std::vector<CalendarChoice> choices = m_choices;
    choices[row].holidays = holidays;
    change(std::move(choices), row);
}

// Ticking adds the calendar's path as given, unless a listed file has the same path, and selects
// it: a missing path's index equals the old size, which is its row once added. Unticking removes
// every listed file with that path and leaves the selection to be clamped by showChoices.
void CalendarsDialog::foundToggled(const FoundCalendar &calendar, bool chosen)
{
    std::vector<CalendarChoice> choices = m_choices;
    const auto same = [&](const CalendarChoice &choice) { return samePath(choice.path, calendar.path); };
    int selectRow = lstFiles->currentRow();
    if (chosen) {
        const auto there = std::find_if(choices.begin(), choices.end(), same);
        selectRow = static_cast<int>(there - choices.begin());
        if (there == choices.end())
            choices.push_back({calendar.path, false});
    } else {
        choices.erase(std::remove_if(choices.begin(), choices.end(), same), choices.end());
    }
    change(std::move(choices), selectRow);
}
