// Paints a cam card with QPainter onto any paint device: the card window,
// a printer, a PDF or a PNG file. Needs Qt GUI only, so the command line
// draws the same card without widgets.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QSizeF>

#include "reports/cam_card.h"

class QPagedPaintDevice;

namespace lobrix::ui {

// The bare drawing area, or the area inside the window's frame with its
// caption and "Print" button, as the window looks on paper.
enum class CardFrame { Bare, Window };

// The size of the picture in twips.
QSizeF CardPictureSize(const CamCard& card, CardFrame frame);

// Paints the card into `area`, scaled to fill it with the card's shape kept,
// drawn from the area's top-left corner.
void PaintCamCard(QPainter& p, const QRectF& area, const CamCard& card, CardFrame frame);

// Prints the card in its window frame on one page: landscape, as wide as
// the printable area allows. False when the device could not be started.
bool PrintCamCard(QPagedPaintDevice& device, const CamCard& card);

}  // namespace lobrix::ui
