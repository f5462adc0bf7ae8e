// The text viewer: an editable, scrolling text with "Print" and "Cancel".
// Printing puts the printout title, the test, the time and the page count at
// the top of every page, and a long text runs on over as many pages as it
// needs.
#pragma once

#include <QDialog>
#include <string>

#include "reports/text_pages.h"

class QPagedPaintDevice;
class QPlainTextEdit;

namespace lobrix::ui {

// What the printed header needs besides the date and time of the print.
struct TextViewerFacts {
  std::string titleLine;  // the first printout title line of the Preferences
  std::string testName;   // the current test's file name
};

inline constexpr const char* kAnalysisReportName = "Analysis Report";

class TextViewer : public QDialog {
  Q_OBJECT

 public:
  // An empty caption or document name is "Analysis Report".
  TextViewer(const TextViewerFacts& facts, const std::string& caption, const std::string& documentName,
             const std::string& text, QWidget* parent = nullptr);

  QPlainTextEdit* Editor() const { return editor_; }
  // Prints the text as it stands in the box; the number of pages, 0 when the
  // device could not be started.
  int PrintTo(QPagedPaintDevice& device);
  // "Print": asks for a printer (or a PDF file) and prints.
  void Print();

 private:
  TextViewerFacts facts_;
  std::string documentName_;
  QPlainTextEdit* editor_ = nullptr;
};

// Shows `text` modally in the viewer.
void ShowTextViewer(QWidget* parent, const TextViewerFacts& facts, const std::string& caption,
                    const std::string& documentName, const std::string& text);

}  // namespace lobrix::ui
