#include "files/test_file.h"
#include "model/test_facts.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "base/text_file.h"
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

struct Magic {
  const char* text;
  TestFileVersion version;
};
constexpr Magic kMagics[] = {{"LX-QVX*2.00", TestFileVersion::V2_00},
                             {"LX-QVX*2.0D", TestFileVersion::V2_0D},
                             {"LX-QVX*3.2B", TestFileVersion::V3_2B},
                             {"LX-QVX*3.2C", TestFileVersion::V3_2C},
                             {"LX-QVX*3.2D", TestFileVersion::V3_2D}};

TestFileVersion MatchMagic(const std::string& line) {
  if (line.size() < 11) return TestFileVersion::None;
  std::string_view head(line.data(), 11);
  for (const auto& m : kMagics)
    if (head == m.text) return m.version;
  return TestFileVersion::None;
}

bool IsFullMode(ReadMode mode) {
  return mode == ReadMode::CurrentTest || mode == ReadMode::Named || mode == ReadMode::OtherTest;
}

bool IsQuietMode(ReadMode mode) { return mode == ReadMode::QuickSpecs || mode == ReadMode::QuickComments; }

// A count item: the leading number of the line, as a 16-bit value would be
// rounded. Anything huge maps outside every limit.
long long CountOf(const std::string& line) {
  double v = ParseLeadingNumber(line);
  if (!std::isfinite(v) || v > 1e9 || v < -1e9) return 1000000000LL;
  return RoundHalfEven(v);
}

// A text-block line that is "-9999" (followed only by blanks) is written with
// one blank more so that it does not end the block; reading takes it off.
bool IsEscapedEnd(std::string_view line) {
  if (line.substr(0, 5) != kBlockEnd) return false;
  for (char c : line.substr(5))
    if (c != ' ') return false;
  return true;
}

std::string EscapeBlockLine(const std::string& line) { return IsEscapedEnd(line) ? line + " " : line; }

std::string UnescapeBlockLine(const std::string& line) {
  return line.size() > 5 && IsEscapedEnd(line) ? line.substr(0, line.size() - 1) : line;
}

// Field items are quoted when a comma would split them or the reader would
// trim their blanks.
std::string FieldItem(const std::string& text) {
  bool edgeBlank =
      !text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t');
  return text.find(',') != std::string::npos || edgeBlank ? "\"" + text + "\"" : text;
}

std::string Damage(const std::string& what, long long value, int min, int max) {
  return what + MessageNumber(static_cast<double>(value)) + " is outside" + MessageNumber(min) + " to" +
         MessageNumber(max) + ".";
}

class Parser {
 public:
  Parser(std::string_view bytes, ReadMode mode, ParsedTest& out)
      : r_(std::string(bytes)), mode_(mode), full_(IsFullMode(mode)), out_(out) {}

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

  void ReadVersioned() {
    const TestFileVersion v = out_.version;
    CamTest& t = out_.test;
    const bool hasCounts = v >= TestFileVersion::V3_2B;
    int lobeCount = 2;
    if (hasCounts) {
      if (auto line = r_.ReadLine()) {
        long long n = CountOf(*line);
        if (n < 1 || n > kMaxLobes) {
          Refuse(Damage("The number of lobes", n, 1, kMaxLobes));
          return;
        }
        lobeCount = static_cast<int>(n);
      } else {
        lobeCount = t.lobeCount;
      }
      if (auto line = r_.ReadLine()) {
        long long n = CountOf(*line);
        if (n < 0 || n > kMaxPoints) {
          Refuse(Damage("The number of points of the current lobe", n, 0, kMaxPoints));
          return;
        }
        if (full_) t.Current().pointCount = static_cast<int>(n);
      }
    }
    if (full_) t.SetLobeCount(lobeCount);

    const int specCount = v <= TestFileVersion::V2_0D ? 61 : kSpecCount;
    const int lastSpec = mode_ == ReadMode::QuickSpecs ? 21 : specCount - 1;
    SpecTable& specs = Specs();
    for (int i = 0; i <= lastSpec; ++i) {
      auto line = r_.ReadLine();
      if (!line) break;
      specs.SetAt(i, std::move(*line));
    }
    if (mode_ == ReadMode::QuickSpecs) {
      out_.status = ReadStatus::Read;
      return;
    }
    if (specs.Number(kBoxType.menu, kBoxType.item) != 1) specs.SetValue(kBoxType.menu, kBoxType.item, "0");
    if (v < TestFileVersion::V3_2D) ConvertLayoutItems(specs);

    if (auto f = r_.ReadField(); f && full_) t.testTime = *f;
    if (auto f = r_.ReadField(); f && full_) t.testDate = *f;

    for (int i = 0; i < lobeCount; ++i)
      if (!ReadPoints(i, false)) return;
    if (specs.Value(kMeasuredCopy.menu, kMeasuredCopy.item) == kMeasuredCopyMarker)
      for (int i = 0; i < lobeCount; ++i)
        if (!ReadPoints(i, true)) return;
    if (full_) t.currentLobe = 0;

    if (v >= TestFileVersion::V3_2C) ReadSummaries();

    if (mode_ == ReadMode::QuickComments) {
      out_.preview.text1 = ReadBlock();
      out_.preview.text2 = ReadBlock();
      out_.status = ReadStatus::Read;
      return;
    }
    std::string comments = ReadBlock();
    std::string spare2 = ReadBlock();
    std::string spare3 = ReadBlock();
    if (full_) {
      t.comments = std::move(comments);
      t.spareText2 = std::move(spare2);
      t.spareText3 = std::move(spare3);
      auto p1 = r_.ReadField();
      auto p2 = r_.ReadField();
      auto p3 = r_.ReadField();
      out_.pathsRead = p1.has_value();
      if (p1) t.testPath = Trim(*p1);
      if (p2) t.headPath = Trim(*p2);
      if (p3) t.enginePath = Trim(*p3);
    } else {
      out_.preview.text1 = std::move(comments);
    }
    out_.status = ReadStatus::Read;
  }

  void ReadSummaries() {
    for (int i = 0; i < kMaxLobes; ++i)
      for (int k = 0; k < kSummaryCount; ++k) {
        auto line = r_.ReadLine();
        if (!line) return;
        if (full_) out_.test.lobes[static_cast<size_t>(i)].summary[k] = std::move(*line);
      }
  }

  // In the old order, menu 8 items 1 to 8 held what are now items 4 to 11.
  static void ConvertLayoutItems(SpecTable& specs) {
    for (int k = 8; k >= 1; --k) specs.SetValue(8, k + 3, specs.Value(8, k));
    for (int k = 1; k <= 3; ++k) specs.SetValue(8, k, "0");
    std::string layout = ToUpperAscii(specs.Value(8, 8));
    for (char& c : layout)
      if (c == 'B') c = 'J';
    specs.SetValue(8, 8, layout);
  }

  void NoteLift(const std::string& lift) {
    double l = ParseLeadingNumber(lift);
    if (l > out_.largestLift) out_.largestLift = l;
  }

  // One lobe's count and points (or its measured copy). False when refused.
  bool ReadPoints(int lobe, bool measured) {
    auto line = r_.ReadLine();
    if (!line) return true;
    long long n = CountOf(*line);
    if (n < 0 || n > kMaxPoints) {
      std::string what = measured ? "The number of measured points of lobe" : "The number of points of lobe";
      return Refuse(Damage(what + MessageNumber(lobe + 1) + ",", n, 0, kMaxPoints));
    }
    LobeData& l = out_.test.lobes[static_cast<size_t>(lobe)];
    // The measured copy repeats the lobe's count; the lobe's own count holds.
    if (full_ && !measured) l.pointCount = static_cast<int>(n);
    auto& points = measured ? l.measured : l.points;
    for (int j = 1; j <= n; ++j) {
      auto degree = r_.ReadLine();
      if (!degree) return true;
      auto lift = r_.ReadLine();
      if (!measured && lift) NoteLift(*lift);
      if (full_) {
        points[static_cast<size_t>(j)].degree = std::move(*degree);
        if (lift) points[static_cast<size_t>(j)].lift = std::move(*lift);
      }
      if (!lift) return true;
    }
    return true;
  }

  // Lines up to "-9999" or the end of the file; blank lines are dropped and
  // a last line at the end of the file gets no line end.
  std::string ReadBlock() {
    std::string text;
    while (auto line = r_.ReadLine()) {
      if (*line == kBlockEnd) break;
      std::string l = UnescapeBlockLine(*line);
      if (Trim(l).empty()) continue;
      text += l;
      if (r_.AtEnd()) break;
      text += "\r\n";
    }
    return text;
  }

  void ReadLegacy() {
    std::string item[14];
    for (int k = 2; k <= 13; ++k) {
      auto line = r_.ReadLine();
      if (!line) break;
      item[k] = std::move(*line);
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
    const double step = ParseLeadingNumber(item[5]);
    int stepIndex = -1;
    constexpr int kSteps[][2] = {{4, 1}, {5, 2}, {6, 3}, {8, 4}, {10, 5}, {15, 7}, {20, 8}};
    for (const auto& s : kSteps)
      if (step == s[0]) stepIndex = s[1];
    const double head = ParseLeadingNumber(item[3]);
    if (stepIndex < 0 || !(head > 0 && head <= 3)) return;
    out_.version = TestFileVersion::Legacy;

    SpecTable& specs = Specs();
    specs.SetValue(3, 1, std::to_string(stepIndex));
    const double cyl = ParseLeadingNumber(item[2]);
    specs.SetValue(3, 3, cyl > 1 && cyl <= 16 ? std::to_string(RoundHalfEven(cyl - 1)) : "0");
    specs.SetValue(3, 21, std::to_string(RoundHalfEven(head - 1)));
    specs.SetValue(3, 0, "0");
    specs.SetValue(3, 2, "4");
    for (int k = 24; k <= 26; ++k) specs.SetValue(3, k, "0");

    CamTest& t = out_.test;
    if (full_) {
      t.comments = comments;
      t.SetLobeCount(2);
      t.currentLobe = 0;
    } else {
      out_.preview.text1 = comments;
    }
    out_.status = ReadStatus::Read;
    for (int lobe = 0; lobe < 2; ++lobe) {
      auto count = r_.ReadField();
      if (!count) return;
      long long n = CountOf(*count);
      if (n < 0 || n > kLegacyPoints) {
        Refuse(Damage("The number of points of lobe" + MessageNumber(lobe + 1) + ",", n, 0, kLegacyPoints));
        return;
      }
      LobeData& l = t.lobes[static_cast<size_t>(lobe)];
      if (full_) l.pointCount = static_cast<int>(n);
      auto stamp = r_.ReadField();
      if (!stamp) return;
      if (full_) (lobe == 0 ? t.testTime : t.testDate) = *stamp;
      for (int j = 1; j <= kLegacyPoints; ++j) {
        auto degree = r_.ReadField();
        if (!degree) return;
        auto lift = r_.ReadField();
        if (lift) NoteLift(*lift);
        if (full_) {
          l.points[static_cast<size_t>(j)].degree = std::move(*degree);
          if (lift) l.points[static_cast<size_t>(j)].lift = std::move(*lift);
        }
        if (!lift) return;
      }
    }
  }

  FieldReader r_;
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
  for (size_t i = 0; i < names.size() && i < static_cast<size_t>(test.lobeCount); ++i) test.lobes[i].name = names[i];
}

std::string NameOnly(const std::string& path) {
  std::string name, folder;
  SplitTestPath(path, name, folder);
  return name;
}

}  // namespace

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
  std::string out;
  out.reserve(64 * 1024);
  AppendLine(out, kTestMagic);
  const int lobeCount = std::clamp(test.lobeCount, 1, kMaxLobes);
  AppendLine(out, FileCount(lobeCount));
  AppendLine(out, FileCount(std::clamp(test.Current().pointCount, 0, kMaxPoints)));
  for (const auto& v : test.specs.Values()) AppendLine(out, v);
  AppendLine(out, FieldItem(test.testTime));
  AppendLine(out, FieldItem(test.testDate));
  auto writeLobes = [&](bool measured) {
    for (int i = 0; i < lobeCount; ++i) {
      const LobeData& l = test.lobes[static_cast<size_t>(i)];
      const int count = std::clamp(l.pointCount, 0, kMaxPoints);
      AppendLine(out, FileCount(count));
      const auto& points = measured ? l.measured : l.points;
      for (int j = 1; j <= count; ++j) {
        AppendLine(out, points[static_cast<size_t>(j)].degree);
        AppendLine(out, points[static_cast<size_t>(j)].lift);
      }
    }
  };
  writeLobes(false);
  if (HasMeasuredCopy(test)) writeLobes(true);
  for (const auto& l : test.lobes)
    for (const auto& s : l.summary.texts) AppendLine(out, s);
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
  auto bytes = ReadFileBytes(res.path);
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

    res.conversion = DecideUnitConversion(parsed.version, fresh.SpecNumber(kUnitMarker), parsed.largestLift, prefs.metric);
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
