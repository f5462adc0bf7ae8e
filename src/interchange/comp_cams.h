// Comp Cams files: one lobe, a readable header of 42 lines and 360 rows of
// row number and lift (402 lines in all, which is how they are recognised).
#pragma once

#include <string>
#include <string_view>

#include "interchange/cam_file.h"
#include "interchange/cam_file_content.h"

namespace lobrix {

inline constexpr int kCompCamsHeaderLines = 42;

// The file's bytes, lines ended with CR LF.
std::string FormatCompCamsFile(const CamFileContent& content, LobeKind kind);

// Skips the header and reads the 360 lifts.
CurveRead ReadCompCamsCurve(std::string_view bytes);

}  // namespace lobrix
