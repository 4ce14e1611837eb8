#pragma once

#include "CharFind.h"
#include "CopyAs.h"
#include "QueryForm.h"

#include <QStringList>

#include <functional>
#include <optional>

class Announcer;
class CharGrid;
class CharView;
class Extras;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The character map's panel: a 16-column grid of the codes 32 to 255 in the chosen font,
// scrolled by rows, with the hover text, the selection string and the font button. Its
// top and bottom edges resize it in whole rows.
class GlyphletPanel : public QueryForm {
    Q_OBJECT
public:
    explicit GlyphletPanel(Extras &extras);
    ~GlyphletPanel() override;

    QLabel *lblTitle;
    QLabel *imgIcon;
    QLabel *lblInfo;
    CharGrid *picChars;
    QScrollBar *vscMain;
    QPushButton *cmdFont;
    QLabel *lblSel;
    QLineEdit *txtSel;
    // The find box: over the info text while it is open; made when first opened.
    QLineEdit *txtFind = nullptr;
    // The Unicode name of the shown character, on a line of its own under the info text,
    // while "Show character names" is ticked; made when first shown.
    QLabel *lblName = nullptr;
    CharView *charView;
    // Tells a screen reader of each pick.
    Announcer *announcer;

    int CellSize = 0;
    int VisibleRows = 8;
    float FixedHeight = 0;
    int LastShownCode = 0;

    // The selection string: whatever txtSel holds.
    QString selection() const;
    // The grid's font family as the platform resolved it, without a foundry tag.
    QString fontName() const;

    void RedrawGrid();
    int CodeAtPoint(double x, double y) const;
    void ShowCharInfo(int code);
    void ApplyFont(const QString &name);
    void CopySelection();
    // Copies the selection string in a form and remembers the form for Ctrl+Shift+C.
    void copySelectionAs(Charmap::CopyForm form);
    Charmap::CopyForm copyForm() const { return m_copyForm; }
    // The characters picked last, newest first, kept across runs.
    QString recentPicks() const { return m_recent; }
    // Adds a character to the selection string as a click on its cell does.
    void addRecentToSelection(QChar c);
    // Opens the find box with a first text typed on the grid; Escape closes it and gives
    // the keyboard back to the grid.
    void openFind(const QString &typed = QString());
    void closeFind();
    // The next (+1) or previous (-1) match after the cell cursor.
    void findAgain(int step);
    bool findIsOpen() const;

    // The Unicode name of a code's character in the grid's font; empty where the font is a
    // symbol font, whose codes do not stand for the code page's characters.
    QString nameOfCode(int code) const;
    bool showsNames() const { return m_showNames; }
    // Shows or hides the line of names; the panel grows or shrinks by it.
    void setShowNames(bool on);
    // Hides the enlarged view, then lets the user choose a font; OK applies and stores it.
    void openFontDialog();
    void hideCharView();
    // Moves the cell cursor to a code, scrolling its row on show; the info label and the
    // enlarged view follow it, and a screen reader speaks its cell.
    void moveCursor(int code);

    // Where the font dialog gets its list; tests replace it.
    std::function<QStringList()> listFonts;

protected:
    bool hasEdgeResize() const override { return true; }
    bool edgeTest(QPointF twips) override;
    void UpdateEdgeCursor(QPointF twips) override;
    void resizeStep(QPointF pointerTwips) override;
    void afterPanelMouseMove() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutPanel();
    void gridPressed(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF inner);
    void gridMoved(QPointF inner);
    void gridKey(QKeyEvent *event);
    // A pick at the cursor, as a click on its cell with the same keys held.
    void pickAtCursor(bool shift, bool ctrl);
    void keepCursorOnShow();
    void updateCharView(int code);
    double innerGridHeightTwips() const;
    void measureFixedHeight();

    // Notes the character of a pick among the recent ones and stores the list.
    void notePick(int code);
    // A keyboard or menu pick: the new selection string, the pick noted and announced.
    void applyPick(const QString &next, int code);
    // Empties the clipboard, then gives it the text; a failure of either step is ignored.
    void copyToClipboard(const QString &text);
    // Moves the cursor to the first match of the find box's text, or says there is none.
    void findChanged();
    Charmap::FactsOfCode findFacts() const;
    void showFound(std::optional<int> code);

    Extras &m_extras;
    Charmap::CopyForm m_copyForm = Charmap::CopyForm::Characters;
    bool m_showNames = false;
    // The cell cursor starts on the character the info label names at first ("A"), out of
    // view, so label and cursor agree; it comes into view with the first key or scroll.
    bool m_cursorAtStart = true;
    mutable std::optional<bool> m_symbolFont;
    // The grid's top: below the line of names while it shows (twips).
    double gridTop() const;
    double nameLineTwips() const;
    QLabel *ensureNameLine();
    QLineEdit *ensureFindBox();
    QString m_recent;
};
