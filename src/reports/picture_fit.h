// Printing a picture of a window: the page turns with the picture, and the
// picture fills the printable width or height, keeping its shape.
#pragma once

#include "base/page_orientation.h"

namespace lobrix {

struct PictureOnPage {
  double width = 0;   // in the units of the printable area, drawn from its
  double height = 0;  // top-left corner
};

// Landscape when the picture is wider than tall.
PageOrientation OrientationForPicture(double pictureWidth, double pictureHeight);

// The picture scaled into the printable area: it fills the width when its
// width-to-height ratio is at least the area's, otherwise the height. An
// empty picture or area gives an empty result.
PictureOnPage FitPicture(double pictureWidth, double pictureHeight, double areaWidth, double areaHeight);

}  // namespace lobrix
