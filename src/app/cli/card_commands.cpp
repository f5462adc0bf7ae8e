// lobrix-cli card: the cam card of a test, printed as the card window prints
// it, to a PDF page or a PNG picture.
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "app/cli/cli.h"
#include "app/cli/headless_app.h"
#include "app/cli/session.h"
#include "base/text.h"
#include "files/test_file.h"
#include "reports/cam_card.h"
#include "shell/calc_menus.h"
#include "ui/reports/cam_card_painter.h"

namespace lobrix::cli {
namespace {

constexpr const char* kUsage = "usage: lobrix-cli card FILE (--pdf OUT | --png OUT)\n";

// A PNG shows the card at twice its size in the window on a 96 dpi screen.
constexpr double kPngPixelsPerTwip = 2 / kTwipsPerPixel;

enum class Target { None, Pdf, Png };

struct CardArgs {
  std::string file;
  Target target = Target::None;
  std::string out;
};

bool ParseArgs(const std::vector<std::string>& args, CardArgs& c) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--pdf" || a == "--png") {
      if (c.target != Target::None || i + 1 >= args.size()) return false;
      c.target = a == "--pdf" ? Target::Pdf : Target::Png;
      c.out = args[++i];
    } else if (!StartsWith(a, "--") && c.file.empty()) {
      c.file = a;
    } else {
      return false;
    }
  }
  return !c.file.empty() && c.target != Target::None;
}

bool WritePdf(const std::string& out, const CamCard& card) {
  QPdfWriter pdf(QString::fromStdString(out));
  pdf.setPageSize(QPageSize(QPageSize::Letter));
  pdf.setResolution(600);
  pdf.setTitle("Lobrix cam card");
  return ui::PrintCamCard(pdf, card);
}

// The picture is the card alone, without the window's title bar and Print
// button that the printed page shows.
bool WritePng(const std::string& out, const CamCard& card) {
  const QSizeF size = ui::CardPictureSize(card, ui::CardFrame::Bare) * kPngPixelsPerTwip;
  QImage image(size.toSize(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  ui::PaintCamCard(p, QRectF(QPointF(0, 0), size), card, ui::CardFrame::Bare);
  p.end();
  return image.save(QString::fromStdString(out), "PNG");
}

int Card(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CardArgs c;
  if (!ParseArgs(args, c)) {
    err << kUsage;
    return 1;
  }
  auto app = HeadlessApplication();
  Session s(folder, err);
  if (!ReadTest(s.ctx, ReadMode::Named, c.file).Ok()) {
    err << "lobrix-cli: " << c.file << ": not read\n";
    return 2;
  }
  int& cylinders = s.ctx.run.config.cylindersToReport;
  const CamCardValues values = GatherCamCard({s.ctx, cylinders}, FirstOutputLobe(s.ctx.test, 0, {}));
  const CamCard card = LayOutCamCard(values);
  const bool written = c.target == Target::Pdf ? WritePdf(c.out, card) : WritePng(c.out, card);
  if (!written) {
    err << "lobrix-cli: " << c.out << ": could not be written\n";
    return 4;
  }
  out << c.out << ": cam card of " << s.ctx.test.testName << "\n";
  return 0;
}

const Register kCard{{"card", "card FILE (--pdf OUT | --png OUT)   print the cam card of a test", Card}};

}  // namespace
}  // namespace lobrix::cli
