// Paints the pages of a printed report or worksheet on a printer or a PDF
// file, and builds everything a print needs from the application context:
// the printer font, the header, the test conditions. The command line
// prints through the same routines.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "reports/report_pages.h"
#include "shell/app_context.h"

class QPagedPaintDevice;

namespace lobrix::ui {

// The printer font for preference item 6 among the installed families.
QString PrinterFontFamily(int preference);

// Metrics of `family` in page units of 1/72 inch.
TextMetrics PointMetrics(const QString& family);

// The page size of `device` in 1/72 inch, margins set to none.
struct PageSizePoints {
  double width = 612, height = 792;
};
PageSizePoints PreparePage(QPagedPaintDevice& device);

// Paints the pages; false when the device could not be started or ended.
bool PaintPages(QPagedPaintDevice& device, const std::vector<PrintedPage>& pages, const QString& family);

// The header, cam number, operator, comments and test conditions of the
// current test (the report body is the caller's).
ReportPrint ReportPrintFor(const AppContext& ctx, const PrintOptions& options, double width, double height);
TestConditions ConditionsOf(const AppContext& ctx);
PrintHeader HeaderFor(const AppContext& ctx);

// A PDF of the pages written to `path` through a temporary file that only
// replaces it when complete. Empty on success, else what failed.
std::string WritePdfAtomic(const std::string& path, const std::vector<PrintedPage>& pages, const QString& family,
                           const QString& title);

}  // namespace lobrix::ui
