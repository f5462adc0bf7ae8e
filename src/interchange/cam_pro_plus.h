// Cam Pro Plus files: binary, little-endian. A header with a version, a
// comment, a table of lobe records (two per lobe pair, intake and exhaust)
// and one lift block of 2880 bytes per record.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/cam_file.h"

namespace lobrix {

// More records than this is a damaged file, not a camshaft.
inline constexpr int kCamProPlusMaxRecords = 200;
inline constexpr int kCamProPlusLiftValues = 361;

struct CamProPlusRecord {
  int lobeNumber = 0;     // above 0 intake, below 0 exhaust; its size the cylinder
  double centerline = 0;  // cam degrees, signed by kind
  double lash = 0;
  double rockerRatio = 0;
  LobeKind Kind() const { return lobeNumber > 0 ? LobeKind::Intake : LobeKind::Exhaust; }
};

struct CamProPlusFile {
  int version = 0;
  std::string comment;  // trimmed
  std::vector<CamProPlusRecord> records;
  std::vector<std::string> pairNames;  // "Lobe 1, Int 1, Exh 1"
  // Lift values 0 to 360 of each record; values past the end of the file
  // read 0.
  std::vector<std::vector<double>> lifts;
  std::vector<size_t> liftBlocks;  // byte offset of each record's lift block
};

// nullopt for a file whose counts or records do not fit it.
std::optional<CamProPlusFile> ParseCamProPlus(std::string_view bytes);

// The record of lobe pair `pair` (from 1) of `kind`: the last such record of
// the pair; nullopt when the pair has none.
std::optional<size_t> CamProPlusRecordOf(const CamProPlusFile& file, int pair, LobeKind kind);
// The first record of `kind` in the file.
std::optional<size_t> CamProPlusFirstOf(const CamProPlusFile& file, LobeKind kind);

// Values 1 to 360 of the record's lift block as a curve.
CurveRead CamProPlusCurve(const CamProPlusFile& file, size_t record);

}  // namespace lobrix
