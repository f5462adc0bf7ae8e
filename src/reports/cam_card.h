// The cam card: a one-page summary of the current cam, intake figures down
// the left in blue, exhaust figures down the right in red, a valve-timing
// circle in the middle. The card is built here as a list of texts, arcs and
// lines in its own coordinates (twips of a drawing area W x H); the window,
// the printer and the command line only paint that list.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/make_output.h"
#include "base/version.h"
#include "graphs/summary_block.h"

namespace lobrix {

// The drawing area of a card window at its first size, in twips: fixed
// sizes (label boxes, fonts, the logo) scale from it when the window is
// resized.
inline constexpr double kCardWidth = 11400;
inline constexpr double kCardHeight = 7185;
inline constexpr double kTwipsPerPixel = 15;

// Colours are indexes of the program's 16-colour palette.
inline constexpr int kCardBlack = 0;
inline constexpr int kCardIntakeBlue = 9;
inline constexpr int kCardExhaustRed = 12;
inline constexpr int kCardWhite = 15;

// Degrees become radians with 3.14 / 180, as the card has always drawn its
// circle; the arcs and the leader lines are placed with it.
inline constexpr double kCardRadiansPerDegree = 3.14 / 180;

enum class CardAlign { Left, Centre, Right };

// A label: its text drawn from the top of its box, wrapped at blanks within
// the box width and clipped to the box.
struct CardText {
  int label = 0;  // 0..39: the label number of the card window
  std::string text;
  double left = 0, top = 0, width = 0, height = 0;  // twips
  int colour = kCardBlack;
  double points = 12;  // font size, already scaled with the window
  bool bold = true;
  CardAlign align = CardAlign::Left;
};

// A circle or an arc round (cx, cy), running counter-clockwise from
// `fromRadians` to `toRadians`; a full circle when `full` is set.
struct CardArc {
  double cx = 0, cy = 0, radius = 0;
  bool full = false;
  double fromRadians = 0, toRadians = 0;
  int penPixels = 1;
  int colour = kCardBlack;
};

struct CardLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int penPixels = 1;
  int colour = kCardBlack;
};

struct CardRect {
  double left = 0, top = 0, width = 0, height = 0;
};

// Figures drawn in drawing order: arcs and lines of the circle first, then
// the labels over them.
struct CamCard {
  double width = kCardWidth;
  double height = kCardHeight;
  std::string caption;
  std::vector<CardArc> arcs;
  std::vector<CardLine> lines;
  std::vector<CardText> texts;
  // The logo picture's place, and the file to show in it (empty: no logo).
  CardRect logo;
  std::string logoPath;
  // The window's "Print" button, part of the printed picture.
  CardRect printButton;

  // The label of that number, if placed.
  const CardText* Label(int label) const;
};

inline std::string CardCaption() { return ProductName() + " - Cam Card"; }

// How the advertised events of the test were rated: at .006 inch (.15 mm)
// of valve lift, or at the valve lash.
enum class AdvertisedRating { StandardLift, Lash };

// One intake and one exhaust entry.
struct KindPair {
  std::string intake;
  std::string exhaust;
};

// Everything the card shows, as text.
struct CamCardValues {
  SummaryBlock summary;  // graph form
  KindPair advOpen, advClose, advDuration;
  KindPair highDuration;  // duration at .200 inch or 5 mm
  KindPair liftAtTdc;
  std::string camNumber;
  std::string grind;
  std::string titleLine1, titleLine2;
  std::string logoPath;  // empty: no logo
  bool metric = false;
  AdvertisedRating rating = AdvertisedRating::Lash;
};

// The advertised events and the durations at the high checking height, from
// the "Int & Exh Duration Report" table in cam card mode (rows 0 and 1 hold
// the intake and exhaust advertised heights). No table leaves them blank.
void TakeDurationTable(const OutputSeries* table, bool metric, CamCardValues& values);
// The cam lift at TDC of each kind, from the "Int & Exh Cam Data" table in
// cam card mode: the cell right of the first degree cell reading "TDC".
void TakeCamDataTable(const OutputSeries& table, CamCardValues& values);

// What the card takes from the program besides the test: the preferences'
// title lines and logo, and the report menu's cylinder choice, which the
// card sets to cylinder 1 for good.
struct CamCardSource {
  const AnalysisContext& analysis;
  int& reportCylinderChoice;
};

// Runs the two analyses of the card on lobe `firstLobe` (the first lobe of
// cylinder 1) and gathers every value. The report's degree labels and the
// name of the current output are put back however the analyses end.
CamCardValues GatherCamCard(const CamCardSource& source, int firstLobe);

// Lays the card out on a drawing area of `width` x `height` twips.
CamCard LayOutCamCard(const CamCardValues& values, double width = kCardWidth, double height = kCardHeight);

// The footnote naming the checking heights.
std::string CardFootnote(const CamCardValues& values);

}  // namespace lobrix
