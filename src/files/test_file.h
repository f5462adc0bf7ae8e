// The test file: one CamTest stored as CR LF text, in the current version
// "LX-QVX*3.2D", four older versions and a headerless legacy format.
//
// Reading fills a fresh CamTest and replaces the caller's test only when the
// file was recognised; a file that is not a test or whose counts lie outside
// their limits leaves the caller's test as it was. A file that stops early is
// read as far as it goes, with a warning.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/dialogs.h"
#include "base/program_folder.h"
#include "model/cam_test.h"
#include "model/spec_table.h"
#include "setup/preferences.h"

namespace lobrix {

inline constexpr const char* kTestMagic = "LX-QVX*3.2D";
// The spec values a list shows for a test (indexes 0 to 21).
inline constexpr int kQuickSpecCount = 22;
// The current-test file in the program folder.
inline constexpr const char* kCurrentTestFile = "LXCURDAT.QVX";

enum class TestFileVersion {
  None,    // not recognised
  V2_00,   // "LX-QVX*2.00"
  V2_0D,   // "LX-QVX*2.0D"
  V3_2B,   // "LX-QVX*3.2B"
  V3_2C,   // "LX-QVX*3.2C"
  V3_2D,   // "LX-QVX*3.2D", the current version
  Legacy,  // headerless: first line blank
};

// The magic of a version ("legacy" for the headerless format, "" for None).
const char* VersionText(TestFileVersion version);
// The program a file of this version comes from, as the Open window names it:
// "Lobrix v1.11" for the headerless format, "Lobrix v3.2" for the others.
const char* VersionProgramName(TestFileVersion version);

enum class ReadMode {
  CurrentTest,    // the current-test file; the whole test and its file identity
  Named,          // a file opened by name; the whole test, identity = path opened
  OtherTest,      // a further test for a graph; the whole test except its identity, no unit decision
  PreviewSpecs,   // second spec table and the comments as preview text only
  QuickSpecs,     // second spec table, indexes 0 to 21 only
  QuickComments,  // the first two text blocks as preview texts only
};

enum class WriteTarget {
  Save,         // the test's own path
  SaveAs,       // a path chosen by the caller
  CurrentTest,  // the current-test file in the program folder
};

enum class ReadStatus {
  Read,           // recognised and read
  NotRecognised,  // not a test file (or cannot be opened); nothing changed
  Damaged,        // recognised, but a count lies outside its limits; refused
  Imported,       // not a test file, taken by the cam-file import hook
};

enum class UnitConversion { None, ToMillimetres, ToInches };

// What the preview modes read: a second spec table and two preview texts.
struct TestPreview {
  SpecTable specs;
  std::string text1;  // the comments (PreviewSpecs, QuickComments)
  std::string text2;  // the second text block (QuickComments)
};

struct ReadResult {
  ReadStatus status = ReadStatus::NotRecognised;
  TestFileVersion version = TestFileVersion::None;
  std::string path;                                  // the file read
  std::string message;                               // the failure message shown, empty when none
  std::string damagedReadings;                       // the message naming readings taken as blank, empty when none
  double largestLift = -1000;                        // largest lift of all lobes, as read
  UnitConversion conversion = UnitConversion::None;  // applied after reading
  std::string endedEarly;  // full modes: the part the file stopped before (warned about), empty when whole
  TestPreview preview;     // preview modes only
  bool Ok() const { return status == ReadStatus::Read; }
};

struct WriteResult {
  bool ok = false;
  std::string path;     // the file written (or that failed)
  std::string message;  // the failure message shown, empty on success
};

// Steps of reading that other subsystems own. Every hook is optional.
struct ReadHooks {
  // A file no test reader recognises goes here (cam files of other
  // programs); returns true when it took the file. Not called in the quick
  // modes.
  std::function<bool(const std::string& path, ReadMode mode)> camFileImport;
  // After the lifts of a test measured with the electronics were converted
  // to the other unit: name the lobes again and analyse every lobe.
  std::function<void(CamTest& test)> afterUnitConversion;
  // For a test measured with the electronics (spec (3, 0) = 14): prepare
  // the virtual follower data.
  std::function<void(CamTest& test)> prepareFollower;
};

// ---- Whole operations, as the program runs them -------------------------

// The parts of the program a whole read or write uses: the test record, the
// program folder, the preferences and the message port.
struct TestFileContext {
  CamTest& test;
  const ProgramFolder& folder;
  const Preferences& prefs;
  Dialogs& dialogs;
};

// Reads a test file. `path` is the file for Named, OtherTest and the preview
// modes; CurrentTest reads the current-test file of the program folder and
// ignores it. Full modes (CurrentTest, Named, OtherTest) replace `ctx.test`
// on success; preview modes leave it alone and fill `ReadResult::preview`.
// Messages (not recognised, damaged, ended early, unit conversion) go to
// `ctx.dialogs`; the quick modes show nothing. QuickSpecs reads only the
// first lines of the file.
ReadResult ReadTest(const TestFileContext& ctx, ReadMode mode, const std::string& path = {},
                    const ReadHooks& hooks = {});

// The same on any test record (e.g. a second test held by the graph window).
ReadResult ReadTest(CamTest& test, ReadMode mode, const std::string& path, const ProgramFolder& folder,
                    const Preferences& prefs, Dialogs& dialogs, const ReadHooks& hooks = {});

// Writes the test. Save writes to `ctx.test.testPath` (the library rules of
// choosing that path live with open/save), SaveAs to `path`, CurrentTest to
// the current-test file (callers commit the comment box into `comments`
// first; the test history is updated by the caller after Save and SaveAs).
// Refreshes the quick summary and the unit marker first. Save and SaveAs
// record the written path as the test's own path and clear `changed`; a
// failed write shows the message, leaves the old file and the test's
// identity and `changed` as they were.
WriteResult WriteTest(const TestFileContext& ctx, WriteTarget target, const std::string& path = {});

WriteResult WriteTest(CamTest& test, WriteTarget target, const std::string& path, const ProgramFolder& folder,
                      const Preferences& prefs, Dialogs& dialogs);

// ---- The pure layer (no files, no messages) ------------------------------

struct SuspectReading {
  int lobe = 0;           // from 0
  int point = 0;          // from 1
  bool measured = false;  // a point of the measured copy
  long long line = 0;     // in the file, from 1; 0 where the format has no line of its own
  double value = 0;
};

// Blanks every suspect reading of `test` that is no lift a cam can have in
// the file's unit, and gives the message naming them (empty when none).
std::string BlankImplausibleReadings(CamTest& test, const std::vector<SuspectReading>& suspects, bool fileMetric,
                                     const std::string& path);

struct ParsedTest {
  ReadStatus status = ReadStatus::NotRecognised;  // Read, NotRecognised or Damaged
  TestFileVersion version = TestFileVersion::None;
  std::string damage;   // what was out of limits, for the message
  CamTest test;         // full modes: the test as read
  TestPreview preview;  // preview modes
  double largestLift = -1000;
  // Readings beyond the inch limit of a lift, or not numbers at all: which
  // of them no cam can have is decided once the file's unit is known.
  std::vector<SuspectReading> suspectReadings;
  bool pathsRead = false;  // the three path fields were present
  // The first part of the test the file stopped before, e.g. "the points of
  // lobe 3"; empty when the file is whole. What was read is kept.
  std::string endedEarly;
};

// Parses file content. Full modes fill `test` (file identity as stored in
// the file, without defaults), preview modes fill `preview`.
ParsedTest ParseTestFile(std::string_view bytes, ReadMode mode);

// The file content of `test` in the current version, exactly as written
// (no refresh of the quick summary or the unit marker).
std::string FormatTestFile(const CamTest& test);

// The unit decision made after reading. `unitMarker` is spec (3, 39) as a
// number, `largestLift` the largest lift read.
UnitConversion DecideUnitConversion(TestFileVersion version, double unitMarker, double largestLift, bool prefsMetric);

// Splits a path into the file name and the name of the folder holding it.
void SplitTestPath(const std::string& path, std::string& name, std::string& folder);

}  // namespace lobrix
