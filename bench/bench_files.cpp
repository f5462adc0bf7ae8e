// Reading and writing a full-size test: 50 lobes of 400 points each.
#include <benchmark/benchmark.h>

#include <cmath>

#include "base/clock.h"
#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "files/test_file.h"
#include "shell/app_context.h"
#include "support/temp_dir.h"

namespace {

lobrix::CamTest BigTest() {
  lobrix::CamTest t;
  for (int i = 0; i < lobrix::kSpecCount; ++i) t.specs.SetAt(i, "-9999");
  t.SetSpec(3, 0, "14");
  t.SetSpec(3, 39, "1");
  t.SetSpec(8, 0, "24");
  t.SetSpec(8, 1, "3");
  t.SetLobeCount(50);
  for (int l = 0; l < 50; ++l) {
    lobrix::LobeData& lobe = t.lobes[static_cast<size_t>(l)];
    lobe.pointCount = 400;
    for (int j = 1; j <= 400; ++j) {
      double phi = (j - 200) / 82.0;
      double lift = std::fabs(phi) < 1 ? 0.3 * std::pow(std::cos(1.5707963 * phi), 2.5) : 0.0;
      lobe.Point(j).degree = lobrix::FormatPattern(j + 35, "0.00");
      lobe.Point(j).lift = lobrix::FormatPattern(lift, "0.000000");
    }
    for (int k = 0; k < lobrix::kSummaryCount; ++k) lobe.summary[k] = "1.234";
  }
  t.comments = "Fifty lobes\r\n";
  t.testPath = "/tmp/big";
  return t;
}

void BM_FormatTestFile(benchmark::State& state) {
  lobrix::CamTest t = BigTest();
  for (auto _ : state) benchmark::DoNotOptimize(lobrix::FormatTestFile(t));
}
BENCHMARK(BM_FormatTestFile)->Unit(benchmark::kMillisecond);

void BM_ParseTestFile(benchmark::State& state) {
  std::string bytes = lobrix::FormatTestFile(BigTest());
  state.SetBytesProcessed(0);
  for (auto _ : state) benchmark::DoNotOptimize(lobrix::ParseTestFile(bytes, lobrix::ReadMode::Named));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseTestFile)->Unit(benchmark::kMillisecond);

void BM_QuickSpecs(benchmark::State& state) {
  std::string bytes = lobrix::FormatTestFile(BigTest());
  for (auto _ : state) benchmark::DoNotOptimize(lobrix::ParseTestFile(bytes, lobrix::ReadMode::QuickSpecs));
}
BENCHMARK(BM_QuickSpecs)->Unit(benchmark::kMillisecond);

// The whole operations with files: atomic write (temporary file, fsync,
// rename) and read with the unit decision.
struct FileFixture {
  lobrix::TempDir dir;
  lobrix::ScriptedDialogs dialogs;
  lobrix::FakeClock clock;
  lobrix::AppContext ctx{lobrix::ProgramFolder(dir.Root()), dialogs, clock};
};

void BM_WriteTest(benchmark::State& state) {
  FileFixture f;
  f.ctx.test = BigTest();
  std::string path = f.dir.Path("big");
  for (auto _ : state) {
    if (!lobrix::WriteTest(f.ctx, lobrix::WriteTarget::SaveAs, path).ok) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WriteTest)->Unit(benchmark::kMillisecond);

void BM_ReadTest(benchmark::State& state) {
  FileFixture f;
  f.ctx.test = BigTest();
  std::string path = f.dir.Path("big");
  lobrix::WriteTest(f.ctx, lobrix::WriteTarget::SaveAs, path);
  for (auto _ : state) {
    if (!lobrix::ReadTest(f.ctx, lobrix::ReadMode::Named, path).Ok()) state.SkipWithError("read failed");
  }
}
BENCHMARK(BM_ReadTest)->Unit(benchmark::kMillisecond);

}  // namespace
