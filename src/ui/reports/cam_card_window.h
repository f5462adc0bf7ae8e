// The cam card window `frmCamCard`: the card of the current test, rebuilt
// every time the window is activated or resized, and printed as it looks.
#pragma once

#include <QWidget>
#include <optional>

#include "reports/cam_card.h"
#include "shell/app_context.h"

class QPushButton;

namespace lobrix::ui {

class CamCardWindow : public QWidget {
  Q_OBJECT
 public:
  CamCardWindow(AppContext& ctx, QWidget* parent = nullptr);

  // Gathers the card's values from the current test again.
  void Rebuild();
  // The card as it is laid out for the window's present size.
  CamCard Card() const;
  // Prints the card through the print dialog (a printer or a PDF file).
  bool Print();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Esc closes the card; it reaches here from the Print button too.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void PlaceButton();

  AppContext& ctx_;
  CamCardValues values_;
  QPushButton* print_ = nullptr;
  // Once minimised, the window may be as wide as the user likes.
  bool wasMinimised_ = false;
  bool rebuilding_ = false;
  bool backFromOwnMessage_ = false;
  // Built just before it was shown: its first activation builds nothing
  // again (and tells nothing twice).
  bool builtForShowing_ = false;
  friend CamCardWindow* OpenCamCard(QWidget* parent, AppContext& ctx);
};

// Opens the cam card of the current test (or brings the open one to the
// front and rebuilds it).
CamCardWindow* OpenCamCard(QWidget* parent, AppContext& ctx);

}  // namespace lobrix::ui
