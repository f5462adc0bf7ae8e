/*
 * Exercises the shell's startup and exit paths against a temporary program folder, scripted
 * dialogs and a clock that does not move. Most tests build a Session, seed files such as the
 * configuration, the shutdown marker and LXCURDAT.QVX, then call OnMainWindowActivated or RunExit
 * and check the returned plan or decision, the dialogs shown and the files left behind. Reading,
 * opening, writing and saving a test all go through the TestFileHooks that FakeHooks builds, so no
 * real test format is involved. Some tests chain several runs over one folder to show how the
 * marker written last at exit and deleted at start decides the next start's question.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

// Test-file doubles: a "test file" is any file whose first line is "TEST";
// its second line is the test's name.
TestFileHooks FakeHooks(int* saves = nullptr, bool saveWorks = true) {
  TestFileHooks h;
  // Fails when the file cannot be read or its first line is not "TEST"; a file holding only "TEST"
  // gives an empty test name rather than failing.
  h.readCurrentTest = [](AppContext& ctx, const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return false;
    auto lines = SplitLines(*bytes);
    if (lines.empty() || lines[0] != "TEST") return false;
    ctx.test.testName = lines.size() > 1 ? lines[1] : "";
    return true;
  };
  // Captures its own copy of the read hook so opening parses exactly as reading does, then clears
  // the changed flag; a reload through this hook therefore leaves the test unchanged.
  h.openTest = [read = h.readCurrentTest](AppContext& ctx, const std::string& path) {
    if (!read(ctx, path)) return false;
    ctx.test.changed = false;
    return true;
  };
  // Writes the name back in the same two-line layout the read hook expects; the returned string is
  // empty on success, as the ASSERT_EQ(..., "") checks throughout rely on.
  h.writeCurrentTest = [](AppContext& ctx, const std::string& path) {
    return WriteLinesAtomic(path, {"TEST", ctx.test.testName});
  };
  // Counts every save attempt, including failed ones, so a test can see that a save was tried; the
  // changed flag is cleared only when the save is set to work.
  h.saveTest = [saves, saveWorks](AppContext& ctx) {
    if (saves) ++*saves;
    if (saveWorks) ctx.test.changed = false;
    return saveWorks;
  };
  return h;
}

// Members are initialised in declaration order, so dir, dialogs and clock must stay above ctx,
// which is built from all three.
struct Session {
  TempDir dir;
  ScriptedDialogs dialogs;
  FakeClock clock;
  AppContext ctx{ProgramFolder(dir.Root()), dialogs, clock};
  Session() { ctx.run.speedCount = 1; }  // the fake clock never moves
  std::string Path(const char* name) { return dir.Path(name); }
};

// A 30-character name keeps the full "v3.2" in the fixed part, while a 31-character name loses its
// last character ("v3."); the spacing and brackets around the name stay the same.
TEST(Title, FixedPartShortenedForLongNames) {
  RunState run;
  EXPECT_EQ(MainTitle(run, "sbc 350.qvx"), "  Tervane Lobrix v3.2   [ sbc 350.qvx ]");
  std::string name30(30, 'a'), name31(31, 'b');
  EXPECT_EQ(MainTitle(run, name30), "  Tervane Lobrix v3.2   [ " + name30 + " ]");
  EXPECT_EQ(MainTitle(run, name31), "  Tervane Lobrix v3.   [ " + name31 + " ]");
}

// An empty folder has no shutdown marker, so startup treats the last run as unclean and asks the
// recovery question; with no LXCURDAT.QVX present, even a Yes loads nothing.
TEST(Startup, FirstRunInEmptyFolderAsksRecoveryAndStartsWithoutTest) {
  Session r;
  r.dialogs.ExpectQuestion("Do you want to load the available test data", Answer::Yes);
  ActivationPlan plan = OnMainWindowActivated(r.ctx, FakeHooks());
  EXPECT_TRUE(plan.firstTime);
  EXPECT_EQ(plan.reload.asked, ReloadQuestion::Recover);
  EXPECT_FALSE(plan.reload.loaded);
  EXPECT_FALSE(r.ctx.run.testLoaded);
  EXPECT_TRUE(r.dialogs.AllAnswered());
  // Transcript() records the dialogs in the order they were shown, so index 0 is the first
  // question asked.
  EXPECT_EQ(r.dialogs.Transcript()[0].title, "Load Available Data for Last Test ?");
  EXPECT_EQ(r.dialogs.Transcript()[0].text,
            "Do you want to load the available test data for the test you were running when the program last shut "
            "down ?\rIt appears that you did not Exit the Cam program normally, and you may not have had a chance "
            "to save your test data.  Much of your data may have been saved by the program in a temporary file and "
            "can be recovered.");
}

// A clean marker plus testLoaded in the configuration leads to the "Load Last Test ?" question
// rather than to recovery.
TEST(Startup, CleanShutdownWithLoadedTestAsksToReloadAndDeletesMarker) {
  Session r;
  Configuration c;
  c.testLoaded = true;
  ASSERT_EQ(WriteConfiguration(r.ctx.folder, c), "");
  ASSERT_EQ(WriteLinesAtomic(r.Path("~~OK~~.QVX"), {"Shutdown OK"}), "");  // any case
  ASSERT_EQ(WriteLinesAtomic(r.Path("LXCURDAT.QVX"), {"TEST", "sbc.qvx"}), "");
  r.dialogs.ExpectQuestion("Do you want to load the test which you were running", Answer::Yes);
  ActivationPlan plan = OnMainWindowActivated(r.ctx, FakeHooks());
  EXPECT_EQ(r.dialogs.Transcript()[0].title, "Load Last Test ?");
  EXPECT_TRUE(plan.reload.loaded);
  EXPECT_TRUE(r.ctx.run.testLoaded);
  EXPECT_EQ(r.ctx.test.testName, "sbc.qvx");
  // A reload goes through openTest, so the test comes back unchanged, unlike a recovered test.
  EXPECT_FALSE(r.ctx.test.changed);
  // The marker is removed as soon as startup reads it, so if this run is killed, the next start
  // finds no marker.
  EXPECT_FALSE(FileExists(r.Path("~~OK~~.QVX")));
  EXPECT_TRUE(plan.showWarning);
}

// No configuration is written here, so testLoaded keeps its default; with a clean marker no
// question is asked at all.
TEST(Startup, CleanShutdownWithoutTestAsksNothing) {
  Session r;
  ASSERT_EQ(WriteLinesAtomic(r.Path("~~ok~~.qvx"), {"Shutdown OK"}), "");
  ActivationPlan plan = OnMainWindowActivated(r.ctx, FakeHooks());
  EXPECT_EQ(plan.reload.asked, ReloadQuestion::None);
  EXPECT_TRUE(r.dialogs.Transcript().empty());
}

TEST(Startup, NoToReloadClearsTestLoadedSoTheNextStartDoesNotAsk) {
  Session r;
  Configuration c;
  c.testLoaded = true;
  EXPECT_EQ(WriteConfiguration(r.ctx.folder, c), "");
  EXPECT_EQ(WriteLinesAtomic(r.Path("~~ok~~.qvx"), {"Shutdown OK"}), "");
  r.dialogs.ExpectQuestion("Do you want to load the test", Answer::No);
  OnMainWindowActivated(r.ctx, FakeHooks());
  // Answering No clears run.testLoaded at once; the configuration that WriteExitFiles then writes
  // carries false, so the following start skips the question.
  EXPECT_FALSE(r.ctx.run.testLoaded);
  ASSERT_TRUE(WriteExitFiles(r.ctx, FakeHooks()));
  Configuration after;
  ReadConfiguration(r.ctx.folder, after);
  EXPECT_FALSE(after.testLoaded);
}

TEST(Startup, FailedReloadClearsTestLoaded) {
  Session r;
  Configuration c;
  c.testLoaded = true;
  EXPECT_EQ(WriteConfiguration(r.ctx.folder, c), "");
  EXPECT_EQ(WriteLinesAtomic(r.Path("~~ok~~.qvx"), {"Shutdown OK"}), "");
  // The first line is not "TEST", so the fake read hook fails and the failed reload must also
  // clear testLoaded.
  EXPECT_EQ(WriteLinesAtomic(r.Path("LXCURDAT.QVX"), {"not a test"}), "");
  r.dialogs.ExpectQuestion("Do you want to load the test", Answer::Yes);
  ActivationPlan plan = OnMainWindowActivated(r.ctx, FakeHooks());
  EXPECT_FALSE(plan.reload.loaded);
  EXPECT_FALSE(r.ctx.run.testLoaded);
}

TEST(Startup, RecoveredTestIsMarkedChanged) {
  Session r;
  // No marker is written, so this is the recovery path; a recovered test is expected to be marked
  // changed because its data may never have been saved.
  EXPECT_EQ(WriteLinesAtomic(r.Path("LXCURDAT.QVX"), {"TEST", "crashed.qvx"}), "");
  r.dialogs.ExpectQuestion("available test data", Answer::Yes);
  OnMainWindowActivated(r.ctx, FakeHooks());
  EXPECT_TRUE(r.ctx.run.testLoaded);
  EXPECT_TRUE(r.ctx.test.changed);
}

TEST(Startup, ConfigurationErrorShownOnce) {
  Session r;
  auto lines = ConfigurationLines(Configuration{});
  // Two lines are broken, yet only one message is expected: reading the configuration reports at
  // most once.
  lines[0] = "bad";
  lines[1] = "worse";
  // The mixed-case name is the configuration file's name as the Exit tests also find it.
  EXPECT_EQ(WriteLinesAtomic(r.Path("lxconFig.QVX"), lines), "");
  EXPECT_EQ(WriteLinesAtomic(r.Path("~~ok~~.qvx"), {"Shutdown OK"}), "");
  OnMainWindowActivated(r.ctx, FakeHooks());
  EXPECT_EQ(r.dialogs.Messages(), std::vector<std::string>{"Possible Error reading Configuration File. 13"});
}

TEST(Startup, LaterActivationsCountButDoNotRepeatStartup) {
  Session r;
  Configuration c;
  c.beginnerMode = true;
  EXPECT_EQ(WriteConfiguration(r.ctx.folder, c), "");
  EXPECT_EQ(WriteLinesAtomic(r.Path("~~ok~~.qvx"), {"Shutdown OK"}), "");
  ActivationPlan first = OnMainWindowActivated(r.ctx, FakeHooks());
  EXPECT_TRUE(first.showBeginnerHelp);
  // Every later activation only asks for a refresh: no warning, no beginner help, no dialogs.
  for (int i = 0; i < 150; ++i) {
    ActivationPlan later = OnMainWindowActivated(r.ctx, FakeHooks());
    EXPECT_FALSE(later.firstTime);
    EXPECT_FALSE(later.showWarning);
    EXPECT_FALSE(later.showBeginnerHelp);
    EXPECT_TRUE(later.refresh);
  }
  // One first activation plus 150 later ones make 151, yet the count ends at 100, so the count
  // stops growing at 100.
  EXPECT_EQ(r.ctx.run.activeCount, 100);
  EXPECT_TRUE(r.dialogs.Transcript().empty());
}

TEST(Startup, CommandLineTestOpensInsteadOfReloadQuestion) {
  Session r;
  Configuration c;
  c.testLoaded = true;
  EXPECT_EQ(WriteConfiguration(r.ctx.folder, c), "");
  EXPECT_EQ(WriteLinesAtomic(r.Path("~~ok~~.qvx"), {"Shutdown OK"}), "");
  EXPECT_EQ(WriteLinesAtomic(r.Path("given.qvx"), {"TEST", "given.qvx"}), "");
  // Passing a path makes startup open that file through openTest instead of asking to reload, even
  // though testLoaded and a clean marker would otherwise lead to the question.
  ActivationPlan plan = OnMainWindowActivated(r.ctx, FakeHooks(), r.Path("given.qvx"));
  EXPECT_TRUE(plan.reload.openedCommandLine);
  EXPECT_EQ(r.ctx.test.testName, "given.qvx");
  EXPECT_TRUE(r.ctx.run.testLoaded);
  EXPECT_TRUE(r.dialogs.Transcript().empty());
}

TEST(Startup, SpeedCountUsesMonotonicClockAndLimit) {
  FakeClock still;
  // A clock that never advances cannot end the measurement by time, so it stops at the given limit
  // of 1000.
  EXPECT_EQ(MeasureSpeedCount(still, 0.6, 1000), 1000);
  SystemClock real;
  // With the real clock and a 0.01 window, the count must get past 1.
  EXPECT_GT(MeasureSpeedCount(real, 0.01), 1);
}

TEST(Startup, DecimalCheckUsesTheGivenFormatter) {
  // The formatter decides: the program's own gives a point, while one that returns "2,333" counts
  // as a comma.
  EXPECT_FALSE(DecimalSeparatorIsComma(ProgramNumberFormatter()));
  EXPECT_TRUE(DecimalSeparatorIsComma([](double, const std::string&) { return std::string("2,333"); }));
  EXPECT_EQ(CriticalProblemParagraphs().size(), 8u);
}

TEST(Startup, WarningTextReadsEighteenFields) {
  Session r;
  std::filesystem::create_directories(r.Path("TEXT"));
  std::vector<std::string> lines = {"Caption", "unused"};
  for (int i = 3; i <= 18; ++i) lines.push_back("line " + std::to_string(i));
  lines.push_back("not read");
  EXPECT_EQ(WriteLinesAtomic(r.Path("TEXT/warning.txt"), lines), "");
  WarningText w = ReadWarningText(r.ctx.folder);
  EXPECT_EQ(w.caption, "Caption");
  EXPECT_EQ(w.text.substr(0, 16), "line 3\r\nline 4\r\n");
  EXPECT_EQ(w.text.find("not read"), std::string::npos);
  EXPECT_EQ(w.text.substr(w.text.size() - 9), "line 18\r\n");
}

// ---- Exit ---------------------------------------------------------------

TEST(Exit, NoOrCancelAtQuitKeepsRunning) {
  // Both No and Cancel at the quit question keep the program running and write no marker.
  for (Answer a : {Answer::No, Answer::Cancel}) {
    Session r;
    r.dialogs.ExpectQuestion("Quit Lobrix ?", a);
    EXPECT_EQ(RunExit(r.ctx, FakeHooks()), ExitDecision::KeepRunning);
    EXPECT_FALSE(FileExists(r.Path("~~ok~~.qvx")));
  }
}

// With an unchanged test, only the untitled quit question is shown; exit writes the current test
// with CR LF line ends, the marker, CamDur.QVX and a configuration that keeps testLoaded.
TEST(Exit, UnchangedTestWritesExitFilesWithMarkerLast) {
  Session r;
  r.ctx.test.testName = "sbc.qvx";
  r.ctx.run.testLoaded = true;
  r.dialogs.ExpectQuestion("Quit Lobrix ?", Answer::Yes);
  EXPECT_EQ(RunExit(r.ctx, FakeHooks()), ExitDecision::Quit);
  EXPECT_EQ(r.dialogs.Transcript().size(), 1u);
  EXPECT_EQ(r.dialogs.Transcript()[0].title, "");
  EXPECT_EQ(*ReadFileBytes(r.Path("LXCURDAT.QVX")), "TEST\r\nsbc.qvx\r\n");
  EXPECT_EQ(*ReadFileBytes(r.Path("~~ok~~.qvx")), "Shutdown OK\r\n");
  EXPECT_TRUE(FileExists(r.Path("CamDur.QVX")));
  Configuration c;
  ReadConfiguration(r.ctx.folder, c);
  EXPECT_TRUE(c.testLoaded);
}

TEST(Exit, SaveQuestionAnswers) {
  struct Case {
    Answer save;
    bool saveWorks;
    ExitDecision expected;
    int saves;
  };
  // Cancel keeps running without saving; No quits without saving; a working save quits after one
  // attempt; a failing save keeps running after one attempt.
  for (const Case& k :
       {Case{Answer::Cancel, true, ExitDecision::KeepRunning, 0}, Case{Answer::No, true, ExitDecision::Quit, 0},
        Case{Answer::Yes, true, ExitDecision::Quit, 1}, Case{Answer::Yes, false, ExitDecision::KeepRunning, 1}}) {
    Session r;
    r.ctx.test.testName = "mine.qvx";
    r.ctx.test.changed = true;
    int saves = 0;
    r.dialogs.ExpectQuestion("Quit Lobrix ?", Answer::Yes);
    r.dialogs.ExpectQuestion("Do you want to save your changes to mine.qvx", k.save);
    EXPECT_EQ(RunExit(r.ctx, FakeHooks(&saves, k.saveWorks)), k.expected);
    EXPECT_EQ(saves, k.saves);
    EXPECT_EQ(r.dialogs.Transcript()[1].title, "Save Changes ?");
    // The marker exists exactly when the decision is to quit.
    EXPECT_EQ(FileExists(r.Path("~~ok~~.qvx")), k.expected == ExitDecision::Quit);
  }
}

// Answering No to the save question discards the changes: the current-test
// file written at exit holds the test as it was saved, so the next start's
// "Load Last Test" does not bring the discarded changes back unmarked.
TEST(Exit, DiscardedChangesAreNotWrittenAsTheCurrentTest) {
  Session r;
  ASSERT_EQ(WriteLinesAtomic(r.Path("mine.qvx"), {"TEST", "mine.qvx"}), "");
  r.ctx.test.testPath = r.Path("mine.qvx");
  r.ctx.test.testName = "mine.qvx (with discarded changes)";
  r.ctx.test.changed = true;
  r.dialogs.ExpectQuestion("Quit Lobrix ?", Answer::Yes);
  r.dialogs.ExpectQuestion("Do you want to save your changes to", Answer::No);
  EXPECT_EQ(RunExit(r.ctx, FakeHooks()), ExitDecision::Quit);
  // The current-test file holds what mine.qvx holds on disk, not the in-memory name with the
  // discarded changes.
  EXPECT_EQ(*ReadFileBytes(r.Path("LXCURDAT.QVX")), "TEST\r\nmine.qvx\r\n");

  // A test never written keeps what it holds: there is nothing else.
  Session unsaved;
  // gone.qvx is never created, so there is no saved copy to fall back on and the in-memory name is
  // written.
  unsaved.ctx.test.testPath = unsaved.Path("gone.qvx");
  unsaved.ctx.test.testName = "gone.qvx";
  unsaved.ctx.test.changed = true;
  unsaved.dialogs.ExpectQuestion("Quit Lobrix ?", Answer::Yes);
  unsaved.dialogs.ExpectQuestion("Do you want to save your changes to", Answer::No);
  EXPECT_EQ(RunExit(unsaved.ctx, FakeHooks()), ExitDecision::Quit);
  EXPECT_EQ(*ReadFileBytes(unsaved.Path("LXCURDAT.QVX")), "TEST\r\ngone.qvx\r\n");
}

TEST(Exit, ExamplesAreProtected) {
  Session r;
  r.ctx.test.testName = "sbc.qvx";
  r.ctx.test.testFolder = "Examples";
  r.ctx.test.changed = true;
  int saves = 0;
  r.dialogs.ExpectQuestion("Quit Lobrix ?", Answer::Yes);
  r.dialogs.ExpectQuestion("save your changes", Answer::Yes);
  // Saving into the Examples folder is refused before saveTest is reached: zero save attempts, one
  // message, and the program keeps running.
  EXPECT_EQ(RunExit(r.ctx, FakeHooks(&saves)), ExitDecision::KeepRunning);
  EXPECT_EQ(saves, 0);
  ASSERT_EQ(r.dialogs.Messages().size(), 1u);
  EXPECT_EQ(r.dialogs.MessageTitles()[0], "Can't Save Changes to Customer Examples");
  EXPECT_EQ(r.dialogs.Messages()[0],
            "You can not save changes to the Example Customer.\r\rTo save changes to the test file sbc.qvx, you must "
            "click on File, then Save As at the Main Screen, then choose a different Customer or Add a new Customer "
            "to save this test file to.");
}

TEST(Exit, MarkerNotWrittenWhenCurrentTestCannotBeWritten) {
  Session r;
  TestFileHooks h = FakeHooks();
  h.writeCurrentTest = [](AppContext&, const std::string&) { return std::string("disk full"); };
  // A non-empty string from the write hook is a failure, and WriteExitFiles returns false.
  EXPECT_FALSE(WriteExitFiles(r.ctx, h));
  EXPECT_FALSE(FileExists(r.Path("~~ok~~.qvx")));
  // The configuration is still written, so it is written before the current test, while the
  // marker, which comes after, is skipped.
  EXPECT_TRUE(FileExists(r.Path("lxconFig.QVX")));
}

// All three contexts share the first session's folder: the first writes a clean exit, the second
// deletes the marker when it starts, and the third finds no marker.
TEST(Exit, KilledRunIsOfferedRecoveryOnNextStart) {
  Session first;
  first.ctx.run.testLoaded = true;
  first.ctx.test.testName = "work.qvx";
  ASSERT_TRUE(WriteExitFiles(first.ctx, FakeHooks()));

  // Second run: starts, deletes the marker, then dies without exit.
  ScriptedDialogs d2;
  FakeClock c2;
  AppContext second(ProgramFolder(first.dir.Root()), d2, c2);
  second.run.speedCount = 1;
  d2.ExpectQuestion("Do you want to load the test", Answer::Yes);
  OnMainWindowActivated(second, FakeHooks());
  EXPECT_FALSE(FileExists(first.Path("~~ok~~.qvx")));

  // Third run: the recovery question.
  ScriptedDialogs d3;
  FakeClock c3;
  AppContext third(ProgramFolder(first.dir.Root()), d3, c3);
  third.run.speedCount = 1;
  d3.ExpectQuestion("available test data", Answer::Yes);
  ActivationPlan plan = OnMainWindowActivated(third, FakeHooks());
  EXPECT_EQ(plan.reload.asked, ReloadQuestion::Recover);
  EXPECT_EQ(third.test.testName, "work.qvx");
  // The third run recovers work.qvx from the current-test file that the first run wrote, and marks
  // it changed.
  EXPECT_TRUE(third.test.changed);
}

TEST(ProgramFolderSetup, FreshFolderTakesInstalledMarkerButUsedFolderKeepsItMissing) {
  TempDir install;
  EXPECT_EQ(WriteLinesAtomic(install.Path("~~ok~~.qvx"), {"Shutdown OK"}), "");
  EXPECT_EQ(WriteLinesAtomic(install.Path("lxconFig.QVX"), {" 0 "}), "");
  TempDir home;
  std::string root = home.Path("lobrix");
  // A folder that does not exist yet is created and filled from the installation, marker included.
  ASSERT_EQ(PrepareProgramFolder(root, install.Root()), "");
  EXPECT_TRUE(FileExists(root + "/~~ok~~.qvx"));
  // The run deletes the marker and is killed; the next start must not get
  // the installed marker back.
  std::filesystem::remove(root + "/~~ok~~.qvx");
  // Preparing an existing folder again must not copy the installed marker back in, or a killed run
  // would look like a clean shutdown.
  ASSERT_EQ(PrepareProgramFolder(root, install.Root()), "");
  EXPECT_FALSE(FileExists(root + "/~~ok~~.qvx"));
}

}  // namespace
}  // namespace lobrix
