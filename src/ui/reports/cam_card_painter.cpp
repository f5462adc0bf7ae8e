/*
 * Draws a cam card onto any QPainter in twips. PaintCamCard scales the card's picture into the
 * target area, with or without a printed window frame of border, caption bar and Print button. It
 * then paints the white ground, the arcs and lines, the logo and the texts in that order, so later
 * items lie over earlier ones. CardPictureSize gives the picture's size for both frames to the
 * painter and to PrintCamCard, which sets the page orientation from that shape, fits the picture
 * to the printable area and puts the user's orientation back afterwards.
 */
#include "ui/reports/cam_card_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "reports/picture_fit.h"
#include "ui/graphs/graph_renderer.h"

namespace lobrix::ui {

namespace {

// A printed window: its border and caption bar, in twips.
constexpr double kBorder = 60;
// The caption bar sits below the top border; with the border on all four sides, a framed picture
// is 120 twips wider and 450 twips higher than the bare card.
constexpr double kCaptionBar = 330;
constexpr double kTwipsPerPoint = 20;

QRectF Rect(const CardRect& r) { return QRectF(r.left, r.top, r.width, r.height); }

// A card font sized in points: 8 points become a pixel size of 160, which the painter's scale
// turns into device pixels; any size that rounds below 1 is raised to 1.
QFont CardFont(double points, bool bold) {
  QFont f;
  // Narrow sans faces first: the card's labels were sized for them.
  f.setFamilies({"MS Sans Serif", "Arial", "Liberation Sans", "Nimbus Sans", "Helvetica"});
  // Pixel sizes here are twips: the painter's scale turns them into the
  // device's pixels.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * kTwipsPerPoint))));
  f.setBold(bold);
  return f;
}

// Qt angles are sixteenths of a degree: pi/2 radians is 90 degrees, which becomes 1440.
int QtAngle(double radians) { return static_cast<int>(std::lround(radians * 180 / std::numbers::pi * 16)); }

void PaintArcs(QPainter& p, const CamCard& card) {
  for (const CardArc& a : card.arcs) {
    p.setPen(QPen(PaletteColour(a.colour), a.penPixels * kTwipsPerPixel));
    p.setBrush(Qt::NoBrush);
    const QRectF box(a.cx - a.radius, a.cy - a.radius, 2 * a.radius, 2 * a.radius);
    if (a.full) {
      p.drawEllipse(box);
      continue;
    }
    // Arcs run counter-clockwise from the start angle, and a span that crosses zero is wrapped
    // into one turn: from 3pi/2 (4320) to pi/2 (1440) gives -2880, then 2880, which is half a
    // circle.
    int span = QtAngle(a.toRadians) - QtAngle(a.fromRadians);
    if (span < 0) span += 360 * 16;
    p.drawArc(box, QtAngle(a.fromRadians), span);
  }
  for (const CardLine& l : card.lines) {
    p.setPen(QPen(PaletteColour(l.colour), l.penPixels * kTwipsPerPixel));
    p.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
  }
}

Qt::Alignment AlignmentOf(CardAlign a) {
  switch (a) {
    case CardAlign::Centre: return Qt::AlignHCenter;
    case CardAlign::Right: return Qt::AlignRight;
    case CardAlign::Left: break;
  }
  return Qt::AlignLeft;
}

void PaintTexts(QPainter& p, const CamCard& card) {
  for (const CardText& t : card.texts) {
    const QFont font = CardFont(t.points, t.bold);
    // A label shows what fits in its width; its box is at least one line
    // high, so that a large title keeps its letters whole.
    const QRectF box(t.left, t.top, t.width, std::max(t.height, QFontMetricsF(font).height()));
    // Save and restore keep each label's clip and font from carrying over to the next label; the
    // clip is intersected with the card's own clip.
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.setFont(font);
    p.setPen(PaletteColour(t.colour));
    p.drawText(box, static_cast<int>(AlignmentOf(t.align) | Qt::AlignTop | Qt::TextWordWrap),
               QString::fromStdString(t.text));
    p.restore();
  }
}

void PaintLogo(QPainter& p, const CamCard& card) {
  if (card.logoPath.empty()) return;
  QImage logo;
  // A logo that cannot be read leaves its place empty.
  if (!logo.load(QString::fromStdString(card.logoPath)) || logo.isNull()) return;
  const QRectF box = Rect(card.logo);
  // The logo keeps its shape within its box and is placed at the box's top-left corner, so any
  // spare room lies to the right or below.
  const QSizeF fitted = QSizeF(logo.size()).scaled(box.size(), Qt::KeepAspectRatio);
  p.drawImage(QRectF(box.topLeft(), fitted), logo);
}

void PaintWindowFrame(QPainter& p, const CamCard& card) {
  const QSizeF size = CardPictureSize(card, CardFrame::Window);
  p.fillRect(QRectF(QPointF(0, 0), size), QColor(200, 200, 200));
  // The caption bar runs between the side borders; its text starts 90 twips in and is centred
  // vertically.
  const QRectF bar(kBorder, kBorder, size.width() - 2 * kBorder, kCaptionBar);
  p.fillRect(bar, QColor(40, 70, 140));
  p.setPen(Qt::white);
  p.setFont(CardFont(9, true));
  p.drawText(bar.adjusted(90, 0, 0, 0), static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter),
             QString::fromStdString(card.caption));
}

void PaintPrintButton(QPainter& p, const CamCard& card) {
  const QRectF box = Rect(card.printButton);
  p.fillRect(box, QColor(225, 225, 225));
  p.setPen(QPen(QColor(100, 100, 100), kTwipsPerPixel));
  p.drawRect(box);
  p.setPen(Qt::black);
  p.setFont(CardFont(8, false));
  p.drawText(box, static_cast<int>(Qt::AlignCenter), "Print");
}

}  // namespace

QSizeF CardPictureSize(const CamCard& card, CardFrame frame) {
  // Example: a bare card of 9000 by 6000 twips is 9120 by 6450 twips in its window frame.
  if (frame == CardFrame::Bare) return QSizeF(card.width, card.height);
  return QSizeF(card.width + 2 * kBorder, card.height + kCaptionBar + 2 * kBorder);
}

void PaintCamCard(QPainter& p, const QRectF& area, const CamCard& card, CardFrame frame) {
  const QSizeF size = CardPictureSize(card, frame);
  if (size.isEmpty() || area.isEmpty()) return;
  // One scale for both axes keeps the card's shape. For example, 9120 by 6450 twips into 912 by
  // 1000 pixels gives min(0.1, 0.155) = 0.1, which leaves the lower part of the area unpainted.
  const double scale = std::min(area.width() / size.width(), area.height() / size.height());
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.translate(area.topLeft());
  p.scale(scale, scale);
  if (frame == CardFrame::Window) {
    PaintWindowFrame(p, card);
    // The card's own drawing starts inside the border and under the caption bar. Its clip is set
    // only after the frame is painted, so the frame is not clipped.
    p.translate(kBorder, kBorder + kCaptionBar);
  }
  p.setClipRect(QRectF(0, 0, card.width, card.height));
  p.fillRect(QRectF(0, 0, card.width, card.height), Qt::white);
  PaintArcs(p, card);
  PaintLogo(p, card);
  PaintTexts(p, card);
  // The button is painted last, over everything else on the card, at the card's own button
  // rectangle.
  if (frame == CardFrame::Window) PaintPrintButton(p, card);
  p.restore();
}

bool PrintCamCard(QPagedPaintDevice& device, const CamCard& card) {
  const QSizeF size = CardPictureSize(card, CardFrame::Window);
  // The card's orientation lasts for the card: the next print gets the
  // orientation the user chose.
  const QPageLayout::Orientation chosen = device.pageLayout().orientation();
  const PageOrientation orientation = OrientationForPicture(size.width(), size.height());
  device.setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPainter p;
  bool printed = false;
  if (p.begin(&device)) {
    const QRect area = p.viewport();
    const PictureOnPage fit = FitPicture(size.width(), size.height(), area.width(), area.height());
    // The picture is painted from the viewport's top-left corner, in the size FitPicture returns
    // for it.
    PaintCamCard(p, QRectF(0, 0, fit.width, fit.height), card, CardFrame::Window);
    printed = p.end();
  }
  device.setPageOrientation(chosen);
  return printed;
}

}  // namespace lobrix::ui
