// Engine time of the main screen's refresh: a hand test after one cell edit
// (spec generation, the lobe summary and the current-test file) and a
// 16-lobe electronics test (layout, summary, lobe graph and cam sketch).
#include <benchmark/benchmark.h>

#include "app/wiring/standard_hooks.h"
#include "base/scripted_dialogs.h"
#include "files/test_file.h"
#include "shell/main_screen.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

struct Fixture {
  TempDir dir;
  ScriptedDialogs dialogs;
  FakeClock clock;
  AppContext ctx{ProgramFolder(dir.Root()), dialogs, clock};
  MainScreenState screen;
  MainScreenHooks hooks = StandardMainScreenHooks();

  explicit Fixture(const char* example) {
    std::string path = std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/" + example;
    if (!ReadTest(ctx, ReadMode::Named, path).Ok()) throw std::runtime_error("cannot read " + path);
    ctx.run.testLoaded = true;
    RefreshMainScreen(ctx, screen, hooks);
  }
};

void BM_RefreshHandTestAfterCellEdit(benchmark::State& state) {
  Fixture f("SBC-HAND");
  int row = 20;
  bool flip = false;
  for (auto _ : state) {
    state.PauseTiming();
    BeginCellEdit(f.ctx.test, f.screen, row, kLiftColumn);
    CommitCellEdit(f.ctx, f.screen, flip ? ".0941" : ".0942", MoveKey::Stay);
    flip = !flip;
    state.ResumeTiming();
    RefreshResult r = RefreshMainScreen(f.ctx, f.screen, f.hooks);
    LobeGraph g = BuildLobeGraph(f.ctx, f.screen);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(g);
  }
}
BENCHMARK(BM_RefreshHandTestAfterCellEdit)->Unit(benchmark::kMillisecond);

void BM_RefreshElectronicsTest16Lobes(benchmark::State& state) {
  Fixture f("SBC-V8");
  int lobe = 0;
  for (auto _ : state) {
    // Each refresh shows another lobe and writes the current-test file.
    f.ctx.test.SetCurrentLobe(lobe);
    lobe = (lobe + 1) % f.ctx.test.lobeCount;
    f.ctx.test.MarkChanged();
    f.screen.specsChanged = true;
    RefreshResult r = RefreshMainScreen(f.ctx, f.screen, f.hooks);
    LobeGraph g = BuildLobeGraph(f.ctx, f.screen);
    CamSketch s = DrawCam(f.ctx.test);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(g);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_RefreshElectronicsTest16Lobes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lobrix
