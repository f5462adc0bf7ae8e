/*
 * Reads and writes the program's configuration as a flat run of lines whose order alone gives each
 * item its meaning. ParseConfiguration walks the items with ItemReader in a fixed order, and
 * ConfigurationLines emits them with LineWriter in the same order. Any item added, removed or
 * moved must therefore change in both. Reading stops quietly at the end of the text and leaves
 * later fields untouched, and only the first numeric fault is recorded. The viewer-path file is a
 * separate two-line file, written through the same atomic line writer.
 */
#include "files/config_file.h"

#include <climits>

#include "base/text.h"
#include "base/text_file.h"

namespace lobrix {

namespace {

constexpr int kErrTypeMismatch = 13;
constexpr int kErrOverflow = 6;

// Reads items one by one; once the text has ended every further read is
// skipped, so the targets keep their defaults.
class ItemReader {
 public:
  ItemReader(const std::string& text, ConfigReadResult& result) : reader_(text), result_(result) {}

  // An empty field passes the type check and is parsed like any other field. A non-empty field
  // that does not start with a number records the error and leaves value unchanged.
  void Int(int& value) {
    if (ended_) return;
    auto field = reader_.ReadField();
    if (!field) {
      ended_ = true;
      return;
    }
    if (!field->empty() && !StartsWithNumber(*field)) {
      Fail(kErrTypeMismatch);
      return;
    }
    double d = ParseLeadingNumber(*field);
    // Range is checked on the double before rounding, so 2147483647.5 is rejected as an overflow.
    if (d > INT_MAX || d < INT_MIN) {
      Fail(kErrOverflow);
      return;
    }
    // Half-even rounding turns a field of 2.5 into 2 and 3.5 into 4.
    value = static_cast<int>(RoundHalfEven(d));
  }

  void Bool(bool& value) {
    // The current value goes in as 0 or 1, so a skipped or failed read leaves the bool as it was.
    int v = value ? 1 : 0;
    Int(v);
    value = v != 0;
  }

  void Text(std::string& value) {
    if (ended_) return;
    auto line = reader_.ReadLine();
    if (!line) {
      ended_ = true;
      return;
    }
    value = *line;
  }

  template <size_t N>
  void Ints(std::array<int, N>& values) {
    for (auto& v : values) Int(v);
  }
  template <size_t N>
  void Texts(std::array<std::string, N>& values) {
    for (auto& v : values) Text(v);
  }

  // A text block ended by "-9999" (or the end of the file).
  void Block(std::string& value) {
    if (ended_) return;
    std::vector<std::string> lines;
    while (true) {
      auto line = reader_.ReadLine();
      if (!line) {
        ended_ = true;
        break;
      }
      // The marker is compared after trimming, so blanks around it still end the block. The marker
      // line itself is consumed and not kept.
      if (Trim(*line) == "-9999") break;
      lines.push_back(*line);
    }
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i) joined += "\r\n";
      joined += lines[i];
    }
    // Lines are rejoined with CR LF, and ConfigurationLines splits graphComment again on writing,
    // so the two directions round-trip.
    value = joined;
  }

  bool Ended() const { return ended_; }

 private:
  void Fail(int error) {
    // Only the first error is kept. Later faults still leave their targets unchanged but are not
    // reported.
    if (result_.firstError == 0) result_.firstError = error;
  }

  FieldReader reader_;
  ConfigReadResult& result_;
  bool ended_ = false;
};

// The numeric lines of a history record (keep, graph) and of a filter record.
constexpr int kHistoryKeep = 9;
// Zero-based indexes into HistoryFields, so they are the fields the header numbers 10 and 11.
constexpr int kHistoryGraph = 10;

bool FilterLineIsNumber(int line) {
  // Records 0 and 1: number, number, text, value, value, 4 numbers.
  // Records 2 to 4: text, value, value, 4 numbers.
  int inRecord;
  if (line < 18) {
    inRecord = line % 9;
    return inRecord <= 1 || inRecord >= 5;
  }
  inRecord = (line - 18) % 7;
  return inRecord >= 3;
}

class LineWriter {
 public:
  void Int(int v) { lines.push_back(FileCount(v)); }
  void Text(const std::string& s) { lines.push_back(s); }
  template <size_t N>
  void Ints(const std::array<int, N>& values) {
    for (int v : values) Int(v);
  }
  template <size_t N>
  void Texts(const std::array<std::string, N>& values) {
    for (const auto& v : values) Text(v);
  }
  std::vector<std::string> lines;
};

}  // namespace

// Used both as the initial filter list of a Configuration and to pad a short list when writing.
std::vector<std::string> Configuration::DefaultFilterRecords() {
  std::vector<std::string> lines(kFilterRecordLines);
  for (int i = 0; i < kFilterRecordLines; ++i)
    if (FilterLineIsNumber(i)) lines[static_cast<size_t>(i)] = FileCount(0);
  return lines;
}

ConfigReadResult ParseConfiguration(const std::string& text, Configuration& c) {
  ConfigReadResult result;
  result.found = true;
  ItemReader in(text, result);
  in.Ints(c.reportPrintOptions1);
  in.Bool(c.beginnerMode);
  // Resizing first gives every slot a record to read into. A file that ends early leaves the later
  // slots as they were.
  c.history.resize(kConfigHistorySlots);
  for (auto& record : c.history) {
    for (int f = 0; f < kHistoryFieldCount; ++f) {
      auto& field = record[static_cast<size_t>(f)];
      if (f == kHistoryKeep || f == kHistoryGraph) {
        // The field's current text becomes the fallback int, and the field is rewritten only when
        // the read did not hit the end of the text, so a file ending here keeps the text exactly.
        int v = static_cast<int>(ParseLeadingNumber(field));
        bool before = in.Ended();
        in.Int(v);
        if (!before && !in.Ended()) field = std::to_string(v);
      } else {
        in.Text(field);
      }
    }
  }
  in.Ints(c.graphDisplay);
  for (auto& flag : c.tipFlags) {
    int v = flag;
    bool before = in.Ended();
    in.Int(v);
    // Only "never show again" survives a restart.
    if (!before && !in.Ended()) flag = v == 2 ? 2 : 0;
  }
  in.Int(c.useFileDialogs);
  in.Text(c.testFolder);
  in.Ints(c.reportChoices);
  in.Ints(c.graphChoices);
  in.Ints(c.graphCommentOptions);
  in.Bool(c.testLoaded);
  in.Texts(c.graphScales);
  in.Int(c.ezTop);
  in.Int(c.ezLeft);
  in.Texts(c.graphScales5);
  in.Ints(c.reportPrintOptions2);
  // Forced to the fixed line count, so exactly kFilterRecordLines lines are read and the items
  // after them stay aligned.
  c.filterRecords.resize(kFilterRecordLines);
  for (auto& line : c.filterRecords) in.Text(line);
  in.Texts(c.camFileOutput);
  in.Block(c.graphComment);
  in.Int(c.cylindersToGraph);
  in.Int(c.cylindersToReport);
  in.Int(c.recordWidth);
  in.Int(c.recordHeight);
  in.Int(c.followerAnimationSpeed);
  in.Int(c.followerLineThickness);
  in.Int(c.graphLetterSuffix);
  in.Int(c.pageOrientation);
  in.Int(c.sensorDirection);
  in.Text(c.prefsFolder);
  in.Text(c.liftCalAllowance);
  return result;
}

ConfigReadResult ReadConfiguration(const ProgramFolder& folder, Configuration& config) {
  auto bytes = ReadFileBytes(folder.Path(std::string("\\") + kConfigFileName));
  // A missing file returns found false with no error and leaves config untouched.
  if (!bytes) return {};
  return ParseConfiguration(*bytes, config);
}

std::vector<std::string> ConfigurationLines(const Configuration& c) {
  LineWriter out;
  out.Ints(c.reportPrintOptions1);
  out.Int(c.beginnerMode ? 1 : 0);
  for (int slot = 0; slot < kConfigHistorySlots; ++slot) {
    // Slots beyond the history's size are written as empty records, so the file always holds
    // kConfigHistorySlots records; entries past that count are not written.
    static const HistoryFields kEmptyRecord{};
    const HistoryFields& record =
        slot < static_cast<int>(c.history.size()) ? c.history[static_cast<size_t>(slot)] : kEmptyRecord;
    for (int f = 0; f < kHistoryFieldCount; ++f) {
      const auto& field = record[static_cast<size_t>(f)];
      // Keep and graph go out as ints through ParseLeadingNumber, matching how ParseConfiguration
      // reads them as numbers.
      if (f == kHistoryKeep || f == kHistoryGraph)
        out.Int(static_cast<int>(ParseLeadingNumber(field)));
      else
        out.Text(field);
    }
  }
  out.Ints(c.graphDisplay);
  out.Ints(c.tipFlags);
  out.Int(c.useFileDialogs);
  out.Text(c.testFolder);
  out.Ints(c.reportChoices);
  out.Ints(c.graphChoices);
  out.Ints(c.graphCommentOptions);
  out.Int(c.testLoaded ? 1 : 0);
  out.Texts(c.graphScales);
  out.Int(c.ezTop);
  out.Int(c.ezLeft);
  out.Texts(c.graphScales5);
  out.Ints(c.reportPrintOptions2);
  auto filter = c.filterRecords;
  // A filter list of the wrong length is padded from the defaults or cut, so the file keeps its
  // fixed line count and the reader stays aligned.
  if (filter.size() != static_cast<size_t>(kFilterRecordLines)) {
    auto defaults = Configuration::DefaultFilterRecords();
    for (size_t i = filter.size(); i < defaults.size(); ++i) filter.push_back(defaults[i]);
    filter.resize(kFilterRecordLines);
  }
  for (const auto& line : filter) out.Text(line);
  out.Texts(c.camFileOutput);
  // The comment's lines up to the end marker; a comment that ends in a line
  // break keeps its last, empty line, so that it reads back the same.
  std::vector<std::string> comment = SplitLines(c.graphComment);
  if (!c.graphComment.empty() && (c.graphComment.back() == '\n' || c.graphComment.back() == '\r'))
    comment.emplace_back();
  for (const auto& line : comment) out.Text(line);
  // The marker is written even for an empty comment, so Block ends at once on reading it back.
  out.Text("-9999");
  out.Int(c.cylindersToGraph);
  out.Int(c.cylindersToReport);
  out.Int(c.recordWidth);
  out.Int(c.recordHeight);
  out.Int(c.followerAnimationSpeed);
  out.Int(c.followerLineThickness);
  out.Int(c.graphLetterSuffix);
  out.Int(c.pageOrientation);
  out.Int(c.sensorDirection);
  out.Text(c.prefsFolder);
  out.Text(c.liftCalAllowance);
  return out.lines;
}

std::string WriteConfiguration(const ProgramFolder& folder, const Configuration& config) {
  return WriteLinesAtomic(folder.Path(std::string("\\") + kConfigFileName), ConfigurationLines(config));
}

std::string ConfigErrorMessage(int errorNumber) {
  return "Possible Error reading Configuration File." + MessageNumber(errorNumber);
}

ViewerPaths ReadViewerPaths(const ProgramFolder& folder) {
  ViewerPaths paths;
  auto bytes = ReadFileBytes(folder.Path(std::string("\\") + kViewerPathFileName));
  if (!bytes) return paths;
  FieldReader in(*bytes);
  // A file with only one line fills just the viewer path.
  if (auto l = in.ReadLine()) paths.viewer = *l;
  if (auto l = in.ReadLine()) paths.browser = *l;
  return paths;
}

std::string WriteViewerPaths(const ProgramFolder& folder, const ViewerPaths& paths) {
  return WriteLinesAtomic(folder.Path(std::string("\\") + kViewerPathFileName), {paths.viewer, paths.browser});
}

}  // namespace lobrix
