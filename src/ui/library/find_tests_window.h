// File -> "Find Tests...": the catalogue of the whole library searched by
// cam number, folder, comment words, dates, operator and lobe figures, or
// for the tests most like the current one. The window only binds the fields
// to the catalogue's search; what a field means is decided there.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "catalogue/catalogue.h"
#include "shell/app_context.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace lobrix::ui {

class FindTestsWindow : public QDialog {
 public:
  explicit FindTestsWindow(AppContext& ctx, QWidget* parent = nullptr);

  // Brings the catalogue up to date (a progress bar with Cancel shows when
  // it takes more than half a second). False when there is no catalogue.
  bool RefreshCatalogue();
  void Search();
  void SimilarToCurrentTest();
  // The chosen result opened as the current test (the window closes), or
  // added to the graph.
  void OpenChosen();
  void AddChosenToGraph();

  QTreeWidget* Results() const { return results_; }
  QLabel* Status() const { return status_; }

 private:
  void Show(std::vector<SearchHit> hits, bool closeness);
  std::string ChosenPath() const;

  AppContext& ctx_;
  std::optional<Catalogue> catalogue_;
  QLineEdit* camNumber_ = nullptr;
  QComboBox* folder_ = nullptr;
  QLineEdit* words_ = nullptr;
  QLineEdit* since_ = nullptr;
  QLineEdit* until_ = nullptr;
  QLineEdit* operator_ = nullptr;
  QComboBox* kind_ = nullptr;
  QLineEdit* liftMin_ = nullptr;
  QLineEdit* liftMax_ = nullptr;
  QLineEdit* durationMin_ = nullptr;
  QLineEdit* durationMax_ = nullptr;
  QComboBox* height_ = nullptr;
  QLineEdit* lsaMin_ = nullptr;
  QLineEdit* lsaMax_ = nullptr;
  QTreeWidget* results_ = nullptr;
  QLabel* status_ = nullptr;
  std::vector<SearchHit> hits_;
};

// True when a test was opened (the main screen refreshes).
bool RunFindTests(QWidget* parent, AppContext& ctx);

}  // namespace lobrix::ui
