// The installation a cam file is imported with (lifter type, rocker ratios,
// lashes and installed centerlines, the cam-file menu's rows 1 to 9), when
// no one fills the menu: each value from the command that asked for the
// import, else from the cam file where it carries one, else a plain
// installation (rocker ratio 1, no lash, the first lifter type, the lobe
// where its file puts it). The result never depends on the test the
// program folder happens to hold.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "interchange/cam_file_menus.h"

namespace lobrix {

enum class SettingSource { Command, CamFile, Default };
const char* SettingSourceText(SettingSource source);  // "command", "cam file", "default"

// Timing rows in the order of the menu's rows 4 to 9.
enum TimingRow : size_t {
  kIntakeRocker,
  kIntakeLash,
  kIntakeCenterline,
  kExhaustRocker,
  kExhaustLash,
  kExhaustCenterline
};

// What a file carries of the installation: the header of a Comp Cams file
// (its kind, centerline, rocker ratio, and lash unless hydraulic), line 1
// of a Cam Dr file (both centerlines), the first intake and exhaust records
// of a Cam Pro Plus file (rocker ratio, lash, centerline).
struct CarriedSettings {
  std::array<std::optional<std::string>, 6> timing{};
  std::optional<int> kindRow;  // one-lobe files that name their kind: 0 intake, 1 exhaust
};
CarriedSettings SettingsCarriedBy(const CamFileSource& source);

struct ImportSettingsRequest {
  std::optional<int> kindRow;     // --kind
  std::optional<int> lifterType;  // --lifter-type
  // --rocker-ratio, --lash, --centerline: intake and exhaust.
  std::optional<std::array<std::string, 2>> rockerRatio;
  std::optional<std::array<std::string, 2>> lash;
  std::optional<std::array<std::string, 2>> centerline;
};

struct ImportSettings {
  CamFileMenuRows rows;
  SettingSource lifterTypeSource = SettingSource::Default;
  std::array<SettingSource, 6> timingSource{};
};

// Rows 1, 2 and 4 to 9 of the menu. For a two-lobe file row 2 keeps the
// file's lobe separation unless the command gave the exhaust centerline.
ImportSettings ResolveImportSettings(const CamFileSource& source, const CarriedSettings& carried,
                                     const ImportSettingsRequest& request);

}  // namespace lobrix
