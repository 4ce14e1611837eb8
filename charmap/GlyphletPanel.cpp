/*
 * Shows the character map panel: a grid of character cells painted into a pixmap, with a scroll
 * bar, hover info, an enlarged view, a selection box, a find box and a font button. The CharGrid
 * reports presses, moves, keys and wheel turns through signals and callbacks, and the handlers
 * here update the selection string, the cell cursor or the scroll value. Each of those changes
 * ends in RedrawGrid, which repaints the whole pixmap. CellSize, VisibleRows and FixedHeight drive
 * every layout step. CellSize stays 0 until the end of the constructor, and while it is 0
 * RedrawGrid and resizeEvent do nothing. Edge resizing runs edgeTest first, which records the edge
 * and anchor, then resizeStep, which snaps the height to whole rows.
 */
#include "GlyphletPanel.h"

#include "Announcer.h"
#include "CharFind.h"
#include "CharGrid.h"
#include "CharNames.h"
#include "CharView.h"
#include "CharmapCore.h"
#include "DrawnGrid.h"
#include "Extras.h"
#include "FontDlg.h"
#include "KeyboardUse.h"
#include "Tool.h"
#include "ToolWindows.h"
#include "platform/DevicePixels.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>

#include <cmath>

namespace {

// The layout, in twips from the panel's top-left corner.
constexpr double PanelWidth = 4815;
// Provisional sizes only: the constructor replaces the height once the cell size and row count are
// known.
constexpr double PanelHeightBeforeLoad = 4305;
constexpr double Margin = 120;
constexpr double GridTop = 480;
constexpr double GridWidth = 4560;
constexpr double GridHeightBeforeLoad = 3375;
// The scroll bar is a child of the grid, so this and its top are measured inside the grid's frame.
constexpr double ScrollLeft = 4320; // from the grid's inner left edge
constexpr double ScrollWidth = 210;
constexpr double InfoWidth = 1965;
constexpr double InfoHeight = 210;
// The depth of the strip at the top and at the bottom of the panel where the pointer shows the
// vertical resize cursor and where edgeTest accepts a resize.
constexpr double EdgeBand = 100;
constexpr double ViewSide = 855;

// A control in the band below the grid. Its left, width and height are fixed, and Charmap::bandTop
// works out its top from the grid's top and height, the panel's height and the control's own
// height.
struct BandControl {
    double left, width, height;
};
constexpr BandControl FontButton{120, 735, 255};
constexpr BandControl SelLabel{1020, 1845, 210};
constexpr BandControl SelBox{2940, 1695, 285};

} // namespace

GlyphletPanel::GlyphletPanel(Extras &extras)
    : m_extras(extras)
{
    // Metrics are taken once and used for every twips-to-pixels conversion in the constructor.
    const ScreenMetrics m = metrics();
    listFonts = [] { return Charmap::plainFamilies(QFontDatabase::families()); };

    setWindowTitle(extras.title());
    // The panel gets this size before any child is placed, so heightTwips and the band positions
    // have a height to work from.
    resizeTwips(PanelWidth, PanelHeightBeforeLoad);

    lblTitle = new QLabel(windowTitle(), this);
    lblTitle->setFont(m.font(QStringLiteral("Arial"), 9, true));
    lblTitle->setTextFormat(Qt::PlainText);
    lblTitle->adjustSize();
    lblTitle->move(m.toPixelsX(Margin), m.toPixelsY(Margin));

    picChars = new CharGrid(this);
    picChars->setAccessibleName(QStringLiteral("Characters"));
    placeTwips(picChars, Margin, GridTop, GridWidth, GridHeightBeforeLoad);
    vscMain = new QScrollBar(Qt::Vertical, picChars);
    vscMain->setAccessibleName(QStringLiteral("Character rows"));
    vscMain->setFocusPolicy(Qt::StrongFocus);
    // Moves over the bar are its own, not the grid's.
    vscMain->setAttribute(Qt::WA_NoMousePropagation);

    // The icon sits right-aligned over the grid, centred in the band above it.
    imgIcon = new QLabel(this);
    // A small icon, 16 pixels at the layout's own scale.
    const int iconSide = static_cast<int>(std::lround(16 * m.geometryScale));
    // Example: with geometryScale 1.5 the icon is lround(24) = 24 pixels; at 15 twips per pixel
    // that is 360 twips wide, so its left is 120 + 4560 - 360 = 4320 twips.
    const double iconWidth = iconSide * m.twipsPerPixelX;
    const double iconHeight = iconSide * m.twipsPerPixelY;
    const double iconLeft = Margin + GridWidth - iconWidth;
    const double iconTop = static_cast<double>(Charmap::roundEven(GridTop - iconHeight) / 2);
    placeTwips(imgIcon, iconLeft, iconTop, iconWidth, iconHeight);
    imgIcon->setPixmap(iconPixmap(extras.icon(), QSize(iconSide, iconSide), this));
    imgIcon->setToolTip(windowTitle());
    setIconWidget(imgIcon);

    // The gap between the info text and the icon equals the title's left margin.
    lblInfo = new QLabel(this);
    lblInfo->setFont(m.font(QStringLiteral("Arial"), 8.25));
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With the icon at 4320 twips, the label spans 4320 - 120 - 1965 = 2235 to 4200, ending one
    // margin left of the icon.
    placeTwips(lblInfo, iconLeft - Margin - InfoWidth, Margin, InfoWidth, InfoHeight);
    // Names 'A' from the start, matching the cell cursor set on 'A' further down, while
    // m_cursorAtStart keeps that cursor out of view.
    lblInfo->setText(Charmap::infoText('A'));

    // Ctrl+F, or the platform's Find key, opens the find box only while the focus is on the panel
    // or one of its children.
    auto *find = new QShortcut(QKeySequence::Find, this, this, [this] { openFind(); });
    find->setContext(Qt::WidgetWithChildrenShortcut);

    cmdFont = new QPushButton(QStringLiteral("Font..."), this);
    cmdFont->setAutoDefault(false);
    cmdFont->setAccessibleName(QStringLiteral("Select font"));
    lblSel = new QLabel(QStringLiteral("Selected characters:"), this);
    lblSel->setFont(m.font(QStringLiteral("Arial"), 8.25));
    lblSel->setTextFormat(Qt::PlainText);
    lblSel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtSel = new QLineEdit(this);
    txtSel->setAccessibleName(QStringLiteral("Selected characters"));
    // Its moves go on to the panel; its keys stay its own.
    txtSel->setMouseTracking(true);
    // The filter forwards the box's mouse moves to the panel, swallows its Escape and changes how
    // tabbing into it behaves.
    txtSel->installEventFilter(this);

    // Qt drops a hover move over a widget that does not track the mouse instead of passing
    // it to the parent; with tracking on, these ignore their moves and the panel gets them.
    for (QWidget *passing : std::initializer_list<QWidget *>{lblTitle, imgIcon, lblInfo, lblSel, cmdFont})
        passing->setMouseTracking(true);

    // Tab runs from the font button to the grid, then to its scroll bar, then to the selection
    // box.
    setTabOrder(cmdFont, picChars);
    setTabOrder(picChars, vscMain);
    setTabOrder(vscMain, txtSel);

    announcer = new Announcer(this);

    // The enlarged view has no parent, so it is a window of its own and the destructor deletes it.
    charView = new CharView();
    charView->resize(m.toPixelsX(ViewSide), m.toPixelsY(ViewSide));

    connect(picChars, &CharGrid::pressed, this, &GlyphletPanel::gridPressed);
    connect(picChars, &CharGrid::moved, this, &GlyphletPanel::gridMoved);
    connect(picChars, &CharGrid::doubleClicked, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            CopySelection();
    });
    // Leaving the grid clears the info line and the name line and hides the enlarged view.
    connect(picChars, &CharGrid::movedOffGrid, this, &GlyphletPanel::afterPanelMouseMove);
    // The wheel over the grid scrolls it as it does over the scroll bar.
    connect(picChars, &CharGrid::wheeled, this, [this](QWheelEvent *event) {
        QCoreApplication::sendEvent(vscMain, event);
    });
    connect(cmdFont, &QPushButton::clicked, this, &GlyphletPanel::openFontDialog);
    // Any scroll ends the start state, then pulls the cell cursor onto a row in view before the
    // repaint.
    connect(vscMain, &QScrollBar::valueChanged, this, [this] {
        m_cursorAtStart = false;
        keepCursorOnShow();
        RedrawGrid();
    });
    connect(picChars, &CharGrid::keyPressed, this, &GlyphletPanel::gridKey);
    connect(picChars, &CharGrid::focusChanged, this, &GlyphletPanel::RedrawGrid);
    connect(&KeyboardUse::instance(), &KeyboardUse::changed, this, &GlyphletPanel::RedrawGrid);
    // Callbacks the grid uses for its spoken text, descriptions and hit tests. codeCell gives no
    // rectangle for a code whose row is scrolled out of view.
    picChars->codeName = [](int code) { return Charmap::spokenInfoText(code); };
    picChars->codeDescription = [this](int code) { return nameOfCode(code); };
    picChars->codeAt = [this](QPointF inner) { return CodeAtPoint(inner.x(), inner.y()); };
    picChars->codeCell = [this](int code) {
        return Charmap::cellRect(code, CellSize, vscMain->value(), VisibleRows);
    };
    picChars->codeSelected = [this](int code) { return Charmap::IsSelected(selection(), code); };
    connect(txtSel, &QLineEdit::textChanged, this, &GlyphletPanel::RedrawGrid);

    // The stored font, copy form, recent picks and the names switch are read here, each with a
    // default when missing. The recent picks are cut to MaxRecent characters.
    ApplyFont(extras.settings().ReadStringSetting("General", "Font", "Arial", 255, false));
    m_copyForm = Charmap::copyFormNamed(extras.settings().ReadStringSetting("General", "Copy As", "Characters", 20, true));
    m_recent = extras.settings().ReadStringSetting("General", "Recent", "", 64, false).left(Charmap::MaxRecent);
    m_showNames = extras.settings().ReadBoolSetting("General", "Show Character Names", false);
    if (m_showNames)
        ensureNameLine()->show();
    const QSize inner = picChars->innerSize();
    // The cell size in pixels comes from the grid's inner width and the scroll bar's width.
    CellSize = Charmap::cellSizeFor(inner.width(), m.toPixelsX(ScrollWidth));
    VisibleRows = 8;
    // Starts the scroll at 6, so the cursor on 'A' begins out of view, as m_cursorAtStart records.
    vscMain->setValue(6);
    m_cursorAtStart = true;
    picChars->setCursorCode('A');
    // Measured at the provisional size: everything in the panel that is not grid rows. The name
    // line's height is added on top when it shows.
    measureFixedHeight();
    if (m_showNames)
        FixedHeight += static_cast<float>(nameLineTwips());
    resizeTwips(PanelWidth, Charmap::heightForRows(VisibleRows, FixedHeight, CellSize, m.twipsPerPixelY));
    // Called directly because a hidden window gets its resize event only when it is shown.
    layoutPanel();
}

// Uses only the font's line height, so the amount added to FixedHeight when names are shown is
// exactly the amount taken off when they are hidden.
double GlyphletPanel::nameLineTwips() const
{
    // From the font alone: the same before the label is first shown as after.
    return QFontMetrics(lblInfo->font()).height() * metrics().twipsPerPixelY;
}

// Made on first use with the info line's font and palette so both lines look alike. layoutPanel
// places it only while m_showNames is set.
QLabel *GlyphletPanel::ensureNameLine()
{
    if (!lblName) {
        lblName = new QLabel(this);
        lblName->setFont(lblInfo->font());
        lblName->setTextFormat(Qt::PlainText);
        lblName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblName->setPalette(lblInfo->palette());
    }
    return lblName;
}

// Made on first use. It is wired to textEdited, which Qt emits only for the user's own edits, so
// openFind's setText has to call findChanged itself.
QLineEdit *GlyphletPanel::ensureFindBox()
{
    if (!txtFind) {
        txtFind = new QLineEdit(this);
        txtFind->setAccessibleName(QStringLiteral("Find a character by name or code"));
        txtFind->setPlaceholderText(QStringLiteral("Name or code"));
        txtFind->setFont(lblInfo->font());
        txtFind->installEventFilter(this);
        connect(txtFind, &QLineEdit::textEdited, this, &GlyphletPanel::findChanged);
    }
    return txtFind;
}

// False until the box has been made.
bool GlyphletPanel::findIsOpen() const
{
    return txtFind && txtFind->isVisible();
}

double GlyphletPanel::gridTop() const
{
    // When the name line shows, the grid moves down by the height of that line.
    return m_showNames ? GridTop + nameLineTwips() : GridTop;
}

// The symbol-font answer is cached in the mutable m_symbolFont; ApplyFont resets it, so the next
// name asks again for the new font.
QString GlyphletPanel::nameOfCode(int code) const
{
    // A symbol font draws its own pictures at the codes: the code page's names are not
    // theirs. Asking reads the whole font database, so it waits for the first name.
    if (!m_symbolFont)
        m_symbolFont = QFontDatabase::writingSystems(QFontInfo(picChars->font()).family()).contains(QFontDatabase::Symbol);
    return *m_symbolFont ? QString() : Charmap::unicodeName(Charmap::charForCode(code).unicode());
}

// The early return matters because FixedHeight changes by a delta; calling twice with the same
// value would add the line's height twice.
void GlyphletPanel::setShowNames(bool on)
{
    if (on == m_showNames)
        return;
    m_showNames = on;
    ensureNameLine()->setVisible(on);
    // A name is shown only when the info line is showing a character, and it is the name of the
    // last code shown there.
    lblName->setText(on && lblInfo->text().size() > 0 ? nameOfCode(LastShownCode) : QString());
    FixedHeight += static_cast<float>(on ? nameLineTwips() : -nameLineTwips());
    const ScreenMetrics m = metrics();
    resizeTwips(PanelWidth, Charmap::heightForRows(VisibleRows, FixedHeight, CellSize, m.twipsPerPixelY));
    layoutPanel();
}

GlyphletPanel::~GlyphletPanel()
{
    delete charView;
}

QString GlyphletPanel::selection() const
{
    return txtSel->text();
}

QString GlyphletPanel::fontName() const
{
    // QFontInfo gives the family the platform actually used, which can differ from the name asked
    // for; that resolved family is what gets stored.
    return Charmap::plainFamily(QFontInfo(picChars->font()).family());
}

double GlyphletPanel::innerGridHeightTwips() const
{
    return picChars->contentsRect().height() * metrics().twipsPerPixelY;
}

void GlyphletPanel::measureFixedHeight()
{
    // Example: if the panel is 4305 twips high and the grid's inner height is 3375 twips,
    // FixedHeight is 930 twips.
    FixedHeight = static_cast<float>(heightTwips() - innerGridHeightTwips());
}

// The grid's height comes from whole rows: for example 8 rows of 18 pixels give 144 pixels, plus
// the frame on both sides.
void GlyphletPanel::layoutPanel()
{
    const ScreenMetrics m = metrics();
    const int frame = picChars->frameWidth();
    const int innerHeight = VisibleRows * CellSize;
    picChars->setGeometry(m.toPixelsX(Margin), m.toPixelsY(gridTop()), m.toPixelsX(GridWidth), innerHeight + 2 * frame);
    if (m_showNames)
        placeTwips(lblName, Margin, GridTop - Margin / 2, GridWidth, nameLineTwips());

    // The bar sits inside the grid's frame and is exactly as tall as the visible rows.
    vscMain->setGeometry(frame + m.toPixelsX(ScrollLeft), frame, m.toPixelsX(ScrollWidth), innerHeight);
    const int maximum = Charmap::scrollMaximum(VisibleRows);
    vscMain->setSingleStep(1);
    vscMain->setPageStep(VisibleRows);
    vscMain->setMaximum(maximum); // a value above it comes down, which redraws
    // Disabled when every row fits, so there is nothing to scroll.
    vscMain->setEnabled(maximum > 0);
    // Runs after setMaximum, which may have lowered the scroll value, so the cursor ends up on a
    // row that is in view.
    keepCursorOnShow();

    // The grid's height is read back after setGeometry, so the controls in the band below follow
    // the new row count.
    const double gridHeight = twipsRect(picChars).height();
    const auto placeInBand = [&](QWidget *control, const BandControl &c) {
        placeTwips(control, c.left, Charmap::bandTop(gridTop(), gridHeight, heightTwips(), c.height), c.width, c.height);
    };
    placeInBand(cmdFont, FontButton);
    placeInBand(lblSel, SelLabel);
    placeInBand(txtSel, SelBox);
    RedrawGrid();
}

void GlyphletPanel::resizeEvent(QResizeEvent *event)
{
    QueryForm::resizeEvent(event);
    // Skips the resizes that happen during construction before the cell size is known.
    if (CellSize > 0)
        layoutPanel();
}

void GlyphletPanel::RedrawGrid()
{
    // Does nothing before the constructor has set the cell size.
    if (CellSize <= 0)
        return;
    const QSize inner = picChars->innerSize();
    QPixmap &picture = picChars->picture();
    // A new pixmap is made only when the inner size or the device pixel ratio has changed, for
    // example when the panel moves to a screen with another scale; otherwise it is refilled and
    // reused.
    if (picture.deviceIndependentSize().toSize() != inner
        || picture.devicePixelRatio() != picChars->devicePixelRatioF())
        picture = devicePixmap(inner, picChars);
    const QPalette colours = picChars->palette();
    picture.fill(colours.color(QPalette::Active, QPalette::Base));
    {
        QPainter painter(&picture);
        painter.setFont(picChars->font());
        const QString selected = selection();
        const int scroll = vscMain->value();
        // Every code from FirstCode to LastCode is tried; those whose rows are out of view have no
        // cell and are skipped.
        for (int code = Charmap::FirstCode; code <= Charmap::LastCode; ++code) {
            const std::optional<QRect> cell = Charmap::cellRect(code, CellSize, scroll, VisibleRows);
            if (!cell)
                continue;
            if (Charmap::IsSelected(selected, code)) {
                painter.fillRect(*cell, colours.color(QPalette::Active, QPalette::Highlight));
                painter.setPen(colours.color(QPalette::Active, QPalette::HighlightedText));
            } else {
                painter.setPen(colours.color(QPalette::Active, QPalette::Text));
            }
            // No mnemonic processing: "&" is drawn as itself.
            painter.drawText(*cell, Qt::AlignCenter | Qt::TextSingleLine, QString(Charmap::charForCode(code)));
            // The cell cursor, while the grid has the keyboard focus (and the keyboard is
            // in use) or the find box moves it: a frame two pixels wide just inside the cell, in the colour of its
            // character, so it stands out from the cell as the character does, on a
            // picked cell as on any other.
            if (code == picChars->cursorCode() && ((picChars->hasFocus() && KeyboardUse::active()) || findIsOpen())) {
                painter.save();
                painter.setPen(QPen(painter.pen().color(), 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(QRectF(*cell).adjusted(1, 1, -1, -1));
                painter.restore();
            }
        }
    }
    // Only schedules the grid's repaint, which paints the finished pixmap.
    picChars->update();
}

int GlyphletPanel::CodeAtPoint(double x, double y) const
{
    // The point is in the grid's inner pixel coordinates; the current scroll value tells which
    // rows are showing.
    return Charmap::codeAtPoint(x, y, CellSize, vscMain->value());
}

void GlyphletPanel::ShowCharInfo(int code)
{
    // Skips repeated moves over the same cell while the enlarged view is still showing it.
    if (code == LastShownCode && charView->isVisible())
        return;
    updateCharView(code);
    lblInfo->setText(Charmap::infoText(code));
    // Repainted at once rather than waiting for the event loop, so the text keeps up with a
    // fast-moving pointer.
    if (lblInfo->isVisible())
        lblInfo->repaint();
    if (m_showNames)
        lblName->setText(nameOfCode(code));
    // setShowNames reads this code when the name line is turned on.
    LastShownCode = code;
}

void GlyphletPanel::updateCharView(int code)
{
    const ScreenMetrics m = metrics();
    // The view is placed only when it appears, so it stays where it is while the pointer moves
    // between cells. Its position comes from the panel's place and width, the view's side and the
    // bounds of the monitor the panel is on.
    if (!charView->isVisible()) {
        const ScreenMetrics monitor = ScreenMetrics::of(this);
        const QRectF monitorTwips(monitor.leftTwips(), monitor.topTwips(), monitor.widthTwips(), monitor.heightTwips());
        const QPointF at = Charmap::charViewPosition(leftTwips(), topTwips(), widthTwips(), ViewSide, ViewSide,
                                                     monitorTwips);
        charView->move(m.toPixelsX(at.x()), m.toPixelsY(at.y()));
    }
    charView->drawCharacter(Charmap::charForCode(code));
    charView->setAccessibleName(Charmap::infoText(code));
    const QString name = nameOfCode(code);
    charView->setToolTip(name);
    charView->setAccessibleDescription(name);
    if (charView->isVisible())
        charView->update();
    else
        charView->show(); // shown without activation: the panel stays the active window
}

void GlyphletPanel::hideCharView()
{
    charView->hide();
}

void GlyphletPanel::ApplyFont(const QString &name)
{
    // The grid is drawn at 9 points, the enlarged view at 30 and the selection box at 8, each
    // passed through the metrics' point scaling.
    QFont gridFont = picChars->font();
    gridFont.setFamily(name);
    gridFont.setPointSizeF(metrics().points(9));
    picChars->setFont(gridFont);
    m_symbolFont.reset(); // asked of the font database when a name is first wanted

    QFont viewFont = charView->font();
    viewFont.setPointSizeF(metrics().points(30));
    viewFont.setFamily(name);
    charView->setFont(viewFont);

    QFont selFont = txtSel->font();
    selFont.setPointSizeF(metrics().points(8));
    selFont.setFamily(name);
    txtSel->setFont(selFont);

    // The box is placed in its band the same way layoutPanel places it. In the constructor this
    // runs before the first layoutPanel, so this is where the box first gets its place.
    placeTwips(txtSel, SelBox.left,
               Charmap::bandTop(gridTop(), twipsRect(picChars).height(), heightTwips(), SelBox.height), SelBox.width,
               SelBox.height);
}

void GlyphletPanel::CopySelection()
{
    copyToClipboard(selection());
}

void GlyphletPanel::copySelectionAs(Charmap::CopyForm form)
{
    m_copyForm = form;
    // The chosen form is stored before copying, so Ctrl+Shift+C repeats it, including in later
    // runs.
    m_extras.settings().WriteSetting("General", "Copy As", Charmap::copyFormName(form));
    copyToClipboard(Charmap::copyText(selection(), form));
}

void GlyphletPanel::copyToClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Without a clipboard nothing is copied and no error is reported.
    if (!clipboard)
        return;
    clipboard->clear();
    clipboard->setText(text);
}

void GlyphletPanel::addRecentToSelection(QChar c)
{
    // A character with no code in the grid leaves the selection unchanged.
    const std::optional<int> code = Charmap::codeForChar(c);
    if (!code)
        return;
    QString next = selection();
    // Adds the code even if it is already selected, unlike a Ctrl click, which toggles it.
    Charmap::SetCharSelected(next, true, *code);
    applyPick(next, *code);
}

void GlyphletPanel::applyPick(const QString &next, int code)
{
    txtSel->setText(next); // its change redraws the highlights
    notePick(code);
    announcer->announce(lblSel->text() + QLatin1Char(' ') + Charmap::spokenCharacters(next));
}

void GlyphletPanel::openFind(const QString &typed)
{
    // Over the info text, centred in the band above the grid.
    ensureFindBox();
    // The box is no taller than the band above the grid. Example: with the grid at y 32 and a hint
    // of 22 pixels, the box goes at y 5.
    const int height = std::min(txtFind->sizeHint().height(), picChars->y());
    txtFind->setGeometry(lblInfo->x(), (picChars->y() - height) / 2, lblInfo->width(), height);
    txtFind->show();
    txtFind->raise();
    txtFind->setFocus(Qt::ShortcutFocusReason);
    RedrawGrid(); // the cell cursor shows while the box moves it
    // Typed text is set and searched straight away. With no typed text, the old query is selected
    // so the next keystroke replaces it.
    if (!typed.isEmpty()) {
        txtFind->setText(typed);
        findChanged();
    } else {
        txtFind->selectAll();
    }
}

void GlyphletPanel::closeFind()
{
    // The grid takes the keyboard first, or hiding the box would pass it to the next
    // control in the tab order for a moment, and a screen reader would say so.
    picChars->setFocus(Qt::OtherFocusReason);
    if (txtFind)
        txtFind->hide();
    // Reports the cursor cell again, now that the grid has the focus back.
    DrawnGridAccess::cursorMoved(picChars);
}

void GlyphletPanel::findChanged()
{
    if (!txtFind)
        return;
    const Charmap::FindQuery query = Charmap::parseFindQuery(txtFind->text());
    // An empty query clears any no-match colouring and tip, and leaves the cursor where it is.
    if (query.isEmpty()) {
        txtFind->setPalette(palette());
        txtFind->setToolTip(QString());
        return;
    }
    // Each edit searches again from the first code, moving forward.
    showFound(Charmap::findMatch(query, Charmap::FirstCode, +1, findFacts()));
}

void GlyphletPanel::findAgain(int step)
{
    if (!txtFind)
        return;
    const Charmap::FindQuery query = Charmap::parseFindQuery(txtFind->text());
    // Starts one step past the cursor in the chosen direction. Example: with the cursor on 65, F3
    // starts at 66 and Shift+F3 starts at 64 going back.
    if (!query.isEmpty())
        showFound(Charmap::findMatch(query, picChars->cursorCode() + step, step, findFacts()));
}

Charmap::FactsOfCode GlyphletPanel::findFacts() const
{
    // The lambda captures this, so it uses the grid's current font for names while findMatch runs.
    return [this](int code) { return Charmap::CellFacts{Charmap::charForCode(code).unicode(), nameOfCode(code)}; };
}

void GlyphletPanel::showFound(std::optional<int> code)
{
    // The panel's own palette is the starting point, so a match clears the red background left by
    // an earlier miss.
    QPalette colours = palette();
    if (!code) {
        // Said in the box, as browsers' find bars do, and to a screen reader.
        colours.setColor(QPalette::Base, QColor(0xff, 0xdd, 0xdd));
        colours.setColor(QPalette::Text, Qt::black);
        txtFind->setPalette(colours);
        txtFind->setToolTip(QStringLiteral("No character matches"));
        announcer->announce(QStringLiteral("No character matches"));
        return;
    }
    txtFind->setPalette(colours);
    txtFind->setToolTip(QString());
    moveCursor(*code);
    const QString name = nameOfCode(*code);
    // Announces the code's info text, followed by its name when the font has one.
    announcer->announce(name.isEmpty() ? Charmap::infoText(*code) : Charmap::infoText(*code) + QStringLiteral(", ") + name);
}

void GlyphletPanel::notePick(int code)
{
    if (!Charmap::IsSelected(selection(), code))
        return; // a Ctrl click that took it out picked nothing
    const QString recent = Charmap::recentAfterPick(m_recent, Charmap::charForCode(code));
    // When the recent list does not change, the setting is not written.
    if (recent == m_recent)
        return;
    m_recent = recent;
    m_extras.settings().WriteSetting("General", "Recent", m_recent);
}

void GlyphletPanel::openFontDialog()
{
    hideCharView();
    FontDlg dialog(metrics(), this);
    // An empty or missing font list makes load fail, which shows the error instead of the dialog.
    if (!dialog.load(listFonts ? listFonts() : QStringList(), fontName())) {
        m_extras.message(MessageIcon::Error, QStringLiteral("Error loading list of fonts."));
        return;
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The window manager need not hand the activation back to the panel when its dialog
    // closes; without it the auto-hide check would take the panel away.
    if (isVisible())
        ToolWindows::instance().requestActivation(this);
    if (!accepted)
        return;
    // The font is stored under the resolved family name, not necessarily the entry chosen in the
    // list.
    ApplyFont(dialog.chosenFont());
    m_extras.settings().WriteSetting("General", "Font", fontName());
    RedrawGrid();
}

void GlyphletPanel::gridPressed(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF inner)
{
    // A right press opens the menu and does not touch the selection.
    if (buttons & Qt::RightButton) {
        m_extras.popupMenu(false);
        return;
    }
    const int code = CodeAtPoint(inner.x(), inner.y());
    if (!(buttons & Qt::LeftButton))
        return;
    // Shift and Ctrl change how the click alters the selection string;
    // Charmap::selectionAfterClick decides how.
    const QString next = Charmap::selectionAfterClick(selection(), code, modifiers & Qt::ShiftModifier,
                                                      modifiers & Qt::ControlModifier);
    txtSel->setText(next); // its change redraws the highlights
    notePick(code);
    // The cursor goes where the user clicked (drawn there even when the selection stays).
    if (Charmap::cellRect(code, CellSize, vscMain->value(), VisibleRows) && code != picChars->cursorCode()) {
        m_cursorAtStart = false;
        picChars->setCursorCode(code);
        RedrawGrid();
        DrawnGridAccess::cursorMoved(picChars);
    }
    announcer->announce(lblSel->text() + QLatin1Char(' ') + Charmap::spokenCharacters(next));
}

void GlyphletPanel::pickAtCursor(bool shift, bool ctrl)
{
    // Uses the same rules as a mouse click, but goes through applyPick.
    applyPick(Charmap::selectionAfterClick(selection(), picChars->cursorCode(), shift, ctrl), picChars->cursorCode());
}

void GlyphletPanel::moveCursor(int code)
{
    m_cursorAtStart = false;
    // The cursor is set before the scroll changes, because valueChanged runs keepCursorOnShow,
    // which would otherwise drag the old cursor into view.
    picChars->setCursorCode(code);
    vscMain->setValue(Charmap::scrollToShow(code, vscMain->value(), VisibleRows));
    ShowCharInfo(code);
    RedrawGrid();
    DrawnGridAccess::cursorMoved(picChars);
}

void GlyphletPanel::keepCursorOnShow()
{
    // While the start state holds, the cursor stays on 'A' even though that row is out of view.
    if (CellSize > 0 && !m_cursorAtStart)
        picChars->setCursorCode(Charmap::codeOnShow(picChars->cursorCode(), vscMain->value(), VisibleRows));
}

void GlyphletPanel::gridKey(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // The plain copy shortcut copies the characters as they are, and Ctrl+Shift+C copies them in
    // the last form chosen.
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_C && ctrl && shift) {
        copySelectionAs(m_copyForm);
        event->accept();
        return;
    }
    std::optional<Charmap::CursorKey> move;
    switch (event->key()) {
    case Qt::Key_Left: move = Charmap::CursorKey::Left; break;
    case Qt::Key_Right: move = Charmap::CursorKey::Right; break;
    case Qt::Key_Up: move = Charmap::CursorKey::Up; break;
    case Qt::Key_Down: move = Charmap::CursorKey::Down; break;
    // Home and End move within the row; with Ctrl they go to the first or last code.
    case Qt::Key_Home: move = ctrl ? Charmap::CursorKey::First : Charmap::CursorKey::RowStart; break;
    case Qt::Key_End: move = ctrl ? Charmap::CursorKey::Last : Charmap::CursorKey::RowEnd; break;
    case Qt::Key_PageUp: move = Charmap::CursorKey::PageUp; break;
    case Qt::Key_PageDown: move = Charmap::CursorKey::PageDown; break;
    // Space, Return and Enter pick the cursor's cell as a click would, with Shift and Ctrl
    // applied.
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pickAtCursor(shift, ctrl);
        event->accept();
        return;
    default:
        // A letter or digit typed on the grid starts a search for it.
        if (!ctrl && !(event->modifiers() & Qt::AltModifier) && !event->text().isEmpty() &&
            event->text().at(0).isLetterOrNumber()) {
            openFind(event->text());
            event->accept();
        }
        return; // Escape and the rest go on to the panel
    }
    // The new position depends on VisibleRows, which is what page keys use to move by a screen.
    moveCursor(Charmap::cursorAfterKey(picChars->cursorCode(), *move, VisibleRows));
    event->accept();
}

void GlyphletPanel::gridMoved(QPointF inner)
{
    ShowCharInfo(CodeAtPoint(inner.x(), inner.y()));
    // Clears any resize cursor left over from crossing an edge.
    unsetCursor();
}

bool GlyphletPanel::edgeTest(QPointF twips)
{
    // A press at the top anchors the bottom edge (edge 4), and a press at the bottom anchors the
    // top (edge 8). Example: a panel at top 1000 twips, 3000 high, pressed 50 twips down gives
    // edge 4 and anchor 4000.
    if (twips.y() < EdgeBand) {
        ResizeEdge = 4;
        ResizeAnchor = static_cast<float>(topTwips() + heightTwips());
    } else if (twips.y() >= heightTwips() - EdgeBand) {
        ResizeEdge = 8;
        ResizeAnchor = static_cast<float>(topTwips());
    } else {
        return false;
    }
    // FixedHeight is measured again so the drag's row count matches the panel as it is now.
    measureFixedHeight();
    return true;
}

void GlyphletPanel::UpdateEdgeCursor(QPointF twips)
{
    if (twips.y() < EdgeBand || twips.y() >= heightTwips() - EdgeBand)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void GlyphletPanel::resizeStep(QPointF pointerTwips)
{
    const ScreenMetrics m = metrics();
    // Example: with edge 4, anchor 4000 and the pointer at 1500, the wanted height is 2500 twips.
    const double wanted = ResizeEdge == 4 ? ResizeAnchor - pointerTwips.y() : pointerTwips.y() - ResizeAnchor;
    // The height snaps to whole rows. For the top edge, the top is recomputed so the bottom stays
    // on the anchor.
    VisibleRows = Charmap::rowsForHeight(wanted, FixedHeight, CellSize, m.twipsPerPixelY);
    const double height = Charmap::heightForRows(VisibleRows, FixedHeight, CellSize, m.twipsPerPixelY);
    const double top = ResizeEdge == 4 ? ResizeAnchor - height : topTwips();
    const QRect wantedGeometry(x(), m.toPixelsY(top), width(), m.toPixelsY(height));
    // A drag that gives the same row count changes nothing.
    if (wantedGeometry == geometry())
        return;
    setGeometry(wantedGeometry);
    if (!isVisible())
        layoutPanel(); // a hidden window gets its resize event only when shown
}

void GlyphletPanel::afterPanelMouseMove()
{
    lblInfo->setText(QString());
    if (lblName)
        lblName->setText(QString());
    hideCharView();
}

bool GlyphletPanel::eventFilter(QObject *watched, QEvent *event)
{
    // In the find box, Escape closes the box, and Return, Enter or F3 go to the next match;
    // Shift+F3 goes to the previous one.
    if (txtFind && watched == txtFind && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            closeFind();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_F3) {
            findAgain(key->key() == Qt::Key_F3 && (key->modifiers() & Qt::ShiftModifier) ? -1 : +1);
            return true;
        }
    }
    if (watched == txtSel) {
        if (event->type() == QEvent::MouseMove) {
            const auto *move = static_cast<QMouseEvent *>(event);
            // The move is mapped into the panel and converted to twips, so the panel's own move
            // handling receives it as if it had happened over the panel.
            const QPointF at = txtSel->mapTo(this, move->position());
            panelMouseMove({metrics().toTwipsX(at.x()), metrics().toTwipsY(at.y())});
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            return true; // the text box keeps its keys: Escape here does not hide the panel
        } else if (event->type() == QEvent::FocusIn) {
            // Tab into a text box selects its text before the box is reported focused, so a
            // screen reader says the selection first, then the box, then "selected" again.
            // The box is entered with the cursor at the end instead, and read once.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
                QCoreApplication::sendEvent(txtSel, &plain);
                return true;
            }
        }
    }
    // All other events go to QueryForm's filter.
    return QueryForm::eventFilter(watched, event);
}
