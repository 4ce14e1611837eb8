// Glyphlet's full grid redraw, in process (Google Benchmark): the panel built as at
// start-up, shown, resized to a number of rows, then RedrawGrid() (every cell drawn into
// the grid's picture) followed by a synchronous repaint of the grid box.
// Goal: under 4 ms for 14 rows. Needs a display: run it inside scripts/with-desktop.sh,
// or with QT_QPA_PLATFORM=offscreen (see CMakeLists.txt in this folder).
#include "CharGrid.h"
#include "CharmapCore.h"
#include "Extras.h"
#include "GlyphletPanel.h"
#include "GlyphletTool.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Glyphlet {
    Glyphlet()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        extras = std::make_unique<Extras>(tool);
        extras->load();
        extras->setPanel(tool.createPanel(*extras));
        panel = tool.panel();
        QCursor::setPos(300, 300);
        extras->ShowQueryForm();
        exposed = QTest::qWaitForWindowExposed(panel);
    }

    // Resizes the panel to that many rows; false when the grid did not follow.
    bool setRows(int rows)
    {
        if (panel->VisibleRows == rows)
            return true;
        panel->VisibleRows = rows;
        const double height =
            Charmap::heightForRows(rows, panel->FixedHeight, panel->CellSize, panel->metrics().twipsPerPixelY);
        panel->resizeTwips(panel->widthTwips(), height);
        const bool drawn =
            QTest::qWaitFor([&] { return panel->picChars->picture().height() >= rows * panel->CellSize; }, 2000);
        QApplication::processEvents();
        return drawn;
    }

    QTemporaryDir settingsDir;
    GlyphletTool tool;
    std::unique_ptr<Extras> extras;
    GlyphletPanel *panel = nullptr;
    bool exposed = false;
};

Glyphlet *glyphlet;

// Arguments: rows on show; whether every code is in the selection (each cell then also
// gets its highlight).
void BM_GridRedraw(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    GlyphletPanel *panel = glyphlet->panel;
    if (!glyphlet->exposed || !glyphlet->setRows(rows)) {
        state.SkipWithError("the panel did not show with that number of rows");
        return;
    }
    QString selection;
    if (state.range(1)) {
        for (int code = Charmap::FirstCode; code <= Charmap::LastCode; ++code)
            selection += Charmap::charForCode(code);
    }
    panel->txtSel->setText(selection);
    for (auto _ : state) {
        panel->RedrawGrid();
        panel->picChars->repaint();
    }
    state.counters["rows"] = panel->VisibleRows;
    state.counters["cell_px"] = panel->CellSize;
}

BENCHMARK(BM_GridRedraw)
    ->ArgNames({"rows", "all_selected"})
    ->Args({8, 0})
    ->Args({14, 0})
    ->Args({14, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Glyphlet instance;
    glyphlet = &instance;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
