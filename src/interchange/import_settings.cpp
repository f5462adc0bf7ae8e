/*
 * Works out the installation a cam file is imported with. SettingsCarriedBy reads the file and
 * hands its bytes to the reader for its type, each filling the rows of CarriedSettings it finds.
 * ResolveImportSettings then takes each menu row from the request, else the carried value, else a
 * plain default, and notes where each came from.
 */
#include "interchange/import_settings.h"

#include <cmath>

#include "base/text.h"
#include "base/text_file.h"
#include "interchange/cam_dr.h"
#include "interchange/cam_pro_plus.h"

namespace lobrix {

namespace {

// The value after a Comp Cams key ("CLine    : 106.0"), trimmed.
std::optional<std::string> CompCamsValue(const std::vector<std::string>& lines, size_t line, std::string_view key) {
  // The line must start with key; the value is what follows its first colon, trimmed, and an empty
  // value counts as none.
  if (line >= lines.size() || !StartsWith(lines[line], key)) return std::nullopt;
  const size_t colon = lines[line].find(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string value = Trim(lines[line].substr(colon + 1));
  if (value.empty()) return std::nullopt;
  return value;
}

void CarriedByCompCams(const std::string& bytes, CarriedSettings& c) {
  const std::vector<std::string> lines = SplitLines(bytes);
  if (lines.empty()) return;
  // Only a first line naming the kind marks a Comp Cams header; any other file carries nothing.
  const std::string first = Trim(lines[0]);
  if (first == "Intake Lobe") {
    c.kindRow = 0;
  } else if (first == "Exhaust Lobe") {
    c.kindRow = 1;
  } else {
    return;
  }
  const size_t base = *c.kindRow == 0 ? kIntakeRocker : kExhaustRocker;
  auto numeric = [](std::optional<std::string> v) {
    return v && StartsWithNumber(*v) ? v : std::nullopt;
  };
  c.timing[base + 2] = numeric(CompCamsValue(lines, 5, "CLine"));
  c.timing[base] = numeric(CompCamsValue(lines, 11, "RAR"));
  c.timing[base + 1] = numeric(CompCamsValue(lines, 12, "Lash"));  // "Hyd" carries none
}

void CarriedByCamDr(const std::string& bytes, CarriedSettings& c) {
  // The intake curve is read only to learn whether the file is good; both centerlines come from
  // the same read.
  const CamDrRead read = ReadCamDrCurve(bytes, LobeKind::Intake);
  if (!read.curve.Ok()) return;
  c.timing[kIntakeCenterline] = FormatPattern(read.intakeCenterline, "###0.0####");
  c.timing[kExhaustCenterline] = FormatPattern(read.exhaustCenterline, "###0.0####");
}

void CarriedByCamProPlus(const std::string& bytes, CarriedSettings& c) {
  auto file = ParseCamProPlus(bytes);
  if (!file) return;
  for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
    // Only the first record of each kind carries settings; a file with no record of a kind leaves
    // that kind's rows empty.
    auto j = CamProPlusFirstOf(*file, kind);
    if (!j) continue;
    const CamProPlusRecord& r = file->records[*j];
    const size_t base = kind == LobeKind::Intake ? kIntakeRocker : kExhaustRocker;
    c.timing[base] = ShortNumber(r.rockerRatio, 7);
    c.timing[base + 1] = ShortNumber(r.lash, 7);
    // The record's centerline is signed by kind, so its magnitude is doubled: -53.5 gives 107.
    c.timing[base + 2] = ShortNumber(2 * std::fabs(r.centerline), 7);
  }
}

}  // namespace

const char* SettingSourceText(SettingSource source) {
  switch (source) {
    case SettingSource::Command: return "command";
    case SettingSource::CamFile: return "cam file";
    case SettingSource::Default: break;
  }
  return "default";
}

CarriedSettings SettingsCarriedBy(const CamFileSource& source) {
  CarriedSettings c;
  // An unreadable file is read as empty, so the Comp Cams and Cam Pro Plus readers carry nothing
  // from it.
  const std::string bytes = ReadFileBytes(source.path).value_or(std::string());
  switch (source.type) {
    case CamFileType::CompCams: CarriedByCompCams(bytes, c); break;
    case CamFileType::CamDr: CarriedByCamDr(bytes, c); break;
    case CamFileType::CamProPlus: CarriedByCamProPlus(bytes, c); break;
    default: break;
  }
  return c;
}

ImportSettings ResolveImportSettings(const CamFileSource& source, const CarriedSettings& carried,
                                     const ImportSettingsRequest& request) {
  ImportSettings s;
  CamFileMenuRows& rows = s.rows;
  const int kindRow = request.kindRow.value_or(carried.kindRow.value_or(0));
  rows.kindText = kindRow == 0 ? "Intake" : "Exhaust";
  // A two-lobe file keeps row 2 at 0 here; only the kind text follows kindRow.
  rows.kind = source.TwoLobes() ? 0 : kindRow;
  rows.row3 = 0;
  rows.lifterType = 0;
  if (request.lifterType) {
    rows.lifterType = *request.lifterType;
    s.lifterTypeSource = SettingSource::Command;
  }
  const std::array<const std::optional<std::array<std::string, 2>>*, 3> given = {
      &request.rockerRatio, &request.lash, &request.centerline};
  const std::array<const char*, 3> plain = {"1", "0", "0"};
  // i follows TimingRow: what picks rocker ratio, lash or centerline, and kind picks intake or
  // exhaust. i = 4 is the exhaust lash, taken from request.lash[1] when given.
  for (size_t i = 0; i < 6; ++i) {
    const size_t what = i % 3;
    const size_t kind = i / 3;
    if (*given[what]) {
      rows.timing[i] = (**given[what])[kind];
      s.timingSource[i] = SettingSource::Command;
    } else if (carried.timing[i]) {
      rows.timing[i] = *carried.timing[i];
      s.timingSource[i] = SettingSource::CamFile;
    } else {
      rows.timing[i] = plain[what];
      s.timingSource[i] = SettingSource::Default;
    }
  }
  // A two-lobe file places the exhaust by its own lobe separation unless
  // the command installed the exhaust lobe itself.
  if (source.TwoLobes() && request.centerline) rows.kind = 1;
  return s;
}

}  // namespace lobrix
