// Writing the current test as a cam file of another program: a Cam Dr file
// (intake and exhaust, with optional companions) or a Comp Cams file (one
// lobe). Everything is decided from the analysed test before a byte is
// written; each file is written to a temporary file and renamed, so a
// failed write leaves any old file as it was and is reported as such.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/make_output.h"
#include "base/clock.h"
#include "base/dialogs.h"
#include "base/program_folder.h"
#include "interchange/cam_file_content.h"

namespace lobrix {

// The file-type list of the writing menu: this entry makes a Comp Cams
// file, every other one a Cam Dr file.
inline constexpr int kCompCamsFileType = 12;
inline constexpr int kCamFileTypes = 14;
inline constexpr const char* kCamFileOutputName = "Int & Exh Cam Data";

// The options of the writing menu, kept between uses.
struct CamFileRequest {
  int fileType = 0;  // list index 0 to 13
  std::string fileTypeText;
  std::string baseName;
  std::string folder;      // empty: the program folder
  int companionFiles = 0;  // 0: the ".des" and ".msu" files too (Cam Dr only)
  int notSmoothed = 0;     // 1: raw interpolation of hand points
  int lobeToUse = 0;       // list index (tests measured with the electronics)
  std::string lobeToUseText;
};

enum class CamFileFormat { CamDr, CompCams };
CamFileFormat FormatOf(const CamFileRequest& request);

// Which lobe a file is made from.
struct CamFileLobeChoice {
  CamFileFormat format = CamFileFormat::CamDr;
  LobeKind kind = LobeKind::Intake;  // Comp Cams: the kind written
  int lobe = 0;                      // Cam Dr: the lobe the intake-exhaust pair starts at
};

// Comp Cams: the kind of the lobe the "Lobe to Use" text names ("Lobe " +
// its name); without one, intake when the upper-cased file-type text holds
// an "I".
// Cam Dr: the first lobe of the "Lobe to Use" cylinder whose name holds an
// "I", else that cylinder's first lobe. nullopt (after "The appropriate lobe
// was not found.") when the cylinder has no lobe.
std::optional<CamFileLobeChoice> SelectCamFileLobe(const CamTest& test, const CamFileRequest& request,
                                                   Dialogs& dialogs);

// The cylinder number after the last blank of a lobe name or list entry
// ("Cylinder 3", "Int #3"); -1 without a blank.
int CylinderAfterLastBlank(const std::string& text);

// The "Lobe to Use" entries: one per lobe for a Comp Cams file or a layout
// without one intake and one exhaust lobe per cylinder, else one per
// cylinder.
std::vector<std::string> LobeToUseEntries(const CamTest& test, const std::string& fileTypeText);

// "MYCAM.c4" for Cam Dr file type 3; the base name itself for Comp Cams.
std::string CamFileName(const CamFileRequest& request);

// The folder the files go to, without a trailing separator.
std::string CamFileFolder(const CamFileRequest& request, const ProgramFolder& folder);

struct CamFileContext {
  CamTest& test;
  const Preferences& prefs;
  AnalysisState& state;
  Dialogs& dialogs;
  const ProgramFolder& folder;
  DateTime today;
  operator AnalysisContext() const { return {test, prefs, state, dialogs}; }
};

// What to write, from the analysed test; nullopt after the message when
// there is nothing to write.
struct CamFilePlan {
  CamFileContent content;
  CamFileLobeChoice choice;
  bool bothKinds = true;
  std::vector<std::pair<std::string, std::string>> files;  // path, bytes
};
std::optional<CamFilePlan> PlanCamFile(const CamFileContext& ctx, const CamFileRequest& request,
                                       const CamFileLobeChoice& choice);

struct CamFileWriteResult {
  bool written = false;
  std::vector<std::string> paths;  // the files written
};

// Analyses the test through MakeOutput's cam-file mode and writes the file
// (and companions); the outcome is reported through ctx.dialogs.
CamFileWriteResult WriteCamFile(const CamFileContext& ctx, const CamFileRequest& request,
                                const CamFileLobeChoice& choice);

// The content of a cam file from a MakeOutput table (exposed for the lift
// tables of engine simulators, which start from the same data).
CamFileContent CamFileContentOf(const CamFileContext& ctx, const OutputSeries& table, int rowOffset);

}  // namespace lobrix
