// The configuration file "lxconFig.QVX" (19 groups of settings, the test
// history among them) and the viewer-path file "CamDur.QVX". Both are read
// quietly to the end of the file: a shorter file from an older version leaves
// the remaining settings at their defaults.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/program_folder.h"

namespace lobrix {

inline constexpr const char* kConfigFileName = "lxconFig.QVX";
inline constexpr const char* kViewerPathFileName = "CamDur.QVX";
inline constexpr int kConfigHistorySlots = 100;
inline constexpr int kHistoryFieldCount = 17;
inline constexpr int kTipCount = 40;
// Lines of the five file-filter records (2 + 1 + 2 + 2 + 2 for records 0 and
// 1, 1 + 2 + 2 + 2 for the others).
inline constexpr int kFilterRecordLines = 2 * 9 + 3 * 7;

// The 17 fields of one history record, in file order; carried as text (the
// history window owns their meaning). Fields 10 and 11 (keep, graph) are
// whole numbers.
using HistoryFields = std::array<std::string, kHistoryFieldCount>;

struct Configuration {
  std::array<int, 8> reportPrintOptions1{};                                              // 1
  bool beginnerMode = false;                                                             // 2
  std::vector<HistoryFields> history = std::vector<HistoryFields>(kConfigHistorySlots);  // 3
  // 4: grid style, scale mode, single/multiple tests, one further option,
  // line thickness, background colour, graph style, TDC marks.
  std::array<int, 8> graphDisplay{};
  std::array<int, kTipCount> tipFlags{};                            // 5: 0 not shown, 1 shown this run, 2 never again
  int useFileDialogs = 0;                                           // 6
  std::string testFolder;                                           // 7
  std::array<int, 11> reportChoices{};                              // 8: 1 + 4 + 6
  std::array<int, 11> graphChoices{};                               // 9: 1 + 4 + 3 + 3
  std::array<int, 4> graphCommentOptions{};                         // 10
  bool testLoaded = false;                                          // 11
  std::array<std::string, 8> graphScales{};                         // 12: four pairs, numbers as text
  int ezTop = 0, ezLeft = 0;                                        // 13
  std::array<std::string, 2> graphScales5{};                        // 14
  std::array<int, 8> reportPrintOptions2{};                         // 15
  std::vector<std::string> filterRecords = DefaultFilterRecords();  // 16, carried unchanged
  std::array<std::string, 6> camFileOutput{};                       // 17
  std::string graphComment;                                         // 18: lines joined with CR LF
  // 19
  int cylindersToGraph = 0;
  int cylindersToReport = 0;
  int recordWidth = 0;
  int recordHeight = 0;
  int followerAnimationSpeed = 0;
  int followerLineThickness = 0;
  int graphLetterSuffix = 0;
  int pageOrientation = 0;
  int sensorDirection = 0;
  std::string prefsFolder;
  std::string liftCalAllowance;

  static std::vector<std::string> DefaultFilterRecords();
};

struct ConfigReadResult {
  bool found = false;  // the file existed and was read
  int firstError = 0;  // error number of the first faulty item, 0 when none
};

// Parses the configuration text into `config` (items missing at the end keep
// their values).
ConfigReadResult ParseConfiguration(const std::string& text, Configuration& config);
ConfigReadResult ReadConfiguration(const ProgramFolder& folder, Configuration& config);

std::vector<std::string> ConfigurationLines(const Configuration& config);
// Writes atomically; empty on success, else what failed (the old file stays).
[[nodiscard]] std::string WriteConfiguration(const ProgramFolder& folder, const Configuration& config);

// The message shown for the first error while reading the configuration.
std::string ConfigErrorMessage(int errorNumber);

struct ViewerPaths {
  std::string viewer;   // document viewer for the manuals
  std::string browser;  // web browser
};
// Missing file or lines leave empty paths.
ViewerPaths ReadViewerPaths(const ProgramFolder& folder);
[[nodiscard]] std::string WriteViewerPaths(const ProgramFolder& folder, const ViewerPaths& paths);

}  // namespace lobrix
