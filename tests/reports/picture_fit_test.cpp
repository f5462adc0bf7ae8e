/*
 * Checks that FitPicture scales a picture to the largest size inside an area while keeping its
 * shape, and that landscape is chosen only when the width exceeds the height.
 */
#include "reports/picture_fit.h"

#include <gtest/gtest.h>

namespace lobrix {
namespace {

TEST(PictureFit, FillsWidthOrHeightKeepingShape) {
  struct Case {
    const char* label;
    double pw, ph, aw, ah;
    double w, h;
  };
  // The scale is the smaller of the two area-to-picture ratios: 800 by 400 in 600 by 900 scales by
  // 0.75, giving 600 by 300. A zero side gives 0 by 0.
  const Case cases[] = {
      {"wide picture on a tall page fills the width", 800, 400, 600, 900, 600, 300},
      {"tall picture on a wide area fills the height", 300, 600, 1000, 500, 250, 500},
      {"same ratio fills both", 400, 300, 800, 600, 800, 600},
      {"empty picture", 0, 300, 800, 600, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PictureOnPage p = FitPicture(c.pw, c.ph, c.aw, c.ah);
    EXPECT_DOUBLE_EQ(p.width, c.w);
    EXPECT_DOUBLE_EQ(p.height, c.h);
  }
  EXPECT_EQ(OrientationForPicture(801, 800), PageOrientation::Landscape);
  EXPECT_EQ(OrientationForPicture(800, 800), PageOrientation::Portrait);
}

}  // namespace
}  // namespace lobrix
