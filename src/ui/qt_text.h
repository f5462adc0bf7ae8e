// Texts between the engine (CR or CR LF line breaks, as the files hold them)
// and Qt (LF).
#pragma once

#include <QString>
#include <string>

namespace lobrix::ui {

inline QString Q(const std::string& s) {
  QString q = QString::fromStdString(s);
  q.replace("\r\n", "\n");
  q.replace('\r', '\n');
  return q;
}

inline std::string CrLf(const QString& text) {
  QString t = text;
  t.replace("\r\n", "\n");
  t.replace('\n', "\r\n");
  return t.toStdString();
}

}  // namespace lobrix::ui
