/*
 * Turns composed report and worksheet pages into painted output. PrinterFontFamily and
 * PointMetrics give the layout code its font and that font's measurements. PreparePage clears the
 * margins and reports the page size in points, and PaintPages draws each page's rules and texts in
 * the same scaled units the metrics use. HeaderFor, ConditionsOf and ReportPrintFor gather a
 * print's inputs from the application context. WritePdfAtomic paints into a temporary PDF beside
 * the target and renames it over the target only when that file is non-empty.
 */
#include "ui/reports/report_painter.h"

#include <QDateTime>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <filesystem>
#include <memory>

#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "files/test_file.h"
#include "graphs/page_layout.h"
#include "model/spec_ids.h"
#include "reports/print_layout.h"
#include "setup/test_setup.h"

namespace lobrix::ui {

namespace {

// Fonts are set in tenths of a page unit so that small sizes keep their
// steps; the painter scales them back.
constexpr double kFontScale = 10;

QFont PageFont(const QString& family, double size, bool bold) {
  QFont f(family);
  // Any size that rounds below one tenth of a unit is raised to 1 pixel.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(size * kFontScale))));
  f.setBold(bold);
  return f;
}

}  // namespace

QString PrinterFontFamily(int preference) {
  std::vector<std::string> installed;
  for (const QString& f : QFontDatabase::families()) installed.push_back(f.toStdString());
  // The system's general font family is passed to ChoosePrinterFont as the fallback.
  const QString fallback = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  return QString::fromStdString(ChoosePrinterFont(preference, installed, fallback.toStdString()));
}

TextMetrics PointMetrics(const QString& family) {
  TextMetrics m;
  // Each measure is taken at ten times the size and divided by ten, with the same font and scale
  // PaintPages draws with, so the widths the layout reckons match the printed ones. The family is
  // captured by value, so the metrics outlive the caller's string.
  m.width = [family](const std::string& text, double size) {
    return QFontMetricsF(PageFont(family, size, false)).horizontalAdvance(QString::fromStdString(text)) / kFontScale;
  };
  m.boldWidth = [family](const std::string& text, double size) {
    return QFontMetricsF(PageFont(family, size, true)).horizontalAdvance(QString::fromStdString(text)) / kFontScale;
  };
  m.lineHeight = [family](double size) {
    return QFontMetricsF(PageFont(family, size, false)).lineSpacing() / kFontScale;
  };
  return m;
}

PageSizePoints PreparePage(QPagedPaintDevice& device) {
  // With zero margins the full page rectangle is the page itself, so the size returned is the
  // paper's: 612 by 792 for Letter.
  device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
  const QRectF full = device.pageLayout().fullRectPoints();
  return {full.width(), full.height()};
}

bool PaintPages(QPagedPaintDevice& device, const std::vector<PrintedPage>& pages, const QString& family) {
  QPainter p;
  if (!p.begin(&device)) return false;
  // Device pixels per point: a 600 dpi PDF gives 8.33. Coordinates are multiplied by 10 and the
  // scale is divided by 10, so a point at (72, 72) lands one inch in.
  const double scale = device.logicalDpiX() / 72.0;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (i > 0 && !device.newPage()) return false;
    // Saving and restoring around each page keeps the scale from compounding from page to page.
    p.save();
    p.scale(scale / kFontScale, scale / kFontScale);
    // Rules are 0.6 of a page unit wide.
    p.setPen(QPen(Qt::black, kFontScale * 0.6));
    for (const PageRule& r : pages[i].rules)
      p.drawLine(QPointF(r.x1, r.y1) * kFontScale, QPointF(r.x2, r.y2) * kFontScale);
    for (const PageText& t : pages[i].texts) {
      const QFont font = PageFont(family, t.size, t.bold);
      p.setFont(font);
      // A text's y is its top; the font's ascent moves it down to the baseline that drawText
      // needs.
      const double ascent = QFontMetricsF(font).ascent();
      p.drawText(QPointF(t.x * kFontScale, t.y * kFontScale + ascent), QString::fromStdString(t.text));
    }
    p.restore();
  }
  return p.end();
}

PrintHeader HeaderFor(const AppContext& ctx) {
  PrintHeader h;
  std::string name, folder;
  SplitTestPath(ctx.test.testPath, name, folder);
  h.testFileName = name;
  h.titleLine1 = ctx.prefs.titleLine1;
  h.titleLine2 = ctx.prefs.titleLine2;
  h.folderTerm = ctx.prefs.FolderTermOrDefault();
  h.folderName = folder;
  // The date and time are those of the call.
  const QDateTime now = QDateTime::currentDateTime();
  h.date = HeaderDate(now.date().year(), now.date().month(), now.date().day());
  h.time = HeaderTime(now.time().hour(), now.time().minute());
  return h;
}

TestConditions ConditionsOf(const AppContext& ctx) {
  InputScreen screen = TestSetupScreen();
  // Missing list files leave their specs as typed; the print says nothing.
  ScriptedDialogs quiet;
  screen.Load(ctx.folder, ctx.prefs.metric, quiet);
  std::vector<SpecLine> specs;
  for (int i = 0; i < screen.Count(); ++i) {
    const ScreenControl& c = screen.Control(i);
    // Controls with blank names are left out. A list control shows its entry's text rather than
    // the stored value, and a value of -9999 prints as blank.
    if (Trim(c.def.name).empty()) continue;
    const std::string& value = ctx.test.Spec(c.spec);
    std::string shown = c.kind == ControlKind::List ? screen.ListText(i, value) : value;
    if (Trim(shown) == "-9999") shown.clear();
    specs.push_back({c.def.name, shown});
  }
  return GroupConditions(specs);
}

ReportPrint ReportPrintFor(const AppContext& ctx, const PrintOptions& options, double width, double height) {
  ReportPrint in;
  in.pageWidth = width;
  in.pageHeight = height;
  in.options = options;
  in.header = HeaderFor(ctx);
  in.camNumber = ctx.test.Spec(kCamNumber);
  in.operatorName = ctx.test.Spec(kOperator);
  in.testComments = ctx.test.comments;
  in.printedGraphWidth = ctx.prefs.Item(Preferences::PrintedGraphWidth);
  // Conditions, which load the setup screen, are gathered only when the option asks for them.
  if (options.testConditions) in.conditions = ConditionsOf(ctx);
  return in;
}

std::string WritePdfAtomic(const std::string& path, const std::vector<PrintedPage>& pages, const QString& family,
                           const QString& title) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  // The temporary file sits in the target's folder behind a leading dot, so the rename stays
  // within one folder: /x/report.pdf is first written as /x/.report.pdf.part.
  const fs::path temp = target.parent_path() / ("." + target.filename().string() + ".part");
  bool painted = false;
  {
    QPdfWriter pdf(QString::fromStdString(temp.string()));
    pdf.setPageSize(QPageSize(QPageSize::Letter));
    pdf.setResolution(600);
    pdf.setTitle(title);
    PreparePage(pdf);
    painted = PaintPages(pdf, pages, family);
  }
  std::error_code ec;
  // A failed paint, a missing file or an empty file removes the temporary and leaves any earlier
  // target untouched.
  if (!painted || !fs::exists(temp, ec) || fs::file_size(temp, ec) == 0) {
    fs::remove(temp, ec);
    return "the PDF could not be written";
  }
  // When the rename fails, the temporary is removed and the system's message is returned.
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return ec.message();
  }
  return {};
}

}  // namespace lobrix::ui
