// libFuzzer target: the test file reader in every mode, the preferences
// reader, and a check that reading and writing settles: a file written from
// what was read reads back to the same file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/test_file.h"
#include "setup/preferences.h"

using lobrix::ParsedTest;
using lobrix::ReadMode;
using lobrix::ReadStatus;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The full modes share one parse (Named below); one preview mode per input,
  // picked by its size so that every seed meets each of them after a mutation.
  constexpr ReadMode kPreview[] = {ReadMode::PreviewSpecs, ReadMode::QuickSpecs, ReadMode::QuickComments};
  (void)lobrix::ParseTestFile(bytes, kPreview[size % 3]);
  (void)lobrix::ParsePreferences(bytes);

  ParsedTest first = lobrix::ParseTestFile(bytes, ReadMode::Named);
  if (first.status != ReadStatus::Read) return 0;
  // One round may add the line end a last text line lacked; after that the
  // file must not change any more. Reading back the very record written
  // settles it at once (the writer is a function of the record).
  std::string once = lobrix::FormatTestFile(first.test);
  ParsedTest second = lobrix::ParseTestFile(once, ReadMode::Named);
  if (second.status != ReadStatus::Read || !second.endedEarly.empty()) __builtin_trap();
  if (second.test == first.test) return 0;
  std::string twice = lobrix::FormatTestFile(second.test);
  if (twice == once) return 0;  // settled already
  ParsedTest third = lobrix::ParseTestFile(twice, ReadMode::Named);
  if (third.status != ReadStatus::Read || lobrix::FormatTestFile(third.test) != twice) __builtin_trap();
  return 0;
}
