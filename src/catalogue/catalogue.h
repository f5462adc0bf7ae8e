// The catalogue of the test library: one SQLite file in the program folder
// that indexes every test under "camdata" (its identity, setup, comments and
// the summary figures of each lobe), so that the whole library can be
// searched at once. It is a cache: the test files stay the truth, and a
// missing or damaged catalogue is simply built again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/program_folder.h"
#include "model/test_facts.h"
#include "setup/preferences.h"

struct sqlite3;

namespace lobrix {

inline constexpr const char* kCatalogueFileName = "catalogue.sqlite";

// ---- What is stored ---------------------------------------------------------

// Figures are in the catalogue's lift unit; an empty optional is a figure
// the analysis did not give.
struct CatalogueLobe {
  int index = 0;
  std::string name;
  LobeKind kind = LobeKind::Intake;
  int cylinder = 0;
  std::optional<double> lift;
  std::optional<double> duration050, open050, close050;  // at the standard height (.050 in or 1 mm)
  std::optional<double> durationAdvertised, openAdvertised, closeAdvertised;
  std::optional<double> centerline;
  std::optional<double> area;
};

struct CatalogueTest {
  std::string path;  // relative to "camdata", "/" separated
  std::string folder;
  std::string fileName;
  std::int64_t size = 0;
  std::int64_t mtime = 0;  // nanoseconds since the epoch
  std::string version;     // "LX-QVX*3.2D", "legacy", ...
  std::string camNumber;
  std::string grind;
  std::string operatorName;
  std::string testDate;  // as stored in the test
  std::string testTime;
  std::string dateKey;   // the test date as YYYY-MM-DD, empty when it is no date
  std::string dataType;  // spec (3, 0) as stored
  int lobeCount = 0;
  std::string units;  // "in" or "mm"
  std::string comments;
  std::optional<double> lobeSeparation, advance;
  // The mean of each kind's lobes, for "similar cams".
  std::optional<double> intakeLift, intakeDuration050, exhaustLift, exhaustDuration050;
  std::vector<CatalogueLobe> lobes;
};

// Summarises the test file at `path` with the figures `lobrix-cli summary`
// gives. `reason` tells why a file could not be catalogued.
struct CatalogueRead {
  std::optional<CatalogueTest> test;
  std::string reason;
};
CatalogueRead ReadForCatalogue(const std::string& path, const ProgramFolder& folder, const Preferences& prefs);
// The figures of a test held in memory (the current test), e.g. to find the
// tests similar to it; path, size and time are left empty.
CatalogueTest CatalogueTestOf(const CamTest& test, const Preferences& prefs);

// "10-15-26", "07/04/02" or "7/4/2002" (month, day, year; two-digit years
// from 70 are 19xx, below 70 20xx) and "2026-10-15" as "2026-10-15"; empty
// when the text is no date.
std::string DateKey(const std::string& text);

// ---- Refresh ------------------------------------------------------------------

struct UnreadableFile {
  std::string path;  // relative to "camdata"
  std::string reason;
};

struct RefreshCounts {
  int added = 0;
  int changed = 0;
  int dropped = 0;
  int unchanged = 0;
  std::vector<UnreadableFile> unreadable;  // every file of the library that is not catalogued, sorted by path
};

// "Catalogue refreshed: 2 added, 0 changed, 1 dropped, 1 unreadable"
std::string RefreshSummaryText(const RefreshCounts& counts);

// Progress of a refresh: files read so far of those to read; return false to
// cancel (nothing is written then).
using RefreshProgress = std::function<bool(int done, int total)>;

// ---- Search -------------------------------------------------------------------

struct FigureRange {
  std::optional<double> min, max;
  bool Given() const { return min || max; }
};

enum class SearchHeight { Standard, Advertised };
enum class SearchOrder { Date, Closeness };

struct SearchRequest {
  std::string camNumber;  // pattern ("*" any run, "?" one character) on the cam number or the file name
  std::string folder;
  std::string words;         // every word must be in the comments
  std::string since, until;  // dates as DateKey reads them
  std::string operatorName;  // pattern like camNumber
  std::optional<LobeKind> kind;
  FigureRange lift, duration;  // one lobe (of `kind`) must meet both
  SearchHeight height = SearchHeight::Standard;
  FigureRange lobeSeparation;
  // Closeness: distance from the middle of the ranges given; with no range
  // the newest tests come first.
  SearchOrder order = SearchOrder::Date;
  int limit = 0;  // 0: every hit
};

// The figures "similar cams" compares, in the catalogue's unit.
struct CamFigures {
  std::optional<double> intakeLift, exhaustLift, intakeDuration050, exhaustDuration050, lobeSeparation;
};
CamFigures FiguresOf(const CatalogueTest& test);

struct SearchHit {
  CatalogueTest test;               // without lobes
  std::optional<double> closeness;  // 0 is a perfect match
};

// ---- The catalogue ----------------------------------------------------------------

// A failure of the database itself (a full disk, a file damaged while in
// use) throws std::runtime_error with SQLite's text.
class Catalogue {
 public:
  ~Catalogue();
  Catalogue(Catalogue&&) noexcept;
  Catalogue& operator=(Catalogue&&) noexcept;

  // Opens (or creates) the catalogue of the program folder. A file that is
  // not a catalogue of this program (damaged, foreign, an older layout) is
  // moved aside and a new one made; `notice` then holds the one message to
  // show. Empty optional and `problem` when the catalogue cannot be opened
  // at all.
  static std::optional<Catalogue> Open(const ProgramFolder& folder, const Preferences& prefs, std::string& notice,
                                       std::string& problem);

  // Reads new and changed files of "camdata" on every core, drops vanished
  // ones and writes everything in one transaction.
  RefreshCounts Refresh(const RefreshProgress& progress = {});

  // After the program saved, renamed or deleted a test: the rows of the one
  // file follow it at once (a file that is gone loses its rows).
  void UpdateFile(const std::string& absolutePath);

  // The same where the program writes or deletes a test: done only when the
  // program folder has a usable catalogue (none is made or rebuilt here) and
  // quietly, since the next refresh finds what this misses.
  static void NoteFileChanged(const ProgramFolder& folder, const Preferences& prefs, const std::string& path);

  std::vector<SearchHit> Search(const SearchRequest& request) const;
  // The tests closest to `figures`, nearest first; other fields of the
  // request narrow the search as usual. `exceptPath` (relative) is left out.
  std::vector<SearchHit> Similar(const CamFigures& figures, const SearchRequest& request,
                                 const std::string& exceptPath = {}) const;

  // A stored test with its lobes, by relative path.
  std::optional<CatalogueTest> Find(const std::string& path) const;
  int TestCount() const;

  const std::string& FilePath() const { return file_; }
  const std::string& LibraryRoot() const { return root_; }
  // The path relative to "camdata" of a file inside it; empty outside it.
  std::string RelativePath(const std::string& absolutePath) const;

 private:
  Catalogue() = default;
  sqlite3* db_ = nullptr;
  std::string file_;
  std::string root_;
  ProgramFolder folder_;
  Preferences prefs_;
};

}  // namespace lobrix
