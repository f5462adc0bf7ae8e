// Listing a shop's library: a folder of 2,000 full tests (the delivered
// 16-lobe V8 test under 2,000 names and cam numbers), read with their quick
// specs as the Open window's cam-number styles and `lobrix-cli library`
// list them, and by name only.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "base/text_file.h"
#include "files/library.h"
#include "support/temp_dir.h"

namespace {

constexpr int kTests = 2000;

const lobrix::TempDir& ShopFolder() {
  static lobrix::TempDir dir;
  static bool made = false;
  if (!made) {
    auto bytes = lobrix::ReadFileBytes(std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/SBC-V8");
    std::string content = bytes.value_or("LX-QVX*3.2D\r\n");
    for (int i = 0; i < kTests; ++i) {
      std::string name = "CAM" + std::to_string(10000 + i);
      (void)lobrix::WriteFileAtomic(dir.Path(name), content);
    }
    made = true;
  }
  return dir;
}

void BM_ListTwoThousandTestsWithQuickSpecs(benchmark::State& state) {
  const std::string folder = ShopFolder().Root();
  for (auto _ : state) {
    auto entries = lobrix::ListLibraryTests(folder, lobrix::QuickRead::Yes);
    benchmark::DoNotOptimize(entries.data());
    if (entries.size() != kTests || entries.front().camNumber.empty()) state.SkipWithError("folder not listed");
  }
}
BENCHMARK(BM_ListTwoThousandTestsWithQuickSpecs)->Unit(benchmark::kMillisecond);

void BM_ListTwoThousandTestNames(benchmark::State& state) {
  const std::string folder = ShopFolder().Root();
  for (auto _ : state) {
    auto entries = lobrix::ListLibraryTests(folder, lobrix::QuickRead::No);
    benchmark::DoNotOptimize(entries.data());
  }
}
BENCHMARK(BM_ListTwoThousandTestNames)->Unit(benchmark::kMillisecond);

}  // namespace
