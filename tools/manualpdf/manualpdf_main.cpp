// lobrix-manualpdf: turns one of our Markdown manuals into a PDF document
// at build time, with Qt's own text layout and PDF writer, so building the
// manuals needs nothing beyond what the program itself is built with.
//
//   lobrix-manualpdf INPUT.md OUTPUT.pdf "Document title"
//
// Each top-level chapter after the first starts on a new page; the pages are
// numbered at the foot.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>

namespace {

void ChaptersOnNewPages(QTextDocument& doc) {
  bool first = true;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() != 1) continue;
    if (!first) {
      QTextCursor cursor(block);
      QTextBlockFormat format = block.blockFormat();
      format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      cursor.setBlockFormat(format);
    }
    first = false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: lobrix-manualpdf INPUT.md OUTPUT.pdf TITLE\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  QFile input(QString::fromLocal8Bit(argv[1]));
  if (!input.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "lobrix-manualpdf: cannot read %s\n", argv[1]);
    return 1;
  }
  QString markdown = QString::fromUtf8(input.readAll());

  QTextDocument doc;
  doc.setDefaultFont(QFont("DejaVu Serif", 10));
  doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
  doc.setMetaInformation(QTextDocument::DocumentTitle, QString::fromUtf8(argv[3]));
  if (doc.isEmpty()) {
    std::fprintf(stderr, "lobrix-manualpdf: %s holds no text\n", argv[1]);
    return 1;
  }
  ChaptersOnNewPages(doc);

  QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
  writer.setTitle(QString::fromUtf8(argv[3]));
  writer.setCreator("Lobrix");
  writer.setResolution(300);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  // print() lays the text out with its own margins and page numbers.
  doc.print(&writer);
  return 0;
}
