/*
 * Backs two menus: CAMDR writes a cam file from the current test, and CAMFILE imports another
 * program's cam file as a new saved test. CamDrRowsFrom restores the kept request with
 * out-of-range choices reset to 0, and CamDrView decides which rows show. CamDrMakeFile checks
 * destination and name, asks before creating a folder or overwriting, and updates the kept request
 * only when it writes. CamFileViewFor fills the CAMFILE title, folders and Cam Pro Plus timing
 * rows. CamFileMakeFile checks the rows CamFileEnabledRows turns on, builds the test from a copy,
 * saves it and only then replaces the current test.
 */
#include "interchange/cam_file_menus.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/text.h"
#include "base/text_file.h"
#include "files/library.h"
#include "files/new_test.h"
#include "files/test_file.h"
#include "interchange/cam_pro_plus.h"
#include "model/lobe_naming.h"

namespace lobrix {

namespace {

// Trims, then drops trailing slashes and backslashes but keeps a lone one: "c:\cams\" becomes
// "c:\cams", and "/" stays.
std::string WithoutTrailingSeparator(std::string path) {
  path = Trim(path);
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

// Errors land in ec rather than being thrown; the folder must also exist afterwards.
bool MakeFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return !ec && DirectoryExists(path);
}

}  // namespace

// ---- CAMDR -----------------------------------------------------------------

CamDrMenuRows CamDrRowsFrom(const CamFileRequest& kept, const CamTest& test) {
  CamDrMenuRows rows;
  // A kept value outside the menu's range falls back to the first entry: the file type must be
  // below kCamFileTypes, the lobe must be from 0 to the cylinders tested, and each of the two
  // check boxes must be 0 or 1.
  rows.fileType = kept.fileType >= 0 && kept.fileType < kCamFileTypes ? kept.fileType : 0;
  rows.fileTypeText = kept.fileTypeText;
  rows.fileName = kept.baseName;
  rows.destination = kept.folder;
  rows.companionFiles = kept.companionFiles == 1 ? 1 : 0;
  rows.notSmoothed = kept.notSmoothed == 1 ? 1 : 0;
  rows.lobeToUse = kept.lobeToUse >= 0 && kept.lobeToUse <= CylindersToTest(test) ? kept.lobeToUse : 0;
  rows.lobeToUseText = kept.lobeToUseText;
  return rows;
}

CamDrMenuView CamDrView(const CamDrMenuRows& rows, const CamTest& test, const Preferences& prefs) {
  CamDrMenuView view;
  view.notSmoothedShown = prefs.Item(Preferences::AllowNotSmoothingCamDr) != 0;
  // Companion files apply only to file type 0.
  view.companionFilesEnabled = rows.fileType == 0;
  // An electronics test always offers 'Lobe to Use', filled for the chosen file type; a hand test
  // offers it only for a Comp Cams file on a test with lobes.
  if (IsElectronicsTest(test)) {
    view.lobeToUseShown = true;
    view.lobeToUseEntries = LobeToUseEntries(test, rows.fileTypeText);
    view.noteAddition =
        "\r\rSelect 'Lobe to Use' for the cylinder's data from which to create the file.  NOTE:  A Cam Dr file is "
        "created from an Int and Exh lobe.  A Comp Cams file is created from just 1 lobe.";
  } else if (rows.fileType == kCompCamsFileType && test.lobeCount > 0) {
    // A Comp Cams file holds one lobe: the user picks which of a hand
    // test's lobes.
    view.lobeToUseShown = true;
    view.lobeToUseEntries = LobeToUseEntries(test, "Comp Cams");
  }
  return view;
}

MenuOutcome CamDrMakeFile(const CamFileContext& ctx, const CamDrMenuRows& rows, CamFileRequest& kept) {
  Dialogs& dialogs = ctx.dialogs;
  // Trimmed and without trailing separators; nothing left means no destination was picked.
  const std::string path = WithoutTrailingSeparator(rows.destination);
  if (path.empty()) {
    dialogs.Message("Click on the 'Browse' button to pick a location to put this file.");
    return MenuOutcome::StayOpen;
  }
  if (!DirectoryExists(path)) {
    // A folder that does not exist is created only on Yes; No, or a failure to create it, keeps
    // the menu open.
    Answer a = dialogs.Question(
        "This 'Destination Path' (folder or directory) does not exist.\r\rDo you want it to be created ?",
        "Path Does Not Exist", QuestionButtons::YesNo, Answer::No);
    if (a != Answer::Yes) return MenuOutcome::StayOpen;
    if (!MakeFolder(path)) {
      dialogs.Message(
          "There is a problem with the 'File Destination Path' you have entered.  For example, it should be in the "
          "format of:\r\r    c:\\tervane.qvx\\nrp33\\camfiles");
      return MenuOutcome::StayOpen;
    }
  }
  CamFileRequest request;
  request.fileType = rows.fileType;
  request.fileTypeText = rows.fileTypeText;
  request.baseName = Trim(rows.fileName);
  request.folder = path;
  request.companionFiles = rows.companionFiles;
  request.notSmoothed = rows.notSmoothed;
  request.lobeToUse = rows.lobeToUse;
  request.lobeToUseText = rows.lobeToUseText;
  // A blank name would become ".c1" once the extension is on it.
  if (request.baseName.empty()) {
    dialogs.Message("Enter a File Name for this Cam File.");
    return MenuOutcome::StayOpen;
  }
  // SelectCamFileLobe picks the lobe or lobes to write; nullopt keeps the menu open.
  std::optional<CamFileLobeChoice> choice = SelectCamFileLobe(ctx.test, request, dialogs);
  if (!choice) return MenuOutcome::StayOpen;
  const std::string name = CheckName(CamFileName(request), "Cam File", dialogs);
  // An empty name or kRefusedName from the check keeps the menu open.
  if (name.empty() || name == kRefusedName) return MenuOutcome::StayOpen;
  const std::string full = path + "/" + name;
  if (FileExists(full)) {
    Answer a = dialogs.Question(
        "The file:\r\r    " + full + "\r\rAlready exists.  Do you want to overwrite it with this new Cam File?",
        "File Already Exists", QuestionButtons::YesNo, Answer::No);
    if (a != Answer::Yes) return MenuOutcome::StayOpen;
  }
  // The kept request changes only here, so a menu left open keeps the previous choices.
  kept = request;
  WriteCamFile(ctx, request, *choice);
  return MenuOutcome::Close;
}

// ---- CAMFILE ---------------------------------------------------------------

namespace {

std::string FormatTiming(double v) { return FormatPattern(v, "###0.0"); }

// Subfolder names of camdata, sorted; any error ends the listing, so without a camdata folder the
// list is empty.
std::vector<std::string> CamdataFolders(const ProgramFolder& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  const std::string root = folder.Path("camdata");
  for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec)) names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool OneLobeFile(const CamFileSource& source) { return !source.TwoLobes(); }

}  // namespace

CamFileMenuView CamFileViewFor(const CamFileSource& source, const ProgramFolder& folder, const std::string& folderWord,
                               CamFileMenuRows& rows, Dialogs& dialogs) {
  CamFileMenuView view;
  view.frameTitle = "Options for Reading " + source.typeText + " File";
  if (source.TwoLobes()) view.kindCaption = "Keep File Lobe Sep.";
  // The file is read again, and the first record of each kind fills that kind's three timing rows:
  // rocker ratio, lash, and twice the centerline magnitude. Intake goes in rows 0 to 2 and exhaust
  // in 3 to 5; e.g. a centerline of -54 shows 108.
  if (source.type == CamFileType::CamProPlus) {
    bool tooLarge = false;
    auto file = ParseCamProPlus(ReadCamFileBytes(source.path, tooLarge).value_or(std::string()));
    if (!file) {
      dialogs.Message("Problem with Cam File:\r\r    " + source.path +
                      "\r\rCheck your Cam File name or just use the 'Use Specs Above' option in the Cam Specs menu.");
    } else {
      for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
        auto j = CamProPlusFirstOf(*file, kind);
        if (!j) continue;
        const CamProPlusRecord& r = file->records[*j];
        const size_t base = kind == LobeKind::Intake ? 0 : 3;
        rows.timing[base] = ShortNumber(r.rockerRatio, 7);
        rows.timing[base + 1] = ShortNumber(r.lash, 7);
        rows.timing[base + 2] = ShortNumber(2 * std::fabs(r.centerline), 7);
      }
      view.pairNames = file->pairNames;
      view.noteAddition =
          "  'Lobe to Use' lists lobe pairs in Cam Pro Plus file, and identifies Cyl #s which make up a pair.  You "
          "can pick which pair to create a file from.";
    }
    // The separation is the mean of the two centerline rows, e.g. 108 and 112 give 110; it is
    // taken even when the file could not be parsed, from whatever the rows hold.
    view.lobeSeparation = (ParseLeadingNumber(rows.timing[2]) + ParseLeadingNumber(rows.timing[5])) / 2;
  }
  std::string dir, base, ext;
  SplitCamFilePath(source.path, dir, base, ext);
  rows.testName = base;
  // Entry 0 is the "Add New" item, so matching starts at 1.
  view.folders.push_back("Add New " + folderWord);
  for (const auto& f : CamdataFolders(folder)) view.folders.push_back(f);
  // The last part of the source file's folder; it is preselected only when a camdata folder has
  // that name, and otherwise the folder name is cleared.
  const std::string sourceFolder =
      dir.substr(dir.find_last_of("/\\") == std::string::npos ? 0 : dir.find_last_of("/\\") + 1);
  rows.folderName.clear();
  for (size_t i = 1; i < view.folders.size(); ++i)
    if (view.folders[i] == sourceFolder) rows.folderName = sourceFolder;
  return view;
}

std::array<bool, 9> CamFileEnabledRows(const CamFileSource& source, const CamFileMenuRows& rows) {
  // Rows 0 to 2 are the choices (lifter type, kind, third row), 3 to 5 the intake timing and 6 to
  // 8 the exhaust timing.
  std::array<bool, 9> on{};
  on[0] = on[1] = on[2] = true;
  if (source.TwoLobes()) {
    for (size_t i = 3; i <= 7; ++i) on[i] = true;
    // With kind 0 the exhaust centerline row is off: it is worked out from the file's lobe
    // separation.
    on[8] = rows.kind >= 1;
  } else {
    const bool intake = rows.kind == 0;
    // A one-lobe file uses only the chosen kind's rows.
    for (size_t i = 3; i <= 5; ++i) on[i] = intake;
    for (size_t i = 6; i <= 8; ++i) on[i] = !intake;
  }
  // Hydraulic lifters have no lash.
  if (!IsSolidLifterIndex(rows.lifterType)) on[4] = on[7] = false;
  return on;
}

void RecalculateCamFileRows(const CamFileSource& source, const CamFileMenuView& view, CamFileMenuRows& rows) {
  // Keeping the file's separation: exhaust centerline = 2 * separation - intake centerline, e.g. 2
  // * 110 - 108 = 112.
  if (source.type == CamFileType::CamProPlus && rows.kind == 0)
    rows.timing[5] = FormatTiming(2 * view.lobeSeparation - ParseLeadingNumber(rows.timing[2]));
}

std::optional<CamTest> BuildImportedTest(const CamFileImportContext& ctx, const CamFileSource& source,
                                         const CamFileMenuRows& rows) {
  // The new test starts from the current one's setup, without its lobes.
  CamTest fresh = ctx.test;
  fresh.ClearLobes();
  // Exactly two empty lobes take the file's intake and exhaust.
  fresh.SetLobeCount(2);
  fresh.SetSpec(kMeasuredCopy, "0");
  std::optional<DataType> dataType = CamDataTypeFor(source, rows.kind);
  // An unknown type is reported, but the build goes on without a data type.
  if (dataType)
    SetDataType(fresh, *dataType);
  else
    ctx.dialogs.Message("unknown cam file type");
  // For two-lobe cam files the kind row is stored as the keep-lobe-separation choice.
  if (source.type == CamFileType::CamDr || source.type == CamFileType::CamProPlus)
    fresh.SetSpec(kKeepFileLobeSeparation, std::to_string(rows.kind));
  SetDegreeStep(fresh, kTwoDegreeStep);
  SetLifterType(fresh, rows.lifterType);
  fresh.SetSpec(kHandCylinder, std::to_string(rows.row3));

  auto setKind = [&](LobeKind kind) {
    const size_t base = kind == LobeKind::Intake ? 0 : 3;
    fresh.SetSpec(ForKind(kRockerRatio, kind), rows.timing[base]);
    fresh.SetSpec(ForKind(kValveLash, kind), rows.timing[base + 1]);
    fresh.SetSpec(ForKind(kCenterline, kind), rows.timing[base + 2]);
  };
  auto clearKind = [&](LobeKind kind) {
    // Blanks every per-kind spec from rocker ratio through kKindSpecsLast, so a one-lobe test
    // carries none of the other kind's specs from the current test.
    for (int item = kRockerRatio.item; item <= kKindSpecsLast.item; ++item)
      fresh.SetSpec(ForKind({kRockerRatio.menu, item}, kind), "");
  };
  if (OneLobeFile(source)) {
    const LobeKind kind = rows.kind == 0 ? LobeKind::Intake : LobeKind::Exhaust;
    clearKind(kind == LobeKind::Intake ? LobeKind::Exhaust : LobeKind::Intake);
    setKind(kind);
  } else {
    setKind(LobeKind::Intake);
    setKind(LobeKind::Exhaust);
  }

  CamFileReadRequest request;
  request.kindChoice = rows.kind;
  // Rows count pairs from 0; the reader counts them from 1.
  request.pair = rows.row3 + 1;
  CamFileReadResult read = ReadCamFileLobes(fresh, source, request, LiftUnitOf(ctx.prefs.metric), ctx.dialogs);
  // ReadCamFileLobes has reported the problem; only the copy holds the partial import.
  if (!read.ok) return std::nullopt;

  if (OneLobeFile(source)) {
    fresh.SetSpec(kFileLobeSeparation, "");
  } else {
    fresh.SetSpec(kFileLobeSeparation, FormatPattern(read.lobeSeparation, "####0.0"));
    // Kind 0 keeps the file's separation: the exhaust centerline becomes 2L minus the intake's,
    // e.g. 2 * 110 - 106 = 114.
    if (rows.kind == 0)
      fresh.SetSpec(
          kCenterline.Exhaust(),
          FormatPattern(2 * fresh.SpecNumber(kFileLobeSeparation) - fresh.SpecNumber(kCenterline), "####0.0"));
  }
  const double intakeCl = fresh.SpecNumber(kCenterline);
  const double exhaustCl = fresh.SpecNumber(kCenterline.Exhaust());
  // Half the centerline difference, named Retard when the intake's is larger: intake 108 and
  // exhaust 112 give "2.0 Advance", while 112 and 108 give "2.0 Retard". Either at 0 blanks the
  // spec.
  if (intakeCl != 0 && exhaustCl != 0)
    fresh.SetSpec(kAdvance, FormatPattern(std::fabs(exhaustCl - intakeCl) / 2, "#####.0") +
                                (intakeCl > exhaustCl ? " Retard" : " Advance"));
  else
    fresh.SetSpec(kAdvance, "");

  std::string comment = "This ";
  // Only one-lobe files name the lobe kind in the comment.
  if (source.type != CamFileType::CamDr && source.type != CamFileType::CamProPlus) comment += rows.kindText + " lobe ";
  comment += "file created from " + source.typeText + " File stored at   " + source.path + "\r\n";
  // A Cam Pro Plus file describes its cam itself: its comment follows.
  if (!read.comment.empty()) comment += read.comment + "\r\n";
  fresh.comments = comment;
  fresh.MarkChanged();
  return fresh;
}

std::optional<std::string> ImportFolderPath(const ProgramFolder& folder, const std::string& folderName,
                                            const std::string& term, Dialogs& dialogs) {
  const std::string typed = Trim(folderName);
  if (typed.empty()) {
    dialogs.Message("Enter a " + term + " Name for the new test.");
    return std::nullopt;
  }
  const std::string checked = CheckName(typed, term, dialogs);
  if (!NameUsable(checked)) return std::nullopt;
  // The examples folder is refused as a destination.
  if (IsExamplesFolder(checked)) {
    dialogs.Message(ExamplesRefusal(term, false));
    return std::nullopt;
  }
  const std::string path = folder.Path(std::string(kLibraryFolderName) + "/" + checked);
  // The name check keeps it in the test data folder; a link that leads out
  // of it is refused all the same.
  if (!IsInLibrary(folder, path + "/x")) {
    dialogs.Message("The " + term + " " + checked + " does not lie in the test data folder:\r\r    " +
                    LibraryRoot(folder) + "\r\rChoose another " + term + " Name.");
    return std::nullopt;
  }
  return path;
}

bool ConfirmReplacingTest(Dialogs& dialogs) {
  return dialogs.Question("This Cam File already exists.  Do you want to replace it with this new Cam File?",
                          "Cam File Already Exists", QuestionButtons::YesNo, Answer::No) == Answer::Yes;
}

MenuOutcome CamFileMakeFile(const CamFileImportContext& ctx, const CamFileSource& source, const CamFileMenuRows& rows) {
  const std::array<bool, 9> enabled = CamFileEnabledRows(source, rows);
  const int choices[3] = {rows.lifterType, rows.kind, rows.row3};
  for (size_t i = 0; i < 9; ++i) {
    if (!enabled[i]) continue;
    // The first three rows need a choice (index 0 or more), the rest non-blank text; only enabled
    // rows are checked, and the first unfilled one is named.
    const bool filled = i < 3 ? choices[i] >= 0 : !Trim(rows.timing[i - 3]).empty();
    if (filled) continue;
    ctx.dialogs.Message("The Spec " + kCamFileRowCaptions[i] +
                        " must be picked or filled in before this file can be used.");
    return MenuOutcome::StayOpen;
  }
  const std::string name = CheckName(Trim(rows.testName), "Test", ctx.dialogs);
  if (!NameUsable(name)) return MenuOutcome::StayOpen;
  const std::optional<std::string> folder =
      ImportFolderPath(ctx.folder, rows.folderName, ctx.prefs.FolderTermOrDefault(), ctx.dialogs);
  if (!folder) return MenuOutcome::StayOpen;
  // Names are looked up without regard to case: "sbc" replaces "SBC".
  const std::string path = ResolveCaseInsensitive(*folder, name);
  // An existing test is replaced only on Yes.
  if (FileExists(path) && !ConfirmReplacingTest(ctx.dialogs)) return MenuOutcome::StayOpen;
  std::optional<CamTest> fresh = BuildImportedTest(ctx, source, rows);
  if (!fresh) return MenuOutcome::StayOpen;
  // The folder is made only once the test is built, so a failed read leaves no new folder.
  MakeFolder(*folder);
  WriteResult w = WriteTest(*fresh, WriteTarget::SaveAs, path, ctx.folder, ctx.prefs, ctx.dialogs);
  if (!w.ok) return MenuOutcome::StayOpen;
  // The current test is replaced only after the write succeeded.
  ctx.test = std::move(*fresh);
  return MenuOutcome::Close;
}

}  // namespace lobrix
