#include "files/test_file.h"

#include "files/file_head.h"
#include "model/test_facts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>

#include "base/text.h"
#include "base/text_file.h"
#include "files/check_date.h"
#include "files/quick_summary.h"
#include "model/lobe_naming.h"
#include "model/unit_conversion.h"

namespace lobrix {

namespace {

constexpr const char* kNotRecognisedMessage =
    "This is not a File Format recognized by the Lobrix, or the file can not be found.  For either case, it can "
    "not be used by the program";
constexpr const char* kBlockEnd = "-9999";
constexpr int kLegacyPoints = 125;
// Magic, the two counts and the quick specs; a legacy header is shorter.
constexpr int kQuickSpecLines = 3 + kQuickSpecCount;
// Far above any test file: 50 lobes of 421 points and every spec take under 2 MB.
constexpr size_t kTestFileSizeLimit = 16 * 1024 * 1024;

struct Magic {
  const char* text;
  TestFileVersion version;
};
constexpr Magic kMagics[] = {{"LX-QVX*2.00", TestFileVersion::V2_00},
                             {"LX-QVX*2.0D", TestFileVersion::V2_0D},
                             {"LX-QVX*3.2B", TestFileVersion::V3_2B},
                             {"LX-QVX*3.2C", TestFileVersion::V3_2C},
                             {"LX-QVX*3.2D", TestFileVersion::V3_2D}};

TestFileVersion MatchMagic(std::string_view line) {
  if (line.size() < 11) return TestFileVersion::None;
  std::string_view head = line.substr(0, 11);
  for (const auto& m : kMagics)
    if (head == m.text) return m.version;
  return TestFileVersion::None;
}

bool IsFullMode(ReadMode mode) {
  return mode == ReadMode::CurrentTest || mode == ReadMode::Named || mode == ReadMode::OtherTest;
}

bool IsQuietMode(ReadMode mode) { return mode == ReadMode::QuickSpecs || mode == ReadMode::QuickComments; }

// A count item: the leading number of the line, rounded as a 16-bit value
// would be and saturated, so anything huge lands outside every limit.
int CountOf(std::string_view text) { return NarrowToInt(RoundHalfEven(ParseLeadingNumber(text))); }

// A text-block line that is "-9999" (followed only by blanks) is written with
// one blank more so that it does not end the block; reading takes it off.
bool IsEscapedEnd(std::string_view line) {
  if (line.substr(0, 5) != kBlockEnd) return false;
  for (char c : line.substr(5))
    if (c != ' ') return false;
  return true;
}

std::string EscapeBlockLine(const std::string& line) { return IsEscapedEnd(line) ? line + " " : line; }

std::string_view UnescapeBlockLine(std::string_view line) {
  return line.size() > 5 && IsEscapedEnd(line) ? line.substr(0, line.size() - 1) : line;
}

// Field items are quoted when a comma would split them or the reader would
// trim their blanks.
std::string FieldItem(const std::string& text) {
  bool edgeBlank =
      !text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t');
  return text.find(',') != std::string::npos || edgeBlank ? "\"" + text + "\"" : text;
}

std::string Damage(const std::string& what, int value, int min, int max) {
  return what + MessageNumber(value) + " is outside" + MessageNumber(min) + " to" + MessageNumber(max) + ".";
}

std::string LobeText(int lobe) { return "lobe" + MessageNumber(lobe + 1); }

// The lines of a file, found without copying it. Field items go through the
// one field reader, given a copy of just the lines they sit on; whatever a
// field read leaves of those lines is read next, as if the reader had gone
// on over the whole file.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return next_ == pending_.size() && pos_ >= text_.size(); }

  // The next line without its end; nullopt at the end of the text.
  std::optional<std::string_view> ReadLine() {
    if (next_ < pending_.size()) {
      ++lineNumber_;
      return std::string_view(pending_[next_++]);
    }
    if (pos_ >= text_.size()) return std::nullopt;
    const size_t end = LineEnd(pos_);
    const std::string_view line = text_.substr(pos_, end - pos_);
    pos_ = AfterLineEnd(end);
    ++lineNumber_;
    return line;
  }

  // The line number (from 1) of the line read last.
  long long LineNumber() const { return lineNumber_; }

  // The next `count` lines (all when fewer are left), for field reading.
  FieldReader TakeLines(size_t count) {
    std::string taken;
    for (; count > 0 && next_ < pending_.size(); --count) {
      taken += pending_[next_++];
      taken += "\r\n";
      ++lineNumber_;
    }
    size_t end = pos_;
    for (; count > 0 && end < text_.size(); --count) {
      end = AfterLineEnd(LineEnd(end));
      ++lineNumber_;
    }
    taken.append(text_.substr(pos_, end - pos_));
    pos_ = end;
    return FieldReader(std::move(taken));
  }

  // What the field reader did not read comes before the rest of the file.
  void PutBack(FieldReader& fields) {
    std::vector<std::string> left;
    while (auto line = fields.ReadLine()) left.push_back(std::move(*line));
    lineNumber_ -= static_cast<long long>(left.size());
    left.insert(left.end(), pending_.begin() + static_cast<std::ptrdiff_t>(next_), pending_.end());
    pending_ = std::move(left);
    next_ = 0;
  }

 private:
  // A line ends at CR, LF or CR LF. The next of each is kept, so a file
  // with only one kind is not searched again for the other on every line.
  size_t LineEnd(size_t from) { return std::min(Next('\r', from, nextCr_), Next('\n', from, nextLf_)); }

  size_t Next(char c, size_t from, size_t& cached) const {
    if (cached != kUnknown && cached >= from) return cached;
    const void* found = from < text_.size() ? std::memchr(text_.data() + from, c, text_.size() - from) : nullptr;
    cached = found ? static_cast<size_t>(static_cast<const char*>(found) - text_.data()) : text_.size();
    return cached;
  }

  size_t AfterLineEnd(size_t end) const {
    if (end >= text_.size()) return text_.size();
    return text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? end + 2 : end + 1;
  }

  static constexpr size_t kUnknown = std::string_view::npos;
  std::string_view text_;
  size_t pos_ = 0;
  size_t nextCr_ = kUnknown;
  size_t nextLf_ = kUnknown;
  std::vector<std::string> pending_;  // lines a field read left unread
  size_t next_ = 0;
  long long lineNumber_ = 0;
};

class Parser {
 public:
  Parser(std::string_view bytes, ReadMode mode, ParsedTest& out)
      : r_(bytes), mode_(mode), full_(IsFullMode(mode)), out_(out) {}

  void Run() {
    auto first = r_.ReadLine();
    if (!first) return;
    out_.version = MatchMagic(*first);
    if (out_.version == TestFileVersion::None) {
      if (Trim(*first).empty() && mode_ != ReadMode::QuickComments) ReadLegacy();
      return;
    }
    ReadVersioned();
  }

 private:
  SpecTable& Specs() { return full_ ? out_.test.specs : out_.preview.specs; }

  bool Refuse(std::string damage) {
    out_.status = ReadStatus::Damaged;
    out_.damage = std::move(damage);
    return false;
  }

  // Notes the first part of the test the file ended before.
  void EndedBefore(const std::string& what) {
    if (out_.endedEarly.empty()) out_.endedEarly = what;
  }

  void ReadVersioned() {
    const TestFileVersion v = out_.version;
    CamTest& t = out_.test;
    int lobeCount = 2;
    if (v >= TestFileVersion::V3_2B && !ReadCounts(lobeCount)) return;
    if (full_) t.SetLobeCount(lobeCount);

    const int specCount = v <= TestFileVersion::V2_0D ? 61 : kSpecCount;
    const int lastSpec = mode_ == ReadMode::QuickSpecs ? kQuickSpecCount - 1 : specCount - 1;
    SpecTable& specs = Specs();
    for (int i = 0; i <= lastSpec; ++i) {
      auto line = r_.ReadLine();
      if (!line) {
        EndedBefore("the spec values");
        break;
      }
      specs.SetAt(i, std::string(*line));
    }
    if (mode_ == ReadMode::QuickSpecs) {
      out_.status = ReadStatus::Read;
      return;
    }
    if (specs.Number(kBoxType.menu, kBoxType.item) != 1) specs.SetValue(kBoxType.menu, kBoxType.item, "0");
    if (v < TestFileVersion::V3_2D) ConvertLayoutItems(specs);

    // Two fields lie on at most two lines.
    FieldReader fields = r_.TakeLines(2);
    auto time = fields.ReadField();
    auto date = fields.ReadField();
    r_.PutBack(fields);
    if (!date) EndedBefore("the time and date of the test");
    if (full_ && time) t.testTime = std::move(*time);
    if (full_ && date) t.testDate = std::move(*date);

    for (int i = 0; i < lobeCount; ++i)
      if (!ReadPoints(i, false)) return;
    if (specs.Value(kMeasuredCopy.menu, kMeasuredCopy.item) == kMeasuredCopyMarker)
      for (int i = 0; i < lobeCount; ++i)
        if (!ReadPoints(i, true)) return;
    if (full_) t.currentLobe = 0;

    if (v >= TestFileVersion::V3_2C) ReadSummaries();

    if (mode_ == ReadMode::QuickComments) {
      out_.preview.text1 = ReadBlock("the comments");
      out_.preview.text2 = ReadBlock("the second text block");
      out_.status = ReadStatus::Read;
      return;
    }
    std::string comments = ReadBlock("the comments");
    std::string spare2 = ReadBlock("the second text block");
    std::string spare3 = ReadBlock("the third text block");
    if (full_) {
      t.comments = std::move(comments);
      t.spareText2 = std::move(spare2);
      t.spareText3 = std::move(spare3);
      ReadPaths(v);
    } else {
      out_.preview.text1 = std::move(comments);
    }
    out_.status = ReadStatus::Read;
  }

  // Rows 2 and 3: the lobe count, and the point count of the current lobe,
  // which the lobe's own count overwrites later; a point count outside its
  // limits is therefore left unread rather than refusing the file. False
  // when refused.
  bool ReadCounts(int& lobeCount) {
    CamTest& t = out_.test;
    auto lobes = r_.ReadLine();
    if (!lobes) {
      EndedBefore("the number of lobes");
      lobeCount = t.lobeCount;
      return true;
    }
    const int n = CountOf(*lobes);
    if (n < 1 || n > kMaxLobes) return Refuse(Damage("The number of lobes", n, 1, kMaxLobes));
    lobeCount = n;
    if (auto points = r_.ReadLine()) {
      const int count = CountOf(*points);
      if (full_ && count >= 0 && count <= kMaxPoints) t.Current().SetPointCount(count);
    }
    return true;
  }

  void ReadPaths(TestFileVersion v) {
    CamTest& t = out_.test;
    FieldReader fields = r_.TakeLines(3);
    auto p1 = fields.ReadField();
    auto p2 = fields.ReadField();
    auto p3 = fields.ReadField();
    out_.pathsRead = p1.has_value();
    // The current version always ends with the three names; older ones may not.
    if (!p3 && v == TestFileVersion::V3_2D) EndedBefore("the file names at its end");
    if (p1) t.testPath = Trim(*p1);
    if (p2) t.headPath = Trim(*p2);
    if (p3) t.enginePath = Trim(*p3);
  }

  // All 50 lobes' summaries are in the file; a lobe not held yet is added
  // only when its summary has text.
  void ReadSummaries() {
    CamTest& t = out_.test;
    for (int i = 0; i < kMaxLobes; ++i)
      for (int k = 0; k < kSummaryCount; ++k) {
        auto line = r_.ReadLine();
        if (!line) return EndedBefore("the lobe summaries");
        if (full_ && (!line->empty() || static_cast<size_t>(i) < t.lobes.size())) t.Lobe(i).summary[k] = *line;
      }
  }

  // In the old order, menu 8 items 1 to 8 held what are now items 4 to 11.
  static void ConvertLayoutItems(SpecTable& specs) {
    const int menu = kLayoutText.menu;
    for (int k = 8; k >= 1; --k) specs.SetValue(menu, k + 3, specs.Value(menu, k));
    for (int k = 1; k <= 3; ++k) specs.SetValue(menu, k, "0");
    std::string layout = ToUpperAscii(specs.Value(kLayoutText.menu, kLayoutText.item));
    for (char& c : layout)
      if (c == 'B') c = 'J';
    specs.SetValue(kLayoutText.menu, kLayoutText.item, layout);
  }

  // A lift read for the unit decision. A reading beyond the inch limit is
  // noted (with its line, 0 where the format has none) for the check once the
  // file's unit is known; one no cam can have in either unit says nothing
  // about the unit.
  void NoteLift(std::string_view lift, int lobe, int point, bool measured, long long line) {
    const double l = ParseLeadingNumber(lift);
    if (!PlausibleLift(l, LiftUnit::Inches))
      out_.suspectReadings.push_back({lobe, point, measured, line, l});
    if (!PlausibleLiftInEitherUnit(l) || measured) return;
    if (l > out_.largestLift) out_.largestLift = l;
  }

  // One lobe's count and points (or its measured copy). False when refused.
  bool ReadPoints(int lobe, bool measured) {
    const std::string part = (measured ? "the measured points of " : "the points of ") + LobeText(lobe);
    auto line = r_.ReadLine();
    if (!line) {
      EndedBefore(part);
      return true;
    }
    const int n = CountOf(*line);
    if (n < 0 || n > kMaxPoints) {
      std::string what = measured ? "The number of measured points of " : "The number of points of ";
      return Refuse(Damage(what + LobeText(lobe) + ",", n, 0, kMaxPoints));
    }
    // The measured copy repeats the lobe's count; the lobe's own count holds
    // and measured points past it are read and dropped.
    std::vector<LobePoint>* slots = nullptr;
    int held = 0;
    if (full_) {
      LobeData& l = out_.test.Lobe(lobe);
      if (!measured) l.SetPointCount(n);
      if (measured) l.measured.assign(static_cast<size_t>(l.pointCount) + 1, LobePoint{});
      slots = measured ? &l.measured : &l.points;
      held = l.pointCount;
    }
    for (int j = 1; j <= n; ++j) {
      auto degree = r_.ReadLine();
      auto lift = r_.ReadLine();
      if (!lift) EndedBefore(part);
      if (!degree) return true;
      if (lift) NoteLift(*lift, lobe, j, measured, r_.LineNumber());
      if (slots && j <= held) {
        LobePoint& p = (*slots)[static_cast<size_t>(j)];
        p.degree = *degree;
        if (lift) p.lift = *lift;
      }
      if (!lift) return true;
    }
    return true;
  }

  // Lines up to "-9999" or the end of the file; blank lines are dropped and
  // a last line at the end of the file gets no line end.
  std::string ReadBlock(const char* part) {
    std::string text;
    bool ended = false;
    while (auto line = r_.ReadLine()) {
      if (*line == kBlockEnd) {
        ended = true;
        break;
      }
      const std::string_view l = UnescapeBlockLine(*line);
      if (Trim(l).empty()) continue;
      text += l;
      if (r_.AtEnd()) break;
      text += "\r\n";
    }
    if (!ended) EndedBefore(std::string("the end of ") + part);
    return text;
  }

  // Headerless legacy format: 12 header lines, then per lobe one line of
  // comma-separated fields: the count, a time or date stamp and 125 pairs.
  void ReadLegacy() {
    std::string item[14];
    for (int k = 2; k <= 13; ++k) {
      auto line = r_.ReadLine();
      if (!line) break;
      item[k] = *line;
    }
    const std::string rs = Trim(item[4]), ny = Trim(item[6]);
    if ((rs != "R" && rs != "S") || (ny != "N" && ny != "Y")) return;
    std::string comments;
    for (int k = 8; k <= 13; ++k)
      if (!Trim(item[k]).empty()) comments += item[k] + "\r\n";
    if (mode_ == ReadMode::QuickSpecs) {
      out_.version = TestFileVersion::Legacy;
      out_.status = ReadStatus::Read;
      return;
    }
    if (!ReadLegacySetup(item)) return;
    out_.version = TestFileVersion::Legacy;

    CamTest& t = out_.test;
    if (full_) {
      t.comments = comments;
      t.SetLobeCount(2);
      t.currentLobe = 0;
    } else {
      out_.preview.text1 = comments;
    }
    out_.status = ReadStatus::Read;
    FieldReader fields = r_.TakeLines(std::numeric_limits<size_t>::max());
    for (int lobe = 0; lobe < 2; ++lobe)
      if (!ReadLegacyLobe(fields, lobe)) return;
  }

  // Header items 2, 3 and 5 into the setup; false when they are not those
  // of this format.
  bool ReadLegacySetup(const std::string (&item)[14]) {
    const double step = ParseLeadingNumber(item[5]);
    int stepIndex = -1;
    constexpr int kSteps[][2] = {{4, 1}, {5, 2}, {6, 3}, {8, 4}, {10, 5}, {15, 7}, {20, 8}};
    for (const auto& s : kSteps)
      if (step == s[0]) stepIndex = s[1];
    const double head = ParseLeadingNumber(item[3]);
    if (stepIndex < 0 || !(head > 0 && head <= 3)) return false;

    SpecTable& specs = Specs();
    auto set = [&specs](SpecId id, std::string text) { specs.SetValue(id.menu, id.item, std::move(text)); };
    set(kDegreeStep, std::to_string(stepIndex));
    const double cyl = ParseLeadingNumber(item[2]);
    set(kHandCylinder, cyl > 1 && cyl <= 16 ? std::to_string(RoundHalfEven(cyl - 1)) : "0");
    set(kLegacyHeaderItem, std::to_string(RoundHalfEven(head - 1)));
    set(kDataType, "0");
    set(kLifterType, "4");
    for (SpecId id : {kReverseRotation, kWheelIndexed, kWheelOnCam}) set(id, "0");
    return true;
  }

  // One lobe's fields. The format has room for 125 pairs, so a count above
  // that (and within the point limit) reads as the 125 points it holds.
  // False when refused or at the end of the file.
  bool ReadLegacyLobe(FieldReader& fields, int lobe) {
    CamTest& t = out_.test;
    const std::string part = "the points of " + LobeText(lobe);
    auto count = fields.ReadField();
    auto stamp = fields.ReadField();
    if (!stamp) {
      EndedBefore(part);
      return false;
    }
    const int n = CountOf(*count);
    if (n < 0 || n > kMaxPoints)
      return Refuse(Damage("The number of points of " + LobeText(lobe) + ",", n, 0, kMaxPoints));
    const int held = std::min(n, kLegacyPoints);
    LobeData* l = full_ ? &t.Lobe(lobe) : nullptr;
    if (l) {
      l->SetPointCount(held);
      if (lobe == 0) {
        t.testTime = *stamp;
      } else {
        DateCheck date = CheckDate(*stamp, DateMode::Legacy);
        t.testDate = date.valid ? date.text : *stamp;
      }
    }
    for (int j = 1; j <= kLegacyPoints; ++j) {
      auto degree = fields.ReadField();
      auto lift = fields.ReadField();
      if (lift) NoteLift(*lift, lobe, j, false, 0);
      if (l && degree && j <= held) {
        l->points[static_cast<size_t>(j)].degree = std::move(*degree);
        if (lift) l->points[static_cast<size_t>(j)].lift = std::move(*lift);
      }
      if (!lift) {
        // Pairs past the count are padding: a file may stop in them.
        if (j > held) return true;
        EndedBefore(part);
        return false;
      }
    }
    return true;
  }

  LineCursor r_;
  ReadMode mode_;
  bool full_;
  ParsedTest& out_;
};

void AppendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

void AppendBlock(std::string& out, const std::string& text) {
  for (const auto& line : SplitLines(text)) AppendLine(out, EscapeBlockLine(line));
  const bool endsWithBreak = !text.empty() && (text.back() == '\n' || text.back() == '\r');
  if (text.empty() || endsWithBreak) AppendLine(out, "");
  AppendLine(out, kBlockEnd);
}

// The file does not store lobe names: the program gives them from the setup.
void NameLobes(CamTest& test) {
  std::vector<std::string> names = ProgramLobeNames(test);
  for (size_t i = 0; i < names.size() && i < static_cast<size_t>(test.lobeCount); ++i)
    test.Lobe(static_cast<int>(i)).name = names[i];
}

std::string NameOnly(const std::string& path) {
  std::string name, folder;
  SplitTestPath(path, name, folder);
  return name;
}

std::string EndedEarlyMessage(const std::string& path, const std::string& missing) {
  return "This test file ended early:\r\r    " + path + "\r\rThe file stops before " + missing +
         ".  Everything from there on is missing and stays empty in the test.  Check the test before saving it: "
         "saving writes it as a complete test file.";
}

}  // namespace

const char* VersionProgramName(TestFileVersion version) {
  return version == TestFileVersion::Legacy ? "Lobrix v1.11" : "Lobrix v3.2";  // file formats, not this build
}

const char* VersionText(TestFileVersion version) {
  for (const auto& m : kMagics)
    if (m.version == version) return m.text;
  return version == TestFileVersion::Legacy ? "legacy" : "";
}

ParsedTest ParseTestFile(std::string_view bytes, ReadMode mode) {
  ParsedTest out;
  Parser(bytes, mode, out).Run();
  if (out.status == ReadStatus::NotRecognised) out.version = TestFileVersion::None;
  return out;
}

std::string FormatTestFile(const CamTest& test) {
  const int lobeCount = std::clamp(test.lobeCount, 1, kMaxLobes);
  const bool measuredCopy = HasMeasuredCopy(test);
  size_t points = 0;
  for (int i = 0; i < lobeCount; ++i) points += static_cast<size_t>(std::clamp(test.Lobe(i).pointCount, 0, kMaxPoints));
  std::string out;
  // Specs, summaries and blocks take a few kilobytes, a point about 20 bytes.
  out.reserve(8192 + points * (measuredCopy ? 40 : 20));
  AppendLine(out, kTestMagic);
  AppendLine(out, FileCount(lobeCount));
  AppendLine(out, FileCount(std::clamp(test.Current().pointCount, 0, kMaxPoints)));
  for (const auto& v : test.specs.Values()) AppendLine(out, v);
  AppendLine(out, FieldItem(test.testTime));
  AppendLine(out, FieldItem(test.testDate));
  auto writeLobes = [&](bool measured) {
    for (int i = 0; i < lobeCount; ++i) {
      const LobeData& l = test.Lobe(i);
      const int count = std::clamp(l.pointCount, 0, kMaxPoints);
      AppendLine(out, FileCount(count));
      for (int j = 1; j <= count; ++j) {
        const LobePoint& p = measured ? l.MeasuredPoint(j) : l.Point(j);
        AppendLine(out, p.degree);
        AppendLine(out, p.lift);
      }
    }
  };
  writeLobes(false);
  if (measuredCopy) writeLobes(true);
  // Every lobe slot's summary is written, held or not.
  for (int i = 0; i < kMaxLobes; ++i)
    for (const auto& text : test.Lobe(i).summary.texts) AppendLine(out, text);
  AppendBlock(out, test.comments);
  AppendBlock(out, test.spareText2);
  AppendBlock(out, test.spareText3);
  AppendLine(out, FieldItem(test.testPath));
  AppendLine(out, FieldItem(test.headPath));
  AppendLine(out, FieldItem(test.enginePath));
  return out;
}

UnitConversion DecideUnitConversion(TestFileVersion version, double unitMarker, double largestLift, bool prefsMetric) {
  const bool oldest = version == TestFileVersion::V2_00;
  if (prefsMetric) {
    if ((oldest && largestLift < 1) || (!oldest && (unitMarker < 4999 || unitMarker > 5050)))
      return UnitConversion::ToMillimetres;
  } else {
    if (largestLift > 3 || (!oldest && unitMarker > 4999 && unitMarker < 5050)) return UnitConversion::ToInches;
  }
  return UnitConversion::None;
}

void SplitTestPath(const std::string& path, std::string& name, std::string& folder) {
  size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos) {
    name = path;
    folder.clear();
    return;
  }
  name = path.substr(cut + 1);
  std::string parent = path.substr(0, cut);
  size_t cut2 = parent.find_last_of("/\\");
  folder = cut2 == std::string::npos ? parent : parent.substr(cut2 + 1);
}

ReadResult ReadTest(CamTest& test, ReadMode mode, const std::string& path, const ProgramFolder& folder,
                    const Preferences& prefs, Dialogs& dialogs, const ReadHooks& hooks) {
  ReadResult res;
  res.path = mode == ReadMode::CurrentTest ? folder.Path(kCurrentTestFile) : path;
  const bool quiet = IsQuietMode(mode);
  // The quick specs come from the first lines; nothing after them is read.
  // A file (or a device) larger than any test file is not read on.
  bool tooLarge = false;
  auto bytes = mode == ReadMode::QuickSpecs ? ReadFileHead(res.path, kQuickSpecLines)
                                            : ReadFileBytes(res.path, kTestFileSizeLimit, tooLarge);
  if (tooLarge) {
    res.status = ReadStatus::Damaged;
    if (quiet) return res;
    res.message = "This test file is damaged and can not be used by the program:\r\r    " + res.path +
                  "\r\rIt is larger than" + MessageNumber(static_cast<double>(kTestFileSizeLimit / (1024 * 1024))) +
                  " MB.  No test file is that large: it was not read.";
    dialogs.Message(res.message);
    return res;
  }
  ParsedTest parsed = bytes ? ParseTestFile(*bytes, mode) : ParsedTest{};
  res.version = parsed.version;
  res.largestLift = parsed.largestLift;
  res.status = parsed.status;

  if (parsed.status == ReadStatus::NotRecognised) {
    if (quiet) return res;
    if (bytes && hooks.camFileImport && hooks.camFileImport(res.path, mode)) {
      res.status = ReadStatus::Imported;
      return res;
    }
    res.message = kNotRecognisedMessage;
    dialogs.Message(res.message);
    return res;
  }
  if (parsed.status == ReadStatus::Damaged) {
    if (quiet) return res;
    res.message =
        "This test file is damaged and can not be used by the program:\r\r    " + res.path + "\r\r" + parsed.damage;
    dialogs.Message(res.message);
    return res;
  }
  if (!IsFullMode(mode)) {
    res.preview = std::move(parsed.preview);
    return res;
  }
  if (!parsed.endedEarly.empty()) {
    res.endedEarly = parsed.endedEarly;
    dialogs.Message(EndedEarlyMessage(res.path, parsed.endedEarly));
  }

  CamTest& fresh = parsed.test;
  if (mode == ReadMode::OtherTest) {
    fresh.testPath = test.testPath;
    fresh.testName = test.testName;
    fresh.testFolder = test.testFolder;
    fresh.headPath = test.headPath;
    fresh.enginePath = test.enginePath;
  } else {
    const std::string& root = folder.Root();
    if (fresh.testPath.empty()) fresh.testPath = root + "/camdata/Untitled";
    if (fresh.headPath.empty()) fresh.headPath = root + "/HEAD/Untitled";
    if (fresh.enginePath.empty()) fresh.enginePath = root + "/ENGINE/Untitled";
    if (mode == ReadMode::Named) fresh.testPath = res.path;
    SplitTestPath(fresh.testPath, fresh.testName, fresh.testFolder);

    res.conversion =
        DecideUnitConversion(parsed.version, fresh.SpecNumber(kUnitMarker), parsed.largestLift, prefs.metric);
  }
  // Readings no cam can have are blanked before any conversion, in the
  // unit the file was written in.
  const bool fileMetric = res.conversion == UnitConversion::None ? prefs.metric
                                                                   : res.conversion == UnitConversion::ToInches;
  res.damagedReadings = BlankImplausibleReadings(fresh, parsed.suspectReadings, fileMetric, res.path);
  if (!res.damagedReadings.empty()) dialogs.Message(res.damagedReadings);
  if (mode != ReadMode::OtherTest) {
    if (res.conversion != UnitConversion::None) {
      const bool toMetric = res.conversion == UnitConversion::ToMillimetres;
      dialogs.Message(UnitConversionMessage(NameOnly(res.path), toMetric));
      ConvertTestUnits(fresh, toMetric);
    }
  }
  NameLobes(fresh);
  const bool electronics = IsElectronicsTest(fresh);
  if (electronics && res.conversion != UnitConversion::None && hooks.afterUnitConversion)
    hooks.afterUnitConversion(fresh);
  if (electronics && hooks.prepareFollower) hooks.prepareFollower(fresh);

  fresh.changed = mode == ReadMode::Named ? false : test.changed;
  test = std::move(fresh);
  return res;
}

ReadResult ReadTest(const TestFileContext& ctx, ReadMode mode, const std::string& path, const ReadHooks& hooks) {
  return ReadTest(ctx.test, mode, path, ctx.folder, ctx.prefs, ctx.dialogs, hooks);
}

std::string BlankImplausibleReadings(CamTest& test, const std::vector<SuspectReading>& suspects, bool fileMetric,
                                     const std::string& path) {
  constexpr size_t kNamed = 10;  // readings named in the message; the rest are counted
  std::string list;
  size_t found = 0;
  for (const SuspectReading& s : suspects) {
    if (PlausibleLift(s.value, LiftUnitOf(fileMetric)) || s.lobe < 0 || s.lobe >= test.lobeCount) continue;
    LobeData& lobe = test.Lobe(s.lobe);
    std::vector<LobePoint>& points = s.measured ? lobe.measured : lobe.points;
    // Points past the lobe's count are not part of the test.
    if (s.point < 1 || s.point > lobe.pointCount || static_cast<size_t>(s.point) >= points.size()) continue;
    points[static_cast<size_t>(s.point)].lift.clear();
    if (++found > kNamed) continue;
    std::string where = s.line > 0 ? "Line" + MessageNumber(static_cast<double>(s.line)) + ": " : std::string();
    list += where + (s.measured ? "the measured lift of point" : "the lift of point") + MessageNumber(s.point) +
            " of " + LobeText(s.lobe) + "\r";
  }
  if (found == 0) return {};
  if (found > kNamed) list += "and" + MessageNumber(static_cast<double>(found - kNamed)) + " more\r";
  return "This test file is damaged:\r\r    " + path + "\r\rIt holds readings no cam can have:\r\r" + list +
         "\rThey are taken as blank lifts.";
}

WriteResult WriteTest(CamTest& test, WriteTarget target, const std::string& path, const ProgramFolder& folder,
                      const Preferences& prefs, Dialogs& dialogs) {
  WriteResult res;
  res.path = target == WriteTarget::CurrentTest ? folder.Path(kCurrentTestFile)
             : target == WriteTarget::Save      ? test.testPath
                                                : path;
  RefreshQuickSummary(test, prefs.metric);
  SetUnitMarker(test, prefs.metric);
  const bool named = target != WriteTarget::CurrentTest;
  std::string oldPath = test.testPath;
  // A test saved under a name records that name as its own path.
  if (named) test.testPath = res.path;
  std::string problem =
      res.path.empty() ? std::string("No file name was given.") : WriteFileAtomic(res.path, FormatTestFile(test));
  if (!problem.empty()) {
    test.testPath = oldPath;
    res.message = "Can't find this folder (directory):\r\r" + res.path + "     Error:  " + problem;
    dialogs.Message(res.message);
    return res;
  }
  res.ok = true;
  if (named) {
    test.ClearChanged();
    SplitTestPath(res.path, test.testName, test.testFolder);
  }
  return res;
}

WriteResult WriteTest(const TestFileContext& ctx, WriteTarget target, const std::string& path) {
  return WriteTest(ctx.test, target, path, ctx.folder, ctx.prefs, ctx.dialogs);
}

}  // namespace lobrix
