// libFuzzer target: the files of the forms an installation or a user may
// have changed: calculation-menu files (CALC), list files (COMBO) and help
// pages. List files are read from a program folder of this process's own.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/dialogs.h"
#include "base/program_folder.h"
#include "base/text_file.h"
#include "forms/calc_menu_file.h"
#include "forms/install_data.h"

using namespace lobrix;

namespace {

const std::string& Root() {
  static const std::string root = [] {
    std::string dir = (std::filesystem::temp_directory_path() / ("lobrix-fuzz-forms-" + std::to_string(::getpid())))
                          .string();
    std::filesystem::create_directories(dir + "/COMBO");
    return dir;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const CalcMenuFile menu = ParseCalcMenu(bytes);
  // A limit is a number, or the file is named damaged.
  for (double v : {menu.upperNormal, menu.lowerNormal})
    if (!std::isfinite(v)) __builtin_trap();
  for (const auto& row : menu.rows)
    if (!std::isfinite(row.upper) || !std::isfinite(row.lower)) __builtin_trap();
  if (menu.rows.size() > static_cast<size_t>(kCalcMaxRows)) __builtin_trap();
  (void)CalcMenuDamage("CALC/X.CLC", menu);
  (void)ParseHelpText(bytes);

  ProgramFolder folder(Root());
  if (!WriteFileAtomic(folder.Path(ListFilePath(3, 5)), bytes).empty()) return 0;
  SilentDialogs dialogs;
  const ListEntries list = ReadListFile(folder, 3, 5, dialogs);
  if (list.entries.size() > 41) __builtin_trap();
  return 0;
}
