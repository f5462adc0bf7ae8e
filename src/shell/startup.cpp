/*
 * Runs the program's start and end. The first activation reads the settings, asks the reload or
 * recovery question and measures the speed; the exit path asks about saving and writes the exit
 * files. The shutdown marker joins the two: WriteExitFiles writes it only after the current test
 * and configuration were written, and RunReloadStep deletes it once read, so a start without it
 * means the last run did not end normally. Test files are reached only through TestFileHooks, and
 * an empty hook counts as a failure.
 */
#include "shell/startup.h"

#include <filesystem>
#include <system_error>

#include "base/text.h"
#include "base/text_file.h"
#include "shell/prefs_adapter.h"

namespace lobrix {

namespace {

// Every folder-file name in this file goes through this, so all of them reach Path with a leading
// backslash.
std::string InFolder(const char* name) { return std::string("\\") + name; }

const char* const kRecoverTitle = "Load Available Data for Last Test ?";
const char* const kLoadLastTitle = "Load Last Test ?";

}  // namespace

std::string MainTitle(const RunState& run, const std::string& testName) {
  std::string fixed = run.productTitle;
  // Example: a 31-character name cuts the product title to its first 20 characters, a 30-character
  // name keeps it whole; a title shorter than 20 is kept whole by substr.
  if (testName.size() > 30) fixed = fixed.substr(0, 20);
  return fixed + "   " + "[ " + testName + " ]";
}

void ReadStartupSettings(AppContext& ctx) {
  ctx.run.viewerPaths = ReadViewerPaths(ctx.folder);
  ConfigReadResult result = ReadConfiguration(ctx.folder, ctx.run.config);
  // Only the first read error is shown, and start-up goes on with whatever ctx.run.config holds.
  if (result.firstError != 0) ctx.dialogs.Message(ConfigErrorMessage(result.firstError));
  ctx.run.beginnerMode = ctx.run.config.beginnerMode;
  // This flag from the configuration is what DecideReloadQuestion uses to pick the plain reload
  // question.
  ctx.run.testLoaded = ctx.run.config.testLoaded;
  ctx.test.testFolder = ctx.run.config.testFolder;
  // Preferences come last because ReadStartupPreferences takes the logo path from the
  // configuration read just above.
  ReadStartupPreferences(ctx);
}

ReloadQuestion DecideReloadQuestion(const AppContext& ctx) {
  // A missing marker means the last run did not get as far as writing it, so recovery is offered
  // whether or not a test was loaded.
  if (!FileExists(ctx.folder.Path(InFolder(kShutdownMarkerName)))) return ReloadQuestion::Recover;
  return ctx.run.testLoaded ? ReloadQuestion::LoadLast : ReloadQuestion::None;
}

ReloadOutcome RunReloadStep(AppContext& ctx, const TestFileHooks& hooks, const std::string& commandLineTest) {
  ReloadOutcome outcome;
  // Kept so the flag can be put back after the reads below.
  bool savedChanged = ctx.test.changed;
  ReloadQuestion question = DecideReloadQuestion(ctx);
  // A command-line test replaces the plain reload question but never the recovery one.
  if (!commandLineTest.empty() && question == ReloadQuestion::LoadLast) question = ReloadQuestion::None;
  outcome.asked = question;

  Answer answer = Answer::No;
  if (question == ReloadQuestion::Recover) {
    answer = ctx.dialogs.Question(
        "Do you want to load the available test data for the test you were running when the program last shut "
        "down ?\r"
        "It appears that you did not Exit the Cam program normally, and you may not have had a chance to save your "
        "test data.  Much of your data may have been saved by the program in a temporary file and can be "
        "recovered.",
        kRecoverTitle, QuestionButtons::YesNo, Answer::Yes);
  } else if (question == ReloadQuestion::LoadLast) {
    answer = ctx.dialogs.Question(
        "Do you want to load the test which you were running when you last shut down the program ?", kLoadLastTitle,
        QuestionButtons::YesNo, Answer::Yes);
  }

  if (question != ReloadQuestion::None) {
    if (answer == Answer::Yes) {
      // An empty readCurrentTest hook counts as a failed read.
      bool read = hooks.readCurrentTest && hooks.readCurrentTest(ctx, ctx.folder.Path(InFolder(kCurrentTestFileName)));
      // A reload that found no test leaves no test loaded.
      ctx.run.testLoaded = read;
      outcome.loaded = read;
    } else {
      // No also clears testLoaded, so the main screen starts without a test.
      ctx.run.testLoaded = false;
    }
  }

  std::error_code ec;
  // Removed whatever the answer, so a run that ends abnormally from here on is noticed at the next
  // start; the error_code keeps a missing file from throwing.
  std::filesystem::remove(ctx.folder.Path(InFolder(kShutdownMarkerName)), ec);

  ctx.test.changed = savedChanged;
  // A recovered test was never saved by the user: New or Open must ask
  // before it is discarded.
  if (question == ReloadQuestion::Recover && outcome.loaded) ctx.test.changed = true;

  // A recovered test wins over the command-line one; in every other case, including a refused or
  // failed recovery, the named test is opened, and a failed open leaves testLoaded as the reload
  // step set it.
  if (!commandLineTest.empty() && !(question == ReloadQuestion::Recover && outcome.loaded)) {
    if (hooks.openTest && hooks.openTest(ctx, commandLineTest)) {
      ctx.run.testLoaded = true;
      outcome.openedCommandLine = true;
    }
  }
  return outcome;
}

long long MeasureSpeedCount(Clock& clock, double seconds, long long limit) {
  double start = clock.MonotonicSeconds();
  long long count = 0;
  while (count < limit) {
    ++count;
    if (clock.MonotonicSeconds() - start >= seconds) break;
  }
  return count;
}

ActivationPlan OnMainWindowActivated(AppContext& ctx, const TestFileHooks& hooks, const std::string& commandLineTest) {
  ActivationPlan plan;
  RunState& run = ctx.run;
  // Capped at 100, so the count stays bounded however often the window is activated.
  if (run.activeCount < 100) ++run.activeCount;
  if (!run.startupDone) {
    plan.firstTime = true;
    ReadStartupSettings(ctx);
    plan.reload = RunReloadStep(ctx, hooks, commandLineTest);
    // A count already measured is kept, so the timing loop runs at most once per run.
    if (run.speedCount == 0) run.speedCount = MeasureSpeedCount(ctx.clock);
    plan.showWarning = true;
    run.startupDone = true;
  }
  // Every activation asks for a refresh, the first one or not.
  plan.refresh = true;
  // beginnerHelpShown makes the box come once per run even while beginner mode stays on.
  if (run.beginnerMode && !run.beginnerHelpShown) {
    plan.showBeginnerHelp = true;
    run.beginnerHelpShown = true;
  }
  return plan;
}

void ShowBeginnerHelp(Dialogs& dialogs) {
  dialogs.Message(
      "You can select Experienced User (turn off Beginner Level) at any time by clicking on Preferences shown at "
      "the top of the Main Menu.  However, until you are VERY comfortable with the program, we recommend you DO NOT "
      "do this.\r"
      "The program is set to 'Beginner User', which is very helpful if you are new to this program or computers.  "
      "Some features will be hidden to make the program less confusing, and more information messages will be "
      "given to familiarize you with the program.",
      "Beginner Level Help");
}

bool DecimalSeparatorIsComma(const NumberFormatter& format) {
  // The value is below 1000, so no group separator can appear; a comma can only be the decimal
  // separator.
  return format(2.3333, "##.000").find(',') != std::string::npos;
}

NumberFormatter ProgramNumberFormatter() {
  // The check runs through the program's own FormatPattern, so it tests what the program itself
  // will print.
  return [](double value, const std::string& pattern) { return FormatPattern(value, pattern); };
}

std::vector<std::string> CriticalProblemParagraphs() {
  return {
      "Your computer system is set to use commas (,) where decimal points (.) are typically used in numbers.",
      "    Numbers should be displayed     123.45",
      "    Your computer displays              123,45",
      "This will cause problems with this program, where it may not restart correctly and the program's History "
      "Log and other settings will be corrupted.",
      "Procedure to fix problem:",
      "1) Print this message by clicking on the 'Print' button below.  Then quit this program now by clicking on "
      "the 'Stop Program Now' button below.",
      "2) In Windows 95:  Click on 'Start', then 'Help', then select the 'Index' Help tab and type in 'number'.  "
      "Click on 'numbers format, changing' from the list presented.",
      "3) Click on the 'Click here [ ] to display properties for reginal settings'.  Then be sure to have selected "
      "the 'Numbers' tab to display the current 'Decimal Symbol'.  Change this to a period (.) and then click "
      "'OK'.",
  };
}

WarningText ReadWarningText(const ProgramFolder& folder) {
  WarningText w;
  auto bytes = ReadFileBytes(folder.Path("TEXT/WARNING.TXT"));
  if (!bytes) return w;
  FieldReader in(*bytes);
  // At most 18 fields are read; field 2 is skipped, and reading stops at the first field that
  // cannot be read, keeping what came before it.
  for (int field = 1; field <= 18; ++field) {
    auto f = in.ReadField();
    if (!f) break;
    if (field == 1)
      w.caption = *f;
    else if (field >= 3)
      w.text += *f + "\r\n";
  }
  return w;
}

ExitDecision RunExit(AppContext& ctx, const TestFileHooks& hooks, const std::string& folderTerm) {
  // Any answer but Yes, Cancel included, keeps the program running.
  Answer quit = ctx.dialogs.Question("Quit Lobrix ?", "", QuestionButtons::YesNoCancel, Answer::Yes);
  if (quit != Answer::Yes) return ExitDecision::KeepRunning;
  if (ctx.test.changed) {
    Answer save = ctx.dialogs.Question("Do you want to save your changes to " + ctx.test.testName, "Save Changes ?",
                                       QuestionButtons::YesNoCancel, Answer::Yes);
    if (save == Answer::Cancel) return ExitDecision::KeepRunning;
    if (save == Answer::Yes) {
      // The example folder, matched without regard to case, cannot be saved into; the user is
      // pointed to Save As and the exit stops.
      if (EqualsIgnoreCase(ctx.test.testFolder, "EXAMPLES")) {
        const std::string& t = folderTerm;
        ctx.dialogs.Message("You can not save changes to the Example " + t + ".\r\rTo save changes to the test file " +
                                ctx.test.testName +
                                ", you must click on File, then Save As at the Main Screen, then choose a different " +
                                t + " or Add a new " + t + " to save this test file to.",
                            "Can't Save Changes to " + t + " Examples");
        return ExitDecision::KeepRunning;
      }
      // A save that did not happen (cancelled, failed) keeps the program
      // running, so the changes are not lost unseen.
      if (!hooks.saveTest || !hooks.saveTest(ctx)) return ExitDecision::KeepRunning;
    } else {
      // Discarded changes stay discarded: the current-test file takes the
      // test as it was last saved, so "Load Last Test" at the next start
      // brings back what the file on disk holds. A test that was never
      // written has nothing to go back to and is kept as it is.
      if (hooks.openTest && !ctx.test.testPath.empty() && FileExists(ctx.test.testPath))
        hooks.openTest(ctx, ctx.test.testPath);
    }
  }
  // The program ends either way; a failed write leaves no shutdown marker,
  // so the next start offers the crash recovery.
  (void)WriteExitFiles(ctx, hooks);
  return ExitDecision::Quit;
}

bool WriteExitFiles(AppContext& ctx, const TestFileHooks& hooks) {
  // Without a writer hook the test part counts as failed, so no marker will be written.
  std::string testProblem = hooks.writeCurrentTest
                                ? hooks.writeCurrentTest(ctx, ctx.folder.Path(InFolder(kCurrentTestFileName)))
                                : std::string("no test writer");
  // Best-effort: without the file the viewers are looked for again.
  (void)WriteViewerPaths(ctx.folder, ctx.run.viewerPaths);
  // The run state is copied into the configuration before writing, so the next ReadStartupSettings
  // reads back these values.
  Configuration& config = ctx.run.config;
  config.beginnerMode = ctx.run.beginnerMode;
  config.testLoaded = ctx.run.testLoaded;
  config.testFolder = ctx.test.testFolder;
  config.prefsFolder = ctx.prefs.logoPath;
  std::string configProblem = WriteConfiguration(ctx.folder, config);
  // Either failure leaves the marker unwritten, and the next start then asks the recovery
  // question.
  if (!testProblem.empty() || !configProblem.empty()) return false;
  // True only when writing the marker reported no problem.
  return WriteLinesAtomic(ctx.folder.Path(InFolder(kShutdownMarkerName)), {"Shutdown OK"}).empty();
}

std::string PrepareProgramFolder(const std::string& root, const std::string& installDir) {
  ProgramFolder folder(root);
  // A folder holding the configuration or the current-test file has been used before.
  bool inUse =
      FileExists(folder.Path(InFolder(kConfigFileName))) || FileExists(folder.Path(InFolder(kCurrentTestFileName)));
  // Checked before PopulateProgramFolder, which may put the marker in place.
  bool markerBefore = FileExists(folder.Path(InFolder(kShutdownMarkerName)));
  std::string problem = PopulateProgramFolder(root, installDir);
  // Example: configuration present and marker absent, so the marker installed just now is removed
  // again and the recovery question survives.
  if (inUse && !markerBefore) {
    std::error_code ec;
    std::filesystem::remove(folder.Path(InFolder(kShutdownMarkerName)), ec);
  }
  return problem;
}

}  // namespace lobrix
