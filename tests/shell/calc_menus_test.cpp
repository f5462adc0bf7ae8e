/*
 * Tests the calculation menus at two levels. First the installed menu files are read directly and
 * their rows and lists checked. Then the OutputMenus fixture prepares a program folder, reads the
 * example hand test into an AppContext, and opens menus as sessions. Each test chooses or types
 * row values, presses the first button, and inspects what the hooks received and what was stored
 * back into ctx.run and ctx.analysis. The cylinder list normaliser, lobe lookup, edit permission,
 * Cam Dr output, the Pistora Pro search and the cam-file import menu are covered the same way.
 */
#include "shell/calc_menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "analysis/make_output.h"
#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "files/test_file.h"
#include "forms/install_data.h"
#include "interchange/cam_file_import.h"
#include "shell/startup.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

// The installed data directory, fixed at build time, read without copying.
const ProgramFolder kInstall{LOBRIX_INSTALL_DATA};

bool Has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

TEST(CylinderList, Normalised) {
  struct Case {
    const char* label;
    const char* typed;
    int cylinders;
    const char* expected;
    bool tooMany;
  } cases[] = {
      {"a sixth piece is dropped", "1,2,3,4,5,6", 6, "1, 2, 3, 4, 5", true},
      {"numbers outside the layout are dropped", "0,3,9", 4, "3", false},
      {"empty stays empty", "", 8, "", false},
      {"blanks and halves", " 2 , 4.5", 8, "2, 4", false},
      {"a sixth piece counts even when the fifth was dropped", "1,2,3,9,9,4", 8, "1, 2, 3", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CylinderListResult r = NormaliseCylinderList(c.typed, c.cylinders);
    EXPECT_EQ(r.text, c.expected);
    EXPECT_EQ(r.tooMany, c.tooMany);
  }
}

// Every installed menu file reads whole, with the rows its menu uses.
TEST(InstalledCalcMenus, EveryFileReadsWithItsRows) {
  struct Case {
    const char* file;
    int rows;
    int outputs;
  } cases[] = {{"graph", 14, 0}, {"report", 13, 0},       {"LifterBoreAngle", 10, 0}, {"CamLayout", 12, 0},
               {"TIME", 6, 2},   {"OPERATOR", 3, 2},      {"HEADNUM", 4, 2},          {"CAMDR", 6, 0},
               {"EDIT", 3, 0},   {"AngleDistance", 2, 2}, {"CAMFILE", 13, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto f = ReadCalcMenu(kInstall, c.file);
    ASSERT_TRUE(f.has_value());
    EXPECT_TRUE(f->complete);
    EXPECT_EQ(static_cast<int>(f->rows.size()), c.rows);
    EXPECT_EQ(static_cast<int>(f->outputs.size()), c.outputs);
    // The row holding the buttons must be one of the menu's own rows.
    EXPECT_GE(f->buttonRow, 1);
    EXPECT_LE(f->buttonRow, c.rows);
    // A blank first output reads 0: menus without a calculated value keep 0
    // inside their normal limits.
    EXPECT_LE(f->lowerNormal, 0);
    EXPECT_GE(f->upperNormal, 0);
  }
  // Every menu the program can open must have a readable file.
  for (const auto& m : AllCalcMenus()) EXPECT_TRUE(ReadCalcMenu(kInstall, m.file).has_value()) << m.file;
}

// Rows are numbered from 1. A missing file yields no entries, and a row past the end throws from
// at().
std::vector<std::string> Entries(const char* file, int row) {
  auto f = ReadCalcMenu(kInstall, file);
  return f ? f->rows.at(static_cast<size_t>(row - 1)).entries : std::vector<std::string>{};
}

TEST(InstalledCalcMenus, ReportTypesCarryTheirKeywords) {
  const auto types = Entries("report", 1);
  ASSERT_GT(types.size(), 6u);
  int cards = 0;
  for (size_t i = 0; i < types.size(); ++i) {
    SCOPED_TRACE(types[i]);
    const std::string& t = types[i];
    // Table types are recognised by these words; "Cam Card" is matched in upper case.
    const bool table =
        Has(t, "Dur") || Has(t, "Lobe Area") || Has(t, "Compare") || Has(t, "Raw") || Has(ToUpperAscii(t), "CAM CARD");
    // Types that use the include, step and smoothing rows come first.
    EXPECT_EQ(table, i >= 6);
    if (Has(ToUpperAscii(t), "CAM CARD")) {
      ++cards;
    } else {
      // Every type except the single cam card must resolve to a report.
      EXPECT_TRUE(NamesAReport(t));
    }
  }
  EXPECT_EQ(cards, 1);
  // Every table MakeOutput builds is offered.
  for (const char* words :
       {"Int & Exh Cam Data", "Int Cam Data", "Exh Cam Data", "Int & Exh Valve Data", "Int & Exh Duration",
        "Int & Exh Lobe Area", "LArea+Dur", "Compare Lobes", "Compare Comments", "Int & Exh Raw Data"}) {
    EXPECT_TRUE(std::any_of(types.begin(), types.end(), [&](const auto& t) { return Has(t, words); })) << words;
  }
  // The defaults of rows 10 to 12 exist in their lists.
  EXPECT_EQ(Entries("report", 10).size(), 2u);
  EXPECT_GE(Entries("report", 11).size(), 4u);
  EXPECT_EQ(Entries("report", 7).size(), 6u);      // 2, 4, 5, 10, 15, 20 degrees
  EXPECT_EQ(Entries("report", 2).front(), "Yes");  // index 0 includes
}

TEST(InstalledCalcMenus, GraphTypesAndTheListsBehindTheCode) {
  const auto types = Entries("graph", 1);
  for (const char* words : {"Int & Exh", "Int ", "Exh ", "Cam", "Valve"})
    EXPECT_TRUE(std::any_of(types.begin(), types.end(), [&](const auto& t) { return Has(t, words); })) << words;
  EXPECT_TRUE(
      std::any_of(types.begin(), types.end(), [](const auto& t) { return StartsWith(ToUpperAscii(t), "EXH"); }));
  // In the graph menu, rows 2 to 5 list "Yes" first, so index 0 includes that quantity.
  for (int r = 2; r <= 5; ++r) EXPECT_EQ(Entries("graph", r).front(), "Yes") << r;
  EXPECT_GE(Entries("graph", 6).size(), 4u);  // index 3 is the default scale
  EXPECT_EQ(Entries("graph", 12).size(), 3u);

  // TIME: 12 hours, 60 minutes, months starting with their number, years
  // from 1980 to well past today.
  EXPECT_EQ(Entries("TIME", 1).size(), 12u);
  EXPECT_EQ(Entries("TIME", 2).size(), 60u);
  const auto months = Entries("TIME", 4);
  ASSERT_EQ(months.size(), 12u);
  // Each month entry begins with its number, read from its first two characters.
  for (size_t m = 0; m < 12; ++m) EXPECT_EQ(ParseLeadingNumber(months[m].substr(0, 2)), static_cast<double>(m + 1));
  const auto years = Entries("TIME", 6);
  EXPECT_EQ(years.front(), "1980");
  EXPECT_GE(ParseLeadingNumber(years.back()), 2060);

  // The layout menus offer the setup's own lists.
  ScriptedDialogs dialogs;
  // Row r of a layout menu matches list r − 1 of the corresponding list file (8 for the layout, 9
  // for lifter bore angle).
  EXPECT_EQ(Entries("CamLayout", 1), ReadListFile(kInstall, 8, 0, dialogs).entries);
  EXPECT_EQ(Entries("CamLayout", 2), ReadListFile(kInstall, 8, 1, dialogs).entries);
  EXPECT_EQ(Entries("CamLayout", 11), ReadListFile(kInstall, 8, 10, dialogs).entries);
  EXPECT_EQ(Entries("LifterBoreAngle", 1), ReadListFile(kInstall, 9, 0, dialogs).entries);
  EXPECT_EQ(Entries("LifterBoreAngle", 10), ReadListFile(kInstall, 9, 9, dialogs).entries);
  // CAMDR: 14 file types, index 12 the Comp Cams file.
  const auto fileTypes = Entries("CAMDR", 1);
  ASSERT_EQ(fileTypes.size(), 14u);
  EXPECT_TRUE(Has(ToUpperAscii(fileTypes[12]), "COMP"));
  // None of the list reads produced a message.
  EXPECT_TRUE(dialogs.Messages().empty());
}

// ---- Graph and report menus on the application context ---------------------------

class OutputMenus : public ::testing::Test {
 protected:
  // Clearing the dialogs drops anything reading the example produced, so each test sees only its
  // own messages.
  void SetUp() override {
    ASSERT_EQ(PrepareProgramFolder(dir.Root(), LOBRIX_INSTALL_DATA), "");
    ASSERT_TRUE(ReadTest(ctx, ReadMode::Named, dir.Path("camdata/EXAMPLES/SBC-HAND")).Ok());
    dialogs.Clear();
  }
  std::unique_ptr<CalcMenuSession> Open(CalcMenuNumber n) { return OpenCalcMenu(ctx, n, hooks); }
  TempDir dir;
  ScriptedDialogs dialogs;
  FakeClock clock;
  // Members initialise in declaration order, so ctx must come after dir, dialogs and clock, which
  // it uses.
  AppContext ctx{ProgramFolder(dir.Root()), dialogs, clock};
  CalcMenuHooks hooks;
};

TEST_F(OutputMenus, ReportDefaultsThenIntAndExhDurationReport) {
  std::vector<std::string> titles;
  std::string shownType;
  int rows = 0;
  hooks.showReport = [&](const OutputSeries& o, const std::string& type) {
    titles = o.titles;
    rows = o.rowCount;
    shownType = type;
  };
  auto s = Open(CalcMenuNumber::Report);
  CalcMenu& m = s->Menu();
  // No saved choice: type 1, smoothing 1, derivative smoothing 3, all cylinders.
  EXPECT_EQ(m.Row(1).index, 1);
  EXPECT_EQ(m.Row(10).index, 1);
  EXPECT_EQ(m.Row(11).index, 3);
  EXPECT_EQ(m.Row(12).index, 1);
  EXPECT_EQ(m.Row(12).def.caption, "Cylinders to Report");
  EXPECT_EQ(m.boxCaption, "Cylinders to Report");
  EXPECT_FALSE(m.Row(9).visible);
  EXPECT_FALSE(m.Row(13).enabled);
  EXPECT_TRUE(m.Row(2).enabled);

  const auto& types = m.Row(1).def.entries;
  // The type's position in row 1 is the index the menu stores and returns.
  const int duration =
      static_cast<int>(std::find(types.begin(), types.end(), "Int & Exh Duration Report") - types.begin());
  // The duration report uses neither the include rows nor derivative smoothing, so choosing it
  // disables rows 2 and 11.
  s->ChooseRow(1, duration);
  EXPECT_FALSE(m.Row(2).enabled);
  EXPECT_FALSE(m.Row(11).enabled);
  ASSERT_EQ(s->FirstButton(), MenuClose::Close);
  EXPECT_EQ(shownType, "Int & Exh Duration Report");
  EXPECT_EQ(titles, (std::vector<std::string>{"Lift", "Int Open BTDC", "Int Close ABDC", "Int Dur", "Exh Open BBDC",
                                              "Exh Close ATDC", "Exh Dur"}));
  EXPECT_EQ(rows, 16);
  // The chosen type index is stored for the next opening, and derivative smoothing is handed to
  // the analysis.
  EXPECT_EQ(ctx.run.config.reportChoices[0], duration);
  EXPECT_EQ(ctx.analysis.choices.reportDerivativeSmoothing, 3);

  // The next showing starts from what was stored.
  auto again = Open(CalcMenuNumber::Report);
  EXPECT_EQ(again->Menu().Row(1).index, duration);
}

TEST_F(OutputMenus, SavedIndexesOutsideTheirListsAreHeldInside) {
  // The values 99 and −4 are out of range. The menu clamps them to the last entry and to 0.
  ctx.run.config.graphChoices = {99, 0, 5, 5, 5, -4, 1, 99, 0, 0, 99};
  ctx.test.SetSpec(kLayoutCylinders, "7");  // 8 cylinders
  int opened = 0;
  hooks.openGraph = [&] { ++opened; };
  auto s = Open(CalcMenuNumber::Graph);
  CalcMenu& m = s->Menu();
  EXPECT_EQ(m.Row(1).index, static_cast<int>(m.Row(1).def.entries.size()) - 1);
  EXPECT_EQ(m.Row(6).index, 0);
  EXPECT_EQ(m.Row(11).index, static_cast<int>(m.Row(11).def.entries.size()) - 1);
  EXPECT_EQ(m.Row(12).def.caption, "Cylinders to Graph");
  // Scales follow their quantity; the lobe letter only for electronic tests.
  EXPECT_TRUE(m.Row(6).enabled == (m.Row(3).index == 0));
  EXPECT_FALSE(m.Row(14).enabled);
  for (int r = 2; r <= 5; ++r) s->ChooseRow(r, 1);
  // Index 2 of the cylinder choice enables the free-text row 13.
  s->ChooseRow(12, 2);
  EXPECT_TRUE(m.Row(13).enabled);
  s->TypeRow(13, "1,2,3,4,5,6");
  // The typed list is normalised only on leaving the row, and the sixth cylinder raises the
  // five-cylinder message.
  s->LeaveRow(13);
  EXPECT_EQ(m.Row(13).text, "1, 2, 3, 4, 5");
  EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{kOnlyFiveCylinders}));
  ASSERT_EQ(s->FirstButton(), MenuClose::Close);
  EXPECT_EQ(opened, 1);
  // Nothing included: the lift is graphed.
  EXPECT_EQ(ctx.run.config.graphChoices[1], 0);
  EXPECT_EQ(ctx.analysis.choices.graphInclude[0], 0);
  EXPECT_EQ(ctx.run.outputMenus.graphCylinders, "1, 2, 3, 4, 5");
  EXPECT_EQ(ctx.analysis.currentOutputName, ctx.run.outputMenus.graphType);
}

TEST_F(OutputMenus, FirstLobeOfTheChosenCylinder) {
  // Eight cylinders with 16 lobes. Choice 0 ignores the list, and choice 2 takes the first listed
  // cylinder (3 → lobe index 4). An empty list falls back to lobe 0.
  ctx.test.SetSpec(kLayoutCylinders, "7");
  ctx.test.SetSpec(kLayoutArrangement, "3");
  ctx.test.SetLobeCount(16);
  EXPECT_EQ(FirstOutputLobe(ctx.test, 0, "3"), 0);
  EXPECT_EQ(FirstOutputLobe(ctx.test, 2, "3, 4"), 4);
  EXPECT_EQ(FirstOutputLobe(ctx.test, 2, ""), 0);
}

TEST_F(OutputMenus, EditIsRefusedForElectronicTests) {
  // The example is a hand test, so editing passes silently until the type becomes electronics.
  EXPECT_TRUE(MayEditLobes(ctx.test, dialogs));
  ctx.test.SetSpec(kDataType, "14");
  EXPECT_FALSE(MayEditLobes(ctx.test, dialogs));
  EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{kElectronicsEditRefusal}));
}

}  // namespace
}  // namespace lobrix

namespace lobrix {
namespace {

namespace fs = std::filesystem;

// Menu 20 writes the current test as a Cam Dr file and keeps its choices.
TEST_F(OutputMenus, CamDrMenuWritesTheFileAndKeepsTheRequest) {
  // Index 0 sets the row 1 choice and index 1 the row 2 name. The empty third value leaves no
  // destination, so the first close stays open.
  ctx.run.config.camFileOutput = {"0", "OLD", "", "0", "0", "0"};
  auto s = Open(CalcMenuNumber::CamDr);
  CalcMenu& m = s->Menu();
  EXPECT_EQ(m.Row(1).index, 0);
  EXPECT_EQ(m.Row(2).text, "OLD");
  EXPECT_FALSE(m.Row(6).visible);  // a hand test: no lobe to choose
  EXPECT_TRUE(s->Behaviour().HasBrowseButton(3));

  // No destination: the menu says where to look and stays.
  EXPECT_EQ(s->FirstButton(), MenuClose::StayOpen);
  EXPECT_EQ(dialogs.Messages().back(), "Click on the 'Browse' button to pick a location to put this file.");

  const std::string out = dir.Path("camfiles");
  fs::create_directories(out);
  s->TypeRow(2, "MYCAM");
  s->TypeRow(3, out + "/");
  // The file is named from row 2 with ".c1". The stored path loses the typed trailing slash.
  ASSERT_EQ(s->FirstButton(), MenuClose::Close);
  EXPECT_TRUE(fs::exists(out + "/MYCAM.c1"));
  EXPECT_EQ(ctx.run.config.camFileOutput[1], "MYCAM");
  EXPECT_EQ(ctx.run.config.camFileOutput[2], out);
  EXPECT_EQ(SavedCamFileRequest(ctx.run.config).fileType, 0);
}

// "Find Pistora Pro" takes the first version found and its CamFiles folder.
TEST(CamDrBrowse, FindPistoraProTakesTheFirstInstalledVersion) {
  ScriptedDialogs d;
  // The lambda answers each existence check, so only that one executable path counts as installed.
  // The result is the CamFiles folder beside it.
  auto found = FindPistoraPro(d, [](const std::string& p) { return p == "C:\\Tervane.qvx\\NRP33\\NRP.exe"; });
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, "C:\\Tervane.qvx\\NRP33\\CamFiles");
  EXPECT_EQ(d.Messages().back(), "Pistora Pro 3.3 found and its path will be loaded for the 'File Destination Path'.");
  // When nothing matches, the result is empty and the user is told to browse.
  EXPECT_FALSE(FindPistoraPro(d, [](const std::string&) { return false; }));
  EXPECT_EQ(d.Messages().back(),
            "Pistora Pro was not found in its default location.  Use the 'Browse' screen coming up to find your "
            "location of Pistora Pro.");
}

// Menu 65 turns an opened cam file into a new test in the library.
TEST_F(OutputMenus, CamFileMenuMakesTheOpenedFileATest) {
  const std::string source = dir.Path("sample.c1");
  // The sample is copied into the temporary root before being opened.
  fs::copy_file(std::string(LOBRIX_TEST_DATA) + "/interchange/sample.c1", source);
  // The examples folder is never a new test's home: a customer's folder is.
  fs::create_directories(dir.Path("camdata/Customer"));
  ctx.run.pendingCamFile = CamFileSourceOf(source, dialogs, DetectMessages::Quiet);
  ASSERT_TRUE(ctx.run.pendingCamFile);
  int read = 0;
  hooks.camFileRead = [&] { ++read; };
  auto s = Open(CalcMenuNumber::CamFile);
  CalcMenu& m = s->Menu();
  EXPECT_EQ(m.Row(11).text, "sample");
  // rfind at position 0 is a starts-with test.
  EXPECT_EQ(m.frameCaption.rfind("Options for Reading ", 0), 0u);
  // The new test's rows stand beside the options, from the top.
  const CalcPlacement place = PlaceCalcMenu(m);
  // Row 11 starts level with row 1, offset 4000 to the right.
  EXPECT_EQ(place.rowTop[11], place.rowTop[1]);
  EXPECT_EQ(place.rowLeft[11], 4000);
  EXPECT_EQ(place.rowLeft[1], 0);
  EXPECT_FALSE(m.Row(13).enabled);
  ASSERT_FALSE(m.Row(12).def.entries.empty());
  s->ChooseRow(1, 4);
  for (int r = 4; r <= 9; ++r)
    if (m.Row(r).enabled && Trim(m.Row(r).text).empty()) s->TypeRow(r, r % 3 == 0 ? "108" : "1.5");
  const auto& folders = m.Row(12).def.entries;
  const auto customer = std::find(folders.begin(), folders.end(), "Customer");
  ASSERT_NE(customer, folders.end());
  // The Customer folder is chosen because the examples folder cannot hold a new test.
  s->ChooseRow(12, static_cast<int>(customer - folders.begin()));
  const MenuClose closed = s->FirstButton();
  // A failing close then reports the last message shown.
  SCOPED_TRACE(dialogs.Messages().empty() ? "" : dialogs.Messages().back());
  ASSERT_EQ(closed, MenuClose::Close);
  EXPECT_EQ(read, 1);
  // A successful read consumes the pending cam file, writes the test, and names it after the
  // file's stem.
  EXPECT_FALSE(ctx.run.pendingCamFile);
  EXPECT_TRUE(fs::exists(ctx.test.testPath));
  EXPECT_EQ(ctx.test.testName, "sample");
}

}  // namespace
}  // namespace lobrix
