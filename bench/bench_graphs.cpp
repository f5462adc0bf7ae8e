// The graph window's work: rebuilding a graph of 8 tests x 8 cylinders from
// the files, drawing it, and moving the cursor (overlay only).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "base/scripted_dialogs.h"
#include "files/test_file.h"
#include "graphs/graph_model.h"
#include "ui/graphs/graph_renderer.h"

namespace lobrix {
namespace {

// Path of the installed 16-lobe example, used for the current test and for every history row.
const std::string kV8 = std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/SBC-V8";

struct EightByEight {
  ScriptedDialogs dialogs;
  Preferences prefs;
  AnalysisState state;
  ProgramFolder folder{LOBRIX_INSTALL_DATA};
  CamTest current;
  std::vector<GraphHistoryRow> history;
  GraphBuildRequest request;

  EightByEight() {
    ReadTest(current, ReadMode::Named, kV8, folder, prefs, dialogs);
    // The first row names the current test. The seven rows after it point to the same file, making
    // eight tests, and are read through Build's loader.
    history.push_back({kV8, "current", false});
    for (int i = 1; i < 8; ++i) history.push_back({kV8, "v8 " + std::to_string(i), true});
    request.choice.graphType = "Int & Exh Cam Lift";
    request.choice.include = {0, 0, 1, 1};
    request.choice.cylinders = CylinderChoice::All;
  }
  GraphBuildResult Build() {
    // Each history path is read in OtherTest mode into a fresh CamTest, and a failed read gives
    // nullopt, so every Build reads the files again.
    auto load = [this](const std::string& path) -> std::optional<CamTest> {
      CamTest t;
      if (!ReadTest(t, ReadMode::OtherTest, path, folder, prefs, dialogs).Ok()) return std::nullopt;
      return t;
    };
    return BuildGraph(current, history, request, prefs, state, dialogs, load, {});
  }
};

QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "bench_graphs";
  static char* argv[] = {name, nullptr};
  // A last argument of 0 keeps any QT_QPA_PLATFORM already set; otherwise the offscreen platform
  // lets Qt draw without a display. The static app is created once, on the first call, before any
  // benchmark paints.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(argc, argv);
  return app;
}

void BM_RebuildGraph8x8(benchmark::State& state) {
  EightByEight f;
  for (auto _ : state) {
    GraphBuildResult r = f.Build();
    benchmark::DoNotOptimize(r.graph.sets.data());
  }
  // One more Build after the loop, untimed, records the number of groups.
  state.counters["groups"] = static_cast<double>(f.Build().graph.groups.size());
}
BENCHMARK(BM_RebuildGraph8x8)->Unit(benchmark::kMillisecond);

void BM_DrawGraph8x8(benchmark::State& state) {
  App();
  EightByEight f;
  Graph g = f.Build().graph;
  GraphView view;
  // Rescale sets the view from the graph before drawing.
  Rescale(g, view);
  QImage image(1000, 700, QImage::Format_RGB32);
  for (auto _ : state) {
    // A new painter each iteration paints over the same 1000x700 image.
    QPainter p(&image);
    ui::DrawGraphAndLegend(p, QRectF(0, 0, 1000, 700), g, view, {}, {PrintStyle::Screen, 0});
  }
}
BENCHMARK(BM_DrawGraph8x8)->Unit(benchmark::kMillisecond);

// A cursor move: the next point, the legend readouts, and the overlay over
// the cached picture.
void BM_CursorMove8x8(benchmark::State& state) {
  App();
  EightByEight f;
  Graph g = f.Build().graph;
  GraphView view;
  Rescale(g, view);
  // The graph is drawn once into this 770-pixel-wide cache. Each move copies it back and paints
  // only the cursor and the 230-pixel legend to its right (770 + 230 = 1000).
  QImage cache(770, 700, QImage::Format_RGB32);
  {
    QPainter p(&cache);
    ui::DrawGraph(p, QRectF(0, 0, 770, 700), g, view, {PrintStyle::Screen, 0});
  }
  QImage screen(1000, 700, QImage::Format_RGB32);
  view.cursorOn = true;
  view.cursorX = *FirstVisiblePoint(g, view);
  ui::LegendPainter legend;
  for (auto _ : state) {
    std::optional<double> x = MoveCursor(g, view, CursorMove::Right, CursorSpeed::Normal);
    // When MoveCursor returns no point, the cursor goes back to the first visible point, so the
    // cursor keeps moving however many iterations run.
    view.cursorX = x ? *x : *FirstVisiblePoint(g, view);
    QPainter p(&screen);
    p.drawImage(0, 0, cache);
    ui::DrawCursor(p, QRectF(0, 0, 770, 700), view);
    legend.Paint(p, QRectF(770, 0, 230, 700), g, view, LegendFor(g, view, {}, PrintStyle::Screen),
                 {PrintStyle::Screen, 0});
  }
  // Reports how many times the legend painter drew its picture over the whole run.
  state.counters["legendPictures"] = legend.PictureDraws();
}
BENCHMARK(BM_CursorMove8x8)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lobrix
