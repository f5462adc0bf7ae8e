// libFuzzer target: every cam-file reader of the import, routed by the
// detection as a file is on opening (the corpus holds a file of each
// format), then the lobe made of each curve read. The first bytes pick the
// unit and, for an Andrews pair, where the opening ramp ends and the closing
// one begins.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "interchange/andrews.h"
#include "interchange/cam_dr.h"
#include "interchange/cam_file_detect.h"
#include "interchange/cam_pro_plus.h"
#include "interchange/comp_cams.h"
#include "interchange/lift_list.h"
#include "interchange/number_lists.h"

using namespace lobrix;

namespace {

void Lobe(CurveRead read, LiftUnit unit) {
  CheckCurveLifts(read, unit);
  if (!read.Ok()) return;
  const CurveLobe lobe = LobeFromCurve(read.values, unit, LiftDigits::Standard);
  // A curve that passed the check gives a lift a cam can have.
  if (!(lobe.maxLift >= 0 && lobe.maxLift <= 2 * kLiftLimitMm)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const LiftUnit unit = size % 2 ? LiftUnit::Millimetres : LiftUnit::Inches;
  const CamFileDetection d = DetectCamFileContent(bytes);
  switch (d.type) {
    case CamFileType::CamDr:
      for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) Lobe(ReadCamDrCurve(bytes, kind).curve, unit);
      break;
    case CamFileType::DoctorDr:
      for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust})
        Lobe(ReadDoctorDrCurve(bytes, kind), LiftUnit::Inches);
      break;
    case CamFileType::Andrews: {
      // The pair: up to the first blank line the opening ramp, the rest the
      // closing one.
      const size_t cut = bytes.find("\n\n");
      const std::string_view opening = bytes.substr(0, cut);
      const std::string_view closing = cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 2);
      Lobe(ReadAndrewsCurve(opening, closing), unit);
      break;
    }
    case CamFileType::CompCams: Lobe(ReadCompCamsCurve(bytes), unit); break;
    case CamFileType::S96:
    case CamFileType::Lifts360: Lobe(ReadNumberListCurve(bytes), unit); break;
    case CamFileType::CamProPlus: {
      auto file = ParseCamProPlus(bytes);
      if (!file) break;
      for (size_t j = 0; j < file->records.size(); ++j) Lobe(CamProPlusCurve(*file, j), unit);
      break;
    }
    case CamFileType::LiftList:
    case CamFileType::None: {
      // What no rule took may be a lift list, as on opening.
      auto list = ParseLiftList(bytes, unit);
      if (!list || list->damagedLine > 0) break;
      for (int c = 0; c < list->lobes; ++c) {
        CurveRead read;
        read.values = list->curves[static_cast<size_t>(c)];
        Lobe(read, unit);
      }
      break;
    }
  }
  return 0;
}
