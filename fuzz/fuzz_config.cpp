// libFuzzer target: the configuration file, which holds the test history,
// and the layout files; what is read is written and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_file.h"
#include "files/config_file.h"
#include "files/history.h"
#include "setup/cam_layouts.h"

using namespace lobrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  Configuration config;
  (void)ParseConfiguration(bytes, config);
  for (size_t slot = 0; slot < config.history.size(); ++slot)
    (void)HistoryCells(config.history, static_cast<int>(slot), "/home/user/.local/share/lobrix/camdata");
  // What was read is written, and reads back to the same lines.
  const std::vector<std::string> lines = ConfigurationLines(config);
  Configuration again;
  (void)ParseConfiguration(JoinLinesCrLf(lines), again);
  if (ConfigurationLines(again) != lines) __builtin_trap();

  const LayoutFile layouts = ParseLayoutFile(bytes);
  for (const auto& r : layouts.records) (void)ConvertOldLayoutRecord(r);
  (void)LayoutFileLines(layouts.records);
  return 0;
}
