// The Qt side of the Dialogs port on the offscreen platform: a message or
// question stands over the window the user works in, and that window is in
// front again once it is answered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <optional>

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

// A question shows the question mark unless its caller asks for the
// warning sign.
TEST(QtDialogs, AQuestionShowsTheIconItsCallerAsks) {
  QWidget main;
  main.show();
  ui::QtDialogs dialogs;
  dialogs.SetParent(&main);
  struct Case {
    std::optional<QuestionIcon> asked;
    QMessageBox::Icon shown;
  };
  for (const Case& c : {Case{std::nullopt, QMessageBox::Question}, Case{QuestionIcon::Question, QMessageBox::Question},
                        Case{QuestionIcon::Warning, QMessageBox::Warning}}) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&icon] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      icon = box->icon();
      box->done(QMessageBox::No);
    });
    const Answer a = c.asked ? dialogs.Question("Replace it?", "File Name Already Exists", QuestionButtons::YesNo,
                                                Answer::No, *c.asked)
                             : dialogs.Question("Replace it?", "File Name Already Exists", QuestionButtons::YesNo,
                                                Answer::No);
    EXPECT_EQ(a, Answer::No);
    EXPECT_EQ(icon, c.shown);
  }
}

}  // namespace
}  // namespace lobrix
