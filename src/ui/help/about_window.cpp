/*
 * Builds the About dialog from the texts that About() returns: a head row with the application
 * icon, when there is one, and an enlarged bold product name; then the contact paragraph, a bold
 * heading and one wrapped paragraph per other product; then a Print and OK button row. Print sends
 * an image of the dialog to PrintWindowImage. OK, the default button, and a press on the dialog's
 * own surface both accept it.
 */
#include "ui/help/about_window.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/help_documents.h"
#include "ui/printing/window_image.h"
#include "ui/qt_text.h"

namespace lobrix::ui {
namespace {

// Word wrap lets a long paragraph break over several lines instead of stretching the dialog.
QLabel* Paragraph(const std::string& text, QWidget* parent) {
  auto* label = new QLabel(Q(text), parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("frmAbout");
  setWindowTitle("About Lobrix");
  AboutTexts texts = About();
  auto* column = new QVBoxLayout(this);

  auto* head = new QHBoxLayout;
  // The program's icon, when the desktop has it (an installed program).
  QIcon appIcon = QApplication::windowIcon();
  // A null icon, when no window icon is set for the application, leaves the product name alone in
  // the head row.
  if (!appIcon.isNull()) {
    auto* icon = new QLabel(this);
    icon->setPixmap(appIcon.pixmap(64, 64));
    head->addWidget(icon, 0, Qt::AlignTop);
  }
  auto* product = new QLabel(Q(texts.product), this);
  product->setObjectName("lblProduct");
  QFont big = product->font();
  // Scales the current size by 1.6, so a 10-point font becomes 16 points. The stretch factor of 1
  // used below gives the name the row's spare width beside the icon.
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  product->setFont(big);
  head->addWidget(product, 1);
  column->addLayout(head);

  auto* contact = Paragraph(texts.contact, this);
  contact->setObjectName("lblContact");
  column->addWidget(contact);
  auto* others = new QLabel("Other Tervane products:", this);
  others->setFont(QFont(others->font().family(), others->font().pointSize(), QFont::Bold));
  column->addWidget(others);
  for (const auto& p : texts.otherProducts) column->addWidget(Paragraph(p, this));

  auto* buttons = new QHBoxLayout;
  print_ = new QPushButton("Print", this);
  print_->setObjectName("cmdPrint");
  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("cmdOK");
  ok_->setDefault(true);
  buttons->addWidget(print_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  column->addLayout(buttons);
  setMinimumWidth(460);

  connect(print_, &QPushButton::clicked, this, [this] { PrintWindowImage(this); });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

// Presses on the push buttons are taken by the buttons and do not reach this handler. Any other
// press on the dialog accepts it, just as OK does.
void AboutWindow::mousePressEvent(QMouseEvent* event) {
  // A click anywhere but on a button closes the window.
  event->accept();
  accept();
}

}  // namespace lobrix::ui
