// lobrix-cli export and import: a test's lobes written as a cam file of
// another program or as lift tables for engine simulators, and a cam file
// (or a bench's lift list) made a test as the cam-file menu makes it.
#include <cmath>
#include <filesystem>
#include <iostream>

#include "app/cli/cli.h"
#include "app/cli/session.h"
#include "base/text.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "interchange/cam_file_menus.h"
#include "interchange/cam_file_writer.h"
#include "interchange/import_settings.h"
#include "interchange/simulator_table.h"
#include "model/test_facts.h"

namespace lobrix::cli {
namespace {

// Printed on stderr when ParseExportArgs refuses the arguments, with status 1.
constexpr const char* kExportUsage =
    "usage: lobrix-cli export FILE --format camdr|compcams|csv|json [--lobe N] [--companions] OUT\n";
constexpr const char* kImportUsage =
    "usage: lobrix-cli import CAMFILE OUT [--kind intake|exhaust] [--folder NAME] [--yes] [--lifter-type N] "
    "[--rocker-ratio I,E] [--lash I,E] [--centerline I,E]\n";

// The two cam file formats take the planned file's bytes as they are; csv and json are built from
// the plan's content as a simulator table.
enum class ExportFormat { CamDr, CompCams, Csv, Json };

// Only these exact lowercase words are accepted, so "--format CSV" makes the whole parse fail.
std::optional<ExportFormat> ExportFormatOf(const std::string& word) {
  if (word == "camdr") return ExportFormat::CamDr;
  if (word == "compcams") return ExportFormat::CompCams;
  if (word == "csv") return ExportFormat::Csv;
  if (word == "json") return ExportFormat::Json;
  return std::nullopt;
}

struct ExportArgs {
  std::string file;
  std::string out;
  std::optional<ExportFormat> format;
  // 0, the first lobe, when --lobe is not given.
  int lobe = 0;
  bool companions = false;  // Cam Dr: the ".des" and ".msu" files too
};

// Options may come in any order. Every other word is positional, including an unknown "--x" or an
// option given last without its value, and exactly two positional words must remain. For example,
// "t.lbx --format csv out.csv" gives FILE t.lbx and OUT out.csv.
std::optional<ExportArgs> ParseExportArgs(const std::vector<std::string>& args) {
  ExportArgs a;
  std::vector<std::string> plain;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--format" && i + 1 < args.size()) {
      // A later --format replaces an earlier one; an unknown word fails at once.
      a.format = ExportFormatOf(args[++i]);
      if (!a.format) return std::nullopt;
    } else if (args[i] == "--lobe" && i + 1 < args.size()) {
      const std::string n = args[++i];
      if (!StartsWithNumber(n)) return std::nullopt;
      // A fractional value is rounded to a whole lobe before the range check.
      a.lobe = NarrowToInt(RoundHalfEven(ParseLeadingNumber(n)));
      // Only the program-wide limit is checked here; Export checks the test's own lobe count once
      // the test is read.
      if (a.lobe < 0 || a.lobe >= kMaxLobes) return std::nullopt;
    } else if (args[i] == "--companions") {
      a.companions = true;
    } else {
      plain.push_back(args[i]);
    }
  }
  if (plain.size() != 2 || !a.format) return std::nullopt;
  // The companion files exist only for Cam Dr, so --companions with any other format is a usage
  // error.
  if (a.companions && *a.format != ExportFormat::CamDr) return std::nullopt;
  a.file = plain[0];
  a.out = plain[1];
  return a;
}

// Exit status: 1 for a usage error or a lobe the test lacks; 2 when the test, the plan or a file
// write fails; 4 when a Cam Dr file was written without both kinds; 0 otherwise.
int Export(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<ExportArgs> a = ParseExportArgs(args);
  if (!a) {
    err << kExportUsage;
    return 1;
  }
  Session s(folder, err);
  if (!ReadTest(s.ctx, ReadMode::Named, a->file).Ok()) return 2;
  // For example, with lobeCount 2, "--lobe 2" ends here with status 1.
  if (a->lobe >= s.ctx.test.lobeCount) {
    err << "lobrix-cli: the test has no lobe " << a->lobe << "\n";
    return 1;
  }
  CamFileContext ctx{s.ctx.test, s.ctx.prefs, s.ctx.analysis, s.dialogs, s.ctx.folder, s.clock.Now()};
  CamFileRequest request;
  // The companions are named as the menu names them: the Cam Dr file's
  // name without its extension, with ".des" and ".msu", beside it.
  const std::filesystem::path outPath(a->out);
  // The request gets 0 with --companions and 1 without. The extra files are written below only for
  // camdr, and only from the plan's files after the first.
  request.companionFiles = a->companions ? 0 : 1;
  // For example, OUT "dir/cam.cdr" gives the base name "cam".
  request.baseName = outPath.stem().string();
  CamFileLobeChoice choice;
  choice.lobe = a->lobe;
  // Only Comp Cams names the lobe and its kind in the request; for the other formats the request
  // keeps its defaults and the choice carries just the lobe.
  if (*a->format == ExportFormat::CompCams) {
    request.fileType = kCompCamsFileType;
    request.lobeToUse = a->lobe;
    choice.format = CamFileFormat::CompCams;
    choice.kind = KindOfLobe(s.ctx.test.Lobe(a->lobe));
  }
  // When no plan can be made, nothing is written and the status is 2.
  std::optional<CamFilePlan> plan = PlanCamFile(ctx, request, choice);
  if (!plan) return 2;
  std::string bytes;
  switch (*a->format) {
    case ExportFormat::CamDr:
    // The first planned file is the cam file itself; it is written under OUT whatever name the
    // plan gave it.
    case ExportFormat::CompCams: bytes = plan->files.front().second; break;
    case ExportFormat::Csv: bytes = FormatSimulatorCsv(BuildSimulatorTable(plan->content)); break;
    case ExportFormat::Json: bytes = FormatSimulatorJson(BuildSimulatorTable(plan->content)); break;
  }
  std::vector<std::pair<std::string, std::string>> files = {{a->out, bytes}};
  // Each companion keeps the plan's file name but is put in OUT's folder: a planned "x/cam.des"
  // with OUT "dir/cam.cdr" becomes "dir/cam.des".
  if (*a->format == ExportFormat::CamDr)
    for (size_t i = 1; i < plan->files.size(); ++i) {
      const std::filesystem::path name = std::filesystem::path(plan->files[i].first).filename();
      files.emplace_back((outPath.parent_path() / name).string(), plan->files[i].second);
    }
  // Files are written in order, OUT first. A failed write stops with status 2, and the files
  // already written stay.
  for (const auto& [path, content] : files) {
    const std::string problem = WriteFileAtomic(path, content);
    if (!problem.empty()) {
      err << "lobrix-cli: " << path << " was not written: " << problem << "\n";
      return 2;
    }
    out << "Written: " << path << "\n";
  }
  // Checked after writing, so the files exist even when the status is 4.
  if (*a->format == ExportFormat::CamDr && !plan->bothKinds) {
    err << "lobrix-cli: the test has not both an intake and an exhaust lobe; the missing column is all .0000\n";
    return 4;
  }
  return 0;
}

struct ImportArgs {
  std::string camFile;
  std::string out;
  std::string folderName;
  // Holds only the values given on the command line; the rest stay unset.
  ImportSettingsRequest settings;
  // Tells "--folder" given, even with an empty name, from no --folder at all; Import takes a
  // different path for each.
  bool folderGiven = false;
  bool yes = false;  // replace an existing test without asking
};

// Messages as the session shows them; --yes answers the question before a
// test is replaced.
class ImportDialogs : public StreamDialogs {
 public:
  ImportDialogs(std::ostream& err, bool yes) : StreamDialogs(err), yes_(yes) {}
  // The base class shows the question first; with --yes its answer is then overridden with Yes, so
  // the message still appears on stderr.
  Answer Question(const std::string& text, const std::string& title, QuestionButtons buttons, Answer defaultAnswer,
                  QuestionIcon icon = QuestionIcon::Question) override {
    const Answer shown = StreamDialogs::Question(text, title, buttons, defaultAnswer, icon);
    return yes_ ? Answer::Yes : shown;
  }

 private:
  bool yes_;
};

// "I,E" (or one value for both kinds): numbers within [low, high].
std::optional<std::array<std::string, 2>> KindPair(const std::string& text, double low, double high) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    parts.push_back(Trim(text.substr(start, comma - start)));
  parts.push_back(Trim(text.substr(start)));
  if (parts.size() == 1) parts.push_back(parts[0]);
  if (parts.size() != 2) return std::nullopt;
  for (const auto& p : parts) {
    if (!StartsWithNumber(p)) return std::nullopt;
    const double v = ParseLeadingNumber(p);
    // Written as a negation, so a value that compares false with both bounds is refused too.
    if (!(v >= low && v <= high)) return std::nullopt;
  }
  return std::array<std::string, 2>{parts[0], parts[1]};
}

// --yes is the only flag. Six options take the next argument through TakeValue, and failing to get
// one refuses the whole parse. Everything else, an unknown "--x" included, is positional, and
// exactly two positional words are needed: CAMFILE, then OUT.
std::optional<ImportArgs> ParseImportArgs(const std::vector<std::string>& args) {
  ImportArgs a;
  std::vector<std::string> plain;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    std::string value;
    if (option == "--yes") {
      a.yes = true;
      continue;
    }
    const bool takes = option == "--kind" || option == "--folder" || option == "--lifter-type" ||
                       option == "--rocker-ratio" || option == "--lash" || option == "--centerline";
    if (!takes) {
      plain.push_back(option);
      continue;
    }
    if (!TakeValue(args, i, value)) return std::nullopt;
    if (option == "--kind") {
      if (value != "intake" && value != "exhaust") return std::nullopt;
      // Row 0 is intake and row 1 exhaust.
      a.settings.kindRow = value == "intake" ? 0 : 1;
    } else if (option == "--folder") {
      a.folderName = value;
      a.folderGiven = true;
    } else if (option == "--lifter-type") {
      // The lifter types of the setup's list: 0 to 3 hydraulic, 4 to 8 solid.
      if (!StartsWithNumber(value)) return std::nullopt;
      const double n = ParseLeadingNumber(value);
      // Only whole numbers 0 to 8 pass: "2.5" and "9" are refused.
      if (n != std::floor(n) || n < 0 || n > 8) return std::nullopt;
      a.settings.lifterType = NarrowToInt(RoundHalfEven(n));
    } else if (option == "--rocker-ratio") {
      // Ranges: rocker ratio 0.1 to 5, lash 0 to 1, centerline -360 to 360.
      if (!(a.settings.rockerRatio = KindPair(value, 0.1, 5))) return std::nullopt;
    } else if (option == "--lash") {
      if (!(a.settings.lash = KindPair(value, 0, 1))) return std::nullopt;
    } else if (!(a.settings.centerline = KindPair(value, -360, 360))) {
      return std::nullopt;
    }
  }
  if (plain.size() != 2) return std::nullopt;
  a.camFile = plain[0];
  a.out = plain[1];
  return a;
}

// Which values the import was made with, and where each came from.
void PrintSettings(std::ostream& out, const ImportSettings& s, const CamFileSource& source) {
  out << "Lifter type:  " << s.rows.lifterType << " (" << SettingSourceText(s.lifterTypeSource) << ")\n";
  const std::array<bool, 9> on = CamFileEnabledRows(source, s.rows);
  static const char* const kNames[3] = {"rocker ratio ", "lash ", "centerline "};
  for (size_t kind = 0; kind < 2; ++kind) {
    std::string line;
    for (size_t what = 0; what < 3; ++what) {
      const size_t i = kind * 3 + what;
      if (!on[3 + i]) continue;
      line += (line.empty() ? "" : ", ") + std::string(kNames[what]) + s.rows.timing[i] + " (" +
              SettingSourceText(s.timingSource[i]) + ")";
    }
    // With two lobes and the exhaust centerline row off (on[8]), the exhaust centerline is said to
    // come from the file's lobe separation.
    if (kind == 1 && source.TwoLobes() && !on[8]) line += ", centerline from the file's lobe separation";
    // A kind with no row enabled prints no line.
    if (!line.empty()) out << (kind == 0 ? "Intake:       " : "Exhaust:      ") << line << "\n";
  }
}

// Exit status: 1 for a usage error; 2 when the file cannot be read as a cam file, the replacement
// is declined, or the test cannot be made or written; 0 otherwise.
int Import(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<ImportArgs> a = ParseImportArgs(args);
  if (!a) {
    err << kImportUsage;
    return 1;
  }
  Session s(folder, err);
  ImportDialogs dialogs(err, a->yes);
  // Messages from reading the file go through `dialogs` to stderr.
  std::optional<CamFileSource> source = CamFileSourceOf(a->camFile, dialogs, DetectMessages::Shown);
  if (!source) {
    err << "lobrix-cli: " << a->camFile << " is not a cam file Lobrix can read\n";
    return 2;
  }
  // The menu opens on the current test; the command starts from an empty
  // one, so that what it makes never depends on whatever test the program
  // folder holds. The installation comes from the command and the file.
  s.ctx.test = CamTest{};
  // Joins what the cam file carries with the values given on the command line.
  const ImportSettings settings = ResolveImportSettings(*source, SettingsCarriedBy(*source), a->settings);
  CamFileMenuRows rows = settings.rows;
  CamFileMenuView view = CamFileViewFor(*source, s.ctx.folder, s.ctx.prefs.FolderTermOrDefault(), rows, dialogs);
  rows.timing = settings.rows.timing;  // the menu prefills Cam Pro Plus rows the command may have given
  // Run after the command's timing values are put back, so the rows worked out from them follow
  // those values.
  RecalculateCamFileRows(*source, view, rows);
  CamFileImportContext ctx{s.ctx.test, s.ctx.folder, s.ctx.prefs, dialogs};
  // With --folder, OUT is the test's name and the menu's make-file step does the work, and any
  // outcome but Close gives status 2. Without it, OUT is a path, and an existing file is replaced
  // only when ConfirmReplacingTest agrees, which --yes makes it do.
  if (a->folderGiven) {
    rows.testName = a->out;
    rows.folderName = a->folderName;
    if (CamFileMakeFile(ctx, *source, rows) != MenuOutcome::Close) return 2;
  } else {
    if (FileExists(a->out) && !ConfirmReplacingTest(dialogs)) return 2;
    std::optional<CamTest> test = BuildImportedTest(ctx, *source, rows);
    if (!test) return 2;
    if (!WriteTest(*test, WriteTarget::SaveAs, a->out, s.ctx.folder, s.ctx.prefs, dialogs).ok) return 2;
    // Stored in the session so the report below reads the test just written.
    s.ctx.test = std::move(*test);
  }
  const CamTest& t = s.ctx.test;
  out << "Cam file:     " << a->camFile << " (" << source->typeText << ")\n";
  out << "Written:      " << t.testPath << "\n";
  out << "Type of data: " << t.Spec(kDataType) << "\n";
  // Rebuilt from the rows after recalculation, so the values printed are those the test was made
  // with.
  PrintSettings(out, ImportSettings{rows, settings.lifterTypeSource, settings.timingSource}, *source);
  // Only lobes 0 (intake) and 1 (exhaust) are reported, and one without points is skipped.
  for (int i = 0; i < 2; ++i) {
    const LobeData& l = t.Lobe(i);
    if (l.pointCount <= 0) continue;
    const LobeKind kind = i == 0 ? LobeKind::Intake : LobeKind::Exhaust;
    out << "  " << l.name << ": " << l.pointCount << " points, lift " << t.Spec(ForKind(kMaxLift, kind))
        << ", file centerline " << t.Spec(kind == LobeKind::Intake ? kCamFileFirstDegree : kCamFileFirstDegreeExhaust)
        << "\n";
  }
  // Printed only when the test carries a lobe separation from the file.
  if (!t.Spec(kFileLobeSeparation).empty()) out << "Lobe separation: " << t.Spec(kFileLobeSeparation) << "\n";
  return 0;
}

const Register kExport{{"export",
                        "export FILE --format camdr|compcams|csv|json [--lobe N] [--companions] OUT  write a test's lobes as a cam "
                        "file or as simulator lift tables",
                        Export}};
const Register kImport{{"import",
                        "import CAMFILE OUT [--kind intake|exhaust] [--folder NAME] [--yes] [--lifter-type N] "
                        "[--rocker-ratio I,E] [--lash I,E] [--centerline I,E]  make a test of a cam file of another "
                        "program or a lift list",
                        Import}};

}  // namespace
}  // namespace lobrix::cli
