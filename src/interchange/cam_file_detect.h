// Which kind of cam file a file is, by the rules of the programs that write
// them, tried in order: the first line ("C2Data", "1.006", "\"C1\" FIL", an
// Andrews ramp's first number), then the count of lines (402 Comp Cams, 360
// and 396 numeric lines). An Andrews file needs its partner ramp beside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/dialogs.h"
#include "interchange/cam_file.h"

namespace lobrix {

inline constexpr int kCamFileMissing = -20;
// A file larger than any cam file is: not read at all.
inline constexpr int kCamFileTooLarge = -21;
// No cam file of any program comes near this; it bounds the memory a
// reading takes.
inline constexpr size_t kCamFileSizeLimit = 16 * 1024 * 1024;

// A cam file's bytes; nullopt when it cannot be read, or is larger than the
// limit (`tooLarge` then set).
std::optional<std::string> ReadCamFileBytes(const std::string& path, bool& tooLarge);

enum class DetectMessages { Shown, Quiet };

struct CamFileDetection {
  CamFileType type = CamFileType::None;
  // "P", "D", "DD", "A", "+A" (ramps agree), "-A" (no usable partner),
  // "C", "S", "I", "L" (a lift list); empty when nothing matched.
  std::string code;
  int status = 0;  // kCamFileMissing when the file or its partner is missing, kCamFileTooLarge
  std::string folder;
  std::string baseName;     // up to the first "."
  std::string extension;    // after the first "."
  std::string partnerPath;  // the other Andrews ramp, as found
  double firstNumber = 0;   // an Andrews ramp's first number
  bool Readable() const { return status == 0 && type != CamFileType::None; }
};

// The content rules alone (no partner lookup): an Andrews candidate comes
// back with code "A".
CamFileDetection DetectCamFileContent(std::string_view bytes);

// The whole detection of a file on disk. With Quiet the missing-file message
// is not shown; a file that cannot be read is reported either way.
CamFileDetection DetectCamFileType(const std::string& path, Dialogs& dialogs, DetectMessages messages);

// Splits "dir/NAME.ext" into folder, base name and extension.
void SplitCamFilePath(const std::string& path, std::string& folder, std::string& baseName, std::string& extension);

}  // namespace lobrix
