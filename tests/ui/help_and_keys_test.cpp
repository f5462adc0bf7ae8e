// The shared help window and the field moves of the input screens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "base/clock.h"
#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "shell/startup.h"
#include "support/temp_dir.h"
#include "ui/help/help_window.h"
#include "ui/setup/preferences_window.h"

namespace lobrix {
namespace {

// Only a key press is sent, with no release. sendEvent delivers it at once, so the widget's key
// handling has finished before Press returns and the test can read the focus straight away.
void Press(QWidget* w, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

TEST(HelpWindow, PagesStepWithinTheTopicAndTheCaptionIsThePageTitle) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path("TEXT"));
  // Four pages, helpm0.txt to helpm3.txt. The first quoted field of each is the caption. The
  // second quoted field and the next file line are expected to be joined with a space into "First
  // words flow on".
  for (int page = 0; page < 4; ++page) {
    const std::string n = std::to_string(page);
    ASSERT_EQ(WriteFileAtomic(dir.Path("TEXT/helpm" + n + ".txt"),
                              "\"Main Screen " + n + "\",\"First words\"\r\nflow on\r\n"),
              "");
  }
  ui::HelpWindow w;
  ASSERT_TRUE(w.Open(ProgramFolder(dir.Root()), kMainScreenHelpTopic, 0));
  EXPECT_EQ(w.windowTitle(), "Main Screen 0");
  EXPECT_EQ(w.Text()->text(), "First words flow on");
  EXPECT_FALSE(w.PreviousButton()->isEnabled());
  EXPECT_TRUE(w.NextButton()->isEnabled());
  // From page 0, five steps would go past page 3. The expectation of page 3 shows that ShowNext
  // stops at the last of the four pages.
  for (int i = 0; i < 5; ++i) w.ShowNext();  // stops at the last page
  EXPECT_EQ(w.Page(), 3);
  EXPECT_EQ(w.windowTitle(), "Main Screen 3");
  EXPECT_FALSE(w.NextButton()->isEnabled());
  EXPECT_TRUE(w.PreviousButton()->isEnabled());

  // A missing page leaves an empty caption and text; an unknown topic opens nothing.
  ASSERT_TRUE(w.Open(ProgramFolder(dir.Root()), kPreferencesHelpTopic, 0));
  EXPECT_EQ(w.windowTitle(), "");
  EXPECT_EQ(w.Text()->text(), "");
  EXPECT_FALSE(w.Open(ProgramFolder(dir.Root()), 12345, 0));
}

TEST(FieldKeys, EnterAndArrowsMoveBetweenPreferenceFieldsAndListsKeepTheirChoice) {
  TempDir home;
  const std::string root = home.Path("lobrix");
  ASSERT_EQ(PrepareProgramFolder(root, LOBRIX_INSTALL_DATA), "");
  ScriptedDialogs dialogs;
  FakeClock clock;
  AppContext ctx(ProgramFolder(root), dialogs, clock);
  ui::PreferencesWindow w(ctx);
  w.show();
  // The window is made active so that setFocus and the key moves change its focus widget at once.
  QApplication::setActiveWindow(&w);

  auto* first = w.findChild<QLineEdit*>("titleLine1");
  auto* second = w.findChild<QLineEdit*>("titleLine2");
  ASSERT_TRUE(first && second);
  first->setFocus();
  // Return must move focus to the next title line rather than press the default button, which the
  // visibility check below confirms.
  Press(first, Qt::Key_Return);
  EXPECT_EQ(w.focusWidget(), second);
  Press(second, Qt::Key_Up);
  EXPECT_EQ(w.focusWidget(), first);
  EXPECT_TRUE(w.isVisible());  // Enter did not press OK

  QComboBox* unit = w.ItemList(Preferences::LiftUnit);
  unit->setFocus();
  const int choice = unit->currentIndex();
  // Down on a focused list moves focus to another field instead of changing the choice, so the
  // index stays as it was.
  Press(unit, Qt::Key_Down);
  EXPECT_EQ(unit->currentIndex(), choice);
  EXPECT_NE(w.focusWidget(), unit);
  // None of these keys raised a dialog.
  EXPECT_TRUE(dialogs.Transcript().empty());
}

}  // namespace
}  // namespace lobrix
