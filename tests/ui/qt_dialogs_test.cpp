// The Qt side of the Dialogs port on the offscreen platform: a message or
// question stands over the window the user works in, and that window is in
// front again once it is answered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "support/qt_app.h"
#include "ui/qt_dialogs.h"

namespace lobrix {
namespace {

TEST(QtDialogs, TheWindowThatAskedStaysInFront) {
  QWidget main;
  main.setWindowTitle("main");
  QWidget results;
  results.setWindowTitle("results");
  main.show();
  results.show();
  results.activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &results);

  ui::QtDialogs dialogs;
  dialogs.SetParent(&main);
  QWidget* owner = nullptr;
  auto answer = [&owner] {
    QTimer::singleShot(0, [&owner] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      owner = box->parentWidget();
      box->done(QMessageBox::Yes);
    });
  };
  answer();
  dialogs.Message("ASCII Data File:", "");
  QApplication::processEvents();
  EXPECT_EQ(owner, &results);
  EXPECT_EQ(QApplication::activeWindow(), &results);

  owner = nullptr;
  answer();
  EXPECT_EQ(dialogs.Question("Stop printing now?", "Stop Printing ?", QuestionButtons::YesNoCancel, Answer::No),
            Answer::Yes);
  QApplication::processEvents();
  EXPECT_EQ(owner, &results);
  EXPECT_EQ(QApplication::activeWindow(), &results);
}

}  // namespace
}  // namespace lobrix
