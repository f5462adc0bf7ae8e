// lobrix-cli graph: the graph window's picture drawn headlessly through the
// same renderer, to a PDF page, a PNG or an SVG file.
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

#include "app/cli/cli.h"
#include "app/cli/headless_app.h"
#include "app/cli/session.h"
#include "base/text.h"
#include "files/test_file.h"
#include "graphs/graph_model.h"
#include "ui/graphs/graph_renderer.h"

namespace lobrix::cli {
namespace {

// Printed whole by Graph after any argument list ParseArgs refuses; only a bad --choice gets its
// own message before it.
constexpr const char* kUsage =
    "usage: lobrix-cli graph FILE... --output NAME [--lobe N] (--pdf OUT | --png OUT | --svg OUT) [--bw]\n"
    "                        [--choice KEY=VALUE ...] [--summaries]\n"
    "  The first FILE is graphed as the current test, the others as tests marked in the history.\n"
    "  NAME: the graph type (\"Int & Exh Cam Lift\"). N: lobe index from 0 (its cylinder is graphed).\n"
    "  KEY: lift, velocity, acceleration, jerk (0 = graph it), cylinders (0 first, 1 all)\n";

// Pictures of the command line: the size of the graph window's picture.
constexpr int kPictureWidth = 1100;
// The PNG and SVG pictures are this many pixels; the PDF path does not use these two and prints on
// a Letter page instead.
constexpr int kPictureHeight = 700;

// None until one of --pdf, --png or --svg is seen; ParseArgs refuses a second one and requires one
// by the end.
enum class Target { None, Pdf, Png, Svg };

struct GraphArgs {
  // Every argument not starting with "--", in the order given; the first is the current test.
  std::vector<std::string> files;
  std::string name;
  // -1 means no --lobe was given, and Graph then keeps the cylinder choice held in `choice`.
  int lobe = -1;
  Target target = Target::None;
  std::string out;
  PrintStyle style = PrintStyle::Colour;
  bool summaries = false;
  // Filled by --choice through SetGraphChoice; Graph copies it into the build request and sets its
  // graphType from `name`.
  GraphChoice choice;
};

// Empty when set, else the message.
std::string SetGraphChoice(GraphChoice& c, const std::string& key, const std::string& value) {
  const std::string text = Trim(value);
  const double v = ParseLeadingNumber(text);
  // whole holds only when the trimmed text starts with a number that has no fraction and reads
  // back exactly as ShortNumber writes it, so text after the number is refused. The order of
  // kItems gives the index into include: lift 0, velocity 1, acceleration 2, jerk 3.
  const bool whole = StartsWithNumber(text) && v == std::floor(v) && ShortNumber(v) == text;
  static const char* const kItems[] = {"lift", "velocity", "acceleration", "jerk"};
  for (size_t i = 0; i < 4; ++i) {
    if (key != kItems[i]) continue;
    // Only 0 or 1 is taken: "jerk=0" sets include[3] to 0, while "jerk=2" or "jerk=0.5" return
    // this message.
    if (!whole || v < 0 || v > 1) return "choice \"" + key + "=" + value + "\" must be 0 or 1";
    c.include[i] = static_cast<int>(v);
    return {};
  }
  if (key == "cylinders") {
    if (!whole || v < 0 || v > 1) return "choice \"" + key + "=" + value + "\" must be 0 or 1";
    // 0 picks the first cylinder, 1 all of them.
    c.cylinders = v == 0 ? CylinderChoice::First : CylinderChoice::All;
    return {};
  }
  // The key matched none of the five names; the empty string is kept for success.
  return "unknown choice \"" + key + "\"";
}

bool ParseArgs(const std::vector<std::string>& args, GraphArgs& g, std::ostream& err) {
  // Defaults before any --choice: lift 0, the other three 1. By the usage text 0 graphs an item,
  // so only lift is graphed unless told otherwise.
  g.choice.include = {0, 1, 1, 1};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // i is captured by reference, so TakeValue can step it past the value it takes; a false return
    // means the value is missing.
    auto next = [&](std::string& v) { return TakeValue(args, i, v); };
    std::string v;
    if (a == "--output") {
      if (!next(g.name)) return false;
    } else if (a == "--lobe") {
      if (!next(v) || !StartsWithNumber(v)) return false;
      // The leading number is floored, so "2.7" gives lobe 2.
      g.lobe = NarrowToInt(FloorInt(ParseLeadingNumber(v)));
    } else if (a == "--pdf" || a == "--png" || a == "--svg") {
      // A second output option ends parsing as wrong arguments.
      if (g.target != Target::None || !next(g.out)) return false;
      g.target = a == "--pdf" ? Target::Pdf : a == "--png" ? Target::Png : Target::Svg;
    } else if (a == "--bw") {
      g.style = PrintStyle::BlackAndWhite;
    } else if (a == "--summaries") {
      g.summaries = true;
    } else if (a == "--choice") {
      size_t eq = 0;
      // Splits at the first '=', so "lift=0" gives key "lift" and value "0"; a value without '='
      // fails with no message of its own.
      if (!next(v) || (eq = v.find('=')) == std::string::npos) return false;
      std::string problem = SetGraphChoice(g.choice, v.substr(0, eq), v.substr(eq + 1));
      if (!problem.empty()) {
        err << "lobrix-cli: " << problem << "\n";
        return false;
      }
    } else if (!StartsWith(a, "--")) {
      g.files.push_back(a);
    } else {
      return false;
    }
  }
  // A file, a graph type and an output target are all required.
  return !g.files.empty() && !g.name.empty() && g.target != Target::None;
}

// The title a test gets on the graph: its file name, as a history row
// holds it (16 characters at most).
std::string GraphTitleOf(const std::string& path) {
  // substr keeps shorter names whole; "/tests/IntakeCamNumber1234.tst" gives "IntakeCamNumber1".
  return std::filesystem::path(path).filename().string().substr(0, 16);
}

// Called only for PNG and SVG, since Graph prints PDFs itself, so any target other than Png is
// written as SVG. Both draw the same kPictureWidth by kPictureHeight picture through
// DrawGraphAndLegend; the 15 in style matches the background Graph sets on the view.
bool WritePicture(const GraphArgs& g, const Graph& graph, const GraphView& view, const TimingShifts& shifts) {
  const QRectF area(0, 0, kPictureWidth, kPictureHeight);
  const ui::RenderStyle style{g.style, 15};
  const QString out = QString::fromStdString(g.out);
  if (g.target == Target::Png) {
    // RGB32 has no alpha, and the image is filled white first because a new QImage holds undefined
    // pixels.
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    ui::DrawGraphAndLegend(p, area, graph, view, shifts, style);
    // The painter is ended before saving so every stroke is in the image.
    p.end();
    return image.save(out, "PNG");
  }
  QSvgGenerator svg;
  svg.setFileName(out);
  svg.setSize(QSize(kPictureWidth, kPictureHeight));
  svg.setViewBox(area);
  svg.setTitle("Lobrix graph");
  QPainter p;
  // A failed begin, such as when the file cannot be opened, returns false before drawing;
  // otherwise the result of end is the result.
  if (!p.begin(&svg)) return false;
  ui::DrawGraphAndLegend(p, area, graph, view, shifts, style);
  return p.end();
}

// Exit statuses: 1 for bad arguments or a lobe past the test's last, 2 when the first file is not
// read, 3 without a message when there is nothing to graph, 4 when the output is not written, 0
// after a line counting curve groups and data sets.
int Graph(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  GraphArgs g;
  if (!ParseArgs(args, g, err)) {
    err << kUsage;
    return 1;
  }
  // Held until return so that text can be drawn; it is null, and nothing is made, when an
  // application already runs.
  auto app = HeadlessApplication();
  Session s(folder, err);
  ReadResult r = ReadTest(s.ctx, ReadMode::Named, g.files[0]);
  if (!r.Ok()) {
    err << "lobrix-cli: " << g.files[0] << ": not read\n";
    return 2;
  }
  // Only the upper bound is checked here; -1 means no lobe was asked for.
  if (g.lobe >= s.ctx.test.lobeCount) {
    err << "lobrix-cli: the test has lobes 0 to " << s.ctx.test.lobeCount - 1 << "\n";
    return 1;
  }
  GraphBuildRequest request;
  request.choice = g.choice;
  request.choice.graphType = g.name;
  if (g.lobe >= 0) {
    request.choice.cylinders = CylinderChoice::Listed;
    // The cylinder is lobe / 2 + 1: lobes 0 and 1 give "1", lobe 5 gives "3".
    request.choice.cylinderList = std::to_string(g.lobe / 2 + 1);
  }
  // The first file is the unmarked current-test row, each further file a marked row.
  std::vector<GraphHistoryRow> history{{g.files[0], GraphTitleOf(g.files[0]), false}};
  for (size_t i = 1; i < g.files.size(); ++i) history.push_back({g.files[i], GraphTitleOf(g.files[i]), true});
  // BuildGraph calls this to read a marked test when it needs one; a failed read gives nullopt
  // rather than ending the command.
  auto load = [&](const std::string& path) -> std::optional<CamTest> {
    CamTest t;
    if (!ReadTest(t, ReadMode::OtherTest, path, folder, s.ctx.prefs, s.dialogs).Ok()) return std::nullopt;
    return t;
  };
  TimingShifts shifts;
  GraphBuildResult built =
      BuildGraph(s.ctx.test, history, request, s.ctx.prefs, s.ctx.analysis, s.dialogs, load, shifts);
  if (built.nothingToGraph || built.noDataSet) return 3;
  GraphView view;
  view.metric = s.ctx.prefs.metric;
  view.display.background = 15;
  // Rescale works on the built graph and the view before either output draws them.
  Rescale(built.graph, view);

  bool written = false;
  if (g.target == Target::Pdf) {
    QPdfWriter pdf(QString::fromStdString(g.out));
    // A Letter page at 600 dots per inch, with a header from the preferences' two title lines, the
    // test's name and folder, page 1, and the current date and time.
    pdf.setPageSize(QPageSize(QPageSize::Letter));
    pdf.setResolution(600);
    pdf.setTitle("Lobrix graph");
    ui::PrintedGraph printed;
    std::string name, folderName;
    SplitTestPath(s.ctx.test.testPath, name, folderName);
    const QDateTime now = QDateTime::currentDateTime();
    printed.header = {s.ctx.prefs.titleLine1,
                      s.ctx.prefs.titleLine2,
                      name,
                      s.ctx.prefs.FolderTermOrDefault(),
                      folderName,
                      1,
                      HeaderDate(now.date().year(), now.date().month(), now.date().day()),
                      HeaderTime(now.time().hour(), now.time().minute())};
    printed.prefs = {s.ctx.prefs.Item(Preferences::PrintedGraphWidth),
                     s.ctx.prefs.Item(Preferences::DotMatrixPrinter) != 0};
    printed.includeSummaries = g.summaries;
    const int pages = ui::PrintGraphPages(pdf, built.graph, view, shifts, g.style, printed);
    // Zero pages printed counts as a failure to write.
    written = pages > 0;
  } else {
    written = WritePicture(g, built.graph, view, shifts);
  }
  if (!written) {
    err << "lobrix-cli: " << g.out << ": could not be written\n";
    return 4;
  }
  out << g.out << ": " << built.graph.groups.size() << " curve groups, " << built.graph.sets.size() << " data sets\n";
  return 0;
}

// Built at program start, it hands Register the command's name, its one-line help and Graph.
const Register kGraph{
    {"graph", "graph FILE... --output NAME [--lobe N] (--pdf OUT | --png OUT | --svg OUT) [--bw]   draw a graph",
     Graph}};

}  // namespace
}  // namespace lobrix::cli
