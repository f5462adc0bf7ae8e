// The steps after a recording run on a full buffer of 4,990 samples: the
// lift zero, the gap check, placing by the timing value and the points.
#include <benchmark/benchmark.h>

#include <cmath>

#include "acquisition/recording_steps.h"

namespace {

using namespace lobrix;

SampleRun FullRun() {
  SampleRun run;
  for (int i = 0; i < kMaxRunSamples; ++i) {
    double deg = 20 + i * 430.0 / kMaxRunSamples;
    double d = std::fmod(deg, 360.0);
    double x = (d - 180) / 70;
    double lift = x <= -1 || x >= 1 ? 0 : 0.2 * (1 + std::cos(3.14159265358979 * x));
    run.push_back({lift, deg, i * 0.002, ""});
  }
  return run;
}

void BM_PostRunSteps(benchmark::State& state) {
  const SampleRun full = FullRun();
  for (auto _ : state) {
    SampleRun run = full;
    LiftRange range = ZeroLifts(run);
    Gaps gaps = MeasureGaps(run, range.highest);
    auto index = FirstLobeIndex(run, TdcMethod::Centerline, LobeKind::Intake, 106, 1, false);
    for (auto& s : run) s.rotation += index.value_or(0);
    GeneratedPoints points = GeneratePoints(run, LobeKind::Intake);
    benchmark::DoNotOptimize(gaps);
    benchmark::DoNotOptimize(points);
  }
}
BENCHMARK(BM_PostRunSteps)->Unit(benchmark::kMillisecond);

void BM_DegreesConversion(benchmark::State& state) {
  SampleRun full;
  for (int i = 0; i < kMaxRunSamples; ++i) {
    double deg = i * 0.16;  // 1.6 encoder turns per cam turn, 800 degrees of encoder
    double d = std::fmod(deg / 1.6, 360.0);
    double x = (d - 180) / 70;
    double lift = x <= -1 || x >= 1 ? 0 : 0.2 * (1 + std::cos(3.14159265358979 * x));
    full.push_back({lift, deg, 0, ""});
  }
  for (auto _ : state) {
    SampleRun run = full;
    benchmark::DoNotOptimize(FindDegreesConversion(run));
  }
}
BENCHMARK(BM_DegreesConversion)->Unit(benchmark::kMillisecond);

}  // namespace
