// Named cam layouts: the example layouts delivered with the program and the
// user's own, each a name and the 95 values of the layout specs from (8, 0)
// on. The cam design list of the setup screen is "Custom", the example
// names, then the user's names.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dialogs.h"
#include "base/program_folder.h"
#include "model/cam_test.h"
#include "model/spec_ids.h"

namespace lobrix {

inline constexpr const char* kExampleLayoutsFile = "Example Layouts.txt";
inline constexpr const char* kUserLayoutsFile = "User Layouts.txt";
inline constexpr const char* kTempLayoutsFile = "Temp Layouts.txt";
inline constexpr const char* kLayoutsVersion = "v3.2~ 002";
inline constexpr const char* kOldLayoutsVersion = "v3.2~ 001";
inline constexpr const char* kCustomDesign = "Custom";

struct LayoutRecord {
  std::string name;
  std::array<std::string, kLayoutValueCount> values{};
};

enum class LayoutFileVersion { Current, Old, Other };

struct LayoutFile {
  LayoutFileVersion version = LayoutFileVersion::Other;
  std::vector<LayoutRecord> records;
};

// The records of a layout file's text. A record cut short by the end of the
// file is kept with the values it has.
LayoutFile ParseLayoutFile(std::string_view bytes);
// The old record form: three "0" values come after the first value (every
// later value moves up three places and the last three drop off), and the
// layout text is upper-cased with "B" (bay) written "J" (journal).
LayoutRecord ConvertOldLayoutRecord(const LayoutRecord& old);
std::vector<std::string> LayoutFileLines(const std::vector<LayoutRecord>& records);

// Reads a layout file of the program folder; an old-form file is converted
// and written back in the current form the first time it is read. A file
// with any other first line is read as it is and never rewritten. A missing
// file reads as no records.
std::vector<LayoutRecord> ReadLayouts(const ProgramFolder& folder, const char* fileName);

struct LayoutNames {
  std::vector<std::string> names;  // the examples, then the user's
  int exampleCount = 0;
};
LayoutNames ListLayouts(const ProgramFolder& folder);

// The cam design entries: "Custom", then every layout name.
std::vector<std::string> CamDesignEntries(const LayoutNames& names);
// The entry `name` names (ignoring case and surrounding blanks); -1 when
// none.
int FindDesign(const std::vector<std::string>& entries, std::string_view name);

// Layout values from and to the test's specs.
LayoutRecord LayoutOfTest(const CamTest& test, std::string name);
void ApplyLayout(const LayoutRecord& layout, CamTest& test);

// Finds `name` in the example file, then the user file.
std::optional<LayoutRecord> FindLayout(const ProgramFolder& folder, std::string_view name);

// Writes the user file with `record` replacing the one of the same name or
// added at the end; the other records keep their order. Returns an empty
// text on success, else what failed (the old file stays).
[[nodiscard]] std::string StoreUserLayout(const ProgramFolder& folder, const LayoutRecord& record);
// Removes `name` from the user file; false when it was not there.
bool DeleteUserLayout(const ProgramFolder& folder, std::string_view name);

// ---- The flows of the setup screen's layout buttons ------------------------

// "Save": asks the name, refuses "Custom" and example names, asks before
// overwriting. Returns the name saved, or nothing when nothing was written.
std::optional<std::string> SaveLayoutAs(const ProgramFolder& folder, const CamTest& test, Dialogs& dialogs);

// "Open" only explains where layouts are opened.
void ExplainOpenLayout(Dialogs& dialogs);

// "Delete", first step: false (after its message) when there is nothing the
// user may delete; true after the instructions, when the pick list shows.
bool BeginDeleteLayout(const ProgramFolder& folder, Dialogs& dialogs);
// The pick list: "Cancel Deleting", then the user layouts.
std::vector<std::string> DeletePickEntries(const ProgramFolder& folder);
enum class DeletePick { HideList, KeepList };
// The user picked `name` from the list while `designInUse` is the chosen
// cam design.
DeletePick PickLayoutToDelete(const ProgramFolder& folder, const std::string& name, const std::string& designInUse,
                              Dialogs& dialogs);

// The number of lobes the layout of the test gives (all its cylinders),
// and the message refusing a layout that gives more lobes than a test holds
// (empty when it fits).
int LayoutLobeCount(const CamTest& test);
std::string TooManyLobesMessage(const CamTest& test);

// A lobe has been placed by electronic recording: the encoder index holds a
// value other than "-999999" (a blank index places nothing either).
bool LobeHasBeenPlaced(const CamTest& test);

// Choosing cam design `name` (not "Custom"): asks first when a lobe has
// been placed, then loads the layout into the test; a layout of more than
// 50 lobes is refused and the test keeps its layout. False (after any
// message) when the previous choice must come back.
bool ChooseCamDesign(const ProgramFolder& folder, const std::string& name, CamTest& test, Dialogs& dialogs);

// Captions of the three detail buttons of the electronic settings group.
inline constexpr const char* kBoreDetailsCaption = "Lifter Bore Angle Details";
inline constexpr const char* kLayoutDetailsCaption = "Camshaft Layout Details";
inline constexpr const char* kFollowerDetailsCaption = "See Plus Version Details";

}  // namespace lobrix
