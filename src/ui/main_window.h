// frmMain: the main window.
#pragma once

#include <QMainWindow>

#include "core/app_context.h"

namespace lobrix::ui {

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(AppContext& context, QWidget* parent = nullptr);

 private:
  void BuildMenus();

  AppContext& context_;
};

}  // namespace lobrix::ui
