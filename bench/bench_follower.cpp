// Virtual follower and cam-spec lobe speed: one lobe recomputed for another
// follower, every lobe of a 50-lobe recording with progress, one spec lobe.
#include <benchmark/benchmark.h>

#include <cmath>

#include "analysis/analysis_fixture.h"
#include "analysis/spec_lobes.h"
#include "analysis/virtual_follower.h"

namespace {

using lobrix::testing::AnalysisFixture;
using lobrix::testing::CosLobe;

// A recorded lobe: one point per cam degree over a turn and a bit.
void Record(AnalysisFixture& f, int lobes) {
  // Every lobe gets the same 400-point shape, one point per degree from 0. Names alternate, so
  // lobes 0 and 1 become "I 1" and "E 1", and lobes 2 and 3 become "I 2" and "E 2".
  f.ctx.test.SetSpec(lobrix::kDataType, "14");
  f.ctx.test.SetLobeCount(lobes);
  for (int i = 0; i < lobes; ++i) {
    f.ctx.test.Lobe(i).name = (i % 2 == 0 ? "I " : "E ") + std::to_string(i / 2 + 1);
    f.Fill(i, 0, 1, 400, CosLobe(0.42, 110, 140));
  }
  // The 50-lobe benchmark restores lobe.points from lobe.measured, so the measured copy is made
  // after every lobe is filled.
  f.ctx.test.MakeMeasuredCopy();
}

void BM_ComputeVirtualLobe(benchmark::State& state) {
  AnalysisFixture f;
  Record(f, 2);
  const char* types[] = {"2", "3", "4", "5"};
  // state.range(0) comes from DenseRange(0, 3) and picks one of the four follower-type strings,
  // giving four runs.
  f.ctx.test.SetSpec(lobrix::kFollowerType, types[state.range(0)]);
  for (auto _ : state) {
    auto r = lobrix::ComputeVirtualLobe(f.ctx.test, 0, lobrix::FollowerBlock::Intake, lobrix::LiftUnit::Inches);
    benchmark::DoNotOptimize(r.stackUpError);
  }
}
BENCHMARK(BM_ComputeVirtualLobe)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_RecalculateVirtualProfiles_50Lobes(benchmark::State& state) {
  AnalysisFixture f;
  Record(f, 50);
  f.ctx.test.SetSpec(lobrix::kFollowerType, "3");
  int shown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Untimed restore, so each recalculation starts from the recorded points rather than from the
    // previous result.
    for (auto& lobe : f.ctx.test.lobes) lobe.points = lobe.measured;
    state.ResumeTiming();
    // The progress callback only counts calls; shown goes to DoNotOptimize after the loop, so the
    // counting is not dropped.
    auto kept = lobrix::RecalculateVirtualProfiles(f.ctx, [&](const std::string&) { ++shown; });
    benchmark::DoNotOptimize(kept.data());
  }
  benchmark::DoNotOptimize(shown);
}
BENCHMARK(BM_RecalculateVirtualProfiles_50Lobes)->Unit(benchmark::kMillisecond);

void BM_GenerateSpecLobe(benchmark::State& state) {
  lobrix::SpecLobeRequest r;
  r.lift = 0.3;
  r.duration = 270;
  r.centerline = 90;
  r.height = 0.002;
  r.lash = 0.006;
  r.profile = 1;
  for (auto _ : state) {
    auto lobe = lobrix::GenerateSpecLobe(r);
    benchmark::DoNotOptimize(lobe.span);
  }
}
BENCHMARK(BM_GenerateSpecLobe)->Unit(benchmark::kMicrosecond);

void BM_CreateLobesFromSpecs(benchmark::State& state) {
  AnalysisFixture f;
  f.ctx.test.SetSpec(lobrix::kDataType, "1");
  f.ctx.test.SetSpec(lobrix::kLifterType, "1");
  // Open and close are set to 45 for both the intake id and its Exhaust() counterpart; max lift is
  // set the same way below.
  for (lobrix::SpecId id : {lobrix::kSpecOpen, lobrix::kSpecClose}) {
    f.ctx.test.SetSpec(id, "45");
    f.ctx.test.SetSpec(id.Exhaust(), "45");
  }
  f.ctx.test.SetSpec(lobrix::kMaxLift, ".3");
  f.ctx.test.SetSpec(lobrix::kMaxLift.Exhaust(), ".3");
  for (auto _ : state) {
    auto r = lobrix::CreateLobesFromSpecs(f.ctx);
    benchmark::DoNotOptimize(r.ok);
  }
}
BENCHMARK(BM_CreateLobesFromSpecs)->Unit(benchmark::kMillisecond);

}  // namespace
