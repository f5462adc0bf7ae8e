// lobrix-cli export and import: a test's lobes written as a cam file of
// another program or as lift tables for engine simulators, and a cam file
// (or a bench's lift list) made a test as the cam-file menu makes it.
#include <iostream>

#include "app/cli/cli.h"
#include "app/cli/session.h"
#include "base/text.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "interchange/cam_file_menus.h"
#include "interchange/cam_file_writer.h"
#include "interchange/simulator_table.h"
#include "model/test_facts.h"

namespace lobrix::cli {
namespace {

constexpr const char* kExportUsage = "usage: lobrix-cli export FILE --format camdr|compcams|csv|json [--lobe N] OUT\n";
constexpr const char* kImportUsage = "usage: lobrix-cli import CAMFILE OUT [--kind intake|exhaust] [--folder NAME] [--yes]\n";

enum class ExportFormat { CamDr, CompCams, Csv, Json };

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
  int lobe = 0;
};

std::optional<ExportArgs> ParseExportArgs(const std::vector<std::string>& args) {
  ExportArgs a;
  std::vector<std::string> plain;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--format" && i + 1 < args.size()) {
      a.format = ExportFormatOf(args[++i]);
      if (!a.format) return std::nullopt;
    } else if (args[i] == "--lobe" && i + 1 < args.size()) {
      const std::string n = args[++i];
      if (!StartsWithNumber(n)) return std::nullopt;
      a.lobe = NarrowToInt(RoundHalfEven(ParseLeadingNumber(n)));
      if (a.lobe < 0 || a.lobe >= kMaxLobes) return std::nullopt;
    } else {
      plain.push_back(args[i]);
    }
  }
  if (plain.size() != 2 || !a.format) return std::nullopt;
  a.file = plain[0];
  a.out = plain[1];
  return a;
}

int Export(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<ExportArgs> a = ParseExportArgs(args);
  if (!a) {
    err << kExportUsage;
    return 1;
  }
  Session s(folder, err);
  if (!ReadTest(s.ctx, ReadMode::Named, a->file).Ok()) return 2;
  if (a->lobe >= s.ctx.test.lobeCount) {
    err << "lobrix-cli: the test has no lobe " << a->lobe << "\n";
    return 1;
  }
  CamFileContext ctx{s.ctx.test, s.ctx.prefs, s.ctx.analysis, s.dialogs, s.ctx.folder, s.clock.Now()};
  CamFileRequest request;
  request.companionFiles = 1;  // the file alone; companions are the menu's
  request.baseName = "export";
  CamFileLobeChoice choice;
  choice.lobe = a->lobe;
  if (*a->format == ExportFormat::CompCams) {
    request.fileType = kCompCamsFileType;
    request.lobeToUse = a->lobe;
    choice.format = CamFileFormat::CompCams;
    choice.kind = KindOfLobe(s.ctx.test.Lobe(a->lobe));
  }
  std::optional<CamFilePlan> plan = PlanCamFile(ctx, request, choice);
  if (!plan) return 2;
  std::string bytes;
  switch (*a->format) {
    case ExportFormat::CamDr:
    case ExportFormat::CompCams: bytes = plan->files.front().second; break;
    case ExportFormat::Csv: bytes = FormatSimulatorCsv(BuildSimulatorTable(plan->content)); break;
    case ExportFormat::Json: bytes = FormatSimulatorJson(BuildSimulatorTable(plan->content)); break;
  }
  const std::string problem = WriteFileAtomic(a->out, bytes);
  if (!problem.empty()) {
    err << "lobrix-cli: " << a->out << " was not written: " << problem << "\n";
    return 2;
  }
  out << "Written: " << a->out << "\n";
  if (*a->format == ExportFormat::CamDr && !plan->bothKinds) {
    err << "lobrix-cli: the test has not both an intake and an exhaust lobe; the missing column is all .0000\n";
    return 4;
  }
  return 0;
}

struct ImportArgs {
  std::string camFile;
  std::string out;
  int kind = 0;
  std::string folderName;
  bool folderGiven = false;
  bool yes = false;  // replace an existing test without asking
};

// Messages as the session shows them; --yes answers the question before a
// test is replaced.
class ImportDialogs : public StreamDialogs {
 public:
  ImportDialogs(std::ostream& err, bool yes) : StreamDialogs(err), yes_(yes) {}
  Answer Question(const std::string& text, const std::string& title, QuestionButtons buttons,
                  Answer defaultAnswer) override {
    const Answer shown = StreamDialogs::Question(text, title, buttons, defaultAnswer);
    return yes_ ? Answer::Yes : shown;
  }

 private:
  bool yes_;
};

std::optional<ImportArgs> ParseImportArgs(const std::vector<std::string>& args) {
  ImportArgs a;
  std::vector<std::string> plain;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--kind" && i + 1 < args.size()) {
      const std::string k = args[++i];
      if (k != "intake" && k != "exhaust") return std::nullopt;
      a.kind = k == "intake" ? 0 : 1;
    } else if (args[i] == "--folder" && i + 1 < args.size()) {
      a.folderName = args[++i];
      a.folderGiven = true;
    } else if (args[i] == "--yes") {
      a.yes = true;
    } else {
      plain.push_back(args[i]);
    }
  }
  if (plain.size() != 2) return std::nullopt;
  a.camFile = plain[0];
  a.out = plain[1];
  return a;
}

// The menu's rows as it opens on the program's current test; what is blank
// there takes the values of a plain installation (rocker ratio 1, no lash,
// the lobe placed where its file puts it).
CamFileMenuRows DefaultRows(const CamTest& test, const CamFileSource& source, const ImportArgs& a) {
  CamFileMenuRows rows;
  rows.lifterType = test.IsBlankSpec(kLifterType) ? 0 : ListIndex(test, kLifterType);
  rows.kind = source.TwoLobes() ? 0 : a.kind;
  rows.kindText = a.kind == 0 ? "Intake" : "Exhaust";
  rows.row3 = 0;
  const SpecId ids[3] = {kRockerRatio, kValveLash, kCenterline};
  const char* blanks[3] = {"1", "0", "0"};
  for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust})
    for (size_t i = 0; i < 3; ++i) {
      const SpecId id = ForKind(ids[i], kind);
      rows.timing[(kind == LobeKind::Intake ? 0 : 3) + i] = test.IsBlankSpec(id) ? blanks[i] : test.Spec(id);
    }
  return rows;
}

int Import(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<ImportArgs> a = ParseImportArgs(args);
  if (!a) {
    err << kImportUsage;
    return 1;
  }
  Session s(folder, err);
  ImportDialogs dialogs(err, a->yes);
  std::optional<CamFileSource> source = CamFileSourceOf(a->camFile, dialogs, DetectMessages::Shown);
  if (!source) {
    err << "lobrix-cli: " << a->camFile << " is not a cam file Lobrix can read\n";
    return 2;
  }
  // The menu opens on the current test; a program folder without one
  // starts from an empty test.
  ReadTest(s.ctx, ReadMode::CurrentTest);
  CamFileMenuRows rows = DefaultRows(s.ctx.test, *source, *a);
  CamFileMenuView view = CamFileViewFor(*source, s.ctx.folder, s.ctx.prefs.FolderTermOrDefault(), rows, dialogs);
  RecalculateCamFileRows(*source, view, rows);
  CamFileImportContext ctx{s.ctx.test, s.ctx.folder, s.ctx.prefs, dialogs};
  if (a->folderGiven) {
    rows.testName = a->out;
    rows.folderName = a->folderName;
    if (CamFileMakeFile(ctx, *source, rows) != MenuOutcome::Close) return 2;
  } else {
    if (FileExists(a->out) && !ConfirmReplacingTest(dialogs)) return 2;
    std::optional<CamTest> test = BuildImportedTest(ctx, *source, rows);
    if (!test) return 2;
    if (!WriteTest(*test, WriteTarget::SaveAs, a->out, s.ctx.folder, s.ctx.prefs, dialogs).ok) return 2;
    s.ctx.test = std::move(*test);
  }
  const CamTest& t = s.ctx.test;
  out << "Cam file:     " << a->camFile << " (" << source->typeText << ")\n";
  out << "Written:      " << t.testPath << "\n";
  out << "Type of data: " << t.Spec(kDataType) << "\n";
  for (int i = 0; i < 2; ++i) {
    const LobeData& l = t.Lobe(i);
    if (l.pointCount <= 0) continue;
    const LobeKind kind = i == 0 ? LobeKind::Intake : LobeKind::Exhaust;
    out << "  " << l.name << ": " << l.pointCount << " points, lift " << t.Spec(ForKind(kMaxLift, kind))
        << ", file centerline " << t.Spec(kind == LobeKind::Intake ? kCamFileFirstDegree : kCamFileFirstDegreeExhaust)
        << "\n";
  }
  if (!t.Spec(kFileLobeSeparation).empty()) out << "Lobe separation: " << t.Spec(kFileLobeSeparation) << "\n";
  return 0;
}

const Register kExport{{"export",
                        "export FILE --format camdr|compcams|csv|json [--lobe N] OUT  write a test's lobes as a cam "
                        "file or as simulator lift tables",
                        Export}};
const Register kImport{{"import",
                        "import CAMFILE OUT [--kind intake|exhaust] [--folder NAME] [--yes]  make a test of a cam file of "
                        "another program or a lift list",
                        Import}};

}  // namespace
}  // namespace lobrix::cli
