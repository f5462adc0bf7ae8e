// The assigned cam numbers ("\headnum.qvx" in the program folder): records
// of five lines, newest first, each naming the test the number went to.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/program_folder.h"

namespace lobrix {

struct CamNumberRecord {
  std::string camNumber;
  std::string testName;
  std::string folder;
  std::string time;
  std::string date;
};

// The most older records kept behind a new one.
inline constexpr size_t kMaxOlderCamNumbers = 100;

// Every whole record of the file, newest first; nullopt when the file cannot
// be read. A record cut short at the end of the file is dropped.
std::optional<std::vector<CamNumberRecord>> ReadCamNumbers(const ProgramFolder& folder);

// Puts `record` first, followed by at most kMaxOlderCamNumbers of the old
// records, and replaces the file atomically. Returns an empty string on
// success, else what failed (the old file stays).
std::string AddCamNumber(const ProgramFolder& folder, const CamNumberRecord& record);

// How many digits end the number ("AB0099" -> 4, "ABC" -> 0).
size_t TrailingDigitCount(const std::string& camNumber);

// The number with its trailing digits increased by one, keeping their width
// and leading zeros ("AB0099" -> "AB0100", "AB99" -> "AB100", "ABC" ->
// "ABC1"). A result longer than 30 characters loses the last character of
// the text before the digits.
std::string IncrementCamNumber(const std::string& camNumber);

}  // namespace lobrix
