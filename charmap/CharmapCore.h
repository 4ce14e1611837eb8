#pragma once

#include <QChar>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The character map's rules without any window: the code page, the grid's geometry and
// hit test, the info text, the selection string and its click rules, the rows of an edge
// resize and where the enlarged view goes. Lengths are pixels or twips as each says.
namespace Charmap {

// The grid shows the table rows 2 to 15 of 16 codes each: codes 32 to 255.
constexpr int FirstCode = 32;
constexpr int LastCode = 255;
constexpr int Columns = 16;
constexpr int MaxRows = 14;

// A single-byte code (0 to 255) as text: Windows-1252, whose five unassigned codes
// (129, 141, 143, 144, 157) become the C1 control characters of the same value.
QChar charForCode(int code);
// The single-byte code of a character, or nothing when the code page has none for it.
std::optional<int> codeForChar(QChar ch);

// Rounds to the nearest whole number, halves to the even neighbour.
std::int64_t roundEven(double value);

// The side of one square cell: (inner width - scroll-bar width, rounded) \ 16.
int cellSizeFor(double innerWidthPixels, double scrollBarWidthPixels);

// The largest scroll value for a number of visible rows; 0 disables the bar.
int scrollMaximum(int visibleRows);

// The code under a point of the grid's inner area (pixels); column and table row are each
// held to 0..15, so points outside the grid give the nearest edge's codes.
int codeAtPoint(double x, double y, int cellSize, int scrollValue);

// The cell of a code in the grid's inner area, or nothing when its row is not on show.
std::optional<QRect> cellRect(int code, int cellSize, int scrollValue, int visibleRows);

// The keys that move the grid's cell cursor.
enum class CursorKey { Left, Right, Up, Down, RowStart, RowEnd, First, Last, PageUp, PageDown };

// Where the cell cursor goes from a code: Left and Right by one code (running on across
// the ends of the rows), Up and Down by one row in the same column, RowStart and RowEnd to
// the first and last code of the row, First and Last to 32 and 255, the page keys by the
// visible rows in the same column, stopping at the first or last row. The cursor never
// leaves the codes 32 to 255.
int cursorAfterKey(int code, CursorKey key, int visibleRows);

// The scroll value that brings a code's row on show, moving as little as it can: the
// value itself when the row is on show already.
int scrollToShow(int code, int scrollValue, int visibleRows);

// The code in the same column whose row is nearest to a code's row among the rows on show:
// where the cursor goes when the grid is scrolled away from it.
int codeOnShow(int code, int scrollValue, int visibleRows);

// "A - character 065 (41h)": the hover text for a code.
QString infoText(int code);

// Whether the code's character occurs in the selection string.
bool IsSelected(const QString &selection, int code);
// Appends the code's character (add) or removes every occurrence of it.
void SetCharSelected(QString &selection, bool add, int code);

// A left press on the grid: the new selection string. Ctrl toggles the code; otherwise
// the string becomes the code alone, or with Shift the run from the anchor (the first
// character of the old string) to the code, in that direction. An anchor outside the
// grid's codes (a typed character below 32 or without a single-byte code) counts as none.
QString selectionAfterClick(const QString &selection, int code, bool shift, bool ctrl);

// Rows for a wanted panel height during an edge resize, held to 1..14.
int rowsForHeight(double wantedHeightTwips, double fixedHeightTwips, int cellSize, double twipsPerPixelY);
// The panel's height, in whole twips, for a number of rows.
double heightForRows(int rows, double fixedHeightTwips, int cellSize, double twipsPerPixelY);

// The top of a control centred in the band below the grid box (twips).
double bandTop(double boxTop, double boxHeight, double panelInnerHeight, double controlHeight);

// Where a hidden enlarged view comes up (twips): left of the panel, or right of it when
// there is no room on the panel's monitor; top with the panel's top, held inside the
// monitor's height. The monitor is its rectangle on the virtual screen.
QPointF charViewPosition(double panelLeft, double panelTop, double panelWidth, double viewWidth, double viewHeight,
                         const QRectF &monitor);

// A font family without the foundry tag that the font database adds when two makers
// have a family of the same name: "Nimbus Sans [UKWN]" is "Nimbus Sans".
QString plainFamily(const QString &family);
// The families to offer: each once, by its plain name, in the order first met.
QStringList plainFamilies(const QStringList &families);

// The entry of a font list to preselect for a font name: the first that equals it in
// capitals, else the first entry; -1 for an empty list.
int preselectIndex(const QStringList &fonts, const QString &name);

} // namespace Charmap
