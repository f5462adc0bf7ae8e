// What the two cam-file menus do, without their window: "CAMDR" collects
// the options for writing the current test as a cam file and writes it;
// "CAMFILE" collects the options for turning a cam file of another program
// into a new test, reads it and saves the new test. The menu window fills
// the rows and binds them to these routines; every message goes through
// Dialogs.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/program_folder.h"
#include "files/library.h"
#include "interchange/cam_file_import.h"
#include "interchange/cam_file_writer.h"
#include "setup/preferences.h"

namespace lobrix {

enum class MenuOutcome { StayOpen, Close };

// ---- CAMDR -----------------------------------------------------------------

struct CamDrMenuRows {
  int fileType = 0;  // row 1
  std::string fileTypeText;
  std::string fileName;     // row 2
  std::string destination;  // row 3
  int companionFiles = 0;   // row 4
  int notSmoothed = 0;      // row 5
  int lobeToUse = 0;        // row 6
  std::string lobeToUseText;
};

// The rows as the menu opens, from the kept request; list indexes outside
// their lists fall back to the first entry.
CamDrMenuRows CamDrRowsFrom(const CamFileRequest& kept, const CamTest& test);

struct CamDrMenuView {
  bool notSmoothedShown = true;
  bool lobeToUseShown = false;
  bool companionFilesEnabled = true;
  std::vector<std::string> lobeToUseEntries;
  std::string noteAddition;  // appended to the menu's note
};
CamDrMenuView CamDrView(const CamDrMenuRows& rows, const CamTest& test, const Preferences& prefs);

// "Make File": checks the destination (offering to create it), the name and
// an old file of that name, keeps the rows as the request and writes.
MenuOutcome CamDrMakeFile(const CamFileContext& ctx, const CamDrMenuRows& rows, CamFileRequest& kept);

// Names are checked with the library's CheckName (files/library.h).

// ---- CAMFILE ---------------------------------------------------------------

struct CamFileMenuRows {
  int lifterType = -1;  // row 1: list index; -1 none picked
  int kind = 0;         // row 2: one-lobe files 0 intake; two-lobe files "Keep File Lobe Sep." 0 Yes
  int row3 = 0;         // row 3: the hand cylinder, or the Cam Pro Plus lobe pair
  // Rows 4 to 9: intake rocker ratio, lash, centerline; the same for the
  // exhaust.
  std::array<std::string, 6> timing{};
  std::string testName;    // row 11
  std::string folderName;  // row 12
  std::string kindText;    // row 2's entry text ("Intake", "Exhaust")
};

struct CamFileMenuView {
  std::string frameTitle;              // "Options for Reading Cam Dr File"
  std::string kindCaption;             // "Keep File Lobe Sep." for two-lobe files
  std::vector<std::string> pairNames;  // Cam Pro Plus lobe pairs
  std::string noteAddition;
  std::vector<std::string> folders;  // row 12: "Add New <word>", then the camdata folders
  double lobeSeparation = 0;         // Cam Pro Plus: mean of rows 6 and 9
};

// The menu as it opens for `source`: the rows prefilled from the test and,
// for Cam Pro Plus files, from the file's first intake and exhaust records.
CamFileMenuView CamFileViewFor(const CamFileSource& source, const ProgramFolder& folder, const std::string& folderWord,
                               CamFileMenuRows& rows, Dialogs& dialogs);

// Rows 1 to 9 enabled, by the file's lobes, row 2 and the lifter type.
std::array<bool, 9> CamFileEnabledRows(const CamFileSource& source, const CamFileMenuRows& rows);
// Recalculation: for Cam Pro Plus files keeping the file's lobe separation,
// row 9 follows row 6.
void RecalculateCamFileRows(const CamFileSource& source, const CamFileMenuView& view, CamFileMenuRows& rows);

struct CamFileImportContext {
  CamTest& test;
  const ProgramFolder& folder;
  const Preferences& prefs;
  Dialogs& dialogs;
};

// Captions of rows 1 to 9 for the "must be picked" message.
inline const std::array<std::string, 9> kCamFileRowCaptions = {
    "Lifter Type",       "Intake or Exhaust Lobe", "Cylinder #",         "Intake Rocker Ratio", "Intake Valve Lash",
    "Intake Centerline", "Exhaust Rocker Ratio",   "Exhaust Valve Lash", "Exhaust Centerline"};

// "Make File": builds the new test on a copy of the current one, reads the
// cam file into it and saves it under camdata/<folder>/<name>; the current
// test is replaced only when all of that succeeded.
MenuOutcome CamFileMakeFile(const CamFileImportContext& ctx, const CamFileSource& source, const CamFileMenuRows& rows);

// The sub-folder of the test data folder an import is saved in, checked as
// a typed folder name (never "EXAMPLES", never outside the test data
// folder; an existing folder in any case is that folder): its path, or
// nullopt after a message.
std::optional<std::string> ImportFolderPath(const ProgramFolder& folder, const std::string& folderName,
                                            const std::string& term, Dialogs& dialogs);

// Asks before an existing test file is replaced by an import; true to go on.
bool ConfirmReplacingTest(Dialogs& dialogs);

// The test the menu would save, without saving it (for lobrix-cli import):
// nullopt when the file could not be read.
std::optional<CamTest> BuildImportedTest(const CamFileImportContext& ctx, const CamFileSource& source,
                                         const CamFileMenuRows& rows);

}  // namespace lobrix
