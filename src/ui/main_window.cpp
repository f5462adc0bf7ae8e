#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>

namespace lobrix::ui {

MainWindow::MainWindow(AppContext& context, QWidget* parent) : QMainWindow(parent), context_(context) {
  setObjectName("frmMain");
  setWindowTitle("Lobrix");
  resize(1024, 720);
  auto* label = new QLabel(this);
  label->setAlignment(Qt::AlignCenter);
  label->setText(tr("Lobrix"));
  setCentralWidget(label);
  BuildMenus();
}

void MainWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* exit = file->addAction(tr("E&xit"));
  exit->setObjectName("mnuExit");
  connect(exit, &QAction::triggered, this, &QWidget::close);
}

}  // namespace lobrix::ui
