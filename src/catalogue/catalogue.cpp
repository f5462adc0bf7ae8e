/*
 * Keeps an SQLite index of the test files under the library folder. It holds one row per readable
 * test with its summary figures, one row per lobe, the unreadable files with their reasons, and a
 * full-text index of the comments that triggers keep in step. Open checks the file's marks and
 * moves a foreign or damaged file aside, then creates the tables, or clears them when the stored
 * lift unit differs from the preferences. Refresh compares each file's size and nanosecond mtime
 * with the stored stamps, reads new and changed files on worker threads, and writes every change
 * in one transaction on the calling thread. Search and Similar build SQL from a request with
 * positional parameters and rank their hits by a scaled distance.
 */
#include "catalogue/catalogue.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <variant>

#include "base/dialogs.h"
#include "base/text.h"
#include "catalogue/test_summary.h"
#include "files/library.h"
#include "model/spec_ids.h"

namespace lobrix {
namespace {

namespace fs = std::filesystem;

// Marks a file as this program's catalogue ("LBXC"), and the layout of its
// tables: a file with another layout is moved aside and built again.
constexpr int kApplicationId = 0x4C425843;
// StateOf checks both values; any mismatch makes Open move the file aside and build a new one.
constexpr int kSchemaVersion = 1;

struct CatalogueError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Value = std::variant<std::string, double, std::int64_t>;

// Owns one prepared statement; a failed preparation or step throws CatalogueError, which a live
// Transaction answers with a rollback.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s_, nullptr) != SQLITE_OK) throw CatalogueError(sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so v may be a temporary.
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  void Bind(int i, double v) { sqlite3_bind_double(s_, i, v); }
  void Bind(int i, std::int64_t v) { sqlite3_bind_int64(s_, i, v); }
  void Bind(int i, const std::optional<double>& v) {
    // An absent, NaN or infinite figure is stored as NULL, so searches and comparisons in SQL see
    // no value.
    if (v && std::isfinite(*v))
      sqlite3_bind_double(s_, i, *v);
    else
      sqlite3_bind_null(s_, i);
  }
  void Bind(int i, const Value& v) {
    // Dispatches to the overload for the variant's held type, so one parameter list can mix text,
    // reals and integers.
    std::visit([&](const auto& x) { Bind(i, x); }, v);
  }
  bool Step() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw CatalogueError(sqlite3_errmsg(db_));
  }
  void Reset() {
    // Also clears the bindings, so a parameter that is not bound again reads NULL rather than the
    // previous row's value.
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  std::string Text(int c) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
    // The text is fetched before its byte count, the order SQLite requires; a NULL column reads as
    // an empty string.
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, c))) : std::string();
  }
  std::int64_t Int(int c) const { return sqlite3_column_int64(s_, c); }
  std::optional<double> Real(int c) const {
    if (sqlite3_column_type(s_, c) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_double(s_, c);
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
};

// sqlite3_exec runs every statement in the text, which is how the schema and the paired DELETEs
// run in one call.
void Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw CatalogueError(text);
  }
}

std::int64_t PragmaNumber(sqlite3* db, const char* sql) {
  Statement s(db, sql);
  // Gives zero when the statement returns no row.
  return s.Step() ? s.Int(0) : 0;
}

// Lobe rows cascade from their test only while foreign_keys is on, which Open and NoteFileChanged
// set. The triggers keep each comment_words rowid equal to tests.id, so deleting a test also drops
// its words.
constexpr const char* kSchema = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE tests(
  id INTEGER PRIMARY KEY,
  path TEXT NOT NULL UNIQUE,
  folder TEXT NOT NULL,
  file_name TEXT NOT NULL,
  size INTEGER NOT NULL,
  mtime INTEGER NOT NULL,
  version TEXT NOT NULL,
  cam_number TEXT NOT NULL,
  grind TEXT NOT NULL,
  operator TEXT NOT NULL,
  test_date TEXT NOT NULL,
  test_time TEXT NOT NULL,
  date_key TEXT NOT NULL,
  data_type TEXT NOT NULL,
  lobe_count INTEGER NOT NULL,
  units TEXT NOT NULL,
  comments TEXT NOT NULL,
  lobe_separation REAL,
  advance REAL,
  intake_lift REAL,
  intake_duration050 REAL,
  exhaust_lift REAL,
  exhaust_duration050 REAL);
CREATE INDEX tests_folder ON tests(folder COLLATE NOCASE);
CREATE INDEX tests_date ON tests(date_key);
CREATE TABLE lobes(
  test_id INTEGER NOT NULL REFERENCES tests(id) ON DELETE CASCADE,
  idx INTEGER NOT NULL,
  name TEXT NOT NULL,
  kind TEXT NOT NULL,
  cylinder INTEGER NOT NULL,
  lift REAL,
  duration050 REAL,
  open050 REAL,
  close050 REAL,
  duration_adv REAL,
  open_adv REAL,
  close_adv REAL,
  centerline REAL,
  area REAL,
  PRIMARY KEY(test_id, idx)) WITHOUT ROWID;
CREATE TABLE unreadable(
  path TEXT PRIMARY KEY,
  size INTEGER NOT NULL,
  mtime INTEGER NOT NULL,
  reason TEXT NOT NULL);
CREATE VIRTUAL TABLE comment_words USING fts5(comments);
CREATE TRIGGER tests_added AFTER INSERT ON tests BEGIN
  INSERT INTO comment_words(rowid, comments) VALUES (new.id, new.comments);
END;
CREATE TRIGGER tests_dropped AFTER DELETE ON tests BEGIN
  DELETE FROM comment_words WHERE rowid = old.id;
END;
)sql";

const char* UnitName(bool metric) { return metric ? "mm" : "in"; }

// Messages of a read or an analysis are kept, never shown: the catalogue
// reads in the background.
class QuietDialogs : public SilentDialogs {
 public:
  void Message(const std::string& text, const std::string&) override { messages.push_back(text); }
  // Every question takes its default answer, because no one is present to answer it.
  Answer Question(const std::string& text, const std::string&, QuestionButtons, Answer defaultAnswer,
                  QuestionIcon = QuestionIcon::Question) override {
    messages.push_back(text);
    return defaultAnswer;
  }
  std::vector<std::string> messages;
};

std::optional<double> Figure(const std::string& text) {
  // Text without a leading number gives nullopt, so an empty or non-numeric summary cell is stored
  // as NULL rather than 0; " 12.5 deg" gives 12.5.
  if (!StartsWithNumber(Trim(text))) return std::nullopt;
  return ParseLeadingNumber(text);
}

std::optional<double> Mean(const std::vector<double>& v) {
  // No values give nullopt, so a test without analysed lobes of a kind stores NULL for that kind.
  if (v.empty()) return std::nullopt;
  double sum = 0;
  for (double x : v) sum += x;
  return sum / static_cast<double>(v.size());
}

// Equal stamps make Refresh treat a file as unchanged and not read it again.
struct Stamp {
  std::int64_t size = 0;
  std::int64_t mtime = 0;
  bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // The time is in whole nanoseconds, so a rewrite within the same second still changes the stamp.
  return Stamp{static_cast<std::int64_t>(st.st_size),
               static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// Every regular file under `root` by relative path; names beginning with "."
// (and what lies beneath them) are left out, as the Open window leaves them.
std::map<std::string, Stamp> WalkLibrary(const std::string& root) {
  std::map<std::string, Stamp> files;
  std::error_code ec;
  // A missing root gives an empty map, which Refresh reads as every stored file having vanished.
  if (!fs::is_directory(root, ec)) return files;
  std::string prefix = fs::path(root).generic_string();
  if (!prefix.ends_with("/")) prefix += "/";
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
  // Any iterator error other than a denied permission ends the walk, keeping the files found so
  // far.
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.filename().string().starts_with(".")) {
      // Stops descent into a hidden folder; the folder's own entry is skipped as well.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    // The iterator's paths begin with `root` and a separator.
    const std::string full = p.generic_string();
    // A file that vanished or changed kind between listing and stat is left out; keys use "/", so
    // root "/lib" and "/lib/sub/t1" give "sub/t1".
    if (auto stamp = StampOf(full)) files[full.substr(prefix.size())] = *stamp;
  }
  return files;
}

void SplitRelative(const std::string& rel, std::string& folder, std::string& name) {
  const size_t slash = rel.rfind('/');
  // "a/b/t1" gives folder "a/b" and name "t1"; a name without a slash gets an empty folder.
  folder = slash == std::string::npos ? std::string() : rel.substr(0, slash);
  name = slash == std::string::npos ? rel : rel.substr(slash + 1);
}

// "*" and "?" of a typed pattern as LIKE takes them; the LIKE characters
// themselves are matched as typed.
std::string LikePattern(const std::string& pattern) {
  std::string out;
  for (char c : pattern) {
    // "12*B?" becomes "12%B_", and a typed "%" becomes "\%", which matches literally under ESCAPE
    // '\'.
    if (c == '*')
      out += '%';
    else if (c == '?')
      out += '_';
    else if (c == '%' || c == '_' || c == '\\')
      out += std::string("\\") + c;
    else
      out += c;
  }
  return out;
}

// Every word of the text, each quoted, so that FTS5 reads none of them as
// its own syntax: all of them must occur.
std::string MatchQuery(const std::string& words) {
  std::string out;
  std::string word;
  auto flush = [&] {
    if (word.empty()) return;
    std::string q = "\"";
    // Quotes are doubled inside each phrase, so roller "cam" becomes "roller" """cam"""; phrases
    // separated by spaces must all match.
    for (char c : word) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    out += (out.empty() ? "" : " ") + q + "\"";
    word.clear();
  };
  for (char c : words) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
      flush();
    else
      word += c;
  }
  flush();
  return out;
}

// Order matters: TestOfRow reads these by index 0 to 21, and the searches and Find append one more
// column at index 22.
constexpr const char* kTestColumns =
    "t.path, t.folder, t.file_name, t.size, t.mtime, t.version, t.cam_number, t.grind, t.operator, t.test_date, "
    "t.test_time, t.date_key, t.data_type, t.lobe_count, t.units, t.comments, t.lobe_separation, t.advance, "
    "t.intake_lift, t.intake_duration050, t.exhaust_lift, t.exhaust_duration050";

CatalogueTest TestOfRow(const Statement& s) {
  CatalogueTest t;
  t.path = s.Text(0);
  t.folder = s.Text(1);
  t.fileName = s.Text(2);
  t.size = s.Int(3);
  t.mtime = s.Int(4);
  t.version = s.Text(5);
  t.camNumber = s.Text(6);
  t.grind = s.Text(7);
  t.operatorName = s.Text(8);
  t.testDate = s.Text(9);
  t.testTime = s.Text(10);
  t.dateKey = s.Text(11);
  t.dataType = s.Text(12);
  t.lobeCount = static_cast<int>(s.Int(13));
  t.units = s.Text(14);
  t.comments = s.Text(15);
  t.lobeSeparation = s.Real(16);
  t.advance = s.Real(17);
  t.intakeLift = s.Real(18);
  t.intakeDuration050 = s.Real(19);
  t.exhaustLift = s.Real(20);
  t.exhaustDuration050 = s.Real(21);
  return t;
}

// The statements of a refresh's writing, prepared once for all its files.
class Writer {
 public:
  // The statements are prepared once per Writer and reused through Reset for every file of a
  // refresh or update.
  explicit Writer(sqlite3* db)
      : db_(db),
        insertTest_(
            db,
            "INSERT INTO tests(path, folder, file_name, size, mtime, version, cam_number, grind, operator, "
            "test_date, test_time, date_key, data_type, lobe_count, units, comments, lobe_separation, advance, "
            "intake_lift, intake_duration050, exhaust_lift, exhaust_duration050) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, "
            "?21, ?22)"),
        insertLobe_(db,
                    "INSERT INTO lobes(test_id, idx, name, kind, cylinder, lift, duration050, open050, close050, "
                    "duration_adv, open_adv, close_adv, centerline, area) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)"),
        deleteTest_(db, "DELETE FROM tests WHERE path = ?1"),
        deleteUnreadable_(db, "DELETE FROM unreadable WHERE path = ?1"),
        insertUnreadable_(db, "INSERT INTO unreadable(path, size, mtime, reason) VALUES (?1, ?2, ?3, ?4)") {}

  void InsertTest(const CatalogueTest& t) {
    Statement& s = insertTest_;
    s.Reset();
    s.Bind(1, t.path);
    s.Bind(2, t.folder);
    s.Bind(3, t.fileName);
    s.Bind(4, t.size);
    s.Bind(5, t.mtime);
    s.Bind(6, t.version);
    s.Bind(7, t.camNumber);
    s.Bind(8, t.grind);
    s.Bind(9, t.operatorName);
    s.Bind(10, t.testDate);
    s.Bind(11, t.testTime);
    s.Bind(12, t.dateKey);
    s.Bind(13, t.dataType);
    s.Bind(14, static_cast<std::int64_t>(t.lobeCount));
    s.Bind(15, t.units);
    s.Bind(16, t.comments);
    s.Bind(17, t.lobeSeparation);
    s.Bind(18, t.advance);
    s.Bind(19, t.intakeLift);
    s.Bind(20, t.intakeDuration050);
    s.Bind(21, t.exhaustLift);
    s.Bind(22, t.exhaustDuration050);
    s.Step();
    // The new test's rowid ties its lobe rows to it, so it must be read before any other insert on
    // this connection.
    const std::int64_t id = sqlite3_last_insert_rowid(db_);
    Statement& l = insertLobe_;
    for (const CatalogueLobe& lobe : t.lobes) {
      l.Reset();
      l.Bind(1, id);
      l.Bind(2, static_cast<std::int64_t>(lobe.index));
      l.Bind(3, lobe.name);
      l.Bind(4, std::string(lobe.kind == LobeKind::Intake ? "intake" : "exhaust"));
      l.Bind(5, static_cast<std::int64_t>(lobe.cylinder));
      l.Bind(6, lobe.lift);
      l.Bind(7, lobe.duration050);
      l.Bind(8, lobe.open050);
      l.Bind(9, lobe.close050);
      l.Bind(10, lobe.durationAdvertised);
      l.Bind(11, lobe.openAdvertised);
      l.Bind(12, lobe.closeAdvertised);
      l.Bind(13, lobe.centerline);
      l.Bind(14, lobe.area);
      l.Step();
    }
  }

  void DeletePath(const std::string& path) {
    // Both tables are cleared for the path, so a file is recorded at most once, either as a test
    // or as unreadable. Deleting the test also removes its lobes and comment words.
    for (Statement* d : {&deleteTest_, &deleteUnreadable_}) {
      d->Reset();
      d->Bind(1, path);
      d->Step();
    }
  }

  void InsertUnreadable(const std::string& path, const Stamp& stamp, const std::string& reason) {
    Statement& s = insertUnreadable_;
    s.Reset();
    s.Bind(1, path);
    s.Bind(2, stamp.size);
    s.Bind(3, stamp.mtime);
    s.Bind(4, reason);
    s.Step();
  }

 private:
  sqlite3* db_;
  Statement insertTest_, insertLobe_, deleteTest_, deleteUnreadable_, insertUnreadable_;
};

class Transaction {
 public:
  // IMMEDIATE takes the write lock at once, waiting up to the busy timeout, instead of failing
  // later at the first write.
  explicit Transaction(sqlite3* db) : db_(db) { Exec(db_, "BEGIN IMMEDIATE"); }
  ~Transaction() {
    // Rolls back when Commit was not reached, for example when a Step threw; errors from the
    // rollback itself are ignored.
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    Exec(db_, "COMMIT");
    done_ = true;
  }

 private:
  sqlite3* db_;
  bool done_ = false;
};

// How well `file` serves as this program's catalogue: usable, empty (a
// new file), or to be moved aside.
enum class FileState { Usable, Empty, Foreign };

FileState StateOf(sqlite3* db) {
  try {
    // A database with no objects is a new file. The checks run from the cheapest to the integrity
    // check, and any SQLite error counts as Foreign.
    if (PragmaNumber(db, "SELECT count(*) FROM sqlite_master") == 0) return FileState::Empty;
    if (PragmaNumber(db, "PRAGMA application_id") != kApplicationId) return FileState::Foreign;
    if (PragmaNumber(db, "PRAGMA user_version") != kSchemaVersion) return FileState::Foreign;
    Statement check(db, "PRAGMA quick_check(1)");
    if (!check.Step() || check.Text(0) != "ok") return FileState::Foreign;
    return FileState::Usable;
  } catch (const CatalogueError&) {
    return FileState::Foreign;
  }
}

void CreateSchema(sqlite3* db, bool metric) {
  // The schema, both marks and the unit are written in one transaction.
  Exec(db, "BEGIN");
  Exec(db, kSchema);
  Exec(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
  Exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
  Statement s(db, "INSERT INTO meta(key, value) VALUES ('unit', ?1)");
  s.Bind(1, std::string(UnitName(metric)));
  s.Step();
  Exec(db, "COMMIT");
}

// The lift unit the stored figures are in ("in" or "mm"); empty when unset.
std::string StoredUnit(sqlite3* db) {
  Statement unit(db, "SELECT value FROM meta WHERE key = 'unit'");
  return unit.Step() ? unit.Text(0) : std::string();
}

sqlite3* OpenFile(const std::string& file, std::string& problem) {
  sqlite3* db = nullptr;
  // FULLMUTEX serializes use of the connection across threads.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    // On failure SQLite may still hand back a handle that holds the message, so it is closed after
    // the message is read.
    problem = "The catalogue " + file + " can not be opened: " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  // Waits up to 5 s for a lock held by another connection before reporting an error.
  sqlite3_busy_timeout(db, 5000);
  sqlite3_extended_result_codes(db, 1);
  return db;
}

// One lobe's figures range, as SQL over the lobes table `l`; the values go
// to `params`.
void AddRange(std::string& where, std::vector<Value>& params, const std::string& column, const FigureRange& r) {
  // Placeholders are anonymous and numbered by position, so values must be pushed in the same
  // order as their text is appended.
  if (r.min) {
    where += " AND " + column + " >= ?";
    params.emplace_back(*r.min);
  }
  if (r.max) {
    where += " AND " + column + " <= ?";
    params.emplace_back(*r.max);
  }
}

// The squared distance of `column` from the middle of the range, in half
// widths of the range (a range open on one side counts from its bound).
void AddDistance(std::string& sum, std::vector<Value>& params, const std::string& column, const FigureRange& r) {
  if (!r.Given()) return;
  double middle, scale;
  // With both bounds, 240..250 gives middle 245 and scale 5, so 250 scores 1. With only a min of
  // .500 the scale is .025, so .550 scores 4. The 1e-9 floor avoids dividing by zero for equal
  // bounds or a bound of 0.
  if (r.min && r.max) {
    middle = (*r.min + *r.max) / 2;
    scale = std::max((*r.max - *r.min) / 2, 1e-9);
  } else {
    middle = r.min ? *r.min : *r.max;
    scale = std::max(std::abs(middle) * 0.05, 1e-9);
  }
  // Each term uses middle and scale twice, hence four parameters in this order.
  sum += std::string(sum.empty() ? "" : " + ") + "((" + column + " - ?) / ?) * ((" + column + " - ?) / ?)";
  params.emplace_back(middle);
  params.emplace_back(scale);
  params.emplace_back(middle);
  params.emplace_back(scale);
}

}  // namespace

// ---- Reading -------------------------------------------------------------------

std::string DateKey(const std::string& text) {
  // Takes a year-first date such as "2021-12-05" or a month-first one. A two-digit year below 70
  // falls in the 2000s, so "3/7/98" gives "1998-03-07" and "12/5/05" gives "2005-12-05". Other
  // characters, a part count other than three, or a three-digit trailing year give an empty key.
  const std::string t = Trim(text);
  std::vector<std::string> parts;
  std::string part;
  for (char c : t) {
    if (c >= '0' && c <= '9') {
      part += c;
    } else if (c == '-' || c == '/' || c == '.') {
      parts.push_back(part);
      part.clear();
    } else {
      return {};
    }
  }
  parts.push_back(part);
  if (parts.size() != 3) return {};
  for (const auto& p : parts)
    if (p.empty() || p.size() > 4) return {};
  int year, month, day;
  if (parts[0].size() == 4) {
    year = std::stoi(parts[0]), month = std::stoi(parts[1]), day = std::stoi(parts[2]);
  } else {
    month = std::stoi(parts[0]), day = std::stoi(parts[1]), year = std::stoi(parts[2]);
    if (parts[2].size() <= 2)
      year += year < 70 ? 2000 : 1900;
    else if (parts[2].size() != 4)
      return {};
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1900 || year > 2999) return {};
  char buf[16];
  // The YYYY-MM-DD key compares as text in date order, which the date searches rely on.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

namespace {

// The catalogue's record of a summarised test (path and stamp aside).
CatalogueTest FromSummary(TestSummary& s, const Preferences& prefs, Dialogs& dialogs) {
  const CamTest& test = s.test;
  CatalogueTest t;
  t.version = VersionText(s.read.version);
  t.camNumber = Trim(test.Spec(kCamNumber));
  t.grind = Trim(test.Spec(kGrind));
  t.operatorName = Trim(test.Spec(kOperator));
  t.testDate = test.testDate;
  t.testTime = test.testTime;
  t.dateKey = DateKey(test.testDate);
  t.dataType = Trim(test.Spec(kDataType));
  t.lobeCount = test.lobeCount;
  t.units = UnitName(prefs.metric);
  t.comments = test.comments;

  // The Compare Lobes rows give each lobe's separation and advance from its
  // cylinder's pair; the test's are those of the first pair that has them.
  const OutputSeries& o = s.compare;
  // Row 0 is skipped, and the scan stops at the first row whose column 3 reads as a number;
  // advance comes from that same row and may stay null.
  for (int r = 1; r < o.rowCount && !t.lobeSeparation; ++r) {
    t.lobeSeparation = Figure(o.Cell(3, r));
    if (t.lobeSeparation) t.advance = Figure(o.Cell(4, r));
  }

  const std::vector<AdvertisedEvents> advertised = AdvertisedEventsOf(s, prefs, dialogs);
  std::vector<double> lifts[2], durations[2];
  for (int i = 0; i < test.lobeCount; ++i) {
    const LobeData& lobe = test.Lobe(i);
    CatalogueLobe l;
    l.index = i;
    l.name = lobe.name;
    l.kind = KindOfLobe(lobe);
    l.cylinder = CylinderOfName(lobe.name);
    // A lobe with no points, or one whose analysis failed, keeps its name, kind and cylinder but
    // no figures, and adds nothing to the means.
    const bool analysed =
        lobe.pointCount > 0 && std::find(s.failedLobes.begin(), s.failedLobes.end(), i) == s.failedLobes.end();
    if (analysed) {
      const LobeSummary& sum = lobe.summary;
      l.lift = Figure(sum[LobeSummary::LobeLift]);
      l.centerline = Figure(sum[LobeSummary::CenterLine]);
      l.duration050 = Figure(sum[LobeSummary::Duration]);
      l.open050 = Figure(sum[LobeSummary::Open]);
      l.close050 = Figure(sum[LobeSummary::Close]);
      l.area = Figure(sum[LobeSummary::LobeArea]);
      const AdvertisedEvents& adv = advertised[static_cast<size_t>(i)];
      l.durationAdvertised = Figure(adv.duration);
      l.openAdvertised = Figure(adv.open);
      l.closeAdvertised = Figure(adv.close);
      // The kind's value indexes the lists: index 0 feeds the intake means and index 1 the exhaust
      // means.
      const size_t k = static_cast<size_t>(l.kind);
      if (l.lift) lifts[k].push_back(*l.lift);
      if (l.duration050) durations[k].push_back(*l.duration050);
    }
    t.lobes.push_back(std::move(l));
  }
  t.intakeLift = Mean(lifts[0]);
  t.exhaustLift = Mean(lifts[1]);
  t.intakeDuration050 = Mean(durations[0]);
  t.exhaustDuration050 = Mean(durations[1]);
  return t;
}

}  // namespace

CatalogueRead ReadForCatalogue(const std::string& path, const ProgramFolder& folder, const Preferences& prefs) {
  CatalogueRead out;
  // Checked first so that an unopenable file gets the system's reason, such as "can not be opened:
  // Permission denied".
  if (::access(path.c_str(), R_OK) != 0) {
    out.reason = std::string("can not be opened: ") + std::strerror(errno);
    return out;
  }
  QuietDialogs dialogs;
  TestSummary s = SummarizeTestFile(path, folder, prefs, dialogs);
  if (!s.read.Ok()) {
    if (s.read.status == ReadStatus::Damaged) {
      const std::string& m = s.read.message;
      const size_t cr = m.rfind('\r');
      out.reason = "damaged: " + (cr == std::string::npos ? m : m.substr(cr + 1));
    } else {
      out.reason = "not a test file";
    }
    return out;
  }
  out.test = FromSummary(s, prefs, dialogs);
  return out;
}

// For a test already in memory; the caller fills in its path and stamp.
CatalogueTest CatalogueTestOf(const CamTest& test, const Preferences& prefs) {
  QuietDialogs dialogs;
  TestSummary s = SummarizeTest(test, prefs, dialogs);
  return FromSummary(s, prefs, dialogs);
}

std::string RefreshSummaryText(const RefreshCounts& n) {
  return "Catalogue refreshed: " + std::to_string(n.added) + " added, " + std::to_string(n.changed) + " changed, " +
         std::to_string(n.dropped) + " dropped, " + std::to_string(n.unreadable.size()) + " unreadable";
}

CamFigures FiguresOf(const CatalogueTest& t) {
  return {t.intakeLift, t.exhaustLift, t.intakeDuration050, t.exhaustDuration050, t.lobeSeparation};
}

// ---- The catalogue ----------------------------------------------------------------

Catalogue::~Catalogue() {
  if (db_) sqlite3_close(db_);
}

Catalogue::Catalogue(Catalogue&& o) noexcept
    : db_(std::exchange(o.db_, nullptr)),
      file_(std::move(o.file_)),
      root_(std::move(o.root_)),
      folder_(std::move(o.folder_)),
      prefs_(std::move(o.prefs_)) {}

Catalogue& Catalogue::operator=(Catalogue&& o) noexcept {
  if (this != &o) {
    if (db_) sqlite3_close(db_);
    db_ = std::exchange(o.db_, nullptr);
    file_ = std::move(o.file_);
    root_ = std::move(o.root_);
    folder_ = std::move(o.folder_);
    prefs_ = std::move(o.prefs_);
  }
  return *this;
}

std::optional<Catalogue> Catalogue::Open(const ProgramFolder& folder, const Preferences& prefs, std::string& notice,
                                         std::string& problem) {
  notice.clear();
  problem.clear();
  Catalogue c;
  c.folder_ = folder;
  c.prefs_ = prefs;
  c.file_ = folder.Path(kCatalogueFileName);
  c.root_ = lobrix::LibraryRoot(folder);
  c.db_ = OpenFile(c.file_, problem);
  if (!c.db_) return std::nullopt;
  FileState state = StateOf(c.db_);
  if (state == FileState::Foreign) {
    sqlite3_close(c.db_);
    c.db_ = nullptr;
    // The file is renamed rather than deleted, so its contents remain under the .damaged name.
    const std::string aside = c.file_ + ".damaged";
    std::error_code ec;
    fs::rename(c.file_, aside, ec);
    if (ec) {
      problem = "The catalogue " + c.file_ + " is damaged and can not be moved aside: " + ec.message();
      return std::nullopt;
    }
    // Its journal belongs to the old file.
    for (const char* extra : {"-wal", "-shm", "-journal"}) fs::remove(c.file_ + extra, ec);
    notice =
        "The catalogue " + c.file_ + " could not be used; it was moved to " + aside + " and a new catalogue is built.";
    c.db_ = OpenFile(c.file_, problem);
    if (!c.db_) return std::nullopt;
    // The reopened file is new, so the schema is created below.
    state = FileState::Empty;
  }
  try {
    // WAL lets searches read while a refresh writes.
    Exec(c.db_, "PRAGMA journal_mode = WAL");
    Exec(c.db_, "PRAGMA foreign_keys = ON");
    if (state == FileState::Empty) CreateSchema(c.db_, prefs.metric);
    // Figures are stored in the lift unit of the preferences: another unit
    // reads every test again.
    if (StoredUnit(c.db_) != UnitName(prefs.metric)) {
      Transaction tx(c.db_);
      // With foreign keys on, this also clears the lobes and, through the trigger, the comment
      // words; the next Refresh then finds no stored stamps and reads every file.
      Exec(c.db_, "DELETE FROM tests; DELETE FROM unreadable;");
      Statement set(c.db_, "INSERT OR REPLACE INTO meta(key, value) VALUES ('unit', ?1)");
      set.Bind(1, std::string(UnitName(prefs.metric)));
      set.Step();
      tx.Commit();
    }
  } catch (const CatalogueError& e) {
    // On this path c is discarded, and its destructor closes the handle.
    problem = "The catalogue " + c.file_ + " can not be used: " + e.what();
    return std::nullopt;
  }
  return c;
}

std::string Catalogue::RelativePath(const std::string& absolutePath) const {
  std::error_code ec;
  // Purely lexical, with no file system access and no symlink resolution. Root "/lib" with
  // "/lib/a/t1" gives "a/t1". The root itself gives "." and a path outside gives "../x"; both
  // become empty, meaning the path is not in the library.
  const fs::path rel = fs::path(absolutePath).lexically_normal().lexically_relative(fs::path(root_).lexically_normal());
  const std::string text = rel.generic_string();
  if (rel.empty() || text == "." || text.starts_with("..")) return {};
  return text;
}

RefreshCounts Catalogue::Refresh(const RefreshProgress& progress) {
  RefreshCounts counts;
  const std::map<std::string, Stamp> onDisk = WalkLibrary(root_);

  std::map<std::string, Stamp> stored, unreadable;
  {
    // The scope finalizes these reading statements before the writing below begins.
    Statement s(db_, "SELECT path, size, mtime FROM tests");
    while (s.Step()) stored[s.Text(0)] = {s.Int(1), s.Int(2)};
    Statement u(db_, "SELECT path, size, mtime FROM unreadable");
    while (u.Step()) unreadable[u.Text(0)] = {u.Int(1), u.Int(2)};
  }

  struct Job {
    std::string path;
    Stamp stamp;
    bool wasStored = false;
    CatalogueRead read;
  };
  std::vector<Job> jobs;
  for (const auto& [path, stamp] : onDisk) {
    auto s = stored.find(path);
    if (s != stored.end() && s->second == stamp) {
      ++counts.unchanged;
      continue;
    }
    auto u = unreadable.find(path);
    // A file already recorded as unreadable with the same stamp is neither read again nor counted;
    // any new file, and any stored file with a changed stamp, becomes a job.
    if (s == stored.end() && u != unreadable.end() && u->second == stamp) continue;
    // wasStored later decides whether a result counts as changed or added, and whether a failed
    // read counts as dropped.
    jobs.push_back({path, stamp, s != stored.end(), {}});
  }
  std::vector<std::string> vanished;
  for (const auto& [path, stamp] : stored)
    if (!onDisk.count(path)) vanished.push_back(path);
  std::vector<std::string> vanishedUnreadable;
  for (const auto& [path, stamp] : unreadable)
    if (!onDisk.count(path)) vanishedUnreadable.push_back(path);

  // The reading (parsing and analysing) runs on every core; the writing
  // stays on this thread.
  std::atomic<size_t> next{0};
  std::atomic<int> done{0};
  std::atomic<bool> cancel{false};
  std::mutex m;
  std::condition_variable finished;
  auto work = [&] {
    // The atomic counter hands each index to exactly one thread; once cancel is set no new file is
    // claimed, though reads in progress finish.
    for (size_t i = next++; i < jobs.size() && !cancel; i = next++) {
      jobs[i].read = ReadForCatalogue(root_ + "/" + jobs[i].path, folder_, prefs_);
      ++done;
      finished.notify_one();
    }
  };
  // hardware_concurrency may report 0, which the clamp turns into 1; with no jobs no thread starts
  // and the wait loop is skipped.
  unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  workers = static_cast<unsigned>(std::min<size_t>(workers, jobs.size()));
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) threads.emplace_back(work);
  const int total = static_cast<int>(jobs.size());
  while (done < total && !cancel && !threads.empty()) {
    std::unique_lock lock(m);
    // The timeout bounds each wait, since workers notify without holding m; progress is therefore
    // called at least every 100 ms, and a false answer cancels.
    finished.wait_for(lock, std::chrono::milliseconds(100));
    if (progress && !progress(done, total)) cancel = true;
  }
  for (auto& t : threads) t.join();
  // Cancelled, also at the last moment: nothing is written.
  if (cancel || (progress && !progress(total, total))) return RefreshCounts{};

  // Every change in one transaction; nothing to write, no transaction.
  if (!vanished.empty() || !vanishedUnreadable.empty() || !jobs.empty()) {
    Transaction tx(db_);
    Writer writer(db_);
    for (const auto& path : vanished) {
      writer.DeletePath(path);
      ++counts.dropped;
    }
    for (const auto& path : vanishedUnreadable) writer.DeletePath(path);
    for (Job& job : jobs) {
      // The old test or unreadable row is removed first, so inserting the same path does not
      // collide with its UNIQUE or primary key.
      writer.DeletePath(job.path);
      if (job.read.test) {
        CatalogueTest& t = *job.read.test;
        t.path = job.path;
        SplitRelative(job.path, t.folder, t.fileName);
        t.size = job.stamp.size;
        t.mtime = job.stamp.mtime;
        writer.InsertTest(t);
        ++(job.wasStored ? counts.changed : counts.added);
      } else {
        writer.InsertUnreadable(job.path, job.stamp, job.read.reason);
        // A stored test that no longer reads counts as dropped; a new unreadable file is not
        // counted.
        if (job.wasStored) ++counts.dropped;
      }
    }
    // If anything above throws, this line is never reached and the Transaction rolls back every
    // change of this refresh.
    tx.Commit();
  }

  // Lists every unreadable file in the catalogue in path order, including those skipped above as
  // unchanged.
  Statement u(db_, "SELECT path, reason FROM unreadable ORDER BY path");
  while (u.Step()) counts.unreadable.push_back({u.Text(0), u.Text(1)});
  return counts;
}

void Catalogue::UpdateFile(const std::string& absolutePath) {
  const std::string rel = RelativePath(absolutePath);
  // Paths outside the library are ignored.
  if (rel.empty()) return;
  const std::optional<Stamp> stamp = StampOf(absolutePath);
  CatalogueRead read;
  // The file is read before the transaction so the write lock is not held during parsing and
  // analysis; a missing file only has its rows deleted.
  if (stamp) read = ReadForCatalogue(absolutePath, folder_, prefs_);
  Transaction tx(db_);
  Writer writer(db_);
  writer.DeletePath(rel);
  if (stamp) {
    if (read.test) {
      CatalogueTest& t = *read.test;
      t.path = rel;
      SplitRelative(rel, t.folder, t.fileName);
      t.size = stamp->size;
      t.mtime = stamp->mtime;
      writer.InsertTest(t);
    } else {
      writer.InsertUnreadable(rel, *stamp, read.reason);
    }
  }
  tx.Commit();
}

void Catalogue::NoteFileChanged(const ProgramFolder& folder, const Preferences& prefs, const std::string& path) {
  Catalogue c;
  c.folder_ = folder;
  c.prefs_ = prefs;
  c.file_ = folder.Path(kCatalogueFileName);
  c.root_ = lobrix::LibraryRoot(folder);
  // Rules out paths outside the library before touching the database.
  if (c.RelativePath(path).empty()) return;
  // Opened without CREATE, so no catalogue is made where none exists; the temporary Catalogue's
  // destructor closes the handle on every return.
  if (sqlite3_open_v2(c.file_.c_str(), &c.db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK)
    return;
  sqlite3_busy_timeout(c.db_, 5000);
  // A catalogue that Open would rebuild, or one stored in another unit, is left for the next Open
  // and Refresh.
  if (StateOf(c.db_) != FileState::Usable) return;
  try {
    Exec(c.db_, "PRAGMA foreign_keys = ON");
    if (StoredUnit(c.db_) != UnitName(prefs.metric)) return;
    c.UpdateFile(path);
  } catch (const std::exception&) {
    // Best-effort: the next refresh finds the file by its size and time.
  }
}

namespace {

struct Query {
  // Starts as "1" so that every condition can be appended as " AND ...".
  std::string where = "1";
  std::vector<Value> params;
};

// The conditions of the request on tests `t` (and the one lobe `l` that
// must meet the lobe ranges).
Query ConditionsOf(const SearchRequest& r, std::string& lobeWhere, std::vector<Value>& lobeParams) {
  Query q;
  if (!Trim(r.camNumber).empty()) {
    // The same typed pattern matches either the cam number or the file name, so it is bound twice.
    q.where += " AND (t.cam_number LIKE ? ESCAPE '\\' OR t.file_name LIKE ? ESCAPE '\\')";
    q.params.emplace_back(LikePattern(Trim(r.camNumber)));
    q.params.emplace_back(LikePattern(Trim(r.camNumber)));
  }
  if (!Trim(r.folder).empty()) {
    q.where += " AND t.folder = ? COLLATE NOCASE";
    q.params.emplace_back(Trim(r.folder));
  }
  if (!Trim(r.operatorName).empty()) {
    q.where += " AND t.operator LIKE ? ESCAPE '\\'";
    q.params.emplace_back(LikePattern(Trim(r.operatorName)));
  }
  if (!Trim(r.words).empty()) {
    q.where += " AND t.id IN (SELECT rowid FROM comment_words WHERE comment_words MATCH ?)";
    q.params.emplace_back(MatchQuery(r.words));
  }
  if (!Trim(r.since).empty()) {
    // Once a date bound is given, tests without a readable date are left out; the typed date goes
    // through DateKey so both sides compare as YYYY-MM-DD text.
    q.where += " AND t.date_key <> '' AND t.date_key >= ?";
    q.params.emplace_back(DateKey(r.since));
  }
  if (!Trim(r.until).empty()) {
    q.where += " AND t.date_key <> '' AND t.date_key <= ?";
    q.params.emplace_back(DateKey(r.until));
  }
  AddRange(q.where, q.params, "t.lobe_separation", r.lobeSeparation);

  const bool advertised = r.height == SearchHeight::Advertised;
  if (r.kind) {
    // Lobe conditions collect in a separate clause on the lobes alias l, so all of them must hold
    // on one and the same lobe.
    lobeWhere += " AND l.kind = ?";
    lobeParams.emplace_back(std::string(*r.kind == LobeKind::Intake ? "intake" : "exhaust"));
  }
  AddRange(lobeWhere, lobeParams, "l.lift", r.lift);
  // The duration range applies to the advertised duration or to the .050 duration, according to
  // the requested height.
  AddRange(lobeWhere, lobeParams, advertised ? "l.duration_adv" : "l.duration050", r.duration);
  return q;
}

std::vector<SearchHit> RunSearch(sqlite3* db, const std::string& sql, const std::vector<Value>& params) {
  Statement s(db, sql);
  // Parameters are bound 1-based in list order, so the list must follow the order of the
  // placeholders in the SQL.
  for (size_t i = 0; i < params.size(); ++i) s.Bind(static_cast<int>(i + 1), params[i]);
  std::vector<SearchHit> hits;
  while (s.Step()) {
    SearchHit h;
    h.test = TestOfRow(s);
    // Column 22 is the closeness that every search query appends after kTestColumns; it is NULL
    // when no range gave a distance.
    h.closeness = s.Real(22);
    hits.push_back(std::move(h));
  }
  return hits;
}

std::string LimitOf(int limit) { return limit > 0 ? " LIMIT " + std::to_string(limit) : std::string(); }

}  // namespace

std::vector<SearchHit> Catalogue::Search(const SearchRequest& r) const {
  std::string lobeWhere;
  std::vector<Value> lobeParams;
  Query q = ConditionsOf(r, lobeWhere, lobeParams);
  std::string lobeDistance;
  std::vector<Value> lobeDistanceParams;
  AddDistance(lobeDistance, lobeDistanceParams, "l.lift", r.lift);
  AddDistance(lobeDistance, lobeDistanceParams,
              r.height == SearchHeight::Advertised ? "l.duration_adv" : "l.duration050", r.duration);
  std::string testDistance;
  std::vector<Value> testParams;
  AddDistance(testDistance, testParams, "t.lobe_separation", r.lobeSeparation);

  // The lobe conditions in one pass over the lobes: the tests with a lobe
  // that meets them all, with the distance of their best such lobe.
  std::string closeness = "NULL";
  std::vector<Value> params;
  // Closeness is the square root of the best lobe's squared distance plus the separation term;
  // with no range given it stays NULL and the hits are not ranked.
  if (!lobeDistance.empty() || !testDistance.empty()) {
    std::string parts = lobeDistance.empty() ? std::string() : "m.distance";
    if (!testDistance.empty()) {
      parts += std::string(parts.empty() ? "" : " + ") + "(" + testDistance + ")";
      // These values come first because the closeness expression sits in the SELECT list, ahead of
      // the join and the WHERE clause.
      params.insert(params.end(), testParams.begin(), testParams.end());
    }
    closeness = "sqrt(" + parts + ")";
  }
  std::string sql = std::string("SELECT ") + kTestColumns + ", " + closeness + " AS closeness FROM tests t";
  if (!lobeWhere.empty()) {
    // Gives one row per test that has a lobe meeting every lobe condition, with the smallest
    // distance among those lobes, or 0 when only a kind is requested. For example, lift range .500
    // to .520 keeps only the .510 lobe of a test with lobes .510 and .530, at distance 0.
    sql += " JOIN (SELECT l.test_id AS id, MIN(" + (lobeDistance.empty() ? std::string("0") : lobeDistance) +
           ") AS distance FROM lobes l WHERE 1" + lobeWhere + " GROUP BY l.test_id) m ON m.id = t.id";
    // Parameter order follows the text: the MIN expression first, then the lobe conditions.
    params.insert(params.end(), lobeDistanceParams.begin(), lobeDistanceParams.end());
    params.insert(params.end(), lobeParams.begin(), lobeParams.end());
  }
  sql += " WHERE " + q.where;
  params.insert(params.end(), q.params.begin(), q.params.end());
  // Hits are ranked by closeness only when one was computed; otherwise the newest date key comes
  // first, then the path.
  if (r.order == SearchOrder::Closeness && closeness != "NULL")
    sql += " ORDER BY closeness, t.date_key DESC, t.path";
  else
    sql += " ORDER BY t.date_key DESC, t.path";
  sql += LimitOf(r.limit);
  return RunSearch(db_, sql, params);
}

std::vector<SearchHit> Catalogue::Similar(const CamFigures& f, const SearchRequest& r,
                                          const std::string& exceptPath) const {
  std::string lobeWhere;
  std::vector<Value> lobeParams;
  Query q = ConditionsOf(r, lobeWhere, lobeParams);
  // Differences scaled to what tells two grinds apart: .010 in of lift (in
  // the catalogue's unit), 2 degrees of duration, 1 degree of separation.
  // A figure one of the two tests lacks counts as far apart.
  const double liftScale = 0.010 * prefs_.U();
  struct Term {
    const char* column;
    std::optional<double> value;
    double scale;
  };
  const Term terms[] = {{"t.intake_lift", f.intakeLift, liftScale},
                        {"t.exhaust_lift", f.exhaustLift, liftScale},
                        {"t.intake_duration050", f.intakeDuration050, 2.0},
                        {"t.exhaust_duration050", f.exhaustDuration050, 2.0},
                        {"t.lobe_separation", f.lobeSeparation, 1.0}};
  constexpr double kMissing = 100;  // squared: ten scale steps
  std::string sum;
  std::vector<Value> params;
  for (const Term& term : terms) {
    const std::string col = term.column;
    // When the reference lacks this figure, a candidate that also lacks it scores 0 and one that
    // has it scores 100.
    if (!term.value) {
      sum += std::string(sum.empty() ? "" : " + ") + "(CASE WHEN " + col + " IS NULL THEN 0 ELSE ? END)";
      params.emplace_back(kMissing);
      continue;
    }
    // With a .010 lift scale, .500 against .505 scores 0.25, and a 4 degree duration gap at scale
    // 2 scores 4; a candidate without the figure gets 100 through COALESCE.
    sum += std::string(sum.empty() ? "" : " + ") + "COALESCE(((" + col + " - ?) / ?) * ((" + col + " - ?) / ?), ?)";
    params.emplace_back(*term.value);
    params.emplace_back(term.scale);
    params.emplace_back(*term.value);
    params.emplace_back(term.scale);
    params.emplace_back(kMissing);
  }
  std::string sql =
      std::string("SELECT ") + kTestColumns + ", sqrt(" + sum + ") AS closeness FROM tests t WHERE " + q.where;
  params.insert(params.end(), q.params.begin(), q.params.end());
  if (!lobeWhere.empty()) {
    // Lobe conditions only filter here, through EXISTS, and add nothing to the distance.
    sql += " AND EXISTS (SELECT 1 FROM lobes l WHERE l.test_id = t.id" + lobeWhere + ")";
    params.insert(params.end(), lobeParams.begin(), lobeParams.end());
  }
  // Leaves the reference test out of its own results when it is in the catalogue.
  if (!exceptPath.empty()) {
    sql += " AND t.path <> ?";
    params.emplace_back(exceptPath);
  }
  // Parameter order follows the text: distance terms, then test conditions, then lobe conditions,
  // then the excluded path.
  sql += " ORDER BY closeness, t.date_key DESC, t.path" + LimitOf(r.limit);
  return RunSearch(db_, sql, params);
}

std::optional<CatalogueTest> Catalogue::Find(const std::string& path) const {
  // t.id is fetched as column 22 so that the test's lobes can be selected.
  Statement s(db_, std::string("SELECT ") + kTestColumns + ", t.id FROM tests t WHERE t.path = ?1");
  s.Bind(1, path);
  if (!s.Step()) return std::nullopt;
  CatalogueTest t = TestOfRow(s);
  Statement l(db_,
              "SELECT idx, name, kind, cylinder, lift, duration050, open050, close050, duration_adv, open_adv, "
              "close_adv, centerline, area FROM lobes WHERE test_id = ?1 ORDER BY idx");
  l.Bind(1, s.Int(22));
  while (l.Step()) {
    CatalogueLobe lobe;
    lobe.index = static_cast<int>(l.Int(0));
    lobe.name = l.Text(1);
    // Any stored kind other than "intake" reads as exhaust; Writer stores only these two texts.
    lobe.kind = l.Text(2) == "intake" ? LobeKind::Intake : LobeKind::Exhaust;
    lobe.cylinder = static_cast<int>(l.Int(3));
    lobe.lift = l.Real(4);
    lobe.duration050 = l.Real(5);
    lobe.open050 = l.Real(6);
    lobe.close050 = l.Real(7);
    lobe.durationAdvertised = l.Real(8);
    lobe.openAdvertised = l.Real(9);
    lobe.closeAdvertised = l.Real(10);
    lobe.centerline = l.Real(11);
    lobe.area = l.Real(12);
    t.lobes.push_back(std::move(lobe));
  }
  return t;
}

int Catalogue::TestCount() const { return static_cast<int>(PragmaNumber(db_, "SELECT count(*) FROM tests")); }

}  // namespace lobrix
