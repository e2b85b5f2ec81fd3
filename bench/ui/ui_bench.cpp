// Benchmarks of the main window offscreen: DrawPath, a full repaint, and every GO press.
//
// Run: build/bench/ui/bench_ui   (headless; the figures to quote are the medians printed)
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/search.h"
#include "tests/support/qt_test_support.h"
#include "ui/Unit1.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int solutionCountAll = 1560;
constexpr int firstLongest = 111;  // the first solution of 19 crossings

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Restart() { Form1->resetBtnClick(Form1->resetBtn); }
void Go() { Form1->goBtnClick(Form1->goBtn); }

// Whether the listing's first row (box rows 0..19) holds any ink on the surface.
bool FirstRowInked() {
  const QImage& surface = Form1->Surface();
  for (int y = 8; y < 28; ++y)
    for (int x = 328; x < 688; ++x)
      if ((surface.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) return true;
  return false;
}

// Whatever a handler left for the screen: label repaints and the flush of the surface.
void ProcessUntilShown() { QApplication::processEvents(); }

// The listing of a 19-crossing solution drawn onto the window's surface, outside any paint, as
// goBtnClick draws it. The flush it schedules is one pending update, merged with the next.
void DrawPathOf19Crossings(benchmark::State& state) {
  Restart();
  for (int i = 0; i < firstLongest; ++i) Go();
  if (depth != 19) {
    state.SkipWithError("solution 111 does not have 19 crossings");
    return;
  }
  ProcessUntilShown();
  for (auto _ : state) {
    DrawPath();
    benchmark::ClobberMemory();
  }
  ProcessUntilShown();
}
BENCHMARK(DrawPathOf19Crossings)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

// A full repaint of the client area as the system would ask for it: Invalidate, then the event
// processing that runs the paint handlers (frame, then the listing of the 19-crossing solution),
// paints the labels and buttons above the surface and flushes the window to the screen.
void FullRepaint(benchmark::State& state) {
  Restart();
  for (int i = 0; i < firstLongest; ++i) Go();
  ProcessUntilShown();
  // One processing must be enough to repaint: wipe the box and see the listing come back.
  ClearListbox(Form1->listbox);
  Form1->Invalidate();
  ProcessUntilShown();
  if (!FirstRowInked()) {
    state.SkipWithError("Invalidate and one event processing did not repaint the listing");
    return;
  }
  for (auto _ : state) {
    Form1->Invalidate();
    ProcessUntilShown();
  }
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(11)->ReportAggregatesOnly(true);

// Every GO press from a restart to the last solution, each timed on its own, in rounds. A press
// is the handler (search step, message, DrawPath) and then the processing that puts it on the
// screen. Each press keeps its fastest time over the rounds, so that a preemption on a shared
// machine does not pass for a slow press; "worst" is then the slowest press. The slowest single
// sample of all rounds is given too (raw_worst_ms), disturbances included.
void GoPressEveryOne(benchmark::State& state) {
  const int rounds = static_cast<int>(state.range(0));
  std::vector<double> handlerFastest(solutionCountAll, 1e9), pressFastest(solutionCountAll, 1e9);
  double rawWorst = 0;
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      Restart();
      ProcessUntilShown();
      for (int k = 0; k < solutionCountAll; ++k) {
        const auto start = Clock::now();
        Go();
        const auto handled = Clock::now();
        ProcessUntilShown();
        const auto shown = Clock::now();
        handlerFastest[k] = std::min(handlerFastest[k], Ms(handled - start));
        pressFastest[k] = std::min(pressFastest[k], Ms(shown - start));
        rawWorst = std::max(rawWorst, Ms(shown - start));
      }
      if (solutionCount != solutionCountAll) {
        state.SkipWithError("the presses did not reach the last solution");
        return;
      }
    }
  }
  auto percentile = [](std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
  };
  state.counters["handler_median_ms"] = percentile(handlerFastest, 0.5);
  state.counters["handler_worst_ms"] = percentile(handlerFastest, 1.0);
  state.counters["press_median_ms"] = percentile(pressFastest, 0.5);
  state.counters["press_p99_ms"] = percentile(pressFastest, 0.99);
  state.counters["press_worst_ms"] = percentile(pressFastest, 1.0);
  state.counters["raw_worst_ms"] = rawWorst;
}
BENCHMARK(GoPressEveryOne)->Arg(11)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Headless, one-to-one pixels, Fusion: the same set-up as the window tests, so that the figures
// are those of the pictures the tests check.
int main(int argc, char** argv) {
  const auto app = testsupport::StartOffscreenApplication(argc, argv);

  Form1 = new TForm1(nullptr);
  Form1->AfterConstruction();
  Form1->Show();
  if (!QTest::qWaitForWindowExposed(Form1->Handle())) return 1;
  QApplication::processEvents();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  delete Form1;
  Form1 = nullptr;
  return 0;
}
