// The steps of the two cam-file menus: "CAMDR" writing the current test,
// "CAMFILE" making a new test of a cam file.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "interchange/cam_file_menus.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

// Path of a sample under the interchange folder of the test data.
std::string Sample(const std::string& name) { return std::string(LOBRIX_TEST_DATA) + "/interchange/" + name; }

// Reads a named example test from the installed data. A failed read marks the calling test failed,
// but the test read so far is still returned.
CamTest Example(const char* name) {
  ProgramFolder install(LOBRIX_INSTALL_DATA);
  Preferences prefs;
  ScriptedDialogs dialogs;
  CamTest test;
  EXPECT_TRUE(
      ReadTest(test, ReadMode::Named, install.Path(std::string("camdata/EXAMPLES/") + name), install, prefs, dialogs)
          .Ok());
  return test;
}

// Context bundles the fixture's test, preferences, analysis state, dialogs and folder with a fixed
// date. Rows fills the menu rows, using the Comp Cams exhaust text only for kCompCamsFileType and
// "Cam Dr" for every other type.
class CamDrMenu : public ::testing::Test {
 protected:
  CamFileContext Context() { return {test_, prefs_, state_, dialogs_, folder_, {2026, 5, 6}}; }
  CamDrMenuRows Rows(int fileType, const std::string& name, const std::string& destination) {
    CamDrMenuRows rows;
    rows.fileType = fileType;
    rows.fileTypeText = fileType == kCompCamsFileType ? "Comp Cams Exhaust" : "Cam Dr";
    rows.fileName = name;
    rows.destination = destination;
    return rows;
  }

  TempDir dir_;
  ProgramFolder folder_{dir_.Root()};
  CamTest test_ = Example("SBC-HAND");
  Preferences prefs_;
  AnalysisState state_;
  ScriptedDialogs dialogs_;
  // Receives the request the menu keeps after a write, such as the cleaned folder.
  CamFileRequest kept_;
};

// File type 3 writes a .c4 file with .des and .msu companions, and the kept folder loses its
// trailing "/". The Comp Cams type then writes a file named MYCAM with no extension, whose first
// line comes from the Comp Cams exhaust entry. Clearing the dialogs makes at(0) the second write's
// message.
TEST_F(CamDrMenu, FileTypeNamesTheFileAndTrailingSeparatorIsDropped) {
  ASSERT_EQ(CamDrMakeFile(Context(), Rows(3, "MYCAM", dir_.Root() + "/"), kept_), MenuOutcome::Close);
  EXPECT_TRUE(FileExists(dir_.Path("MYCAM.c4")));
  EXPECT_TRUE(FileExists(dir_.Path("MYCAM.des")));
  EXPECT_TRUE(FileExists(dir_.Path("MYCAM.msu")));
  EXPECT_EQ(kept_.folder, dir_.Root());
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0], "Cam Dr File:\r\r    " + dir_.Path("MYCAM.c4") +
                                        "\r\r    including files: MYCAM.des and MYCAM.msu\r\rHas been written.");

  dialogs_.Clear();
  ASSERT_EQ(CamDrMakeFile(Context(), Rows(kCompCamsFileType, "MYCAM", dir_.Root()), kept_), MenuOutcome::Close);
  const std::string bytes = ReadFileBytes(dir_.Path("MYCAM")).value_or("");
  EXPECT_TRUE(StartsWith(bytes, "Exhaust Lobe\r\n"));
  EXPECT_EQ(dialogs_.Messages().at(0), "Comp Cam File:\r\r    " + dir_.Path("MYCAM") + "\r\rHas been written.");
  // The analysis went back to its own columns after the file.
  EXPECT_FALSE(state_.choices.writingCamFile);
}

// The menu's only Comp Cams entry holds an "I"; the lobe picked in "Lobe to
// Use", shown for a hand test too, says which kind is written.
TEST_F(CamDrMenu, CompCamsFileOfEitherLobeOfAHandTest) {
  // The hand test is not an electronics test. Even so, the Comp Cams type shows "Lobe to Use" with
  // two entries, entry 1 naming lobe 1. Type 3 hides it.
  ASSERT_FALSE(IsElectronicsTest(test_));
  CamDrMenuRows rows = Rows(kCompCamsFileType, "HANDCAM", dir_.Root());
  rows.fileTypeText = "Comp Cams (tm) File";
  const CamDrMenuView view = CamDrView(rows, test_, prefs_);
  ASSERT_TRUE(view.lobeToUseShown);
  ASSERT_EQ(view.lobeToUseEntries.size(), 2u);
  EXPECT_EQ(view.lobeToUseEntries[1], "Lobe " + test_.Lobe(1).name);
  EXPECT_FALSE(CamDrView(Rows(3, "HANDCAM", dir_.Root()), test_, prefs_).lobeToUseShown);

  const struct {
    int lobe;
    const char* firstLine;
  } cases[] = {{1, "Exhaust Lobe\r\n"}, {0, "Intake Lobe\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstLine);
    rows.lobeToUse = c.lobe;
    rows.lobeToUseText = view.lobeToUseEntries[static_cast<size_t>(c.lobe)];
    dialogs_.Clear();
    // From the second case on, HANDCAM already exists, so the overwrite question is scripted to
    // answer Yes.
    if (&c != &cases[0]) dialogs_.ExpectQuestion("Already exists", Answer::Yes);
    ASSERT_EQ(CamDrMakeFile(Context(), rows, kept_), MenuOutcome::Close);
    EXPECT_TRUE(StartsWith(ReadFileBytes(dir_.Path("HANDCAM")).value_or(""), c.firstLine));
  }
}

// Each stop returns StayOpen with exactly one message. A blank name is refused before ".c1" is
// added, while the colon message shows the name with its extension. Afterwards the folder must
// still be empty.
TEST_F(CamDrMenu, StopsLeaveEverythingAsItWas) {
  struct Case {
    const char* label;
    std::string destination;
    std::string name;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"blank path", "  ", "MYCAM", "Click on the 'Browse' button to pick a location to put this file."},
      {"blank name refused before the extension", dir_.Root(), "   ", "Enter a File Name for this Cam File."},
      {"name with a colon", dir_.Root(), "MY:CAM",
       "The name you entered:\r\r      MY:CAM.c1\r\rCan not be used because it contains this character:\r\r      "
       ":\r\rEnter a different name."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    dialogs_.Clear();
    EXPECT_EQ(CamDrMakeFile(Context(), Rows(0, c.name, c.destination), kept_), MenuOutcome::StayOpen);
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{c.message});
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Root()));
}

// Answering No returns StayOpen and creates nothing, under a question titled "Path Does Not
// Exist". Answering Yes creates both missing levels, "new" and "cams", and writes A.c1, since type
// 0 gives .c1.
TEST_F(CamDrMenu, MissingFolderIsCreatedOnlyWhenTheUserSaysYes) {
  const std::string folder = dir_.Path("new/cams");
  dialogs_.ExpectQuestion("Do you want it to be created ?", Answer::No);
  EXPECT_EQ(CamDrMakeFile(Context(), Rows(0, "A", folder), kept_), MenuOutcome::StayOpen);
  EXPECT_FALSE(DirectoryExists(folder));
  EXPECT_EQ(dialogs_.Transcript().at(0).title, "Path Does Not Exist");

  dialogs_.ExpectQuestion("Do you want it to be created ?", Answer::Yes);
  EXPECT_EQ(CamDrMakeFile(Context(), Rows(0, "A", folder), kept_), MenuOutcome::Close);
  EXPECT_TRUE(FileExists(folder + "/A.c1"));
}

// When the user refuses to overwrite, the old bytes stay. The question quotes the full path of the
// existing file.
TEST_F(CamDrMenu, OldFileStaysWhenTheUserWillNotOverwrite) {
  ASSERT_EQ(WriteFileAtomic(dir_.Path("OLD.c1"), "old\r\n"), "");
  dialogs_.ExpectQuestion("Already exists.  Do you want to overwrite it with this new Cam File?", Answer::No);
  EXPECT_EQ(CamDrMakeFile(Context(), Rows(0, "OLD", dir_.Root()), kept_), MenuOutcome::StayOpen);
  EXPECT_EQ(ReadFileBytes(dir_.Path("OLD.c1")).value_or(""), "old\r\n");
  EXPECT_EQ(dialogs_.Transcript().at(0).text, "The file:\r\r    " + dir_.Path("OLD.c1") +
                                                  "\r\rAlready exists.  Do you want to overwrite it with this new "
                                                  "Cam File?");
}

// Saved indexes past their lists (a file type of 20, companion files of 7, a lobe of 99) fall back
// to 0, while an in-range notSmoothed of 1 is kept.
TEST_F(CamDrMenu, KeptIndexesOutsideTheirListsAreClamped) {
  CamFileRequest saved;
  saved.fileType = 20;
  saved.companionFiles = 7;
  saved.notSmoothed = 1;
  saved.lobeToUse = 99;
  CamDrMenuRows rows = CamDrRowsFrom(saved, test_);
  EXPECT_EQ(rows.fileType, 0);
  EXPECT_EQ(rows.companionFiles, 0);
  EXPECT_EQ(rows.notSmoothed, 1);
  EXPECT_EQ(rows.lobeToUse, 0);
}

// For an electronics test, the Cam Dr entries name cylinders, while the Comp Cams entries name
// lobes. An entry matching no cylinder gives no choice plus one message. "Cylinder 1" picks a lobe
// with an intake name.
TEST(CamDrLobeToUse, ElectronicsTestListsCylindersAndFindsTheIntake) {
  CamTest test = Example("SBC-V8");
  ASSERT_TRUE(IsElectronicsTest(test));
  const std::vector<std::string> entries = LobeToUseEntries(test, "Cam Dr");
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries[0], "Cylinder 1");
  EXPECT_EQ(LobeToUseEntries(test, "Comp Cams Intake").at(0), "Lobe " + test.Lobe(0).name);

  ScriptedDialogs dialogs;
  CamFileRequest request;
  request.lobeToUseText = "Cylinder 99";
  EXPECT_FALSE(SelectCamFileLobe(test, request, dialogs));
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"The appropriate lobe was not found."});
  request.lobeToUseText = entries[0];
  auto choice = SelectCamFileLobe(test, request, dialogs);
  ASSERT_TRUE(choice);
  EXPECT_TRUE(IsIntakeName(test.Lobe(choice->lobe).name));
}

// Source runs detection with messages shown and expects a source, falling back to a default
// CamFileSource so that tests can go on. In Rows, timing holds the intake rocker ratio, lash and
// centerline, then the same three for the exhaust; kind 0 reads as intake.
class CamFileMenu : public ::testing::Test {
 protected:
  CamFileImportContext Context() { return {test_, folder_, prefs_, dialogs_}; }
  CamFileSource Source(const std::string& path) {
    auto s = CamFileSourceOf(path, dialogs_, DetectMessages::Shown);
    EXPECT_TRUE(s);
    return s.value_or(CamFileSource{});
  }
  CamFileMenuRows Rows(int kind) {
    CamFileMenuRows rows;
    rows.lifterType = 4;
    rows.kind = kind;
    rows.kindText = kind == 0 ? "Intake" : "Exhaust";
    rows.timing = {"1.5", ".012", "106", "1.6", ".014", "114"};
    rows.testName = "NEWCAM";
    rows.folderName = "imports";
    return rows;
  }

  TempDir dir_;
  ProgramFolder folder_{dir_.Root()};
  CamTest test_ = Example("SBC-HAND");
  Preferences prefs_;
  ScriptedDialogs dialogs_;
};

// An S-96 exhaust read sets data type "11" and leaves the intake items empty. It keeps the typed
// exhaust rocker ratio and centerline, fills only lobe 1, and saves the test under
// camdata/imports/NEWCAM from the folder and test names.
TEST_F(CamFileMenu, S96ExhaustStoresItsTypeAndClearsTheIntakeItems) {
  const CamTest before = test_;
  ASSERT_EQ(CamFileMakeFile(Context(), Source(Sample("sample.s96")), Rows(1)), MenuOutcome::Close);
  EXPECT_EQ(test_.Spec(kDataType), "11");
  for (int item = kRockerRatio.item; item <= kKindSpecsLast.item; ++item) EXPECT_EQ(test_.Spec(3, item), "") << item;
  EXPECT_EQ(test_.Spec(kRockerRatio.Exhaust()), "1.6");
  EXPECT_EQ(test_.Spec(kCenterline.Exhaust()), "114");
  EXPECT_EQ(test_.Spec(kFileLobeSeparation), "");
  EXPECT_EQ(test_.Lobe(0).pointCount, 0);
  EXPECT_GT(test_.Lobe(1).pointCount, 100);
  EXPECT_EQ(test_.lobeCount, 2);
  EXPECT_EQ(test_.testPath, dir_.Path("camdata/imports/NEWCAM"));
  EXPECT_TRUE(FileExists(test_.testPath));
  EXPECT_TRUE(StartsWith(test_.comments, "This Exhaust lobe file created from S-96 File stored at   "));
  EXPECT_NE(test_, before);
}

// The centerlines 106 and 114 sit 4 degrees either side of their mean of 110. An intake at 106
// gives "4.0 Advance", and the swapped pair gives "4.0 Retard".
TEST_F(CamFileMenu, AdvanceFollowsTheTwoInstalledCenterlines) {
  struct Case {
    const char* intake;
    const char* exhaust;
    const char* advance;
  };
  for (const Case& c : {Case{"106", "114", "4.0 Advance"}, Case{"114", "106", "4.0 Retard"}}) {
    SCOPED_TRACE(c.advance);
    CamFileMenuRows rows = Rows(1);  // "Keep File Lobe Sep." No: row 9 as typed
    rows.timing[2] = c.intake;
    rows.timing[5] = c.exhaust;
    auto made = BuildImportedTest(Context(), Source(Sample("sample.c1")), rows);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Spec(kAdvance), c.advance);
    EXPECT_EQ(made->Spec(kDataType), "4");
    EXPECT_EQ(made->Spec(kFileLobeSeparation), "110.0");
  }
  // Keeping the file's lobe separation puts the exhaust at 2 x 110 - 106.
  auto kept = BuildImportedTest(Context(), Source(Sample("sample.c1")), Rows(0));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->Spec(kCenterline.Exhaust()), "114.0");
}

// The file is detected while it still has its 396 lines, then cut to 200 bytes before the menu
// reads it. The failed read must leave test_ unchanged and write no test file.
TEST_F(CamFileMenu, FailedReadKeepsTheCurrentTestAndWritesNothing) {
  std::string text = "0\r\n";
  for (int i = 1; i < 396; ++i) text += ".1\r\n";
  ASSERT_EQ(WriteFileAtomic(dir_.Path("cut.s96"), text), "");
  CamFileSource source = Source(dir_.Path("cut.s96"));
  ASSERT_EQ(WriteFileAtomic(dir_.Path("cut.s96"), text.substr(0, 200)), "");
  const CamTest before = test_;
  EXPECT_EQ(CamFileMakeFile(Context(), source, Rows(0)), MenuOutcome::StayOpen);
  EXPECT_EQ(test_, before);
  EXPECT_FALSE(FileExists(dir_.Path("camdata/imports/NEWCAM")));
}

// A lone space counts as unfilled. The empty exhaust rocker ratio raises nothing for an intake
// lobe, so only the intake message appears.
TEST_F(CamFileMenu, EveryEnabledRowMustBeFilled) {
  CamFileMenuRows rows = Rows(0);
  rows.timing[0] = " ";
  rows.timing[3] = "";  // the exhaust rows are off for an intake lobe
  EXPECT_EQ(CamFileMakeFile(Context(), Source(Sample("sample.comp")), rows), MenuOutcome::StayOpen);
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"The Spec Intake Rocker Ratio must be picked or filled in "
                                                          "before this file can be used."});
  // Hydraulic lifters take no lash.
  rows = Rows(0);
  rows.lifterType = 2;
  rows.timing[1] = "";
  // With lifter type 2, entry 4 of the enabled rows is off, so the empty lash is not required.
  EXPECT_FALSE(CamFileEnabledRows(Source(Sample("sample.comp")), rows)[4]);
}

// Answering No keeps the old test file's bytes. The question appears under the title "Cam File
// Already Exists".
TEST_F(CamFileMenu, ExistingTestFileIsReplacedOnlyOnYes) {
  ASSERT_TRUE(std::filesystem::create_directories(dir_.Path("camdata/imports")));
  ASSERT_EQ(WriteFileAtomic(dir_.Path("camdata/imports/NEWCAM"), "old\r\n"), "");
  dialogs_.ExpectQuestion("This Cam File already exists.  Do you want to replace it with this new Cam File?",
                          Answer::No);
  EXPECT_EQ(CamFileMakeFile(Context(), Source(Sample("sample.comp")), Rows(0)), MenuOutcome::StayOpen);
  EXPECT_EQ(ReadFileBytes(dir_.Path("camdata/imports/NEWCAM")).value_or(""), "old\r\n");
  EXPECT_EQ(dialogs_.Transcript().at(0).title, "Cam File Already Exists");
}

// The view prefills timing from the Cam Pro Plus file and takes the test name from the file's
// stem. Its folder list opens with an entry for adding a new folder of the given kind.
TEST_F(CamFileMenu, CamProPlusPrefillsTimingAndPairs) {
  CamFileMenuRows rows;
  const CamFileSource source = Source(Sample("sample.cpp2"));
  CamFileMenuView view = CamFileViewFor(source, folder_, "Customer", rows, dialogs_);
  EXPECT_EQ(view.frameTitle, "Options for Reading Cam Pro Plus File");
  EXPECT_EQ(view.kindCaption, "Keep File Lobe Sep.");
  EXPECT_EQ(view.pairNames, std::vector<std::string>{"Lobe 1, Int 1, Exh 1"});
  EXPECT_EQ(rows.timing[0], "1.5");
  EXPECT_EQ(rows.timing[2], "106");
  EXPECT_EQ(rows.timing[5], "114");
  EXPECT_EQ(rows.testName, "sample");
  EXPECT_EQ(view.folders.at(0), "Add New Customer");
  // With the file lobe separation kept at 110, moving the intake to 108 recalculates the exhaust
  // to 2 x 110 - 108 = 112.0.
  rows.timing[2] = "108";
  RecalculateCamFileRows(source, view, rows);
  EXPECT_EQ(rows.timing[5], "112.0");
}

}  // namespace
}  // namespace lobrix
