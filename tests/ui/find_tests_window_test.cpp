// The Find Tests window on the offscreen platform: the catalogue refreshed
// as the window starts, the delivered examples found by cam number, by a
// duration range and as similar to the current test, and one opened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>

#include "base/scripted_dialogs.h"
#include "files/library.h"
#include "shell/library_flow.h"
#include "shell/startup.h"
#include "support/library_shop.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"
#include "ui/library/find_tests_window.h"
#include "ui/library/library_windows.h"

namespace lobrix {
namespace {

using Shop = LibraryShop;

// Returns the text in one column of every top-level row, in display order.
std::vector<std::string> Column(QTreeWidget* list, int column) {
  std::vector<std::string> out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(list->topLevelItem(i)->text(column).toStdString());
  return out;
}

// A missing field fails with its object name, but the ASSERT returns only from this helper, so the
// calling test goes on.
void Type(QWidget& w, const char* field, const char* text) {
  auto* e = w.findChild<QLineEdit*>(field);
  ASSERT_TRUE(e) << field;
  e->setText(text);
}

void Click(QWidget& w, const char* button) {
  auto* b = w.findChild<QPushButton*>(button);
  ASSERT_TRUE(b) << button;
  b->click();
}

TEST(FindTestsWindow, FindsTheExamplesByCamNumberDurationAndSimilarity) {
  Shop s;
  ui::FindTestsWindow w(*s.ctx);
  // The refresh runs directly on the unshown window; the delivered examples give the two entries
  // that are added.
  ASSERT_TRUE(w.RefreshCatalogue());
  EXPECT_EQ(w.Status()->text().toStdString(), "Catalogue refreshed: 2 added, 0 changed, 0 dropped, 0 unreadable");
  EXPECT_LE(w.width(), 1024);
  EXPECT_LE(w.height(), 768);

  // Of the two examples, only the V8 matches this pattern.
  Type(w, "txtCamNumber", "hft 218*");
  Click(w, "cmdSearch");
  EXPECT_EQ(Column(w.Results(), 0), std::vector<std::string>{"EXAMPLES/SBC-V8"});
  EXPECT_EQ(w.Status()->text().toStdString(), "1 test found");

  // The cam number is cleared first so that it does not also narrow the duration search.
  Type(w, "txtCamNumber", "");
  w.findChild<QComboBox*>("cboKind")->setCurrentIndex(1);
  Type(w, "txtDurationMin", "220");
  Type(w, "txtDurationMax", "221");
  Click(w, "cmdSearch");
  // Both examples fall within 220 to 221, and the results then gain a Closeness column at index 9.
  EXPECT_EQ(Column(w.Results(), 0), (std::vector<std::string>{"EXAMPLES/SBC-HAND", "EXAMPLES/SBC-V8"}));
  EXPECT_EQ(w.Results()->headerItem()->text(9).toStdString(), "Closeness");

  Type(w, "txtDurationMax", "abc");
  // The script is cleared so that the single expected message is the only one in the list.
  s.dialogs.Clear();
  Click(w, "cmdSearch");
  EXPECT_EQ(s.dialogs.Messages(), std::vector<std::string>{"Duration: give numbers, the smaller first"});

  // The current test is SBC-HAND: the V8 is the one like it.
  Click(w, "cmdSimilar");
  EXPECT_EQ(Column(w.Results(), 0), std::vector<std::string>{"EXAMPLES/SBC-V8"});
  Click(w, "cmdOpen");
  // Open accepts the dialog and loads the chosen test into the context, which changes testName.
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(s.ctx->test.testName, "SBC-V8");
}

TEST(FindTestsWindow, EveryFieldIsReachedByTheAltKeyOfItsLabel) {
  // The range rows' labels led to a box holder that takes no focus, so
  // Alt+L, Alt+D and Alt+E did nothing; Alt+O was both Operator and Open.
  Shop s;
  ui::FindTestsWindow w(*s.ctx);
  w.show();
  // The window is made active so that the Alt shortcuts are delivered to it on the offscreen
  // platform.
  QApplication::setActiveWindow(&w);
  const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_C, "txtCamNumber"}, {Qt::Key_L, "txtLiftMin"},
                                                  {Qt::Key_D, "txtDurationMin"}, {Qt::Key_E, "txtLsaMin"},
                                                  {Qt::Key_K, "cboKind"}, {Qt::Key_P, "txtOperator"}};
  for (const auto& [key, name] : keys) {
    // Each Alt+letter must move the focus to the named widget, and a null focus fails that entry.
    QTest::keyClick(&w, key, Qt::AltModifier);
    ASSERT_NE(QApplication::focusWidget(), nullptr) << name;
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), name);
  }
}

TEST(FindTestsWindow, TheOpenWindowHasAFindButtonForOpeningOnly) {
  Shop s;
  ui::OpenTestWindow open(*s.ctx);
  auto* find = open.findChild<QPushButton*>("cmdFind");
  ASSERT_TRUE(find);
  // isHidden is used because the window is never shown, so isVisible would be false for any
  // button.
  EXPECT_FALSE(find->isHidden());
  ui::OpenTestWindow graph(*s.ctx, nullptr, ui::OpenPurpose::AddToGraph);
  EXPECT_TRUE(graph.findChild<QPushButton*>("cmdFind")->isHidden());
}

TEST(FindTestsWindow, AGarbageCatalogueIsRebuiltWithOneMessage) {
  Shop s;
  const std::string file = s.root + "/" + kCatalogueFileName;
  {
    ui::FindTestsWindow w(*s.ctx);
    ASSERT_TRUE(w.RefreshCatalogue());
  }
  // Cutting the file to 100 bytes spoils it; the refresh must move it aside, give exactly one
  // message and rebuild the same counts as a fresh refresh.
  std::filesystem::resize_file(file, 100);
  ui::FindTestsWindow w(*s.ctx);
  ASSERT_TRUE(w.RefreshCatalogue());
  ASSERT_EQ(s.dialogs.Messages().size(), 1u);
  EXPECT_NE(s.dialogs.Messages()[0].find("moved to " + file + ".damaged"), std::string::npos);
  EXPECT_EQ(w.Status()->text().toStdString(), "Catalogue refreshed: 2 added, 0 changed, 0 dropped, 0 unreadable");
}

}  // namespace
}  // namespace lobrix
