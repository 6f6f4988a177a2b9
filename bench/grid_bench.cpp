// The space bar on a runner cell of the 12 x 12 selection grid, as the bet builder window sets it
// up, from the key event to the grid repainted (offscreen). Goal: median under 2 ms.
//
// Run: build with -DNORQ_BUILD_BENCH=ON (a Release build without sanitizers for real figures), then
//   QT_QPA_PLATFORM=offscreen build/bench/grid_bench --benchmark_repetitions=5

#include "tests/ui/support/selectiongrid.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

namespace {

// Counts the paints of the viewport, to show that each iteration did paint the cells.
class PaintCounter : public QObject {
public:
    long paints = 0;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

// The space bar marks or unmarks the runner through the grid's event handler and the bet builder;
// then the cells, the cursor and the footer are painted, as a repaint of the viewport and footer.
void spaceBarToRepaint(benchmark::State& state, bool wholeGrid) {
    norq::test::SelectionGrid s;
    s.grid.show();
    settle();
    const auto cell = norq::ui::betbuilder::cellOf(2, 17);
    s.grid.setCurrentCell(cell.row, cell.column);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    PaintCounter counter;
    s.grid.viewport()->installEventFilter(&counter);
    for (auto _ : state) {
        QApplication::sendEvent(&s.grid, &space);
        if (wholeGrid) {
            s.grid.repaint();
        } else {
            s.grid.viewport()->repaint();
        }
    }
    state.counters["viewport paints"] =
        benchmark::Counter(static_cast<double>(counter.paints), benchmark::Counter::kAvgIterations);
    if (s.builder.session().leg(2).count() > 1) {
        state.SkipWithError("the space bar marked more than the one runner");
    }
}

void BM_SpaceBarToViewportRepaint(benchmark::State& state) {
    spaceBarToRepaint(state, false);
}
void BM_SpaceBarToWholeGridRepaint(benchmark::State& state) {
    spaceBarToRepaint(state, true);
}

} // namespace

BENCHMARK(BM_SpaceBarToViewportRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpaceBarToWholeGridRepaint)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
