// Cam Dr files: an intake and an exhaust lobe on one cam-angle axis, 16
// lines of timing numbers before 360 rows of "intake,exhaust" lifts and a
// closing line holding the character 4. Optional ".des" and ".msu"
// companions describe the cam to the receiving program.
#pragma once

#include <string>
#include <string_view>

#include "interchange/cam_file.h"
#include "interchange/cam_file_content.h"

namespace lobrix {

inline constexpr const char* kCamDrMagic = "1.006";

// Rows the intake column is moved down so both lobes share one axis: half
// the distance between the degrees of the two tables' first rows (whole,
// even degrees both).
long long CamDrIntakeShift(const CamFileContent& content);

std::string FormatCamDrFile(const CamFileContent& content);
std::string FormatDesFile(const CamFileContent& content);
std::string FormatMsuFile();

struct CamDrRead {
  CurveRead curve;
  double intakeCenterline = 0;      // line 1, after TDC
  double exhaustCenterline = 0;     // line 1, before TDC
  double centerlineDifference = 0;  // line 2: twice the lobe separation
};

CamDrRead ReadCamDrCurve(std::string_view bytes, LobeKind kind);

}  // namespace lobrix
