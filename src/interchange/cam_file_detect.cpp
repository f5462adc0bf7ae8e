/*
 * Decides which program's cam file a file is, from its bytes and then, for an Andrews ramp, from
 * its partner on disk. DetectCamFileType runs DetectOne on the path: existence, the size limit,
 * reading, then DetectCamFileContent. It fills folder, base name and extension, and only for an
 * Andrews candidate builds the partner's name by swapping OPN and CLS and detects that file the
 * same way. The content rules try the binary signature and then the first line's first field
 * before any count of lines. The missing-file message depends on DetectMessages; the too-large and
 * unreadable messages are shown either way.
 */
#include "interchange/cam_file_detect.h"

#include <cmath>

#include "base/program_folder.h"
#include "base/text.h"
#include "base/text_file.h"
#include "interchange/lift_list.h"

namespace lobrix {

namespace {

constexpr int kCompCamsLines = 402;
constexpr int kLifts360Lines = 360;
constexpr int kS96Lines = 396;

// Text up to the first CR or LF; the whole text when it has no line end.
std::string FirstLine(std::string_view bytes) {
  size_t end = bytes.find_first_of("\r\n");
  return std::string(bytes.substr(0, end == std::string_view::npos ? bytes.size() : end));
}

// Without a comma only the first 10 characters are kept, enough for the eight of the Doctor Dr
// marker; the field is trimmed either way.
std::string FirstField(const std::string& line) {
  size_t comma = line.find(',');
  return Trim(comma == std::string::npos ? line.substr(0, std::min<size_t>(line.size(), 10)) : line.substr(0, comma));
}

// A line reading as 0 without holding a "0" is text (or blank).
bool IsNumericLine(const std::string& line) {
  return ParseLeadingNumber(line) != 0 || line.find('0') != std::string::npos;
}

void ShowMissing(Dialogs& dialogs, const std::string& path, bool partner) {
  dialogs.Message(
      std::string(partner ? "The Andrews Cam File required for the other ramp:" : "The Cam File you specified at:") +
          "\r\r    " + path + "\r\rIs not found there.  Performance calculations can not continue.",
      "Cam File Not Found");
}

void ShowProblem(Dialogs& dialogs, const std::string& name) {
  dialogs.Message("Problem with Cam File:\r\r    " + name +
                  "\r\rCheck your Cam File name or just use the 'Use Specs Above' option in the Cam Specs menu.");
}

// The limit is shown in MB: 16 * 1024 * 1024 bytes divided by 1024 * 1024 gives 16.
void ShowTooLarge(Dialogs& dialogs, const std::string& path) {
  dialogs.Message("The Cam File:\r\r    " + path + "\r\ris larger than" +
                  MessageNumber(static_cast<double>(kCamFileSizeLimit / (1024 * 1024))) +
                  " MB.  No cam file is that large: it was not read.");
}

// Steps 1 to 3 on one file: its existence, then its content.
CamFileDetection DetectOne(const std::string& path, Dialogs& dialogs, DetectMessages messages, bool partner) {
  CamFileDetection d;
  if (!FileExists(path)) {
    if (messages == DetectMessages::Shown) ShowMissing(dialogs, path, partner);
    d.status = kCamFileMissing;
    return d;
  }
  bool tooLarge = false;
  auto bytes = ReadCamFileBytes(path, tooLarge);
  if (tooLarge) {
    ShowTooLarge(dialogs, path);
    d.status = kCamFileTooLarge;
    return d;
  }
  // A file that exists but cannot be read comes back with type None and status 0: not readable,
  // yet not flagged as missing.
  if (!bytes) {
    ShowProblem(dialogs, path);
    return d;
  }
  return DetectCamFileContent(*bytes);
}

}  // namespace

void SplitCamFilePath(const std::string& path, std::string& folder, std::string& baseName, std::string& extension) {
  size_t slash = path.find_last_of("/\\");
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The extension starts after the first dot, so "cam.v2.opn" gives base "cam" and extension
  // "v2.opn".
  size_t dot = name.find('.');
  baseName = dot == std::string::npos ? name : name.substr(0, dot);
  extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

CamFileDetection DetectCamFileContent(std::string_view bytes) {
  CamFileDetection d;
  if (StartsWith(bytes, "C2Data")) {
    d.type = CamFileType::CamProPlus;
    d.code = "P";
    return d;
  }
  const std::string field = FirstField(FirstLine(bytes));
  if (field == "1.006") {
    d.type = CamFileType::CamDr;
    d.code = "D";
    return d;
  }
  if (field == "\"C1\" FIL") {
    d.type = CamFileType::DoctorDr;
    d.code = "DD";
    return d;
  }
  // A first field that begins with a number between 0.05 and 1.5, both excluded, marks an Andrews
  // ramp whatever the count of lines; the number is kept to compare with the partner's.
  const double first = ParseLeadingNumber(field);
  if (StartsWithNumber(field) && first > 0.05 && first < 1.5) {
    d.type = CamFileType::Andrews;
    d.code = "A";
    d.firstNumber = first;
    return d;
  }
  const std::vector<std::string> lines = SplitLines(bytes);
  bool allNumeric = true;
  for (const auto& line : lines)
    if (!IsNumericLine(line)) allNumeric = false;
  // 402 lines mean Comp Cams even if some lines are text; the 360- and 396-line rules also need
  // every line numeric.
  const size_t count = lines.size();
  if (count == kCompCamsLines) {
    d.type = CamFileType::CompCams;
    d.code = "C";
  } else if (ParseLiftList(bytes, LiftUnit::Inches)) {
    // Columns of degree and lift are a lift list whatever their count: read
    // as one number a line they would interleave degrees with lifts.
    d.type = CamFileType::LiftList;
    d.code = "L";
  } else if (count == kLifts360Lines && allNumeric) {
    d.type = CamFileType::Lifts360;
    d.code = "I";
  } else if (count == kS96Lines && allNumeric) {
    d.type = CamFileType::S96;
    d.code = "S";
  }
  // When no rule matches, type stays None and code stays empty.
  return d;
}

std::optional<std::string> ReadCamFileBytes(const std::string& path, bool& tooLarge) {
  return ReadFileBytes(path, kCamFileSizeLimit, tooLarge);
}

CamFileDetection DetectCamFileType(const std::string& path, Dialogs& dialogs, DetectMessages messages) {
  CamFileDetection d = DetectOne(path, dialogs, messages, false);
  SplitCamFilePath(path, d.folder, d.baseName, d.extension);
  if (d.type != CamFileType::Andrews) return d;

  // An Andrews ramp is usable only beside its partner of the other ramp.
  auto refuse = [&d] {
    d.type = CamFileType::None;
    d.code = "-A";
    return d;
  };
  std::string partnerExtension;
  if (EqualsIgnoreCase(d.extension, "OPN"))
    partnerExtension = "CLS";
  else if (EqualsIgnoreCase(d.extension, "CLS"))
    partnerExtension = "OPN";
  else
    return refuse();
  // An empty folder means the current directory.
  const std::string folder = d.folder.empty() ? std::string(".") : d.folder;
  d.partnerPath = ResolveCaseInsensitive(folder, d.baseName + "." + partnerExtension);
  CamFileDetection partner = DetectOne(d.partnerPath, dialogs, messages, true);
  // A missing or oversized partner passes its status on, so the caller treats it as the whole
  // file's status.
  if (partner.status == kCamFileMissing || partner.status == kCamFileTooLarge) {
    d.status = partner.status;
    return refuse();
  }
  if (partner.type != CamFileType::Andrews) return refuse();
  // First numbers within 0.001 of each other, e.g. 0.250 and 0.2505, give "+A"; otherwise "A"
  // stays and the pair is still read.
  if (std::fabs(partner.firstNumber - d.firstNumber) < 0.001) d.code = "+A";
  return d;
}

}  // namespace lobrix
