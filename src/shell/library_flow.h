// The File menu's library commands as the program runs them on the one
// current test: Open, Save, Save As, New and the test history. The windows
// gather the user's choices; these routines decide, ask, write and record.
#pragma once

#include <optional>
#include <string>

#include "files/history.h"
#include "files/library.h"
#include "files/new_test.h"
#include "shell/app_context.h"

namespace lobrix {

// The folder term of captions and messages ("Customer" by default).
std::string FolderTerm(const AppContext& ctx);

// The type-of-cam-data list entry of the current test; empty when the list
// cannot be read.
std::string FileTypeText(const AppContext& ctx);
// The same for another test (a previewed one).
std::string FileTypeText(const AppContext& ctx, const CamTest& test);

// Records the current test in the history.
void RecordInHistory(AppContext& ctx, HistoryRow row);

// ---- Save ------------------------------------------------------------------------

enum class SaveOutcome {
  Saved,
  NeedsSaveAs,  // the test has no file of its own yet: Save As instead
  Refused,      // an example test (the message was shown)
  Failed,       // the write failed (the message was shown)
};
// Menu Save: writes the test to the file it came from.
SaveOutcome SaveCurrentTest(AppContext& ctx);

struct SaveAsRequest {
  std::string subFolder;      // the sub-folder chosen, empty when none
  std::string name;           // the name typed
  bool onlyExamples = false;  // the folder list holds nothing but "EXAMPLES"
};
enum class SaveAsOutcome {
  Saved,     // written; the window closes
  StayOpen,  // refused or answered No; the window stays
  Close,     // Cancel at the replace question; the window closes, nothing written
};
// The Save a Test File window's OK.
SaveAsOutcome SaveTestAs(AppContext& ctx, const SaveAsRequest& request);
// Save As through the system file dialog: the chosen path.
bool SaveTestToPath(AppContext& ctx, const std::string& path);

// ---- Open ----------------------------------------------------------------------

enum class BeforeOpen { Proceed, SaveFirst, Cancel };
// "Update Current File before Opening New Test": asked when the test has
// unsaved changes. SaveFirst: the Save a Test File window opens instead.
BeforeOpen AskBeforeOpen(AppContext& ctx);

// The Open window's check of the choice: a folder and a file picked (a
// message says which is missing).
bool OpenChoiceMade(AppContext& ctx, const std::string& subFolder, const std::string& fileName);
// The Open window's Open: checks the choice, reads the test, records it.
// True when the chosen test is now the current one.
bool OpenChosenTest(AppContext& ctx, const std::string& subFolder, const std::string& fileName);
// Opens a test by its path (the history, the system dialog, a volume).
bool OpenTestPath(AppContext& ctx, const std::string& path, HistoryRow row = HistoryRow::Current);

// ---- Removable volumes ---------------------------------------------------------------

// Menu captions of the removable-volume commands for `volume` ("" when none
// is mounted).
// The captions name the first removable drive mounted, or say plainly that
// none is; with none, Open and Save both tell so and do nothing more.
std::string OpenFromVolumeCaption(const std::string& volume);
std::string SaveToVolumeCaption(const std::string& volume);
inline constexpr const char* kNoVolumeMessage =
    "No removable drive is mounted.  Insert the disk or stick and try again.";
// Writes a copy of the test under its name on the volume; the test keeps
// its own file.
bool SaveToVolume(AppContext& ctx, const std::string& volume);

// ---- New test -------------------------------------------------------------------

enum class BeforeNew { OpenWindow, SaveAsFirst, Stop };
// Asks about unsaved changes before the window opens; Yes saves first.
BeforeNew AskBeforeNew(AppContext& ctx);

enum class NewTestOutcome {
  Started,      // the new test is the current test; the window closes
  StayOpen,     // a check failed (message shown); the current test is unchanged
  ResetDesign,  // the cam design was not found: its choice goes back to the first
  FocusTiming,  // the cam timing value is out of range: focus its box
};
// "Start New Test". Every check runs before the current test changes.
NewTestOutcome StartNewTest(AppContext& ctx, const NewTestRequest& request, bool onlyExamples);

// ---- History --------------------------------------------------------------------------

// The history rows the window shows (slots 0 to historySize - 1).
inline History& HistoryOf(AppContext& ctx) { return ctx.run.config.history; }

}  // namespace lobrix
