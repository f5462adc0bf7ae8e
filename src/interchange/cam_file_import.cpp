/*
 * Turns a detected cam file into the test's first two lobes. CamFileSourceOf names the file's type
 * and lobe count, falling back to a lift list when no cam-file rule took the file.
 * ReadCamFileLobes then runs one ReadPass per lobe kind, exhaust before intake for two-lobe files.
 * Each pass reads the whole file, hands it to that type's reader and checks its lifts;
 * LobeFromCurve then shapes the curve, and its points and specs are written. The first problem
 * shows a message and returns with ok false. The lobe separation comes from Cam Dr centerlines,
 * Cam Pro Plus records or the lift-list axis.
 */
#include "interchange/cam_file_import.h"

#include <array>
#include <cmath>

#include "base/text.h"
#include "base/text_file.h"
#include "interchange/andrews.h"
#include "interchange/cam_dr.h"
#include "interchange/cam_pro_plus.h"
#include "interchange/comp_cams.h"
#include "interchange/lift_list.h"
#include "interchange/number_lists.h"
#include "model/lobe_naming.h"

namespace lobrix {

namespace {

void ShowShort(Dialogs& dialogs, const std::string& path) {
  dialogs.Message("The Cam File:\r\r    " + path +
                  "\r\rends before all of its lift values.  Nothing was read from it, and the current test keeps "
                  "its lobes.");
}

void ShowDamaged(Dialogs& dialogs, const std::string& path) {
  dialogs.Message("Problem with Cam File:\r\r    " + path +
                  "\r\rCheck your Cam File name or just use the 'Use Specs Above' option in the Cam Specs menu.");
}

// A value that is not a lift, named by its file and line (or byte, in a
// binary file).
void ShowImplausible(Dialogs& dialogs, const std::string& path, const ValueOrigin& origin, bool byteOrigin) {
  const std::string place = (byteOrigin ? "byte" : "line") + MessageNumber(static_cast<double>(origin.position));
  dialogs.Message("The Cam File:\r\r    " + path + "\r\rholds a lift no cam can have on " + place +
                  ".  The file is damaged.  Nothing was read from it, and the current test keeps its lobes.");
}

void ShowTooFewPoints(Dialogs& dialogs, const std::string& path, int liftPoints) {
  dialogs.Message("The Cam File:\r\r    " + path + "\r\rholds a lobe with lift on" + MessageNumber(liftPoints) +
                  " degrees, too few to analyse.  Nothing was read from it, and the current test keeps its lobes.");
}

// One lobe's reading: its curve, the one or two files its values come from (used to name a bad
// value), and a flag for a file not found, whose message detection has already shown.
struct Pass {
  CurveRead curve;
  std::array<std::string, 2> files;  // the files the curve's values come from
  double recordCenterline = 0;  // Cam Pro Plus, cam degrees by size
  bool missing = false;
};

Pass ReadPass(const CamFileSource& source, const CamFileReadRequest& request, LobeKind kind, LiftUnit unit,
              Dialogs& dialogs, CamFileReadResult& result) {
  Pass pass;
  // A lift list is not detected again: its empty detection leaves status 0, so only FileExists can
  // call it missing.
  CamFileDetection d = source.type == CamFileType::LiftList
                           ? CamFileDetection{}
                           : DetectCamFileType(source.path, dialogs, DetectMessages::Shown);
  if (d.status == kCamFileMissing || !FileExists(source.path)) {
    pass.missing = true;
    return pass;
  }
  bool tooLarge = false;
  // A file that cannot be read goes on as empty text.
  const std::string bytes = ReadCamFileBytes(source.path, tooLarge).value_or(std::string());
  // The detection has reported a file past the limit; a lift list that has
  // grown past it since is damaged.
  if (tooLarge || d.status == kCamFileTooLarge) {
    // TooLarge is passed up for the caller to end without a message of its own; Damaged gets the
    // damaged-file message.
    pass.curve.problem = d.status == kCamFileTooLarge ? CurveProblem::TooLarge : CurveProblem::Damaged;
    return pass;
  }
  pass.files[0] = source.path;
  switch (source.type) {
    case CamFileType::CamDr: {
      CamDrRead r = ReadCamDrCurve(bytes, kind);
      pass.curve = r.curve;
      // Half the centerline difference, e.g. 220 gives 110; each Cam Dr pass sets it again.
      result.lobeSeparation = r.centerlineDifference / 2;
      break;
    }
    case CamFileType::DoctorDr: pass.curve = ReadDoctorDrCurve(bytes, kind); break;
    case CamFileType::CompCams: pass.curve = ReadCompCamsCurve(bytes); break;
    case CamFileType::S96:
    case CamFileType::Lifts360: pass.curve = ReadNumberListCurve(bytes); break;
    case CamFileType::Andrews: {
      // The opening ramp leads whichever of the pair was opened.
      const bool opening = EqualsIgnoreCase(d.extension, "OPN");
      const std::string other = ReadCamFileBytes(d.partnerPath, tooLarge).value_or(std::string());
      // The opening ramp goes to the reader first and into files[0], so a bad value's file index
      // names the right ramp.
      pass.curve = opening ? ReadAndrewsCurve(bytes, other) : ReadAndrewsCurve(other, bytes);
      pass.files = opening ? std::array<std::string, 2>{source.path, d.partnerPath}
                           : std::array<std::string, 2>{d.partnerPath, source.path};
      break;
    }
    case CamFileType::CamProPlus: {
      auto file = ParseCamProPlus(bytes);
      std::optional<size_t> record = file ? CamProPlusRecordOf(*file, request.pair, kind) : std::nullopt;
      if (!record) {
        pass.curve.problem = CurveProblem::Damaged;
        break;
      }
      pass.curve = CamProPlusCurve(*file, *record);
      // The record's centerline is kept as a magnitude; the magnitudes of the passes are summed
      // into the lobe separation.
      pass.recordCenterline = std::fabs(file->records[*record].centerline);
      result.comment = file->comment;
      break;
    }
    case CamFileType::LiftList: {
      auto list = ParseLiftList(bytes, unit);
      if (!list) {
        pass.curve.problem = CurveProblem::Damaged;
        break;
      }
      // A damaged line of a lift list is reported as an implausible value on that line of file 0.
      if (list->damagedLine > 0) {
        pass.curve.problem = CurveProblem::Implausible;
        pass.curve.badValue.position = list->damagedLine;
        break;
      }
      // A two-column list holds the exhaust in its second column; a one-column list gives column 0
      // for either kind.
      const size_t column = list->lobes == 2 && kind == LobeKind::Exhaust ? 1 : 0;
      pass.curve.values = list->curves[column];
      break;
    }
    case CamFileType::None: pass.curve.problem = CurveProblem::Damaged; break;
  }
  // Doctor Dr curves are converted to inches as they are read.
  CheckCurveLifts(pass.curve, source.type == CamFileType::DoctorDr ? LiftUnit::Inches : unit);
  return pass;
}

// Where the lobe's centerline lies on the file's own axis, in cam degrees.
double AxisCenterline(const CurveLobe& lobe) { return lobe.firstLiftSlot + lobe.centerline - 1; }

}  // namespace

CamFileDetection DetectImportFile(const std::string& path, Dialogs& dialogs, DetectMessages messages) {
  CamFileDetection d = DetectCamFileType(path, dialogs, messages);
  // A refused Andrews ramp ("-A") or an unreadable file arrives with type None and status 0 and is
  // tried as a lift list; a missing or oversized file is returned as detected.
  if (d.Readable() || d.status != 0) return d;
  bool tooLarge = false;
  auto bytes = ReadCamFileBytes(path, tooLarge);
  if (bytes && ParseLiftList(*bytes, LiftUnit::Inches)) {
    d.type = CamFileType::LiftList;
    d.code = "L";
  }
  return d;
}

std::optional<CamFileSource> CamFileSourceOf(const std::string& path, Dialogs& dialogs, DetectMessages messages) {
  CamFileDetection d = DetectImportFile(path, dialogs, messages);
  if (!d.Readable()) return std::nullopt;
  CamFileSource s;
  s.path = path;
  s.type = d.type;
  s.typeText = CamFileTypeName(d.type);
  // A lift list's lobe count depends on its columns, so the list is parsed again; a failed parse
  // gives one lobe.
  s.lobes = IsTwoLobeType(d.type) ? 2 : 1;
  if (d.type == CamFileType::LiftList) {
    bool tooLarge = false;
    auto list = ParseLiftList(ReadCamFileBytes(path, tooLarge).value_or(std::string()), LiftUnit::Inches);
    s.lobes = list ? list->lobes : 1;
  }
  return s;
}

std::optional<DataType> CamDataTypeFor(const CamFileSource& source, int kindRow) {
  const bool intake = kindRow == 0;
  auto pick = [intake](DataType i, DataType e) { return intake ? i : e; };
  switch (source.type) {
    case CamFileType::CamDr: return DataType::CamDr;
    case CamFileType::CamProPlus: return DataType::CamProPlus;
    case CamFileType::CompCams: return pick(DataType::CompCamsIntake, DataType::CompCamsExhaust);
    case CamFileType::DoctorDr: return pick(DataType::DoctorDrIntake, DataType::DoctorDrExhaust);
    case CamFileType::S96:
    case CamFileType::Lifts360: return pick(DataType::S96Intake, DataType::S96Exhaust);
    case CamFileType::Andrews: return pick(DataType::AndrewsIntake, DataType::AndrewsExhaust);
    case CamFileType::LiftList:
      // Two-lobe lift lists use the Cam Dr code; kindRow matters only for one-lobe kinds.
      return source.TwoLobes() ? DataType::CamDr : pick(DataType::S96Intake, DataType::S96Exhaust);
    case CamFileType::None: break;
  }
  return std::nullopt;
}

CamFileReadResult ReadCamFileLobes(CamTest& test, const CamFileSource& source, const CamFileReadRequest& request,
                                   LiftUnit unit, Dialogs& dialogs) {
  CamFileReadResult result;
  // Both lobes are emptied before anything is read, so a failed read leaves the test without its
  // former points.
  test.Lobe(0).SetPointCount(0);
  test.Lobe(1).SetPointCount(0);
  std::vector<LobeKind> passes;
  if (source.TwoLobes())
    passes = {LobeKind::Exhaust, LobeKind::Intake};
  else
    passes = {request.kindChoice == 0 ? LobeKind::Intake : LobeKind::Exhaust};

  const LiftDigits digits = IsElectronicsTest(test) ? LiftDigits::Electronics : LiftDigits::Standard;
  double recordCenterlines = 0;
  double axis[2] = {0, 0};
  for (LobeKind kind : passes) {
    Pass pass = ReadPass(source, request, kind, unit, dialogs, result);
    if (pass.missing) {
      result.status = kCamFileMissing;
      return result;
    }
    // Detection has already shown the too-large message.
    if (pass.curve.problem == CurveProblem::TooLarge) return result;
    if (pass.curve.problem == CurveProblem::Short) {
      ShowShort(dialogs, source.path);
      return result;
    }
    if (pass.curve.problem == CurveProblem::Implausible) {
      const ValueOrigin& bad = pass.curve.badValue;
      // bad.file picks which of the pass's files to name; byteOrigins switches the wording to a
      // byte offset.
      ShowImplausible(dialogs, pass.files[static_cast<size_t>(bad.file)], bad, pass.curve.byteOrigins);
      return result;
    }
    if (!pass.curve.Ok()) {
      ShowDamaged(dialogs, source.path);
      return result;
    }
    const CurveLobe lobe = LobeFromCurve(pass.curve.values, unit, digits);
    if (lobe.liftPoints < kMinimumLiftPoints) {
      ShowTooFewPoints(dialogs, source.path, lobe.liftPoints);
      return result;
    }
    LobeData& data = test.Lobe(kind == LobeKind::Intake ? 0 : 1);
    // SetPointCount returns the count the lobe took, and only that many points are copied.
    const int count = data.SetPointCount(static_cast<int>(lobe.points.size()));
    for (int k = 1; k <= count; ++k) data.Point(k) = lobe.points[static_cast<size_t>(k - 1)];
    test.SetSpec(ForKind(kMaxLift, kind), FormatPattern(lobe.maxLift, "####.000"));
    // The lobe's centerline, in file degrees, becomes that kind's cam-file first-degree spec.
    test.SetSpec(kind == LobeKind::Intake ? kCamFileFirstDegree : kCamFileFirstDegreeExhaust,
                 FormatPattern(lobe.centerline, "###0.000##"));
    recordCenterlines += pass.recordCenterline;
    axis[static_cast<size_t>(kind)] = AxisCenterline(lobe);
  }
  // The sum of the two record magnitudes, e.g. 54 + 56 = 110.
  if (source.type == CamFileType::CamProPlus) result.lobeSeparation = recordCenterlines;
  if (source.type == CamFileType::LiftList && source.TwoLobes()) {
    // Both columns share one cam axis: the intake peaks the lobe
    // separation after the exhaust.
    double l = std::fmod(axis[0] - axis[1], kCurveValues);
    result.lobeSeparation = l < 0 ? l + kCurveValues : l;
  }
  const std::vector<std::string> names = HandLobeNames(test);
  // The test keeps at least two lobes; lobes 0 and 1 take the hand-cylinder names.
  test.SetLobeCount(std::max(test.lobeCount, 2));
  test.Lobe(0).name = names[0];
  test.Lobe(1).name = names[1];
  result.ok = true;
  return result;
}

}  // namespace lobrix
