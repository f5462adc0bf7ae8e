// The plain cam files: Doctor Dr (a header line, then intake and exhaust
// lifts in millimetres) and the one-number-a-line lists of S-96 (396 lines)
// and I-? (360 lines), whose first 360 numbers are the lift curve.
#pragma once

#include <string_view>

#include "interchange/cam_file.h"

namespace lobrix {

// Doctor Dr lifts are millimetres; the curve is in inches.
CurveRead ReadDoctorDrCurve(std::string_view bytes, LobeKind kind);

CurveRead ReadNumberListCurve(std::string_view bytes);

}  // namespace lobrix
