// The catalogue of the test library: a small library of tests made from cam
// specs (so their figures are known), refreshed, changed and searched.
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "analysis/spec_lobes.h"
#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "model/spec_ids.h"
#include "support/temp_dir.h"

#include <sqlite3.h>

namespace lobrix {
namespace {

namespace fs = std::filesystem;

// Writes the bytes unchanged in binary mode. The stream is closed at the end of the statement, and
// a failed write is not reported.
void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A test whose lobes are made from .050 events (open before, close after the
// dead centres): duration at .050 = 180 + open + close, centerline = 90 +
// (close - open) / 2 for the intake and 90 + (open - close) / 2 for the
// exhaust.
struct SpecTest {
  // Relative to the camdata folder, with the shop folder first.
  std::string path;  // under camdata
  std::string camNumber, operatorName, grind, date, comments;
  double intakeLift, intakeOpen, intakeClose;
  double exhaustLift, exhaustOpen, exhaustClose;
};

// Builds a two-lobe test from its specs with a ratio of 1 and has CreateLobesFromSpecs make the
// lobes. It then sets the identifying fields and saves the test with SaveAs under camdata. A
// failed ASSERT returns only from this helper, but it still fails the case.
void WriteSpecTest(const ProgramFolder& folder, const SpecTest& s) {
  ScriptedDialogs dialogs;
  Preferences prefs;
  AnalysisState state;
  CamTest test;
  test.SetSpec(kDataType, "1");
  test.SetSpec(kUnitMarker, "1");
  test.SetSpec(kWheelType, "0");
  test.SetSpec(kLifterType, "1");
  const double values[2][3] = {{s.intakeLift, s.intakeOpen, s.intakeClose},
                               {s.exhaustLift, s.exhaustOpen, s.exhaustClose}};
  for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
    // The row is picked by the enum's value, so this needs Intake to be 0 and Exhaust 1.
    const auto* v = values[static_cast<size_t>(kind)];
    test.SetSpec(ForKind(kMaxLift, kind), ShortNumber(v[0]));
    test.SetSpec(ForKind(kSpecOpen, kind), ShortNumber(v[1]));
    test.SetSpec(ForKind(kSpecClose, kind), ShortNumber(v[2]));
    test.SetSpec(ForKind(kRockerRatio, kind), "1");
  }
  test.SetLobeCount(2);
  ASSERT_TRUE(CreateLobesFromSpecs({test, prefs, state, dialogs}).ok);
  test.SetSpec(kCamNumber, s.camNumber);
  test.SetSpec(kOperator, s.operatorName);
  test.SetSpec(kGrind, s.grind);
  test.testDate = s.date;
  test.testTime = "10:00 am";
  test.comments = s.comments;
  const std::string path = folder.Root() + "/camdata/" + s.path;
  // The shop folder is created first so the save has a folder to write into.
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(WriteTest({test, folder, prefs, dialogs}, WriteTarget::SaveAs, path).ok);
}

// clang-format off
const SpecTest kMild{"SHOP-A/HFT-218",  "HFT 218/225", "Ann Lee", "H1", "04-10-26",
                     "Mild street grind\r\nhydraulic flat tappet",
                     .450, 19, 19, .460, 30, 14};  // int 218, exh 224, LSA 94
// Intake: 180 + 20 + 20 = 220 with centerline 90. Exhaust: 180 + 31 + 15 = 226 with centerline 90
// + (31 - 15) / 2 = 98. Separation: (90 + 98) / 2 = 94.
const SpecTest kNear{"SHOP-A/HFT-220",  "HFT 220/226", "Bob Ray", "H2", "05-20-26",
                     "Street grind, a little more",
                     .455, 20, 20, .462, 31, 15};  // int 220, exh 226, LSA 94
const SpecTest kRace{"SHOP-B/XR-270",   "XR 270 R", "ann lee", "R7", "11-02-25",
                     "Roller race cam, nitrided",
                     .600, 40, 50, .610, 58, 36};  // int 270, exh 274, LSA 98
// Equal events give both lobes centerline 90, so the separation is 90. Its date, read as 1999, is
// the oldest of the four.
const SpecTest kOld{"SHOP-B/OLD-1",     "OLD 1", "Carl", "", "01-05-99", "gone soon",
                    .300, 10, 10, .300, 10, 10};  // int 200, exh 200, LSA 90
// clang-format on

class CatalogueLibrary : public ::testing::Test {
 protected:
  // Four readable tests in two shop folders, plus one file that is no test, so a first full
  // refresh adds four and lists one as unreadable.
  void SetUp() override {
    folder_ = ProgramFolder(dir_.Path("prog"));
    for (const SpecTest* t : {&kMild, &kNear, &kRace, &kOld}) WriteSpecTest(folder_, *t);
    WriteFileBytes(dir_.Path("prog/camdata/SHOP-B/BROKEN"), "this is no test file\r\n");
  }

  // A notice is expected only when a catalogue on disk could not be used, so a clean open must
  // give none.
  Catalogue Open() {
    std::string notice, problem;
    std::optional<Catalogue> c = Catalogue::Open(folder_, prefs_, notice, problem);
    EXPECT_TRUE(c) << problem;
    EXPECT_EQ(notice, "");
    return std::move(*c);
  }

  // Paths come back in hit order, so comparing them checks the order too.
  static std::vector<std::string> Paths(const std::vector<SearchHit>& hits) {
    std::vector<std::string> p;
    for (const auto& h : hits) p.push_back(h.test.path);
    return p;
  }

  TempDir dir_;
  ProgramFolder folder_;
  Preferences prefs_;
};

TEST_F(CatalogueLibrary, RefreshReadsOnlyWhatChangedAndListsTheUnreadable) {
  Catalogue c = Open();
  RefreshCounts first = c.Refresh();
  EXPECT_EQ(first.added, 4);
  EXPECT_EQ(first.changed + first.dropped + first.unchanged, 0);
  ASSERT_EQ(first.unreadable.size(), 1u);
  EXPECT_EQ(first.unreadable[0].path, "SHOP-B/BROKEN");
  EXPECT_EQ(first.unreadable[0].reason, "not a test file");

  // One test rewritten with other figures, one deleted.
  SpecTest changed = kNear;
  changed.intakeLift = .480;
  changed.comments = "Street grind, reground";
  WriteSpecTest(folder_, changed);
  const std::string nearPath = folder_.Root() + "/camdata/" + kNear.path;
  // The file time is moved an hour on so it surely differs from the time recorded at the first
  // refresh.
  fs::last_write_time(nearPath, fs::last_write_time(nearPath) + std::chrono::hours(1));
  fs::remove(folder_.Root() + "/camdata/" + kOld.path);

  // Only the rewritten test is read again. The deleted one is dropped, the other two count as
  // unchanged, and the broken file is still listed.
  RefreshCounts second = c.Refresh();
  EXPECT_EQ(second.added, 0);
  EXPECT_EQ(second.changed, 1);
  EXPECT_EQ(second.dropped, 1);
  EXPECT_EQ(second.unchanged, 2);
  EXPECT_EQ(second.unreadable.size(), 1u);
  EXPECT_EQ(c.TestCount(), 3);
  std::optional<CatalogueTest> t = c.Find(kNear.path);
  ASSERT_TRUE(t);
  ASSERT_TRUE(t->intakeLift);
  EXPECT_NEAR(*t->intakeLift, .480, .001);
  // Stored comments end with a CRLF after their last line.
  EXPECT_EQ(t->comments, "Street grind, reground\r\n");
  EXPECT_FALSE(c.Find(kOld.path));

  // Nothing on disk has changed since, so a third refresh does no work.
  RefreshCounts third = c.Refresh();
  EXPECT_EQ(third.added + third.changed + third.dropped, 0);
  EXPECT_EQ(third.unchanged, 3);
}

TEST_F(CatalogueLibrary, StoresTheSummaryFiguresOfEachLobe) {
  Catalogue c = Open();
  c.Refresh();
  std::optional<CatalogueTest> t = c.Find(kRace.path);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->folder, "SHOP-B");
  EXPECT_EQ(t->fileName, "XR-270");
  EXPECT_EQ(t->camNumber, "XR 270 R");
  EXPECT_EQ(t->operatorName, "ann lee");
  EXPECT_EQ(t->grind, "R7");
  EXPECT_EQ(t->testDate, "11-02-25");
  // The two-digit year 25 becomes 2025 in the sortable key.
  EXPECT_EQ(t->dateKey, "2025-11-02");
  EXPECT_EQ(t->version, "LX-QVX*3.2D");
  EXPECT_EQ(t->dataType, "1");
  EXPECT_EQ(t->units, "in");
  EXPECT_EQ(t->lobeCount, 2);
  ASSERT_EQ(t->lobes.size(), 2u);
  const CatalogueLobe& in = t->lobes[0];
  const CatalogueLobe& ex = t->lobes[1];
  EXPECT_EQ(in.kind, LobeKind::Intake);
  EXPECT_EQ(ex.kind, LobeKind::Exhaust);
  EXPECT_EQ(in.cylinder, 1);
  EXPECT_NEAR(in.lift.value_or(0), .600, .001);
  EXPECT_NEAR(in.duration050.value_or(0), 270, 1);
  EXPECT_NEAR(in.open050.value_or(0), 40, 1);
  EXPECT_NEAR(in.close050.value_or(0), 50, 1);
  // Intake centerline 90 + (50 - 40) / 2 = 95 and exhaust centerline 90 + (58 - 36) / 2 = 101 give
  // separation (95 + 101) / 2 = 98 and advance 98 - 95 = 3.
  EXPECT_NEAR(in.centerline.value_or(0), 95, 1);
  EXPECT_NEAR(ex.duration050.value_or(0), 274, 1);
  EXPECT_NEAR(ex.centerline.value_or(0), 101, 1);
  EXPECT_NEAR(t->lobeSeparation.value_or(0), 98, 1);
  EXPECT_NEAR(t->advance.value_or(0), 3, 1);
  // The advertised events lie further out than the .050 events.
  EXPECT_GT(in.durationAdvertised.value_or(0), *in.duration050 + 20);
  EXPECT_GT(in.area.value_or(0), 0);
}

TEST_F(CatalogueLibrary, EverySearchFieldNarrowsTheTestsFound) {
  Catalogue c = Open();
  c.Refresh();
  struct Case {
    const char* what;
    SearchRequest request;
    std::vector<std::string> found;
  };
  auto req = [](auto set) {
    SearchRequest r;
    set(r);
    return r;
  };
  const std::string mild = kMild.path, near = kNear.path, race = kRace.path, old = kOld.path;
  // With no fields set, hits come newest first by date key: near 2026-05-20, mild 2026-04-10, race
  // 2025-11-02, old 1999-01-05. Cam number patterns use * and ?, ignore case, also match the file
  // name, and take a '%' as a plain character.
  const std::vector<Case> cases = {
      {"everything, newest first", {}, {near, mild, race, old}},
      {"cam number pattern", req([](SearchRequest& r) { r.camNumber = "HFT 2*"; }), {near, mild}},
      {"cam number, any case, one-character wildcard", req([](SearchRequest& r) { r.camNumber = "xr 2?0 r"; }), {race}},
      {"file name", req([](SearchRequest& r) { r.camNumber = "OLD-1"; }), {old}},
      {"a LIKE character is matched as typed", req([](SearchRequest& r) { r.camNumber = "HFT%"; }), {}},
      {"folder", req([](SearchRequest& r) { r.folder = "shop-b"; }), {race, old}},
      {"comment words", req([](SearchRequest& r) { r.words = "street"; }), {near, mild}},
      {"every comment word", req([](SearchRequest& r) { r.words = "street flat"; }), {mild}},
      {"since", req([](SearchRequest& r) { r.since = "2026-01-01"; }), {near, mild}},
      {"date range",
       req([](SearchRequest& r) {
         // Dates written in either form are accepted. The range keeps mild (2026-04-10) and race
         // (2025-11-02).
         r.since = "10/1/2025";
         r.until = "04-30-26";
       }),
       {mild, race}},
      {"operator", req([](SearchRequest& r) { r.operatorName = "ANN LEE"; }), {mild, race}},
      {"intake duration at .050",
       req([](SearchRequest& r) {
         // Intake durations 218 and 220 fall within 217 to 221; race at 270 and old at 200 do not.
         r.kind = LobeKind::Intake;
         r.duration = {217, 221};
       }),
       {near, mild}},
      {"exhaust duration at .050",
       req([](SearchRequest& r) {
         r.kind = LobeKind::Exhaust;
         r.duration = {223, 225};
       }),
       {mild}},
      {"lift and duration of the same lobe",
       req([](SearchRequest& r) {
         // With no kind set, one lobe must meet both ranges. The exhausts of mild (.460, 224) and
         // near (.462, 226) do, while near's intake (.455, 220) misses the duration.
         r.lift = {.455, .470};
         r.duration = {223, 227};
       }),
       {near, mild}},
      {"lift, open range", req([](SearchRequest& r) { r.lift.min = .5; }), {race}},
      {"advertised duration",
       req([](SearchRequest& r) {
         // Only old's advertised duration falls within 240 to 250, and no .050 duration does.
         r.height = SearchHeight::Advertised;
         r.duration = {240, 250};
       }),
       {old}},
      {"the same range at .050",
       req([](SearchRequest& r) {
         r.duration = {240, 250};
       }),
       {}},
      {"lobe separation",
       req([](SearchRequest& r) {
         // Mild and near have separation 94; race at 98 and old at 90 fall outside.
         r.lobeSeparation = {93, 95};
       }),
       {near, mild}},
      {"all combined",
       req([](SearchRequest& r) {
         r.camNumber = "HFT*";
         r.folder = "SHOP-A";
         r.operatorName = "bob*";
         r.kind = LobeKind::Intake;
         r.duration = {219, 221};
       }),
       {near}},
      {"limit", req([](SearchRequest& r) { r.limit = 1; }), {near}},
  };
  // The limit case keeps only the first hit of the newest-first order.
  for (const Case& k : cases) EXPECT_EQ(Paths(c.Search(k.request)), k.found) << k.what;

  // Closeness: the test nearest the middle of the range first.
  SearchRequest close;
  close.kind = LobeKind::Intake;
  close.duration = {215, 225};
  close.order = SearchOrder::Closeness;
  std::vector<SearchHit> hits = c.Search(close);
  EXPECT_EQ(Paths(hits), (std::vector<std::string>{near, mild}));
  ASSERT_TRUE(hits[0].closeness && hits[1].closeness);
  EXPECT_LT(*hits[0].closeness, *hits[1].closeness);
}

TEST_F(CatalogueLibrary, SimilarCamsComeNearestFirst) {
  Catalogue c = Open();
  c.Refresh();
  std::optional<CatalogueTest> mild = c.Find(kMild.path);
  ASSERT_TRUE(mild);
  // The third argument leaves mild itself out. The others follow by how close their figures are to
  // mild's, with near first.
  std::vector<SearchHit> hits = c.Similar(FiguresOf(*mild), {}, kMild.path);
  EXPECT_EQ(Paths(hits), (std::vector<std::string>{kNear.path, kOld.path, kRace.path}));
  // Including itself, it is a perfect match.
  hits = c.Similar(FiguresOf(*mild), {});
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].test.path, kMild.path);
  EXPECT_NEAR(hits[0].closeness.value_or(-1), 0, 1e-9);
  // Other fields narrow the similar tests too.
  SearchRequest shopB;
  shopB.folder = "SHOP-B";
  // The request narrows the hits to SHOP-B while keeping the closeness order.
  EXPECT_EQ(Paths(c.Similar(FiguresOf(*mild), shopB)), (std::vector<std::string>{kOld.path, kRace.path}));
}

TEST_F(CatalogueLibrary, AGarbageCatalogueIsMovedAsideAndBuiltAgain) {
  { Open().Refresh(); }
  // The catalogue built in the block above is closed when the block ends, so its file can now be
  // overwritten with junk.
  const std::string file = folder_.Root() + "/" + kCatalogueFileName;
  WriteFileBytes(file, std::string(5000, 'x'));
  std::string notice, problem;
  std::optional<Catalogue> c = Catalogue::Open(folder_, prefs_, notice, problem);
  ASSERT_TRUE(c) << problem;
  EXPECT_EQ(notice, "The catalogue " + file + " could not be used; it was moved to " + file +
                        ".damaged and a new catalogue is built.");
  // The damaged file is kept byte for byte beside the new, empty catalogue.
  EXPECT_EQ(ReadFileBytes(file + ".damaged").value_or(""), std::string(5000, 'x'));
  EXPECT_EQ(c->TestCount(), 0);
  EXPECT_EQ(c->Refresh().added, 4);

  // A database of some other program is not ours either.
  c.reset();
  // The catalogue and its WAL and shared-memory files are removed, so sqlite3_open makes a fresh
  // database holding a tests table of another layout.
  fs::remove(file);
  fs::remove(file + "-wal");
  fs::remove(file + "-shm");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE tests(x); INSERT INTO tests VALUES (1);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  c = Catalogue::Open(folder_, prefs_, notice, problem);
  ASSERT_TRUE(c) << problem;
  EXPECT_NE(notice, "");
  EXPECT_EQ(c->Refresh().added, 4);
  // Opened again it is usable, without a word.
  c.reset();
  // The rebuilt catalogue is kept, so a later open gives no notice and finds the four tests.
  EXPECT_EQ(Open().TestCount(), 4);
}

TEST_F(CatalogueLibrary, SearchTextThatLooksLikeSqlFindsNothingAndChangesNothing) {
  Catalogue c = Open();
  c.Refresh();
  // Each of five text fields gets SQL-like text, and the last also adds quotes, OR and *. Every
  // search must find nothing, and afterwards the catalogue still holds and finds all four tests.
  const std::string sql = "'; DROP TABLE tests; --";
  for (auto set : std::vector<void (*)(SearchRequest&, const std::string&)>{
           [](SearchRequest&r, const std::string&s) { r.camNumber = s; },
           [](SearchRequest&r, const std::string&s) { r.folder = s; },
           [](SearchRequest&r, const std::string&s) { r.words = s; },
           [](SearchRequest&r, const std::string&s) { r.operatorName = s; },
           [](SearchRequest&r, const std::string&s) { r.words = s + " \"street\" OR *"; },
       }) {
    SearchRequest r;
    set(r, sql);
    EXPECT_TRUE(c.Search(r).empty());
  }
  EXPECT_EQ(c.TestCount(), 4);
  EXPECT_EQ(c.Search({}).size(), 4u);
}

TEST_F(CatalogueLibrary, ACancelledRefreshWritesNothing) {
  Catalogue c = Open();
  int calls = 0;
  // The progress callback cancels by returning false on its first call. Nothing is kept, so the
  // next refresh still adds all four.
  const RefreshCounts n = c.Refresh([&calls](int, int) {
    ++calls;
    return false;
  });
  EXPECT_GE(calls, 1);
  EXPECT_EQ(n.added, 0);
  EXPECT_EQ(c.TestCount(), 0);
  EXPECT_EQ(c.Refresh().added, 4);
}

TEST_F(CatalogueLibrary, AFileSavedOrDeletedByTheProgramIsFollowedAtOnce) {
  const std::string file = folder_.Root() + "/" + kCatalogueFileName;
  const std::string nearPath = folder_.Root() + "/camdata/" + kNear.path;
  // No catalogue: none is made.
  Catalogue::NoteFileChanged(folder_, prefs_, nearPath);
  EXPECT_FALSE(fs::exists(file));

  { Open().Refresh(); }
  SpecTest moved = kNear;
  moved.path = "SHOP-C/HFT-220";
  WriteSpecTest(folder_, moved);
  // Noting a saved file adds it and noting a deleted one drops it, so the refresh afterwards has
  // nothing to do.
  Catalogue::NoteFileChanged(folder_, prefs_, folder_.Root() + "/camdata/" + moved.path);
  fs::remove(nearPath);
  Catalogue::NoteFileChanged(folder_, prefs_, nearPath);
  Catalogue c = Open();
  EXPECT_TRUE(c.Find(moved.path));
  EXPECT_FALSE(c.Find(kNear.path));
  const RefreshCounts n = c.Refresh();
  EXPECT_EQ(n.added + n.changed + n.dropped, 0);

  // A catalogue of the other lift unit is read again whole, in millimetres.
  Preferences metric;
  metric.metric = true;
  std::string notice, problem;
  std::optional<Catalogue> mm = Catalogue::Open(folder_, metric, notice, problem);
  ASSERT_TRUE(mm) << problem;
  EXPECT_EQ(mm->Refresh().added, 4);
  EXPECT_EQ(mm->Find(kRace.path)->units, "mm");
  // Race's intake lift comes back as .600 × 25.4 = 15.24 mm, within .03.
  EXPECT_NEAR(mm->Find(kRace.path)->intakeLift.value_or(0), .600 * 25.4, .03);
}

// WAL: a second program searches while another one is writing.
TEST_F(CatalogueLibrary, SearchesWhileAnotherProgramWrites) {
  Catalogue first = Open();
  first.Refresh();
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open((folder_.Root() + "/" + kCatalogueFileName).c_str(), &writer), SQLITE_OK);
  std::string mode;
  sqlite3_exec(
      writer, "PRAGMA journal_mode",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "";
        return 0;
      },
      &mode, nullptr);
  EXPECT_EQ(mode, "wal");
  // BEGIN IMMEDIATE takes the write lock and the delete stays uncommitted, so the second open and
  // its search run while a write is pending. The rollback then leaves the catalogue as it was.
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE; DELETE FROM unreadable;", nullptr, nullptr, nullptr), SQLITE_OK);
  Catalogue second = Open();
  EXPECT_EQ(second.Search({}).size(), 4u);
  sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
}

TEST(DateKey, MonthDayYearAndIsoDates) {
  const std::pair<const char*, const char*> cases[] = {
      {"10-15-26", "2026-10-15"},
      {"07/04/02", "2002-07-04"},
      {"7/4/1999", "1999-07-04"},
      {"01-05-70", "1970-01-05"},
      {"2026-03-01", "2026-03-01"},
      {" 12.31.69 ", "2069-12-31"},
      {"13-01-26", ""},
      {"10-15", ""},
      {"", ""},
      {"ten", ""},
      {"10-15-261", ""},
  };
  // Dates are read as month-day-year with -, / or . between the parts and a two- or four-digit
  // year, or as ISO dates kept as they are, and blanks around them are trimmed. Two-digit years 70
  // to 99 mean 19xx and 00 to 69 mean 20xx. A month above 12, a missing or three-digit year, or
  // text with no date gives an empty key.
  for (const auto& [text, key] : cases) EXPECT_EQ(DateKey(text), key) << text;
}

}  // namespace
}  // namespace lobrix
