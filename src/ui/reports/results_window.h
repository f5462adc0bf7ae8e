// The results window frmDispGrid: the summary strip, the results grid of one
// or several tests, and the menus that rebuild, print and export it.
#pragma once

#include <QMainWindow>
#include <vector>

#include "reports/results_report.h"
#include "shell/app_context.h"

class QAction;
class QLabel;
class QTableWidget;

namespace lobrix::ui {

class ResultsWindow : public QMainWindow {
  Q_OBJECT
 public:
  ResultsWindow(QWidget* parent, AppContext& ctx, ResultsRequest request);

  // Rebuilds for the current request; false when the report has no rows.
  bool Rebuild();
  void SetTests(ReportTests tests);
  void SetReportType(const std::string& type);

  const ResultsReport& Report() const { return report_; }
  QTableWidget* Grid() const { return grid_; }
  const std::vector<QLabel*>& Strip() const { return strip_; }

  // Print Results / Print Blank Worksheet / Program Printer Setup.
  void OpenPrintOptions();
  void OpenFileOptions();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void BuildMenus();
  void Fill();
  void SizeColumns();
  void PrintReport(QWidget* parent);
  void PrintWorksheet(QWidget* parent);
  // False when the user stops printing in landscape.
  bool PortraitOrAsked();

  AppContext& ctx_;
  ResultsRequest request_;
  ResultsReport report_;
  std::vector<QLabel*> strip_;
  QTableWidget* grid_ = nullptr;
  QAction* dataOnly_ = nullptr;
  QAction* dataAndDifference_ = nullptr;
};

// Opens (or replaces the content of) the results window for the report
// type chosen in the report menu; nothing opens when the report is empty.
ResultsWindow* OpenResultsWindow(QWidget* parent, AppContext& ctx, const std::string& type);

}  // namespace lobrix::ui
