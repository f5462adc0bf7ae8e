// Lobe analysis speed: one lobe, one lobe summary, a per-degree report and
// the summary of a whole 16-lobe test.
#include <benchmark/benchmark.h>

#include "analysis/analysis_fixture.h"
#include "analysis/make_output.h"
#include "files/test_file.h"

namespace {

using lobrix::testing::AnalysisFixture;
using lobrix::testing::CosLobe;

// Shared by the smoothed lobe analysis and both output benchmarks, so all three work on the same
// two filled lobes. Lobe 1 gets the same count, step and shape as lobe 0, with 96 and 111 in place
// of 320 and 335.
void HandLobe(AnalysisFixture& f) {
  f.ctx.test.SetSpec(3, 0, "0");
  f.Fill(0, 320, 4, 90, CosLobe(0.42, 335, 270));  // 90 points, 4 degrees apart
  f.Fill(1, 96, 4, 90, CosLobe(0.42, 111, 270));
}

// Built once, outside the timed loop, so each iteration times only AnalyzeLobe. Callers differ
// only in the extra-smoothing switch, and the checking heights come from the fixture's test in
// inches with the standard set.
lobrix::LobeAnalysisRequest Request(const AnalysisFixture& f, lobrix::ExtraSmoothing extra) {
  lobrix::LobeAnalysisRequest request;
  request.lobeIndex = 0;
  request.kind = lobrix::LobeKind::Intake;
  request.scope = lobrix::HeightScope::AllHeights;
  request.extraSmoothing = extra;
  request.heights =
      lobrix::BuildCheckingHeights(f.ctx.test, nullptr, lobrix::LiftUnit::Inches, lobrix::HeightSet::Standard);
  return request;
}

void BM_AnalyzeLobe_Hand90Smoothed(benchmark::State& state) {
  AnalysisFixture f;
  HandLobe(f);
  const auto request = Request(f, lobrix::ExtraSmoothing::On);
  // The fixture and request never change between iterations, so every pass analyses identical
  // input. DoNotOptimize on the centerline keeps the call from being dropped as unused.
  for (auto _ : state) {
    auto r = lobrix::AnalyzeLobe(f.ctx.test, f.dialogs, request);
    benchmark::DoNotOptimize(r.centerline);
  }
}
BENCHMARK(BM_AnalyzeLobe_Hand90Smoothed);

void BM_AnalyzeLobe_Direct400(benchmark::State& state) {
  AnalysisFixture f;
  f.ctx.test.SetSpec(3, 0, "14");
  // 400 points one degree apart with smoothing off, against the 90-point hand lobe with smoothing
  // on above.
  f.Fill(0, 0, 1, 400, CosLobe(0.4, 100, 300));
  const auto request = Request(f, lobrix::ExtraSmoothing::Off);
  for (auto _ : state) {
    auto r = lobrix::AnalyzeLobe(f.ctx.test, f.dialogs, request);
    benchmark::DoNotOptimize(r.centerline);
  }
}
BENCHMARK(BM_AnalyzeLobe_Direct400);

void BM_MakeOutput_LobeSummary(benchmark::State& state) {
  AnalysisFixture f;
  HandLobe(f);
  for (auto _ : state) {
    // The summary mode gets an empty name and 0; the report benchmark below passes the report's
    // name instead.
    auto o = lobrix::MakeOutput(f.ctx, lobrix::OutputMode::IntakeSummary, "", 0);
    benchmark::DoNotOptimize(o.failed);
  }
}
BENCHMARK(BM_MakeOutput_LobeSummary);

void BM_MakeOutput_IntExhCamDataReport(benchmark::State& state) {
  AnalysisFixture f;
  HandLobe(f);
  for (auto _ : state) {
    auto o = lobrix::MakeOutput(f.ctx, lobrix::OutputMode::Report, "Int & Exh Cam Data", 0);
    benchmark::DoNotOptimize(o.rowCount);
  }
}
BENCHMARK(BM_MakeOutput_IntExhCamDataReport);

void BM_Summary16LobeTest(benchmark::State& state) {
  AnalysisFixture f;
  // The example is read once, before the loop, so its read time stays out of this benchmark and is
  // measured in the WithReading variant below.
  auto r =
      lobrix::ReadTest(f.ctx, lobrix::ReadMode::Named, std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/SBC-V8");
  // Skips rather than timing a smaller test when the installed example is missing or does not hold
  // 16 lobes.
  if (!r.Ok() || f.ctx.test.lobeCount != 16) {
    state.SkipWithError("16-lobe example not readable");
    return;
  }
  // The test as read is copied and restored before each iteration, outside the timing, so every
  // summary starts from the same state whatever SummarizeAllLobes leaves in ctx.test.
  lobrix::CamTest original = f.ctx.test;
  for (auto _ : state) {
    state.PauseTiming();
    f.ctx.test = original;
    state.ResumeTiming();
    lobrix::SummarizeAllLobes(f.ctx);
    auto o = lobrix::MakeOutput(f.ctx, lobrix::OutputMode::Report, "Compare Lobes", 0);
    benchmark::DoNotOptimize(o.rowCount);
  }
}
BENCHMARK(BM_Summary16LobeTest);

void BM_Summary16LobeTestWithReading(benchmark::State& state) {
  AnalysisFixture f;
  std::string path = std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/SBC-V8";
  // Read, summary and report are all timed together, so the difference from BM_Summary16LobeTest
  // is the cost of reading the file.
  for (auto _ : state) {
    auto r = lobrix::ReadTest(f.ctx, lobrix::ReadMode::Named, path);
    lobrix::SummarizeAllLobes(f.ctx);
    auto o = lobrix::MakeOutput(f.ctx, lobrix::OutputMode::Report, "Compare Lobes", 0);
    benchmark::DoNotOptimize(o.rowCount);
  }
}
BENCHMARK(BM_Summary16LobeTestWithReading);

}  // namespace
