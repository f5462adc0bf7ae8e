// The test library: the test data folder "camdata" with one sub-folder per
// customer (or any grouping the user picks), the rules for the names typed
// into it, the lists the Open and Save windows show and the management of
// the sub-folders.
#pragma once

#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/program_folder.h"
#include "setup/preferences.h"

namespace lobrix {

inline constexpr const char* kLibraryFolderName = "camdata";
inline constexpr const char* kExamplesFolder = "EXAMPLES";
inline constexpr const char* kDefaultNewTestFolder = "My-Tests";
// What CheckName returns for a refused name.
inline constexpr const char* kRefusedName = "-~~~999";

// The test data folder of the program folder.
std::string LibraryRoot(const ProgramFolder& folder);
// The path of test `name` in sub-folder `subFolder`.
std::string LibraryPath(const ProgramFolder& folder, const std::string& subFolder, const std::string& name);
// The sub-folder "EXAMPLES", in any case.
bool IsExamplesFolder(const std::string& subFolder);
// `path` names a file directly inside a sub-folder of the test data folder.
bool IsInLibrary(const ProgramFolder& folder, const std::string& path);

// The folder term's plural in captions: "s" added, a final "y" becomes "ies".
std::string PluralOf(const std::string& term);

// ---- Names -----------------------------------------------------------------

enum class NameAsk {
  Ask,    // messages and the question about a shortened name are shown
  Quiet,  // nothing is shown; a name too long comes back empty
};

// The characters a name may not hold, in the order they are looked for.
inline constexpr const char* kForbiddenNameCharacters = "\\/:|><*?\"";
inline constexpr size_t kMaxNameLength = 50;
inline constexpr size_t kShortenedNameLength = 12;

// Checks a typed test, file or folder name (`kind` names it in the
// question's title: "Test", "Test File", "Engine" or the folder term).
// Returns the name to use, "" when none is to be used, or kRefusedName.
// Names that would reach outside the folder they are typed for ("." and
// "..", or a name beginning with "." that the lists never show) are refused
// like a forbidden character.
std::string CheckName(const std::string& name, const std::string& kind, Dialogs& dialogs, NameAsk ask = NameAsk::Ask);
// The name is fit to use: not empty and not refused.
inline bool NameUsable(const std::string& checked) { return !checked.empty() && checked != kRefusedName; }

enum class PathState { Exists, InvalidName, Missing };
// Tries the path for reading. A name the system cannot take (too long, or a
// folder on the way that does not exist) is an invalid name, with the
// "Invalid File Name" warning unless quiet.
PathState TestPath(const std::string& path, NameAsk ask, Dialogs& dialogs);

// ---- Lists -----------------------------------------------------------------

// The sub-folders of the test data folder, sorted without regard to case;
// names beginning with "." are never listed.
std::vector<std::string> ListLibraryFolders(const ProgramFolder& folder);

enum class ListStyle {
  FileName,           // "SBC-HAND"
  FileNameCamNumber,  // "SBC-HAND  (CR-1120)"
  CamNumberFileName,  // "CR-1120  (SBC-HAND)"
};

// One file of a sub-folder as the Open window and `lobrix-cli library` show
// it. The quick fields are read from the first lines of the file only.
struct LibraryEntry {
  std::string fileName;
  bool isTest = false;    // a test file of any version
  std::string camNumber;  // spec (3, 34), "v1.1" for a headerless legacy file
  std::string testDate;
  std::string intakeLift, intakeDuration, exhaustLift, exhaustDuration;
};

// Every file of the sub-folder, sorted by name without regard to case;
// hidden files are left out. `quick`: also read each file's quick specs
// (cam number, date and quick summary).
enum class QuickRead { No, Yes };
std::vector<LibraryEntry> ListLibraryTests(const std::string& folderPath, QuickRead quick);
// Reads one listed file's quick specs into its entry.
void ReadQuickEntry(const std::string& folderPath, LibraryEntry& entry);

// The line of the file list in a style; empty when the style leaves the
// entry out (a file that is not a test, in the cam-number styles).
std::string ListLine(const LibraryEntry& entry, ListStyle style);

// "12 Tests in Library", "1 Test in Library".
std::string LibraryCountText(size_t count);

// ---- Folder management ---------------------------------------------------------

// Each asks its questions, checks the typed name, changes the folders and
// reports, all through `dialogs`; true when something changed.
bool AddLibraryFolder(const ProgramFolder& folder, const std::string& term, Dialogs& dialogs);
// The New Test window's "Add": the name typed becomes the new sub-folder;
// returns the name, empty when nothing was added.
std::string AddLibraryFolderNamed(const ProgramFolder& folder, const std::string& term, Dialogs& dialogs,
                                  const std::string& prompt, const std::string& existsMessage);
bool CopyLibraryFolder(const ProgramFolder& folder, const std::string& term, const std::string& subFolder,
                       Dialogs& dialogs);
bool RenameLibraryFolder(const ProgramFolder& folder, const std::string& term, const std::string& subFolder,
                         Dialogs& dialogs);
bool DeleteLibraryFolder(const ProgramFolder& folder, const std::string& term, const std::string& subFolder,
                         Dialogs& dialogs);
// Deletes one test file after asking; true when it was deleted.
bool DeleteLibraryTest(const std::string& folderPath, const std::string& fileName, Dialogs& dialogs);

// Creates the sub-folder when it does not exist; empty on success, else the
// system's error text.
[[nodiscard]] std::string MakeLibraryFolder(const ProgramFolder& folder, const std::string& subFolder);

// ---- Removable volumes -------------------------------------------------------

// The mounted removable media a file manager lists (under /media and
// /run/media), standing in for the floppy and CD drives.
std::vector<std::string> RemovableVolumes();

}  // namespace lobrix
