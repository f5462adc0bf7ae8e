/*
 * Turns the analysed test into cam-file bytes and writes them. SelectCamFileLobe fixes the format,
 * kind and starting lobe. PlanCamFile briefly switches ctx.state.choices into cam-file mode, runs
 * MakeOutput, and restores the two fields it changed. It then builds the content through
 * CamFileContentOf, rejects non-numeric results and formats one Comp Cams file or the Cam Dr file
 * with its optional companions. WriteCamFile writes the planned files in order and reports the
 * outcome through Dialogs.
 */
#include "interchange/cam_file_writer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/text.h"
#include "base/text_file.h"
#include "interchange/cam_dr.h"
#include "interchange/comp_cams.h"
#include "model/lobe_naming.h"

namespace lobrix {

namespace {

// Compares only the first three characters of the upper-cased title, so "Exhaust Lift" matches
// "EXH". An index past the titles gives false.
bool TitleBegins(const OutputSeries& table, size_t index, std::string_view word) {
  return index < table.titles.size() && StartsWith(ToUpperAscii(table.titles[index]).substr(0, 3), word);
}

// Electronic lobes carry their lift some way into the table: the rows of
// the pair start nearer the lobe's first point.
int ElectronicsRowOffset(const CamTest& test, int firstLobe, CamFileFormat format) {
  // The offset comes from the first point of the lobe after firstLobe. Without such a lobe it is
  // 0.
  const int next = firstLobe + 1;
  if (next >= test.lobeCount) return 0;
  const int f = NarrowToInt(RoundHalfEven(ParseLeadingNumber(test.Lobe(next).summary[LobeSummary::FirstPoint])));
  // For a first point of 55, Cam Dr gets 55 - 39 = 16 and Comp Cams always gets 40. A first point
  // of 39 or less gives 0.
  if (f <= 39) return 0;
  return format == CamFileFormat::CamDr ? f - 39 : 40;
}

std::string JoinFolder(const std::string& folder, const std::string& name) { return folder + "/" + name; }

std::string WrittenMessage(const CamFilePlan& plan, const CamFileRequest& request, const std::string& path) {
  if (plan.choice.format == CamFileFormat::CompCams) return "Comp Cam File:\r\r    " + path + "\r\rHas been written.";
  std::string text = "Cam Dr File:\r\r    " + path;
  // The companion names are listed only when companionFiles is 0, the same test PlanCamFile uses
  // to add them.
  if (request.companionFiles == 0)
    text += "\r\r    including files: " + request.baseName + ".des and " + request.baseName + ".msu\r\r";
  else
    text += " ";
  text += "Has been written.";
  if (!plan.bothKinds)
    text +=
        "\r\rThere was not both an Intake Lobe and Exhaust Lobe for this file.  This file may produce unexpected "
        "results.";
  return text;
}

}  // namespace

CamFileFormat FormatOf(const CamFileRequest& request) {
  // Only list entry 12 gives a Comp Cams file; every other index gives Cam Dr.
  return request.fileType == kCompCamsFileType ? CamFileFormat::CompCams : CamFileFormat::CamDr;
}

int CylinderAfterLastBlank(const std::string& text) {
  size_t blank = text.find_last_of(' ');
  if (blank == std::string::npos) return -1;
  // "Int #3" leaves "#3", the '#' is dropped, and the result is 3. "Cylinder 12" gives 12.
  std::string number = Trim(text.substr(blank + 1));
  if (!number.empty() && number[0] == '#') number.erase(0, 1);
  return NarrowToInt(RoundHalfEven(ParseLeadingNumber(number)));
}

std::optional<CamFileLobeChoice> SelectCamFileLobe(const CamTest& test, const CamFileRequest& request,
                                                   Dialogs& dialogs) {
  CamFileLobeChoice choice;
  choice.format = FormatOf(request);
  if (choice.format == CamFileFormat::CompCams) {
    // The lobe picked in "Lobe to Use" says which kind is written; the file
    // type's own text only when no lobe is picked.
    for (int i = 0; i < test.lobeCount; ++i) {
      // Names match after trimming both sides. The lobe index counts only for electronics tests;
      // otherwise the lobe is 0.
      if (Trim(request.lobeToUseText) != Trim("Lobe " + test.Lobe(i).name)) continue;
      choice.kind = KindOfName(test.Lobe(i).name);
      choice.lobe = IsElectronicsTest(test) ? i : 0;
      return choice;
    }
    choice.kind =
        ToUpperAscii(request.fileTypeText).find('I') != std::string::npos ? LobeKind::Intake : LobeKind::Exhaust;
    // The index is clamped into the lobes: lobeToUse 7 with 4 lobes gives 3, and no lobes gives 0.
    choice.lobe = IsElectronicsTest(test) ? std::clamp(request.lobeToUse, 0, std::max(0, test.lobeCount - 1)) : 0;
    return choice;
  }
  // A hand-measured Cam Dr file always starts at lobe 0.
  if (!IsElectronicsTest(test)) return choice;
  const int cylinder = CylinderAfterLastBlank(request.lobeToUseText);
  int found = -1;
  // For cylinder 3 with lobes "Exh #3" and "Int #3", "Exh #3" is kept as the fallback, and "Int
  // #3" then wins because its upper-cased name holds an 'I'.
  for (int i = 0; i < test.lobeCount; ++i) {
    const std::string& name = test.Lobe(i).name;
    if (CylinderAfterLastBlank(name) != cylinder) continue;
    if (ToUpperAscii(name).find('I') != std::string::npos) {
      found = i;
      break;
    }
    if (found < 0) found = i;
  }
  if (found < 0) {
    dialogs.Message("The appropriate lobe was not found.");
    return std::nullopt;
  }
  choice.lobe = found;
  return choice;
}

std::vector<std::string> LobeToUseEntries(const CamTest& test, const std::string& fileTypeText) {
  std::vector<std::string> entries;
  const LobeArrangement a = ArrangementOf(test);
  // Per-lobe entries are used for a Comp Cams file type or when a cylinder does not have exactly
  // one intake and one exhaust lobe.
  const bool perLobe = ToUpperAscii(fileTypeText).find("COMP") != std::string::npos || a.intakePerCylinder != 1 ||
                       a.exhaustPerCylinder != 1;
  if (perLobe) {
    for (int i = 0; i < test.lobeCount; ++i) entries.push_back("Lobe " + test.Lobe(i).name);
    return entries;
  }
  std::set<int> cylinders;
  // The set removes duplicate cylinders and sorts them, so "Int 1", "Exh 1" and "Int 2" give two
  // entries, for cylinders 1 and 2.
  for (int i = 0; i < test.lobeCount; ++i) cylinders.insert(CylinderAfterLastBlank(test.Lobe(i).name));
  for (int c : cylinders) entries.push_back("Cylinder" + MessageNumber(c));
  return entries;
}

std::string CamFileName(const CamFileRequest& request) {
  const std::string base = Trim(request.baseName);
  if (FormatOf(request) == CamFileFormat::CompCams) return base;
  // The extension is the list index plus one: type 3 gives ".c4".
  return base + ".c" + std::to_string(request.fileType + 1);
}

std::string CamFileFolder(const CamFileRequest& request, const ProgramFolder& folder) {
  std::string f = Trim(request.folder);
  if (f.empty()) f = folder.Root();
  while (f.size() > 1 && (f.back() == '/' || f.back() == '\\')) f.pop_back();
  return f;
}

CamFileContent CamFileContentOf(const CamFileContext& ctx, const OutputSeries& table, int rowOffset) {
  CamFileContent c;
  c.testTime = ctx.test.testTime;
  c.testDate = ctx.test.testDate;
  c.comments = ctx.test.comments;
  c.metric = ctx.prefs.metric;
  c.hydraulic = !IsSolidLifter(ctx.test);
  c.rowOffset = rowOffset;
  c.today = ctx.today;
  // Intake in the first block unless the table holds only an exhaust lobe;
  // the exhaust then takes the first block, else the second when present.
  const bool exhaustFirst = TitleBegins(table, 0, "EXH");
  // Titles starting "Exh" give exhaust column 1 and no intake. "Int", ?, "Exh" gives intake 1 and
  // exhaust 3. With no "EXH" title at index 2, the exhaust is absent.
  const int exhaustColumn = exhaustFirst ? 1 : (TitleBegins(table, 2, "EXH") ? 3 : -1);
  const int columns[2] = {exhaustFirst ? -1 : 1, exhaustColumn};
  for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
    CamFileKind& k = c.kinds[static_cast<size_t>(kind)];
    const int column = columns[static_cast<size_t>(kind)];
    // A kind is present only when it has a table column and its analysis results are valid.
    k.present = column > 0 && ctx.state.Kind(kind).valid;
    k.rockerRatioText = ctx.test.Spec(ForKind(kRockerRatio, kind));
    k.lashText = ctx.test.Spec(ForKind(kValveLash, kind));
    k.rockerRatio = ParseLeadingNumber(k.rockerRatioText);
    // Hydraulic lifters have no lash, so 0 is stored while the spec text is still kept.
    k.lash = c.hydraulic ? 0 : ParseLeadingNumber(k.lashText);
    if (!k.present) continue;
    // Stale results of an earlier test must not stand in for a lobe that
    // is not in this table.
    k.results = ctx.state.Kind(kind);
    // The clamp keeps Cell reads within 0..kRows even for a bad rowCount.
    const int rows = std::clamp(table.rowCount, 0, OutputSeries::kRows);
    for (int r = 0; r < rows; ++r) k.lifts.push_back(table.Cell(column, r));
    // Exact lift values are copied for at most the same number of rows as the lifts.
    if (auto exact = table.liftValues.find(column); exact != table.liftValues.end())
      k.liftValues.assign(exact->second.begin(),
                          exact->second.begin() +
                              static_cast<std::ptrdiff_t>(std::min(static_cast<size_t>(rows), exact->second.size())));
  }
  return c;
}

namespace {

bool ResultsAreNumbers(const KindResults& r) {
  // All six results must be finite; a single NaN or infinity rejects the kind.
  for (double v : {r.centerline, r.startDeg, r.openIndex, r.closeIndex, r.area, r.maxLift})
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

std::optional<CamFilePlan> PlanCamFile(const CamFileContext& ctx, const CamFileRequest& request,
                                       const CamFileLobeChoice& choice) {
  // The cam-file mode of the analysis lasts for this file only: a report
  // made afterwards gets its own columns again.
  OutputChoices& choices = ctx.state.choices;
  // A full copy is made, but only the two cam-file fields are put back after MakeOutput.
  const OutputChoices kept = choices;
  choices.writingCamFile = true;
  choices.camFileNotSmoothed = request.notSmoothed;
  int firstLobe = 0;
  int rowOffset = 0;
  if (IsElectronicsTest(ctx.test)) {
    // Cam Dr starts at the chosen lobe. Comp Cams starts at the raw "Lobe to Use" list index.
    firstLobe = choice.format == CamFileFormat::CamDr ? choice.lobe : request.lobeToUse;
    rowOffset = ElectronicsRowOffset(ctx.test, firstLobe, choice.format);
  }
  const OutputSeries table = MakeOutput(ctx, OutputMode::Report, kCamFileOutputName, firstLobe);
  choices.writingCamFile = kept.writingCamFile;
  choices.camFileNotSmoothed = kept.camFileNotSmoothed;
  // An empty table writes nothing and returns before any content is built.
  if (table.rowCount <= 0) {
    ctx.dialogs.Message("Can Dr File not written.");
    return std::nullopt;
  }

  CamFilePlan plan;
  plan.choice = choice;
  plan.content = CamFileContentOf(ctx, table, rowOffset);
  // Results that are no numbers (a spec the analysis could not use) place
  // nothing: no file is better than a column of zeros.
  for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
    const CamFileKind& k = plan.content.Kind(kind);
    if (!k.present || ResultsAreNumbers(k.results)) continue;
    ctx.dialogs.Message(std::string("Cam File not written: the results of the ") +
                        (kind == LobeKind::Intake ? "Intake" : "Exhaust") +
                        " Lobe are not numbers.  Check its specs (centerline, lift).");
    return std::nullopt;
  }
  const std::string folder = CamFileFolder(request, ctx.folder);
  const std::string path = JoinFolder(folder, CamFileName(request));
  if (choice.format == CamFileFormat::CompCams) {
    // A Comp Cams file holds one kind only, so that kind must be present in the table.
    if (!plan.content.Kind(choice.kind).present) {
      ctx.dialogs.Message(choice.kind == LobeKind::Intake ? "No Intake Lobe data to write."
                                                          : "No Exhaust Lobe data to write.");
      return std::nullopt;
    }
    plan.files.emplace_back(path, FormatCompCamsFile(plan.content, choice.kind));
    return plan;
  }
  // bothKinds only matters for Cam Dr, where WrittenMessage adds its warning.
  plan.bothKinds = plan.content.Kind(LobeKind::Intake).present && plan.content.Kind(LobeKind::Exhaust).present;
  plan.files.emplace_back(path, FormatCamDrFile(plan.content));
  if (request.companionFiles == 0) {
    const std::string base = Trim(request.baseName);
    plan.files.emplace_back(JoinFolder(folder, base + ".des"), FormatDesFile(plan.content));
    plan.files.emplace_back(JoinFolder(folder, base + ".msu"), FormatMsuFile());
  }
  return plan;
}

CamFileWriteResult WriteCamFile(const CamFileContext& ctx, const CamFileRequest& request,
                                const CamFileLobeChoice& choice) {
  CamFileWriteResult result;
  // When planning fails, the result stays unwritten with no paths; the plan has already shown its
  // message.
  std::optional<CamFilePlan> plan = PlanCamFile(ctx, request, choice);
  if (!plan) return result;
  // Files are written in plan order, main file first. A failure stops the loop, so files already
  // written stay listed in paths while written stays false.
  for (const auto& [path, bytes] : plan->files) {
    const std::string problem = WriteFileAtomic(path, bytes);
    if (!problem.empty()) {
      ctx.dialogs.Message("The Cam File:\r\r    " + path + "\r\rcould not be written: " + problem +
                          "\r\rAny file of that name was left as it was.");
      return result;
    }
    result.paths.push_back(path);
  }
  result.written = true;
  // The success message names only the main file; the companions appear through request.baseName.
  ctx.dialogs.Message(WrittenMessage(*plan, request, plan->files.front().first));
  return result;
}

}  // namespace lobrix
