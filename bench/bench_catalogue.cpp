// The catalogue of the library: the first refresh of N tests (copies of the
// delivered examples under different names, in folders of 500), the same
// tests summarised as `lobrix-cli summary` does (the yardstick of the first
// refresh), a refresh with nothing changed, and searches over them.
//
// N is LOBRIX_CATALOGUE_TESTS (default 200, so that a run is short); the
// shop-sized figure is LOBRIX_CATALOGUE_TESTS=10000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "catalogue/catalogue.h"
#include "catalogue/test_summary.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Unset, non-numeric (atoi gives 0), zero or negative values all fall back to 200. For example,
// "abc" gives 200 and "10000" gives 10000.
int TestCount() {
  const char* n = std::getenv("LOBRIX_CATALOGUE_TESTS");
  const int count = n ? std::atoi(n) : 0;
  return count > 0 ? count : 200;
}

// A temporary program folder and its copied tests. files holds only the paths that were written
// successfully, and the refresh benchmarks compare catalogue counts against its size.
struct Shop {
  lobrix::TempDir dir;
  lobrix::ProgramFolder folder{dir.Path("prog")};
  std::vector<std::string> files;
};

const Shop& ShopLibrary() {
  // Built on the first call and shared by every benchmark in the process, so the copies are
  // written only once per run.
  static Shop shop;
  static bool made = false;
  if (!made) {
    const char* examples[] = {"SBC-V8", "SBC-HAND"};
    std::string content[2];
    // Each example is read once. A missing file falls back to a short fixed content, so the
    // library is still built.
    for (int k = 0; k < 2; ++k)
      content[k] = lobrix::ReadFileBytes(std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/" + examples[k])
                       .value_or("LX-QVX*3.2D\r\n");
    const int n = TestCount();
    for (int i = 0; i < n; ++i) {
      // Folders of 500: i = 0..499 goes to SHOP0 and 500..999 to SHOP1, so 1200 tests fill SHOP0
      // to SHOP2.
      const std::string folder = shop.dir.Path("prog/camdata/SHOP" + std::to_string(i / 500));
      fs::create_directories(folder);
      // Names start at CAM10000, so every name has five digits up to 90,000 tests. Even i get the
      // first example and odd i the second.
      const std::string path = folder + "/CAM" + std::to_string(10000 + i);
      // A non-empty return from WriteFileAtomic is treated as a failure, and that path is left out
      // of files.
      if (!lobrix::WriteFileAtomic(path, content[i % 2]).empty()) continue;
      shop.files.push_back(path);
    }
    made = true;
  }
  return shop;
}

// Runs `job(i)` for every file on every core, as the summary and the refresh
// spread their work.
template <typename Job>
void OnEveryCore(size_t count, Job job) {
  // Each worker pulls indices from this shared counter, so each index in [0, count) goes to
  // exactly one job call, and faster threads simply take more.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < count; i = next++) job(i);
  };
  // hardware_concurrency may return 0; the clamp turns that into 1 and caps the pool at 16. The
  // calling thread is one of the workers, so only workers - 1 threads are started.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
  // The caller works too, then joins every started thread, so all jobs have finished when
  // OnEveryCore returns.
  work();
  for (auto& t : threads) t.join();
}

lobrix::Catalogue OpenCatalogue(const Shop& shop) {
  std::string notice, problem;
  // Open's notice and problem texts are collected into locals and dropped; the opened catalogue is
  // moved out of the result.
  return std::move(*lobrix::Catalogue::Open(shop.folder, lobrix::Preferences{}, notice, problem));
}

void RemoveCatalogue(const Shop& shop) {
  // The empty suffix names the catalogue file itself; its -wal and -shm side files go too, so the
  // next Open starts with no catalogue.
  for (const char* extra : {"", "-wal", "-shm"}) fs::remove(shop.folder.Path(lobrix::kCatalogueFileName) + extra);
}

void BM_SummaryOfTheLibrary(benchmark::State& state) {
  const Shop& shop = ShopLibrary();
  const lobrix::Preferences prefs;
  for (auto _ : state) {
    // Each job makes its own ScriptedDialogs, so no dialog object is shared between threads; prefs
    // and shop are only read.
    OnEveryCore(shop.files.size(), [&](size_t i) {
      lobrix::ScriptedDialogs dialogs;
      lobrix::TestSummary s = lobrix::SummarizeTestFile(shop.files[i], shop.folder, prefs, dialogs);
      benchmark::DoNotOptimize(s.compare.rowCount);
    });
  }
  // The tests counter puts N beside the time, so runs at different sizes can be told apart.
  state.counters["tests"] = static_cast<double>(shop.files.size());
}
// One iteration only, since each iteration summarises every file of the library.
BENCHMARK(BM_SummaryOfTheLibrary)->Unit(benchmark::kMillisecond)->Iterations(1);

// One 16-lobe test: the summary alone, and the advertised events the
// catalogue adds to it (what a first refresh costs beyond the summary).
void BM_OneTestSummaryOnly(benchmark::State& state) {
  const Shop& shop = ShopLibrary();
  const lobrix::Preferences prefs;
  for (auto _ : state) {
    lobrix::ScriptedDialogs dialogs;
    // files[0] is CAM10000, written from the first example (SBC-V8) unless the fallback content
    // was used.
    lobrix::TestSummary s = lobrix::SummarizeTestFile(shop.files[0], shop.folder, prefs, dialogs);
    benchmark::DoNotOptimize(s.compare.rowCount);
  }
}
BENCHMARK(BM_OneTestSummaryOnly)->Unit(benchmark::kMillisecond);

void BM_OneTestAdvertised(benchmark::State& state) {
  const Shop& shop = ShopLibrary();
  const lobrix::Preferences prefs;
  lobrix::ScriptedDialogs dialogs;
  // The summary is made once, before the loop, so only AdvertisedEventsOf is timed. Together with
  // BM_OneTestSummaryOnly it splits the per-test cost of a first refresh.
  lobrix::TestSummary s = lobrix::SummarizeTestFile(shop.files[0], shop.folder, prefs, dialogs);
  for (auto _ : state) {
    auto e = lobrix::AdvertisedEventsOf(s, prefs, dialogs);
    benchmark::DoNotOptimize(e.data());
  }
}
BENCHMARK(BM_OneTestAdvertised)->Unit(benchmark::kMillisecond);

void BM_FirstRefresh(benchmark::State& state) {
  const Shop& shop = ShopLibrary();
  for (auto _ : state) {
    // The removal is untimed, so each iteration measures opening an empty catalogue and adding
    // every test.
    state.PauseTiming();
    RemoveCatalogue(shop);
    state.ResumeTiming();
    lobrix::Catalogue c = OpenCatalogue(shop);
    const lobrix::RefreshCounts n = c.Refresh();
    // A first refresh must report every written file as added; any other count marks the run as an
    // error.
    if (n.added != static_cast<int>(shop.files.size())) state.SkipWithError("not every test was added");
  }
  state.counters["tests"] = static_cast<double>(shop.files.size());
}
BENCHMARK(BM_FirstRefresh)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RefreshWithNothingChanged(benchmark::State& state) {
  const Shop& shop = ShopLibrary();
  lobrix::Catalogue c = OpenCatalogue(shop);
  // This untimed first Refresh fills the catalogue, so every timed Refresh must then find all N
  // tests unchanged.
  c.Refresh();
  for (auto _ : state) {
    const lobrix::RefreshCounts n = c.Refresh();
    if (n.unchanged != static_cast<int>(shop.files.size())) state.SkipWithError("a test was read again");
  }
}
BENCHMARK(BM_RefreshWithNothingChanged)->Unit(benchmark::kMillisecond);

void BM_SearchDurationRange(benchmark::State& state) {
  const Shop& shop = ShopLibrary();
  lobrix::Catalogue c = OpenCatalogue(shop);
  c.Refresh();
  lobrix::SearchRequest r;
  r.camNumber = "HFT 2*";
  r.kind = lobrix::LobeKind::Intake;
  r.duration = {219, 221};
  r.lobeSeparation = {109, 112};
  r.order = lobrix::SearchOrder::Closeness;
  // Every copy matches: the nearest 100, as a result list shows them.
  r.limit = 100;
  for (auto _ : state) {
    auto hits = c.Search(r);
    // The fixed request is expected to match the copied tests, so an empty result marks an error.
    if (hits.empty()) state.SkipWithError("nothing found");
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_SearchDurationRange)->Unit(benchmark::kMillisecond);

void BM_SearchCommentWords(benchmark::State& state) {
  const Shop& shop = ShopLibrary();
  lobrix::Catalogue c = OpenCatalogue(shop);
  c.Refresh();
  lobrix::SearchRequest r;
  // Comment words alone, with no other filter, keeping at most 50 hits.
  r.words = "flat tappet";
  r.limit = 50;
  for (auto _ : state) {
    auto hits = c.Search(r);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_SearchCommentWords)->Unit(benchmark::kMillisecond);

void BM_SimilarCams(benchmark::State& state) {
  const Shop& shop = ShopLibrary();
  lobrix::Catalogue c = OpenCatalogue(shop);
  c.Refresh();
  // The first written file is looked up by its path relative to the program folder. If it is not
  // in the catalogue, the benchmark stops before the loop.
  const auto one = c.Find(c.RelativePath(shop.files.front()));
  if (!one) {
    state.SkipWithError("test not catalogued");
    return;
  }
  // The figures are taken once, so each iteration times only the Similar search for up to 20 hits.
  const lobrix::CamFigures figures = lobrix::FiguresOf(*one);
  lobrix::SearchRequest r;
  r.limit = 20;
  for (auto _ : state) {
    auto hits = c.Similar(figures, r);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_SimilarCams)->Unit(benchmark::kMillisecond);

}  // namespace
