/*
 * Picks a page orientation from a picture's shape and scales the picture to the largest size that
 * fits the printable area without changing its width-to-height ratio.
 */
#include "reports/picture_fit.h"

namespace lobrix {

PageOrientation OrientationForPicture(double pictureWidth, double pictureHeight) {
  return pictureWidth > pictureHeight ? PageOrientation::Landscape : PageOrientation::Portrait;
}

PictureOnPage FitPicture(double pictureWidth, double pictureHeight, double areaWidth, double areaHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return {};
  const double pictureRatio = pictureWidth / pictureHeight;
  // For example, an 800 by 600 picture (ratio 1.33) in a 700 by 900 area (ratio 0.78) fills the
  // width: 700 by 525.
  if (pictureRatio >= areaWidth / areaHeight) return {areaWidth, areaWidth / pictureRatio};
  return {areaHeight * pictureRatio, areaHeight};
}

}  // namespace lobrix
