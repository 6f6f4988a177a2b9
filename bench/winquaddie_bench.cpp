// The bet builder window under load, offscreen, with every repaint included.
//   CalcGrowth: 10,000 CALCs in one window, the results box and the tally growing; the last 1,000
//               may take no more than 1.5 times the first 1,000 (counter "ratio").
//   ForecastCosts: "Forecast Costs" with its 200 rows shown; goal under 10 ms.
#include "ui/betbuilder/winquaddie.h"
#include "ui/foundation/dialogunits.h"
#include "ui/foundation/grid/norqbbrowser.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using norq::ui::betbuilder::BetBuilderWindow;

namespace {

using Clock = std::chrono::steady_clock;

// The worked example's runners and the meeting MR, so that every CALC is accepted.
std::unique_ptr<BetBuilderWindow> readyWindow() {
    // Each call builds a fresh window, so every benchmark starts from the same marked runners and
    // meeting; the caller owns the window through the returned pointer.
    auto window = std::make_unique<BetBuilderWindow>();
    // A close must not delete the window, because the unique_ptr deletes it when it goes out of
    // scope.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    norq::BetBuilder& b = window->builder();
    // Each row is {first argument, second argument, kind}: kind 1 goes to toggleTopRater and kind
    // 0 to toggleSelected, so {1, 3, 1} toggles the top rater for 1 and 3.
    const int marks[][3] = {{1, 1, 0}, {1, 5, 0},  {1, 3, 1}, {2, 2, 0}, {2, 7, 1},
                            {3, 8, 0}, {3, 13, 0}, {3, 4, 1}, {4, 6, 0}, {4, 1, 1}};
    for (const auto& m : marks) {
        if (m[2] == 1) {
            b.toggleTopRater(m[0], m[1]);
        } else {
            b.toggleSelected(m[0], m[1]);
        }
    }
    b.meetingSelected("MR");
    // Lets the window handle the updates these calls queued before any timing starts.
    QApplication::processEvents();
    return window;
}

// Finds a button by its object name; findChild returns nullptr when no child has that name.
QPushButton* button(BetBuilderWindow& window, const char* name) {
    return window.findChild<QPushButton*>(QString::fromLatin1(name));
}

void CalcGrowth(benchmark::State& state) {
    constexpr int Calcs = 10000;
    constexpr int Slice = 1000;
    for (auto _ : state) {
        auto window = readyWindow();
        QPushButton* forecast = button(*window, "ONFORECASTCOSTS");
        QPushButton* calc = button(*window, "ONCALC");
        double first = 0.0;
        double last = 0.0;
        double total = 0.0;
        for (int i = 0; i < Calcs; ++i) {
            // Refilling the forecast and taking its row 100 happen before the clock starts, so
            // each measured time covers only the CALC click and the events it causes.
            forecast->click();
            window->builder().takeForecastRow(100);
            QApplication::processEvents();
            const auto start = Clock::now();
            calc->click();
            QApplication::processEvents();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            total += seconds;
            // The first 1,000 and the last 1,000 of the 10,000 times are summed apart; their
            // quotient is the "ratio" counter, with a goal of at most 1.5.
            if (i < Slice) {
                first += seconds;
            } else if (i >= Calcs - Slice) {
                last += seconds;
            }
        }
        // Each accepted CALC adds one to the counter, so any total other than 10,000 means one was
        // refused.
        if (window->builder().BetCounter() != Calcs) {
            state.SkipWithError("a CALC was refused");
        }
        // With UseManualTime, only the summed CALC times are reported, not the refills between
        // them.
        state.SetIterationTime(total);
        state.counters["first1000_ms"] = first * 1e3;
        state.counters["last1000_ms"] = last * 1e3;
        state.counters["ratio"] = last / first;
    }
}
BENCHMARK(CalcGrowth)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void ForecastCosts(benchmark::State& state) {
    auto window = readyWindow();
    QPushButton* forecast = button(*window, "ONFORECASTCOSTS");
    auto* grid = window->findChild<norq::ui::CursorGrid*>(QStringLiteral("BBFORECASTCOSTS"));
    for (auto _ : state) {
        forecast->click();
        // repaint() paints at once rather than queueing an update, so the painting of the rows
        // falls inside the timed iteration.
        grid->repaint(); // the 200 rows shown
        QApplication::processEvents();
    }
    if (grid->model()->rowCount() != 200) {
        state.SkipWithError("the forecast grid does not show 200 rows");
    }
}
BENCHMARK(ForecastCosts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Set before the QApplication is made, because the platform plugin is chosen when it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    norq::ui::installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
