// Reading and writing a full-size test (50 lobes of 400 points each), and
// reading the delivered 16-lobe V8 test against the floor of splitting its
// file into lines and numbers without building any record.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string_view>

#include "base/clock.h"
#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "shell/app_context.h"
#include "support/temp_dir.h"

namespace {

// Built in memory, so the formatting and parsing benchmarks do not depend on installed data. Every
// spec is first set to -9999, and then four are overwritten.
lobrix::CamTest BigTest() {
  lobrix::CamTest t;
  for (int i = 0; i < lobrix::kSpecCount; ++i) t.specs.SetAt(i, "-9999");
  t.SetSpec(3, 0, "14");
  t.SetSpec(3, 39, "1");
  t.SetSpec(8, 0, "24");
  t.SetSpec(8, 1, "3");
  t.SetLobeCount(50);
  for (int l = 0; l < 50; ++l) {
    lobrix::LobeData& lobe = t.Lobe(l);
    lobe.SetPointCount(400);
    for (int j = 1; j <= 400; ++j) {
      // phi runs from -199/82 to 200/82. The lift is 0.3*cos(pi/2*phi)^2.5 where |phi| < 1, that
      // is for j from 119 to 281, and 0 elsewhere, so each lobe has one bump that peaks at 0.3 at
      // j = 200.
      double phi = (j - 200) / 82.0;
      double lift = std::fabs(phi) < 1 ? 0.3 * std::pow(std::cos(1.5707963 * phi), 2.5) : 0.0;
      // Degrees run from 36 to 435 (j + 35) and are stored as text with two decimals, lifts with
      // six.
      lobe.Point(j).degree = lobrix::FormatPattern(j + 35, "0.00");
      lobe.Point(j).lift = lobrix::FormatPattern(lift, "0.000000");
    }
    // Every summary slot gets the same text, so the file also carries full summary lines.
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
  // Set after the loop from iterations times file size, so the run reports bytes per second.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseTestFile)->Unit(benchmark::kMillisecond);

void BM_QuickSpecs(benchmark::State& state) {
  std::string bytes = lobrix::FormatTestFile(BigTest());
  // Same bytes as the full parse, read in QuickSpecs mode, so the two times compare directly.
  for (auto _ : state) benchmark::DoNotOptimize(lobrix::ParseTestFile(bytes, lobrix::ReadMode::QuickSpecs));
}
BENCHMARK(BM_QuickSpecs)->Unit(benchmark::kMillisecond);

std::string SixteenLobeTest() {
  auto bytes = lobrix::ReadFileBytes(std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/SBC-V8");
  // A missing example gives an empty string, so the benchmarks below time empty input;
  // BM_ReadToSplitRatio reports that case as an error.
  return bytes ? *bytes : std::string();
}

// The floor for reading a test: every line found and its leading number
// parsed, nothing kept.
double SplitLinesAndNumbers(std::string_view bytes) {
  double sum = 0;
  size_t start = 0;
  // i runs one past the end, so the last line is handled even without a trailing line break. A CR,
  // an LF or the end closes the line from start to i.
  for (size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') continue;
    sum += lobrix::ParseLeadingNumber(bytes.substr(start, i - start));
    // CR followed by LF counts as one break: i skips the LF, so no empty line is parsed between
    // them. A lone CR or LF ends a line, so "a\n\nb" gives three lines, the middle one empty.
    if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Returning the sum makes the parsed numbers used, so the compiler cannot drop the work.
  return sum;
}

void BM_SplitSixteenLobes(benchmark::State& state) {
  const std::string bytes = SixteenLobeTest();
  for (auto _ : state) benchmark::DoNotOptimize(SplitLinesAndNumbers(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SplitSixteenLobes)->Unit(benchmark::kMicrosecond);

void BM_ParseSixteenLobes(benchmark::State& state) {
  const std::string bytes = SixteenLobeTest();
  for (auto _ : state) benchmark::DoNotOptimize(lobrix::ParseTestFile(bytes, lobrix::ReadMode::Named));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseSixteenLobes)->Unit(benchmark::kMicrosecond);

// Both in turns, so that the ratio compares them under the same load:
// "ratio" is the time of reading the test over the time of the split.
void BM_ReadToSplitRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string bytes = SixteenLobeTest();
  // Checked once, outside the loop, so an unread example is reported as an error instead of being
  // timed as a quick failure.
  if (lobrix::ParseTestFile(bytes, lobrix::ReadMode::Named).status != lobrix::ReadStatus::Read)
    state.SkipWithError("the V8 example was not read");
  Clock::duration read{}, split{};
  for (auto _ : state) {
    // Both are timed in the same iteration, one after the other, with steady_clock, so changes in
    // machine load affect them alike.
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(lobrix::ParseTestFile(bytes, lobrix::ReadMode::Named));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(SplitLinesAndNumbers(bytes));
    const auto t2 = Clock::now();
    read += t1 - t0;
    split += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double readUs = std::chrono::duration<double, std::micro>(read).count() / n;
  const double splitUs = std::chrono::duration<double, std::micro>(split).count() / n;
  state.counters["read_us"] = readUs;
  state.counters["split_us"] = splitUs;
  // For example, 300 µs of reading against 60 µs of splitting gives 5. A zero split time gives 0
  // instead of dividing by zero.
  state.counters["ratio"] = splitUs > 0 ? readUs / splitUs : 0;
}
BENCHMARK(BM_ReadToSplitRatio)->Unit(benchmark::kMicrosecond);

// The whole operations with files: atomic write (temporary file, fsync,
// rename) and read with the unit decision.
struct FileFixture {
  lobrix::TempDir dir;
  lobrix::ScriptedDialogs dialogs;
  lobrix::FakeClock clock;
  // ctx is built from the members above it, which are declared first and so are constructed first.
  lobrix::AppContext ctx{lobrix::ProgramFolder(dir.Root()), dialogs, clock};
};

void BM_WriteTest(benchmark::State& state) {
  FileFixture f;
  f.ctx.test = BigTest();
  std::string path = f.dir.Path("big");
  for (auto _ : state) {
    // Each iteration writes the same big test to the same path, replacing the previous file.
    if (!lobrix::WriteTest(f.ctx, lobrix::WriteTarget::SaveAs, path).ok) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WriteTest)->Unit(benchmark::kMillisecond);

void BM_ReadTest(benchmark::State& state) {
  FileFixture f;
  f.ctx.test = BigTest();
  std::string path = f.dir.Path("big");
  // Written once, untimed. The write result is not checked here, but a failed read in the loop
  // marks an error.
  lobrix::WriteTest(f.ctx, lobrix::WriteTarget::SaveAs, path);
  for (auto _ : state) {
    if (!lobrix::ReadTest(f.ctx, lobrix::ReadMode::Named, path).Ok()) state.SkipWithError("read failed");
  }
}
BENCHMARK(BM_ReadTest)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The quick specs of a large file: only its first lines are read.
void BM_QuickSpecsFromFile(benchmark::State& state) {
  FileFixture f;
  f.ctx.test = BigTest();
  std::string path = f.dir.Path("big");
  lobrix::WriteTest(f.ctx, lobrix::WriteTarget::SaveAs, path);
  for (auto _ : state) {
    // Same file as BM_ReadTest, read in QuickSpecs mode, so the difference between them is what
    // the quick read skips.
    if (!lobrix::ReadTest(f.ctx, lobrix::ReadMode::QuickSpecs, path).Ok()) state.SkipWithError("read failed");
  }
}
BENCHMARK(BM_QuickSpecsFromFile)->Unit(benchmark::kMicrosecond);

}  // namespace
