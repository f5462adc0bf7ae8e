// How the advertised events of a test are rated: lifter types 0 and 1 (a
// blank type reads as the first) at the standard advertised valve lift of
// .006 inch (.15 mm), every other type at its lash. The analysis checks at
// that height and the cam card's footnote names it.
#pragma once

#include "model/cam_test.h"
#include "model/spec_ids.h"

namespace lobrix {

inline bool AdvertisedAtStandardLift(const CamTest& test) { return test.SpecNumber(kLifterType) < 2; }

}  // namespace lobrix
