// The field moves every input screen shares: Enter goes to the next field,
// Up and Down to the previous and next one; a drop-down list keeps its choice
// when Up or Down leaves it.
#pragma once

#include <QObject>
#include <QWidget>
#include <vector>

namespace lobrix::ui {

class FieldKeys : public QObject {
  Q_OBJECT

 public:
  // `fields` in the order the keys walk through them; hidden or disabled
  // fields are passed over.
  FieldKeys(std::vector<QWidget*> fields, QObject* parent);

  void Add(QWidget* field);

  // The text boxes and drop-down lists of `window` in its tab order.
  static std::vector<QWidget*> FieldsInTabOrder(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Move(QWidget* from, int step);

  std::vector<QWidget*> fields_;
};

}  // namespace lobrix::ui
