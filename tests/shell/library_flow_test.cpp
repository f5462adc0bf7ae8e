/*
 * Tests the test library flows on a program folder prepared from the installation data: opening,
 * saving and Save As, starting a new test, adding a test to the graph, the output menus, and
 * handing over foreign cam files. The `Library` fixture copies in the delivered examples and sets
 * the folder term to "Customer", which the expected messages repeat. Most tests open the SBC-HAND
 * example first and clear the dialogs so that only their own prompts are checked. History row 0 is
 * the current test's row and row 1 the one behind it. `NewTestFlow` keeps a copy of the opened
 * example to prove that refusals leave the test untouched.
 */
#include "shell/library_flow.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/virtual_follower.h"
#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "base/text_file.h"
#include "catalogue/catalogue.h"
#include "files/cam_numbers.h"
#include "forms/install_data.h"
#include "model/spec_ids.h"
#include "model/test_facts.h"
#include "shell/follower_flow.h"
#include "shell/graph_tests.h"
#include "shell/menu_commands.h"
#include "shell/startup.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary program folder, so saves and catalogue files never leak between
// tests.
class Library : public testing::Test {
 protected:
  void SetUp() override {
    // The empty string means the folder was prepared without error.
    ASSERT_EQ(PrepareProgramFolder(dir.Root(), LOBRIX_INSTALL_DATA), "");
    // This term appears wherever a message names a library folder, for example "the 'Examples'
    // Customer".
    ctx.prefs.folderTerm = "Customer";
  }
  std::string Example(const char* name) const { return LibraryPath(ctx.folder, "EXAMPLES", name); }
  // Clearing the dialogs drops whatever opening recorded, so later checks see only the test's own
  // prompts.
  void OpenExample() {
    ASSERT_TRUE(OpenTestPath(ctx, Example("SBC-HAND")));
    d.Clear();
  }
  std::string FirstHistoryPath() const { return ctx.run.config.history[0][kHistTestPath]; }

  TempDir dir;
  ScriptedDialogs d;
  FakeClock clock;
  // Depends on `dir`, `d` and `clock` being declared above it, since members are constructed in
  // declaration order.
  AppContext ctx{ProgramFolder(dir.Root()), d, clock};
};

// A test measured with the electronics whose follower types are unset gets
// them from its lifter type when it is opened: roller lifters a roller, the
// rest a flat tappet; a type already chosen is kept.
TEST_F(Library, OpeningAnElectronicsTestPreparesItsFollowers) {
  ASSERT_TRUE(OpenTestPath(ctx, Example("SBC-V8")));
  ASSERT_TRUE(IsElectronicsTest(ctx.test));
  const ListEntries lifters = ReadListFile(ctx.folder, kLifterType.menu, kLifterType.item, d);
  // Returns, as text, the index of the first lifter entry whose upper-cased text does or does not
  // contain "ROLL", or an empty string when none fits, which the assertion below catches.
  auto indexOf = [&](bool roller) {
    for (size_t i = 0; i < lifters.entries.size(); ++i)
      if ((ToUpperAscii(lifters.entries[i]).find("ROLL") != std::string::npos) == roller) return std::to_string(i);
    return std::string();
  };
  const SpecId exhaust = FollowerSpec(kFollowerType, FollowerBlock::Exhaust);
  struct Row {
    const char* label;
    bool rollerLifter;
    const char* storedType;  // "" unset
    const char* intake;
    const char* exhaust;
  };
  const Row rows[] = {
      {"roller lifter", true, "", "1", "1"},
      {"flat lifter", false, "", "0", "0"},
      {"chosen follower kept", true, "3", "3", "3"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    CamTest& t = ctx.test;
    t.SetSpec(kLifterType, indexOf(row.rollerLifter));
    ASSERT_FALSE(t.Spec(kLifterType).empty());
    t.SetSpec(kFollowerType, row.storedType);
    t.SetSpec(exhaust, row.storedType);
    t.SetSpec(kExhaustMatchesIntake, "False");
    // One file per row, for example "v8-r" for a roller lifter with unset followers or "v8-r3" for
    // the kept choice.
    const std::string path = dir.Path(std::string("v8-") + (row.rollerLifter ? "r" : "f") + row.storedType);
    ASSERT_TRUE(WriteTest(ctx, WriteTarget::SaveAs, path).ok);
    ASSERT_TRUE(OpenTestPath(ctx, path));
    EXPECT_EQ(ctx.test.Spec(kFollowerType), row.intake);
    EXPECT_EQ(ctx.test.Spec(exhaust), row.exhaust);
    // Filling unset followers also marks the exhaust as matching the intake; a chosen type keeps
    // the stored "False".
    EXPECT_EQ(ctx.test.Spec(kExhaustMatchesIntake), *row.storedType ? "False" : "True");
  }
}

// "Add Test" of the graph window: the picked test joins the history behind
// the current one, marked for graphing, and the graph turns to multiple
// tests; the current test stays. A file that is no test changes nothing.
TEST_F(Library, AddingATestToTheGraphMarksItBehindTheCurrentTest) {
  OpenExample();
  const CamTest current = ctx.test;
  SetGraphTestMode(ctx, TestMode::Single);
  // A plain letter is not a test file: adding it gives one message and leaves history row 1 empty
  // and the graph in single mode.
  ASSERT_EQ(WriteFileAtomic(dir.Path("letter.txt"), "Dear customer,\r\n"), "");
  EXPECT_FALSE(AddTestToGraph(ctx, dir.Path("letter.txt")));
  EXPECT_EQ(d.Messages().size(), 1u);
  EXPECT_TRUE(ctx.run.config.history[1][kHistTestPath].empty());
  EXPECT_EQ(GraphTestMode(ctx), TestMode::Single);

  ASSERT_TRUE(AddTestToGraph(ctx, Example("SBC-V8")));
  // The current test is compared as a whole value, so any change to it fails here.
  EXPECT_EQ(ctx.test, current);
  EXPECT_EQ(FirstHistoryPath(), Example("SBC-HAND"));
  EXPECT_EQ(ctx.run.config.history[1][kHistTestPath], Example("SBC-V8"));
  EXPECT_TRUE(IsMarked(ctx.run.config.history[1], kHistGraph));
  EXPECT_EQ(GraphTestMode(ctx), TestMode::Multiple);
}

TEST_F(Library, AnExampleIsNotSavedOverButSavesAsIntoAnotherFolder) {
  OpenExample();
  EXPECT_EQ(FirstHistoryPath(), Example("SBC-HAND"));
  auto before = ReadFileBytes(Example("SBC-HAND"));
  ctx.test.MarkChanged();
  // The example lives in the EXAMPLES folder, so Save refuses it and the file's bytes stay the
  // same.
  EXPECT_EQ(SaveCurrentTest(ctx), SaveOutcome::Refused);
  EXPECT_EQ(d.Messages(),
            std::vector<std::string>{"You can NOT save a test file to the 'Examples' Customer.  Use the 'Save As' "
                                     "command and save this test to a new Customer not called 'Examples'."});
  EXPECT_EQ(ReadFileBytes(Example("SBC-HAND")), before);

  d.Clear();
  EXPECT_EQ(SaveTestAs(ctx, {"EXAMPLES", "COPY1", true}), SaveAsOutcome::StayOpen);
  EXPECT_EQ(d.Messages()[0],
            "The program requires that you choose a different Customer Name than 'EXAMPLES'.  Mixing in your New "
            "Tests with the Examples provided with the program may cause confusion in the future.\r\rSelect 'Add New "
            "Customer' from the top of the list of Customers and enter a New Customer Name.  Customer Names can also "
            "be other catagories, like Engine Families (SBChev, BBChev, etc.).");
  d.Clear();
  // An empty folder name is refused before any file is written.
  EXPECT_EQ(SaveTestAs(ctx, {"", "COPY1", false}), SaveAsOutcome::StayOpen);
  EXPECT_EQ(d.Messages(), std::vector<std::string>{"You must choose a Customer first."});

  // Surrounding spaces are trimmed, so "  COPY1 " is saved as COPY1; the saved file becomes the
  // current test and history row 0, pushing the example to row 1.
  EXPECT_EQ(SaveTestAs(ctx, {"Shop A", "  COPY1 ", false}), SaveAsOutcome::Saved);
  const std::string saved = LibraryPath(ctx.folder, "Shop A", "COPY1");
  EXPECT_TRUE(fs::exists(saved));
  EXPECT_EQ(ctx.test.testPath, saved);
  EXPECT_EQ(ctx.test.testFolder, "Shop A");
  EXPECT_FALSE(ctx.test.changed);
  EXPECT_EQ(FirstHistoryPath(), saved);
  EXPECT_EQ(ctx.run.config.history[1][kHistTestPath], Example("SBC-HAND"));
}

// A test saved from the program is in the catalogue at once; without a
// catalogue no catalogue is made.
TEST_F(Library, SavingUpdatesTheCatalogueAtOnce) {
  OpenExample();
  ASSERT_EQ(SaveTestAs(ctx, {"Shop A", "COPY1", false}), SaveAsOutcome::Saved);
  // Saving does not create a catalogue when none exists yet.
  EXPECT_FALSE(fs::exists(ctx.folder.Path(kCatalogueFileName)));

  std::string notice, problem;
  std::optional<Catalogue> c = Catalogue::Open(ctx.folder, ctx.prefs, notice, problem);
  ASSERT_TRUE(c) << problem;
  c->Refresh();
  ASSERT_EQ(SaveTestAs(ctx, {"Shop A", "COPY2", false}), SaveAsOutcome::Saved);
  // Tests are found in the catalogue as "folder/name", and the copy carries the example's cam
  // number at once without a refresh.
  std::optional<CatalogueTest> saved = c->Find("Shop A/COPY2");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->camNumber, "HFT 220/227");
  ctx.test.SetSpec(kCamNumber, "HFT 999");
  ASSERT_EQ(SaveCurrentTest(ctx), SaveOutcome::Saved);
  EXPECT_EQ(c->Find("Shop A/COPY2")->camNumber, "HFT 999");
  // Saves have already updated the catalogue, so a refresh finds nothing changed.
  EXPECT_EQ(c->Refresh().changed, 0);
}

// Saving under a new name keeps what can be undone: it is the same test.
// Opening another test still forgets it.
TEST(RemovableDrive, CaptionsSayPlainlyWhenNoneIsMounted) {
  // An empty mount path gives the "(no removable drive mounted)" caption; otherwise the path is
  // shown followed by " Drive".
  EXPECT_EQ(OpenFromVolumeCaption(""), "Open from Removable Drive   (no removable drive mounted)");
  EXPECT_EQ(SaveToVolumeCaption(""), "Save to Removable Drive   (no removable drive mounted)");
  EXPECT_EQ(OpenFromVolumeCaption("/media/pat/STICK"), "Open from Removable Drive   (/media/pat/STICK Drive)");
  EXPECT_EQ(SaveToVolumeCaption("/media/pat/STICK"), "Save to Removable Drive   (/media/pat/STICK Drive)");
}

TEST_F(Library, SaveAsKeepsTheUndoSteps) {
  OpenExample();
  EditHistory& h = ctx.run.mainScreen.editing.history;
  const std::vector<LobeData> before = ctx.test.lobes;
  ctx.test.Lobe(0).Point(5).lift = ".333";
  // The step is recorded with the lobes as they were before the edit, which undo then restores.
  h.Record("Typing", before, ctx.test);
  ASSERT_TRUE(h.CanUndo());
  ASSERT_EQ(SaveTestAs(ctx, {"Shop", "RENAMED", false}), SaveAsOutcome::Saved);
  ASSERT_TRUE(h.CanUndo());
  EXPECT_EQ(h.Undo(ctx.test), UndoResult::Done);
  EXPECT_EQ(ctx.test.Lobe(0).Point(5).lift, before[0].Point(5).lift);

  // Saving to a path directly also keeps the history, so the undone step can be redone.
  ASSERT_TRUE(SaveTestToPath(ctx, LibraryPath(ctx.folder, "Shop", "AGAIN")));
  EXPECT_EQ(h.Redo(ctx.test), UndoResult::Done);
  EXPECT_EQ(ctx.test.Lobe(0).Point(5).lift, ".333");

  ASSERT_TRUE(OpenTestPath(ctx, Example("SBC-V8")));
  // Opening a different test clears the history, and undo then reports Nothing.
  EXPECT_EQ(h.Undo(ctx.test), UndoResult::Nothing);
}

TEST_F(Library, SaveAsAsksBeforeReplacingAndRefusesNamesLeavingTheLibrary) {
  OpenExample();
  ASSERT_EQ(SaveTestAs(ctx, {"Shop", "T1", false}), SaveAsOutcome::Saved);
  d.ExpectQuestion("This Test file already exists.  Do you want to replace it with the current Test specs", Answer::No);
  // No to replacing keeps the Save As window open; Cancel closes it; both leave the existing T1 as
  // it was.
  EXPECT_EQ(SaveTestAs(ctx, {"Shop", "T1", false}), SaveAsOutcome::StayOpen);
  d.ExpectQuestion("", Answer::Cancel);
  EXPECT_EQ(SaveTestAs(ctx, {"Shop", "T1", false}), SaveAsOutcome::Close);
  EXPECT_EQ(d.Transcript().back().title, "Test Name Already Exists");
  EXPECT_EQ(d.Transcript().back().icon, QuestionIcon::Warning);
  d.Clear();
  // A test name or folder containing ".." is refused with a message each, and nothing is written
  // outside the library.
  EXPECT_EQ(SaveTestAs(ctx, {"Shop", "../../escaped", false}), SaveAsOutcome::StayOpen);
  EXPECT_EQ(SaveTestAs(ctx, {"..", "escaped", false}), SaveAsOutcome::StayOpen);
  EXPECT_EQ(d.Messages().size(), 2u);
  EXPECT_FALSE(fs::exists(dir.Root() + "/escaped"));
}

TEST_F(Library, SaveWritesToTheFileTheTestCameFrom) {
  const std::string outside = dir.Path("elsewhere");
  fs::create_directories(outside);
  // Opened from a copy outside the library, Save writes back to that copy, and the library example
  // keeps the bytes of the installed one.
  fs::copy_file(Example("SBC-V8"), outside + "/V8");
  ASSERT_TRUE(OpenTestPath(ctx, outside + "/V8"));
  ctx.test.comments = "changed outside";
  ctx.test.MarkChanged();
  EXPECT_EQ(SaveCurrentTest(ctx), SaveOutcome::Saved);
  EXPECT_NE(ReadFileBytes(outside + "/V8")->find("changed outside"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(Example("SBC-V8")),
            ReadFileBytes(std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/SBC-V8"));
  // A test with no file of its own goes through Save As.
  ctx.test.testPath = ctx.folder.Root() + "/camdata/Untitled";
  ctx.test.testName = "Untitled";
  EXPECT_EQ(SaveCurrentTest(ctx), SaveOutcome::NeedsSaveAs);
}

TEST_F(Library, OpeningAsksAboutUnsavedChangesFirst) {
  OpenExample();
  // An unchanged test opens another without asking.
  EXPECT_EQ(AskBeforeOpen(ctx), BeforeOpen::Proceed);
  ctx.test.MarkChanged();
  d.ExpectQuestion(
      "Save your changes to SBC-HAND ?\r\rChanges you have made to SBC-HAND since you Opened it will be "
      "lost unless you save them now by clicking on Yes.",
      Answer::Cancel);
  EXPECT_EQ(AskBeforeOpen(ctx), BeforeOpen::Cancel);
  EXPECT_EQ(d.Transcript()[0].title, "Update Current File before Opening New Test");
  // The test name is checked first, then the folder, giving the two messages in that order.
  EXPECT_FALSE(OpenChosenTest(ctx, "EXAMPLES", ""));
  EXPECT_FALSE(OpenChosenTest(ctx, "", "SBC-V8"));
  EXPECT_EQ(d.Messages(), (std::vector<std::string>{"You must choose (click on) a Test before you can open it.",
                                                    "You must choose (click on) a Customer before you can open a "
                                                    "Test."}));
  EXPECT_TRUE(OpenChosenTest(ctx, "EXAMPLES", "SBC-V8"));
  EXPECT_EQ(ctx.test.testName, "SBC-V8");
  EXPECT_TRUE(ctx.run.testLoaded);
}

class NewTestFlow : public Library {
 protected:
  // Keeps the opened example in `before`, so each refusal can be checked by comparing the whole
  // test with it.
  void SetUp() override {
    Library::SetUp();
    OpenExample();
    before = ctx.test;
  }
  // A request that passes every check, which individual tests then spoil one field at a time.
  NewTestRequest Request() const {
    NewTestRequest r;
    r.subFolder = "My-Tests";
    r.fileName = "FIRST";
    r.camNumber = "CR-100";
    r.operatorName = "Pat";
    r.grind = "G-7";
    return r;
  }
  CamTest before;
};

TEST_F(NewTestFlow, RefusalsLeaveTheCurrentTestAsItWas) {
  NewTestRequest r = Request();
  r.subFolder = "EXAMPLES";
  EXPECT_EQ(StartNewTest(ctx, r, false), NewTestOutcome::StayOpen);
  r = Request();
  r.fileName = "  ";
  EXPECT_EQ(StartNewTest(ctx, r, false), NewTestOutcome::StayOpen);
  r.fileName = "a/b";
  EXPECT_EQ(StartNewTest(ctx, r, false), NewTestOutcome::StayOpen);
  r = Request();
  r.electronics = true;
  // With the electronics, the timing of 70 is below the 80 to 135 that the message asks for, so
  // the outcome sends focus to the timing field.
  r.choice = {0, "Custom", 0, "Int Centerline of 1st Lobe", "70", "", 0};
  EXPECT_EQ(StartNewTest(ctx, r, false), NewTestOutcome::FocusTiming);
  // A valid timing with an unknown design is refused with a design reset instead.
  r.choice = {3, "No Such Design", 0, "Int Centerline of 1st Lobe", "110", "", 0};
  EXPECT_EQ(StartNewTest(ctx, r, false), NewTestOutcome::ResetDesign);
  EXPECT_EQ(d.Messages(),
            (std::vector<std::string>{
                "The program requires that you choose a different Customer Name than 'EXAMPLES'.  Mixing in your New "
                "Tests with the Examples provided with the program may cause confusion in the future.",
                "You must enter a 'File Name for New Test' before starting a new test.",
                "The name you entered:\r\r      a/b\r\rCan not be used because it contains this character:\r\r      "
                "/\r\rEnter a different name.",
                "Cam Timing Value   MUST be set between 80 and 135 in the 'Specs for Electronic' section before "
                "starting a new test.",
                "Specs for Cam Type 'No Such Design' were not found.\r\rYou must choose a different 'Cam Design' "
                "before starting a New Test."}));
  EXPECT_EQ(ctx.test, before);
  EXPECT_FALSE(fs::exists(LibraryPath(ctx.folder, "My-Tests", "FIRST")));
}

TEST_F(NewTestFlow, AnExistingFileIsReplacedOnlyAfterYes) {
  ASSERT_TRUE(StartNewTest(ctx, Request(), false) == NewTestOutcome::Started);
  ctx.test = before;
  // Clearing the dialogs makes index 0 the first replace question and index 1 the message after
  // it, so index 2 below is the second question.
  d.Clear();
  d.ExpectQuestion("It is recommended you answer No because any data in the existing file will be erased.", Answer::No);
  EXPECT_EQ(StartNewTest(ctx, Request(), false), NewTestOutcome::StayOpen);
  EXPECT_EQ(d.Messages(), std::vector<std::string>{"Change either the New Test Name or New Customer Name or both, "
                                                   "then click on 'Start New Test' again."});
  EXPECT_EQ(ctx.test, before);
  d.ExpectQuestion("", Answer::Yes);
  EXPECT_EQ(StartNewTest(ctx, Request(), false), NewTestOutcome::Started);
  EXPECT_EQ(d.Transcript()[2].title, "File Name Already Exists");
  EXPECT_EQ(d.Transcript()[2].icon, QuestionIcon::Warning);
}

TEST_F(NewTestFlow, StartingWritesTheEmptyTestAndRecordsItsCamNumber) {
  ASSERT_EQ(StartNewTest(ctx, Request(), false), NewTestOutcome::Started);
  const std::string path = LibraryPath(ctx.folder, "My-Tests", "FIRST");
  EXPECT_EQ(ctx.test.testPath, path);
  EXPECT_EQ(ctx.test.testName, "FIRST");
  EXPECT_FALSE(ctx.test.changed);
  // Date and time come from the fake clock, so they are fixed in the test.
  EXPECT_EQ(ctx.test.testDate, "12/12/2026");
  EXPECT_EQ(ctx.test.testTime, "2:02 pm");
  EXPECT_EQ(ctx.test.Spec(kCamNumber), "CR-100");
  // Both lobes start with an empty first point.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(ctx.test.Lobe(i).Point(1), LobePoint{});
  ASSERT_TRUE(fs::exists(path));
  CamTest reread;
  Preferences prefs;
  ASSERT_TRUE(ReadTest(reread, ReadMode::Named, path, ctx.folder, prefs, d).Ok());
  EXPECT_EQ(reread.Spec(kCamNumber), "CR-100");
  // Starting a test records its cam number, name and folder in the cam number list as well as in
  // the test file.
  auto numbers = ReadCamNumbers(ctx.folder);
  ASSERT_TRUE(numbers && !numbers->empty());
  EXPECT_EQ((*numbers)[0].camNumber, "CR-100");
  EXPECT_EQ((*numbers)[0].testName, "FIRST");
  EXPECT_EQ((*numbers)[0].folder, "My-Tests");
  // The new operator and grind appear at index 1 of their recent lists.
  EXPECT_EQ(FillRecentList(ctx.folder, "operator", "-")[1], "Pat");
  EXPECT_EQ(FillRecentList(ctx.folder, "Grinds", "-")[1], "G-7");
}

TEST_F(NewTestFlow, UnsavedChangesAreOfferedASaveFirst) {
  EXPECT_EQ(AskBeforeNew(ctx), BeforeNew::OpenWindow);
  ctx.test.MarkChanged();
  d.ExpectQuestion("Do you want to save your changes to SBC-HAND before starting a New Test ?", Answer::Cancel);
  EXPECT_EQ(AskBeforeNew(ctx), BeforeNew::Stop);
  EXPECT_EQ(d.Transcript()[0].title, "Save Changes ?");
  d.ExpectQuestion("", Answer::No);
  EXPECT_EQ(AskBeforeNew(ctx), BeforeNew::OpenWindow);
  // Yes on an example: Save refuses it, so nothing starts.
  d.ExpectQuestion("", Answer::Yes);
  EXPECT_EQ(AskBeforeNew(ctx), BeforeNew::Stop);
}

}  // namespace
}  // namespace lobrix

namespace lobrix {
namespace {

// Graphs and Reports start from what the screen shows: the history row is
// brought up to date (graphs only with a test loaded), the current-test
// file is written, `changed` is kept and the warnings may come again.
TEST_F(Library, OutputMenusStartFromTheScreen) {
  OpenExample();
  ctx.test.SetSpec(kCamNumber, "HX-77");
  ctx.test.MarkChanged();
  ctx.analysis.shownOutOfLineTags = "I1 ";
  ctx.analysis.shortSpanShown = {true, true};
  int written = 0;
  // With no test loaded, preparing graphs does not touch the history row, yet it still writes the
  // current-test file once, keeps `changed`, and resets the shown warnings so they may appear
  // again.
  ctx.run.testLoaded = false;
  PrepareOutputMenu(ctx, OutputMenu::Graphs, [&] { ++written; });
  EXPECT_NE(ctx.run.config.history[0][kHistCamNumber], "HX-77");
  EXPECT_EQ(written, 1);
  EXPECT_TRUE(ctx.test.changed);
  EXPECT_TRUE(ctx.analysis.shownOutOfLineTags.empty());
  EXPECT_FALSE(ctx.analysis.shortSpanShown[0] || ctx.analysis.shortSpanShown[1]);

  // Reports bring the history row up to date even with no test loaded.
  PrepareOutputMenu(ctx, OutputMenu::Reports, [&] { ++written; });
  EXPECT_EQ(ctx.run.config.history[0][kHistCamNumber], "HX-77");
  EXPECT_EQ(written, 2);
  EXPECT_TRUE(ctx.test.changed);

  ctx.test.SetSpec(kCamNumber, "HX-78");
  ctx.run.testLoaded = true;
  // An empty callback is accepted, and with a test loaded, graphs update the history row too.
  PrepareOutputMenu(ctx, OutputMenu::Graphs, {});
  EXPECT_EQ(ctx.run.config.history[0][kHistCamNumber], "HX-78");
  EXPECT_TRUE(d.Transcript().empty());
}

TEST_F(Library, CamFileCommandNeedsATest) {
  // Without a loaded test the command is refused with the shared message; with one it is allowed.
  ctx.run.testLoaded = false;
  EXPECT_FALSE(MayCreateCamFile(ctx));
  EXPECT_EQ(d.Messages(), std::vector<std::string>{kCamDrWithoutDataMessage});
  ctx.run.testLoaded = true;
  EXPECT_TRUE(MayCreateCamFile(ctx));
}

}  // namespace
}  // namespace lobrix

namespace lobrix {
namespace {

// Opening a cam file of another program keeps the current test and leaves
// the file for its menu, without calling it unrecognised.
TEST_F(Library, OpeningACamFileHandsItToItsMenu) {
  OpenExample();
  const std::string source = dir.Path("camdata/EXAMPLES/MYCAM.c1");
  // LOBRIX_TEST_DATA names the folder holding sample files, here a cam file of another program
  // copied into the examples folder.
  fs::copy_file(std::string(LOBRIX_TEST_DATA) + "/interchange/sample.c1", source);
  // Opening reports success and leaves the file pending for its menu, while the example stays the
  // current test and no dialog appears.
  EXPECT_TRUE(OpenTestPath(ctx, source));
  ASSERT_TRUE(ctx.run.pendingCamFile);
  EXPECT_EQ(ctx.test.testName, "SBC-HAND");
  EXPECT_TRUE(d.Transcript().empty());
}

}  // namespace
}  // namespace lobrix
