/*
 * Backs the test library in the test data folder under the program folder: checking typed names,
 * listing sub-folders and their files, and adding, copying, renaming and deleting sub-folders and
 * tests. Every typed folder name goes through CheckedFolderName, which trims it and runs
 * CheckName, and then through FolderExists before the file system is touched. Folder and file
 * lists are sorted without regard to case, leave out names beginning with "." and, on request,
 * fill each test's quick fields from only the first kHeadLines lines of its file. System errors
 * come back in error codes rather than exceptions and are reported through `dialogs`.
 */
#include "files/library.h"

#include "files/file_head.h"

#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/text.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "model/spec_table.h"

namespace lobrix {

namespace fs = std::filesystem;

namespace {

// Lines up to and with the test date of the current version: magic, two
// counts, the spec values, time and date.
constexpr int kHeadLines = 3 + kSpecCount + 2;

// Compares byte by byte after tolower, so "abc" sorts before "ABD" and a shorter prefix such as
// "ab" sorts before "abc".
bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// An empty name counts as hidden too, so neither lists ever hold an empty entry.
bool Hidden(const std::string& name) { return name.empty() || name[0] == '.'; }

// The first `lines` lines of a file, read in pieces: a list of thousands of
// tests must not read them whole.
std::string ForbiddenMessage(const std::string& name, const std::string& character) {
  // The "\r" pairs are the line breaks of the message box, setting the refused name and the
  // offending character apart on their own lines.
  return "The name you entered:\r\r      " + name +
         "\r\rCan not be used because it contains this character:\r\r      " + character +
         "\r\rEnter a different name.";
}

bool FolderExists(const ProgramFolder& folder, const std::string& subFolder) {
  // Goes through the listed folders, so the match ignores case ("examples" finds "EXAMPLES") and
  // never sees a hidden folder.
  for (const std::string& f : ListLibraryFolders(folder))
    if (EqualsIgnoreCase(f, subFolder)) return true;
  return false;
}

// The name typed for a sub-folder, checked; empty when none is to be used.
std::string CheckedFolderName(const std::optional<std::string>& typed, const std::string& term, Dialogs& dialogs) {
  // No value means the input box was cancelled, which is treated like an empty name.
  if (!typed) return {};
  std::string checked = CheckName(Trim(*typed), term, dialogs);
  // A refused name has already been explained by CheckName, so it is returned as empty just like a
  // cancelled one.
  return NameUsable(checked) ? checked : std::string();
}

}  // namespace

std::string LibraryRoot(const ProgramFolder& folder) { return folder.Path(kLibraryFolderName); }

std::string LibraryPath(const ProgramFolder& folder, const std::string& subFolder, const std::string& name) {
  return LibraryRoot(folder) + "/" + subFolder + "/" + name;
}

bool IsExamplesFolder(const std::string& subFolder) { return EqualsIgnoreCase(subFolder, kExamplesFolder); }

bool IsInLibrary(const ProgramFolder& folder, const std::string& path) {
  std::error_code ec;
  // Paths are made canonical first, so "..", "." and symlinks in `path` cannot pass for a
  // sub-folder; any error counts as outside the library.
  fs::path parent = fs::weakly_canonical(fs::path(path), ec).parent_path();
  if (ec) return false;
  fs::path root = fs::weakly_canonical(fs::path(LibraryRoot(folder)), ec);
  // The file's folder must sit directly under the root: root/A/t.tst passes, while root/t.tst and
  // root/A/B/t.tst do not.
  return !ec && parent.parent_path() == root;
}

std::string PluralOf(const std::string& term) {
  // "Library" becomes "Libraries" and "Customer" becomes "Customers"; an empty term gives "s".
  if (!term.empty() && (term.back() == 'y' || term.back() == 'Y')) return term.substr(0, term.size() - 1) + "ies";
  return term + "s";
}

// ---- Names -----------------------------------------------------------------

std::string CheckName(const std::string& name, const std::string& kind, Dialogs& dialogs, NameAsk ask) {
  // The first forbidden character found in kForbiddenNameCharacters order is the one named in the
  // message, whichever comes first in the name.
  for (const char* c = kForbiddenNameCharacters; *c; ++c) {
    if (name.find(*c) == std::string::npos) continue;
    if (ask == NameAsk::Ask) dialogs.Message(ForbiddenMessage(name, std::string(1, *c)));
    return kRefusedName;
  }
  // A control character is no part of a name anyone typed.
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes 0x80 and above pass, so names in UTF-8 or another 8-bit encoding are kept.
    if (u >= 0x20 && u != 0x7f) continue;
    if (ask == NameAsk::Ask) dialogs.Message(ForbiddenMessage(name, "a control character"));
    return kRefusedName;
  }
  // "." and ".." name the folder itself or the one above it, and a name
  // beginning with "." would be hidden from every list.
  if (!name.empty() && name[0] == '.') {
    if (ask == NameAsk::Ask) dialogs.Message(ForbiddenMessage(name, "."));
    return kRefusedName;
  }
  // An empty name passes every check and comes back empty, which NameUsable rejects. A name of
  // exactly 50 characters is kept whole.
  if (name.size() <= kMaxNameLength) return name;
  if (ask == NameAsk::Quiet) return {};
  // The 12-character prefix needs no new check, because a prefix of a name that passed the checks
  // above passes them as well. For example, a 60-character name is offered as its first 12
  // characters.
  std::string cut = name.substr(0, kShortenedNameLength);
  Answer a = dialogs.Question("To possibly be a valid " + kind + " Name, your entry had to be changed to:\r\r        " +
                                  cut + "\r\rDo you want to use this name?",
                              kind + " Name Had To Be Changed", QuestionButtons::YesNoCancel, Answer::Yes);
  // No and Cancel both give an empty name, which means no name is to be used.
  return a == Answer::Yes ? cut : std::string();
}

PathState TestPath(const std::string& path, NameAsk ask, Dialogs& dialogs) {
  std::ifstream in(path, std::ios::binary);
  // A folder opens as a stream on some systems, so it is ruled out explicitly and never reported
  // as an existing test.
  if (in && !DirectoryExists(path)) return PathState::Exists;
  // errno is saved straight after the failed open, before stat and the filesystem calls can
  // overwrite it.
  const int err = errno;
  struct stat st {};
  std::string parent = fs::path(path).parent_path().string();
  // A bare file name has an empty parent and is not treated as having a missing folder.
  const bool parentMissing = !parent.empty() && ::stat(parent.c_str(), &st) != 0;
  std::string name = fs::path(path).filename().string();
  if (err == ENAMETOOLONG || parentMissing || name.empty() || name.size() > 255 || DirectoryExists(path)) {
    if (ask == NameAsk::Ask)
      dialogs.Message(
          "You have entered an invalid file name.\r\rFile names must be from 1 to 11 characters long.  If you use a "
          "period (.), there can be no more than 8 characters before the period and no more than 3 characters after "
          "the period.\r\rNames must not include spaces or these characters:\r\r/ \\ [ ] : | < > + = ; , * ?",
          "Invalid File Name");
    return PathState::InvalidName;
  }
  // Reached when the name is valid but no readable file exists there, as for a new test about to
  // be saved.
  return PathState::Missing;
}

// ---- Lists -----------------------------------------------------------------

std::vector<std::string> ListLibraryFolders(const ProgramFolder& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // If the test data folder cannot be opened, the iteration is empty and so is the returned list.
  for (const auto& e : fs::directory_iterator(LibraryRoot(folder), ec)) {
    std::string name = e.path().filename().string();
    // is_directory follows symlinks, so a link to a folder is listed as a sub-folder.
    if (Hidden(name) || !e.is_directory(ec)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), LessIgnoringCase);
  return names;
}

namespace {

void ReadQuick(const std::string& path, LibraryEntry& entry) {
  // Only the head lines are read, so a large file costs little. A file that cannot be read, or is
  // not recognised, leaves `isTest` false and every quick field empty.
  auto head = ReadFileHead(path, kHeadLines);
  if (!head) return;
  ParsedTest parsed = ParseTestFile(*head, ReadMode::CurrentTest);
  if (parsed.status == ReadStatus::NotRecognised) return;
  entry.isTest = true;
  if (parsed.version == TestFileVersion::Legacy) {
    // A legacy file holds no quick specs to read, so only this marker is set.
    entry.camNumber = "v1.1";
    return;
  }
  const CamTest& t = parsed.test;
  entry.camNumber = t.Spec(kCamNumber);
  entry.testDate = t.testDate;
  entry.intakeLift = t.Spec(kQuickIntakeLift);
  entry.intakeDuration = t.Spec(kQuickIntakeDuration);
  entry.exhaustLift = t.Spec(kQuickExhaustLift);
  entry.exhaustDuration = t.Spec(kQuickExhaustDuration);
}

}  // namespace

std::vector<LibraryEntry> ListLibraryTests(const std::string& folderPath, QuickRead quick) {
  std::vector<LibraryEntry> entries;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folderPath, ec)) {
    std::string name = e.path().filename().string();
    // Only regular files are listed; sub-folders of a sub-folder are left out.
    if (Hidden(name) || !e.is_regular_file(ec)) continue;
    entries.push_back({});
    entries.back().fileName = name;
  }
  // Sorting happens before the quick reads, so the order depends on file names only.
  std::sort(entries.begin(), entries.end(),
            [](const LibraryEntry& a, const LibraryEntry& b) { return LessIgnoringCase(a.fileName, b.fileName); });
  if (quick == QuickRead::Yes)
    for (LibraryEntry& e : entries) ReadQuickEntry(folderPath, e);
  return entries;
}

void ReadQuickEntry(const std::string& folderPath, LibraryEntry& entry) {
  ReadQuick(folderPath + "/" + entry.fileName, entry);
}

std::string ListLine(const LibraryEntry& entry, ListStyle style) {
  switch (style) {
    case ListStyle::FileName: return entry.fileName;
    case ListStyle::FileNameCamNumber:
      // Example: "SBC-HAND" with cam number "CR-1120" gives "SBC-HAND  (CR-1120)". A file that is
      // not a test gives an empty line, and the cam-number styles leave it out of the list.
      return entry.isTest ? entry.fileName + "  (" + entry.camNumber + ")" : std::string();
    case ListStyle::CamNumberFileName:
      return entry.isTest ? entry.camNumber + "  (" + entry.fileName + ")" : std::string();
  }
  return {};
}

std::string LibraryCountText(size_t count) {
  // Zero gives "0 Tests in Library"; only a count of exactly 1 takes the singular.
  return std::to_string(count) + " Test" + (count == 1 ? "" : "s") + " in Library";
}

// ---- Folder management -------------------------------------------------------

std::string MakeLibraryFolder(const ProgramFolder& folder, const std::string& subFolder) {
  std::error_code ec;
  // create_directories reports no error when the folder already exists, so an existing sub-folder
  // also counts as success.
  fs::create_directories(fs::path(LibraryRoot(folder)) / subFolder, ec);
  return ec ? ec.message() : std::string();
}

std::string AddLibraryFolderNamed(const ProgramFolder& folder, const std::string& term, Dialogs& dialogs,
                                  const std::string& prompt, const std::string& existsMessage) {
  // The steps run in order: ask for the name, check it, refuse a name already taken (ignoring
  // case), and only then create the folder.
  std::string name = CheckedFolderName(dialogs.Input(prompt, "Add New " + term, ""), term, dialogs);
  if (name.empty()) return {};
  if (FolderExists(folder, name)) {
    dialogs.Message(existsMessage);
    return {};
  }
  std::string problem = MakeLibraryFolder(folder, name);
  if (!problem.empty()) {
    dialogs.Message("Error encountered making new " + term + ".  " + problem);
    return {};
  }
  return name;
}

bool AddLibraryFolder(const ProgramFolder& folder, const std::string& term, Dialogs& dialogs) {
  std::string name =
      AddLibraryFolderNamed(folder, term, dialogs, "Enter a New " + term + " Name, to be added to this list.",
                            "This " + term + " Name already exists.");
  if (name.empty()) return false;
  dialogs.Message(name + " Added to end of list.");
  return true;
}

bool CopyLibraryFolder(const ProgramFolder& folder, const std::string& term, const std::string& subFolder,
                       Dialogs& dialogs) {
  // The input box starts out with "Copy of " and the folder's name, which passes CheckName because
  // it holds no forbidden character.
  std::string name = CheckedFolderName(dialogs.Input("Enter a name to call this copy of " + subFolder + ".",
                                                     "Make Copy of " + term, "Copy of " + subFolder),
                                       term, dialogs);
  if (name.empty()) return false;
  if (FolderExists(folder, name)) {
    dialogs.Message("This " + term + " Name already exists.");
    return false;
  }
  std::error_code ec;
  // The recursive copy creates the target folder and brings along any nested folders.
  fs::copy(fs::path(LibraryRoot(folder)) / subFolder, fs::path(LibraryRoot(folder)) / name, fs::copy_options::recursive,
           ec);
  if (ec) {
    dialogs.Message("Error encountered making Copy of " + subFolder + ".  " + ec.message());
    return false;
  }
  dialogs.Message(name + " Added to end of list.");
  return true;
}

bool RenameLibraryFolder(const ProgramFolder& folder, const std::string& term, const std::string& subFolder,
                         Dialogs& dialogs) {
  std::string name = CheckedFolderName(
      dialogs.Input("Enter a new name for the " + term + " called " + subFolder + ".", "Rename " + term, subFolder),
      term, dialogs);
  // Submitting the unchanged name is a silent no-op, with no message shown.
  if (name.empty() || name == subFolder) return false;
  // A change of case only is a rename too; any other existing name is not.
  if (!EqualsIgnoreCase(name, subFolder) && FolderExists(folder, name)) {
    dialogs.Message("This " + term + " Name already exists.");
    return false;
  }
  std::error_code ec;
  fs::rename(fs::path(LibraryRoot(folder)) / subFolder, fs::path(LibraryRoot(folder)) / name, ec);
  if (ec) {
    dialogs.Message("Error encountered renaming " + subFolder + ".  " + ec.message());
    return false;
  }
  dialogs.Message(subFolder + " Renamed as " + name + " and added to end of list.");
  return true;
}

bool DeleteLibraryFolder(const ProgramFolder& folder, const std::string& term, const std::string& subFolder,
                         Dialogs& dialogs) {
  // The Examples folder is protected whatever case `subFolder` is written in.
  if (IsExamplesFolder(subFolder)) {
    dialogs.Message("You can not delete the " + term + " called Examples.");
    return false;
  }
  // The default answer is No, so pressing Enter keeps the folder.
  Answer a = dialogs.Question("Permanently Delete the " + term + " called " + subFolder +
                                  " ?\r\rNote that this will delete all tests contained in this " + term + " .",
                              "Delete " + term, QuestionButtons::YesNo, Answer::No);
  if (a != Answer::Yes) return false;
  std::error_code ec;
  // remove_all deletes the folder and everything in it.
  fs::remove_all(fs::path(LibraryRoot(folder)) / subFolder, ec);
  if (ec) {
    dialogs.Message("Error encountered deleting " + subFolder + ".  " + ec.message());
    return false;
  }
  dialogs.Message(subFolder + " Deleted.");
  return true;
}

bool DeleteLibraryTest(const std::string& folderPath, const std::string& fileName, Dialogs& dialogs) {
  if (fileName.empty()) {
    dialogs.Message("No test selected to delete");
    return false;
  }
  // Only the last path component is named in the question, not the whole path.
  std::string folderName = fs::path(folderPath).filename().string();
  Answer a = dialogs.Question(
      "Permanently delete the test file " + fileName + " in " + folderName + " ?\r\rIf you are not sure, choose No.",
      "Delete a Test File", QuestionButtons::YesNo, Answer::No);
  if (a != Answer::Yes) return false;
  std::error_code ec;
  fs::remove(fs::path(folderPath) / fileName, ec);
  if (ec) {
    dialogs.Message("Error encountered deleting " + fileName + ".  " + ec.message());
    return false;
  }
  // Unlike the folder operations, a successful delete shows no message here.
  return true;
}

std::vector<std::string> RemovableVolumes() {
  std::vector<std::string> found;
  std::error_code ec;
  auto addChildren = [&](const fs::path& p) {
    for (const auto& e : fs::directory_iterator(p, ec))
      if (e.is_directory(ec) && !Hidden(e.path().filename().string())) found.push_back(e.path().string());
  };
  // /media/<user>/<volume> and /run/media/<user>/<volume>, or a volume
  // mounted straight under /media.
  for (const char* base : {"/media", "/run/media"}) {
    for (const auto& user : fs::directory_iterator(base, ec)) {
      if (!user.is_directory(ec)) continue;
      size_t before = found.size();
      addChildren(user.path());
      // A folder directly under /media with no sub-folders is taken as the volume itself. The same
      // case under /run/media adds nothing.
      if (found.size() == before && std::string(base) == "/media") found.push_back(user.path().string());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace lobrix
