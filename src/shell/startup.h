// One run of the program: the start-up work of the main window's first
// activation (settings, the reload or recovery question, the shutdown
// marker), the exit sequence with its questions, and the title rule. The
// windows only show what these routines decide.
#pragma once

#include <functional>
#include <string>

#include "shell/app_context.h"

namespace lobrix {

inline constexpr const char* kCurrentTestFileName = "LXCURDAT.QVX";
inline constexpr const char* kShutdownMarkerName = "~~ok~~.qvx";

// How the run reaches the test files; the front end fills it with the test
// file routines, a test with doubles.
struct TestFileHooks {
  // Reads a test file in current-test mode into ctx.test; false when the
  // file is missing or not a test file (the test is then left as it was).
  std::function<bool(AppContext&, const std::string& path)> readCurrentTest;
  // Opens a test by name as Open does (clears `changed`); false on failure.
  std::function<bool(AppContext&, const std::string& path)> openTest;
  // Writes ctx.test as the current-test file; empty on success.
  std::function<std::string(AppContext&, const std::string& path)> writeCurrentTest;
  // Saves the test as menu Save does; false when it was not saved.
  std::function<bool(AppContext&)> saveTest;
};

// The main window's title: the fixed part, three blanks, "[ name ]"; a name
// longer than 30 characters takes the fixed part down to 20 characters.
std::string MainTitle(const RunState& run, const std::string& testName);

// Steps 2 to 4 of the first activation: the viewer paths, the configuration
// (the first read error is shown once), the preferences.
void ReadStartupSettings(AppContext& ctx);

enum class ReloadQuestion { None, LoadLast, Recover };
// Which question the reload step asks: the recovery question when the
// shutdown marker is missing, the plain one when it exists and a test was
// loaded, none otherwise.
ReloadQuestion DecideReloadQuestion(const AppContext& ctx);

struct ReloadOutcome {
  ReloadQuestion asked = ReloadQuestion::None;
  bool loaded = false;  // the current-test file was read
  bool openedCommandLine = false;
};

// Steps 5 to 8: the question, the reload, the marker deleted, `changed`
// restored. With a test named on the command line, that test is opened
// instead of the plain reload question; after a crash the recovery question
// is still asked first and a Yes keeps the recovered test.
ReloadOutcome RunReloadStep(AppContext& ctx, const TestFileHooks& hooks, const std::string& commandLineTest = {});

// Iterations of an empty loop that fit in `seconds` on the monotonic clock;
// stops at `limit` iterations whatever the clock says.
long long MeasureSpeedCount(Clock& clock, double seconds = 0.6, long long limit = 2'000'000'000LL);

// What the window must show after an activation (the engine decides, the
// window shows).
struct ActivationPlan {
  bool firstTime = false;         // the one-time start-up work ran now
  bool showWarning = false;       // the WARNING.TXT window (once per run)
  bool showBeginnerHelp = false;  // the "Beginner Level Help" box (once per run)
  bool refresh = false;           // update the main screen and the title
  ReloadOutcome reload;
};

// Runs every time the main window becomes active: counts `activeCount` (up
// to 100); the first time also runs the one-time start-up work.
ActivationPlan OnMainWindowActivated(AppContext& ctx, const TestFileHooks& hooks,
                                     const std::string& commandLineTest = {});

// The "Beginner Level Help" box.
void ShowBeginnerHelp(Dialogs& dialogs);

// The decimal check after the warning window: 2.3333 under "##.000" must not
// hold a comma. `format` is the formatter in use (the program's own by
// default; a test can put in one that writes a comma).
using NumberFormatter = std::function<std::string(double, const std::string& pattern)>;
bool DecimalSeparatorIsComma(const NumberFormatter& format);
NumberFormatter ProgramNumberFormatter();

// The texts of the "Critical Problem Encountered" window, one per paragraph.
std::vector<std::string> CriticalProblemParagraphs();

// The warning window's text file: caption and text (fields 3 to 18, each
// followed by CR LF). Missing file: empty caption and text.
struct WarningText {
  std::string caption;
  std::string text;
};
WarningText ReadWarningText(const ProgramFolder& folder);

enum class ExitDecision { KeepRunning, Quit };

// The exit questions and files (steps 2 to 5; the caller commits the field
// being edited before and ends the program after a Quit).
ExitDecision RunExit(AppContext& ctx, const TestFileHooks& hooks, const std::string& folderTerm = "Customer");

// Writes the current-test file, the viewer paths, the configuration and,
// only when the current test and configuration were written, the shutdown
// marker. Failures are not reported; returns true when the marker was
// written.
[[nodiscard]] bool WriteExitFiles(AppContext& ctx, const TestFileHooks& hooks);

// Populates the program folder from the installation data. The installed
// marker only counts for a folder in first use: a folder that was already
// in use and lost its marker (a run that did not end normally) keeps it
// missing. Empty on success.
std::string PrepareProgramFolder(const std::string& root, const std::string& installDir);

}  // namespace lobrix
