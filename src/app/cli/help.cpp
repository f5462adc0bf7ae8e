/*
 * Holds the help of every command and the program's exit statuses as constant tables, and prints
 * them in three shapes: a short usage line, one command's full help, and the program help, which
 * lists commands and, when asked, adds a manual-like section for each. Text goes out through
 * PrintLines, which keeps a synopsis's own line breaks and indents each further line, and
 * PrintWrapped, which fills words into lines of at most 79 characters under a lead. HelpOf finds a
 * command's entry by name, and UnknownOption checks an argument list against that entry's options.
 * The tables are the only data and never change, so the functions may be called in any order.
 */
#include "app/cli/help.h"

#include <algorithm>
#include <ostream>

#include "base/text.h"

namespace lobrix::cli {
namespace {

// What the statuses mean for every command; a command's own help says
// which of them it gives and when.
const std::vector<ExitHelp> kProgramExits = {
    {0, "success"},
    {1, "wrong arguments (an unknown command or option, a missing value), or arguments that do not fit the test "
        "(no such lobe, report or menu)"},
    {2, "a file could not be read or written, or the program folder could not be prepared"},
    {3, "nothing to give: a lobe could not be analysed, a graph or report has no data, or a question needed a person"},
    {4, "the output could not be written, or was written from incomplete input"},
};

// One entry per command: name, synopsis, one-line summary, description, options as spelling and
// text, and exit statuses. A space in an option's spelling marks it as taking a value ("--lobe N",
// "--format camdr|compcams|csv|json"), while "--json" takes none; UnknownOption relies on this. A
// '\n' in a synopsis starts a further line, which PrintLines indents.
const std::vector<CommandHelp> kCommands = {
    {"calc-menu",
     "calc-menu NUMBER [--json]",
     "a calculation menu as its file defines it",
     "Prints calculation menu NUMBER (1 graph, 2 report, 10, 11, 15, 16, 18, 19, 20, 35, 40 to 42, 65) as its file "
     "in the installation data's CALC folder defines it: outputs, rows, list entries and limits.",
     {{"--json", "print it as JSON"}},
     {{0, "printed"}, {1, "wrong arguments, or no menu has that number"}, {2, "the menu's file cannot be read"}}},
    {"card",
     "card FILE (--pdf OUT | --png OUT)",
     "print the cam card of a test",
     "Prints the cam card of the test in FILE as the card window prints it: a PDF page, or a PNG picture of the card "
     "alone.",
     {{"--pdf OUT", "write the printed page to the PDF file OUT"}, {"--png OUT", "write a picture of the card to OUT"}},
     {{0, "written"}, {1, "wrong arguments"}, {2, "FILE was not read"}, {4, "OUT could not be written"}}},
    {"catalogue",
     "catalogue refresh",
     "bring the catalogue of the test library up to date",
     "Reads the tests under the program folder's camdata folder that are new or changed since the last refresh into "
     "the catalogue (catalogue.sqlite in the program folder), drops the tests that are gone, and prints how many "
     "tests were added, changed, dropped and could not be read, then each unreadable file with its reason. A "
     "catalogue file that cannot be used is moved aside to catalogue.sqlite.damaged and built again.",
     {},
     {{0, "refreshed"}, {1, "wrong arguments"}, {2, "the catalogue could not be opened or written"}}},
    {"com-test",
     "com-test DEVICE",
     "loop-back test of a serial port",
     "Sends test bytes out of the serial port DEVICE and reads them back, as the Com Port Test window does; a paper "
     "clip joins sockets 2 and 3 of the port.",
     {},
     {{0, "the port talks correctly"}, {1, "wrong arguments, or the port does not talk correctly"}}},
    {"export",
     "export FILE --format camdr|compcams|csv|json [--lobe N] [--companions] OUT",
     "write a test's lobes as a cam file or as simulator lift tables",
     "Writes the test in FILE to OUT as a Cam Dr file (intake and exhaust), a Comp Cams file of one lobe, or the valve "
     "lift per crank degree for engine simulators (CSV or JSON).",
     {{"--format camdr|compcams|csv|json", "the kind of file written"},
      {"--lobe N", "the lobe, counted from 0 (default 0)"},
      {"--companions", "with a Cam Dr file, also write its \".des\" and \".msu\" companion files beside OUT"}},
     {{0, "written"},
      {1, "wrong arguments, or the test has no lobe N"},
      {2, "FILE was not read, or OUT could not be written"},
      {4, "a Cam Dr file was written from a test without both an intake and an exhaust lobe"}}},
    {"find",
     "find [--cam-number PATTERN] [--folder NAME] [--text WORDS] [--since DATE] [--until DATE] [--operator NAME]\n"
     "[--kind intake|exhaust] [--lift MIN:MAX] [--duration MIN:MAX] [--height .050|advertised] [--lsa MIN:MAX]\n"
     "[--similar-to FILE] [--limit N] [--csv|--json]",
     "search the catalogue of the test library",
     "Searches the catalogue made by \"catalogue refresh\"; the conditions given must all hold. Tests come newest "
     "first, or nearest the middle of the ranges given when a range is given. With --similar-to, the tests whose "
     "intake and exhaust lift, .050 duration and lobe separation are closest to FILE's come first. Lifts are in the "
     "unit of the preferences.",
     {{"--cam-number PATTERN", "cam number or file name; * stands for any run of characters, ? for one"},
      {"--folder NAME", "the folder under camdata"},
      {"--text WORDS", "every word must be in the comments"},
      {"--since DATE", "tested on DATE or later (10-15-26, 10/15/2026 or 2026-10-15)"},
      {"--until DATE", "tested on DATE or earlier"},
      {"--operator NAME", "the operator; * and ? as in PATTERN"},
      {"--kind intake|exhaust", "the lobe ranges concern lobes of this kind only"},
      {"--lift MIN:MAX", "a lobe's lift within MIN to MAX (either may be left out)"},
      {"--duration MIN:MAX", "the same lobe's duration within MIN to MAX"},
      {"--height .050|advertised", "the height --duration is taken at (default .050, 1 mm for metric tests)"},
      {"--lsa MIN:MAX", "lobe separation within MIN to MAX"},
      {"--similar-to FILE", "the tests most like the test FILE, nearest first"},
      {"--limit N", "at most N tests"},
      {"--csv", "print them as CSV"},
      {"--json", "print them as JSON"}},
     {{0, "printed"},
      {1, "wrong arguments"},
      {2, "the catalogue could not be opened, or FILE was not read"},
      {3, "no test found"}}},
    {"follower",
     "follower FILE OUT --type flat|roller|virtual-flat|virtual-roller|centre-pivot|end-pivot [--diameter X] "
     "[--radius X] [--ratio R]",
     "recompute a test for another follower",
     "Reads the test in FILE, sets the follower of both lobe kinds, recomputes the lift the new follower sees and "
     "writes the test to OUT.",
     {{"--type NAME", "the follower: flat, roller, virtual-flat, virtual-roller, centre-pivot or end-pivot"},
      {"--diameter X", "the follower's (or roller's) diameter"},
      {"--radius X", "the follower's crown radius"},
      {"--ratio R", "for a rocker follower: the rocker ratio (0.1 to 5)"}},
     {{0, "written"},
      {1, "wrong arguments"},
      {2, "FILE was not read, or OUT could not be written"},
      {3, "the rocker geometry does not close, or some lobes kept their lift"}}},
    {"graph",
     "graph FILE... --output NAME [--lobe N] (--pdf OUT | --png OUT | --svg OUT) [--bw]\n"
     "[--choice KEY=VALUE ...] [--summaries]",
     "draw a graph",
     "Draws the graph window's picture of the tests: the first FILE as the current test, the others as tests marked "
     "in the history. --pdf prints the whole page.",
     {{"--output NAME", "the graph type, as \"Int & Exh Cam Lift\""},
      {"--lobe N", "a lobe, counted from 0; its cylinder is graphed"},
      {"--pdf OUT", "write the printed page to the PDF file OUT"},
      {"--png OUT", "write a PNG picture to OUT"},
      {"--svg OUT", "write an SVG picture to OUT"},
      {"--bw", "black and white"},
      {"--choice KEY=VALUE", "KEY lift, velocity, acceleration or jerk: 0 graphs it; cylinders: 0 the first, 1 all"},
      {"--summaries", "show the test summaries beside the graph"}},
     {{0, "written"},
      {1, "wrong arguments, or the test has no lobe N"},
      {2, "the first FILE was not read"},
      {3, "nothing to graph"},
      {4, "OUT could not be written"}}},
    {"history",
     "history [--csv|--json]",
     "the test history as the Test History window shows it",
     "Prints the test history kept in the program folder's configuration.",
     {{"--csv", "print it as CSV"}, {"--json", "print it as JSON"}},
     {{0, "printed"}, {1, "wrong arguments"}}},
    {"import",
     "import CAMFILE OUT [--kind intake|exhaust] [--folder NAME] [--yes] [--lifter-type N] [--rocker-ratio I,E] "
     "[--lash I,E] [--centerline I,E]",
     "make a test of a cam file of another program or a lift list",
     "Reads a Cam Dr, Doctor Dr, Cam Pro Plus, Andrews, Comp Cams, S-96 or 360-line file, or a list of degrees and "
     "lifts, and writes it as the test OUT.",
     {{"--kind intake|exhaust", "the kind of the lobe of a one-lobe file (default intake)"},
      {"--folder NAME", "save the test as OUT under camdata/NAME of the program folder"},
      {"--yes", "replace an existing test OUT without asking"},
      {"--lifter-type N", "the lifter type: the setup's list index, 0 to 3 hydraulic, 4 to 8 solid"},
      {"--rocker-ratio I,E", "the intake and exhaust rocker ratios (one value serves both)"},
      {"--lash I,E", "the intake and exhaust valve lashes (one value serves both)"},
      {"--centerline I,E", "the installed centerlines, intake ATDC and exhaust BTDC (one value serves both)"}},
     {{0, "written"}, {1, "wrong arguments"}, {2, "CAMFILE was not read, or the test could not be written"}}},
    {"layouts",
     "layouts [--json]",
     "list the example and user cam layouts",
     "Prints the example and the user's cam layouts: cylinders, firing order and lobe names.",
     {{"--json", "print them as JSON"}},
     {{0, "printed"}, {1, "wrong arguments"}}},
    {"library",
     "library [FOLDER] [--csv|--json]",
     "the library's folders, or the tests of one of them",
     "Without FOLDER, prints the folders of the test library with the number of tests in each; with FOLDER, the tests "
     "in it as the Open window lists them.",
     {{"--csv", "print it as CSV"}, {"--json", "print it as JSON"}},
     {{0, "printed"}, {1, "wrong arguments"}, {2, "the library has no folder FOLDER"}}},
    {"new-from-specs",
     "new-from-specs OUT --lift L --open A --close B [--type 1|2|3] [--step 2] [--metric]",
     "create a test from cam specs",
     "Makes an intake and an exhaust lobe from the lift and the events at the checking height and writes them as the "
     "test OUT.",
     {{"--lift L", "the maximum lift"},
      {"--open A", "the opening event, degrees (-90 to 180)"},
      {"--close B", "the closing event, degrees (-90 to 180)"},
      {"--type 1|2|3", "the type of cam data (default 1)"},
      {"--step 2", "degrees between points: a created lobe is read every 2 degrees, and no other step is taken"},
      {"--metric", "the lift is in millimetres"}},
     {{0, "written"},
      {1, "wrong arguments"},
      {2, "OUT could not be written"},
      {3, "no lobe fits the specs"}}},
    {"print",
     "print FILE... --output NAME [--lobe N | --cylinders all|LIST] [--difference]\n"
     "[--include comments,conditions,cam,larger] --pdf OUT",
     "print a report as the results window would",
     "Prints report NAME of the tests to a PDF file: the first FILE is the current test, further files are compared "
     "with it.",
     {{"--output NAME", "the report, as \"Int Cam Data\""},
      {"--lobe N", "a lobe, counted from 0"},
      {"--cylinders all|LIST", "all cylinders, or those listed"},
      {"--difference", "with further files: add the \"Dif.\" columns"},
      {"--include LIST", "any of comments, conditions, cam and larger, joined by commas"},
      {"--pdf OUT", "the PDF file written"}},
     {{0, "written"},
      {1, "wrong arguments, no such report, or the test has no lobe N"},
      {2, "the first FILE was not read"},
      {3, "the report has no rows"},
      {4, "OUT could not be written"}}},
    {"probe",
     "probe DEVICE [--box quadrel|campro]",
     "connect to the box and print ten samples",
     "Connects to the interface box on the serial port DEVICE and prints ten readings of rotation and lift.",
     {{"--box quadrel|campro", "the box spoken to (default quadrel)"}},
     {{0, "printed"}, {1, "wrong arguments, DEVICE could not be opened, or the box did not answer"}}},
    {"record",
     "record DEVICE TESTFILE --lobe N [--tdc-method K] [--box quadrel|campro] [--yes|--no]",
     "record one lobe from the box into a test file",
     "Records lobe N from the interface box on DEVICE into the test in TESTFILE, as the recording window does, and "
     "saves the test. A question that needs a person ends the command with its text, unless --yes or --no answers "
     "it.",
     {{"--lobe N", "the lobe, counted from 0"},
      {"--tdc-method K", "the way TDC is found, 0 to 5"},
      {"--box quadrel|campro", "the box spoken to (default quadrel)"},
      {"--yes", "answer every question Yes"},
      {"--no", "answer every question No"}},
     {{0, "recorded and saved"},
      {1, "wrong arguments, DEVICE could not be opened, or the box stopped answering"},
      {2, "TESTFILE was not read or written, or it has no lobe N"},
      {3, "nothing was recorded, or a question needed a person"}}},
    {"report",
     "report FILE --output NAME [--lobe N] [--choice KEY=VALUE ...] [--csv|--json]\n"
     "[--ascii OUT [--ascii-style csv|fixed[,text][,columns]]]",
     "one report as a table",
     "Prints report NAME of the test in FILE as a table.",
     {{"--output NAME", "the report, as \"Int Cam Data\""},
      {"--lobe N", "the lobe, counted from 0 (default 0)"},
      {"--choice KEY=VALUE",
       "a report choice: lift, velocity, acceleration, jerk (0 includes it), trueUnits, rowStep, degreeLabels, "
       "smoothing, derivativeSmoothing, writingCamFile, camFileNotSmoothed, comparison, camCard"},
      {"--csv", "print it as CSV"},
      {"--json", "print it as JSON"},
      {"--ascii OUT", "also write the report's ASCII export to OUT"},
      {"--ascii-style STYLE", "the export's style: csv or fixed, then optionally ,text and ,columns"}},
     {{0, "printed"},
      {1, "wrong arguments, no such report, or the test has no lobe N"},
      {2, "FILE was not read"},
      {3, "the lobe could not be analysed"},
      {4, "the ASCII export could not be written"}}},
    {"resave",
     "resave IN OUT",
     "read a test file and write it again as Save As does",
     "Reads the test file IN as Open does and writes it to OUT as Save As does.",
     {},
     {{0, "written"},
      {1, "wrong arguments"},
      {2, "IN was not read, or OUT could not be written"},
      {4, "written, but IN ended early"}}},
    {"show",
     "show FILE [--json]",
     "read a test file as Open does and print it",
     "Reads the test file FILE as Open does and prints its specs, lobes and comments.",
     {{"--json", "print it as JSON"}},
     {{0, "printed"}, {1, "wrong arguments"}, {2, "FILE is not a test that can be read"}}},
    {"summary",
     "summary FILE... [--csv|--json]",
     "lobe summaries of tests (Compare Lobes table)",
     "Analyses every lobe of each test and prints the Compare Lobes table, one row per lobe (with a File column when "
     "there are several files).",
     {{"--csv", "print it as CSV"}, {"--json", "print it as JSON"}},
     {{0, "printed"}, {1, "wrong arguments"}, {2, "a FILE was not read"}, {3, "a lobe could not be analysed"}}},
    {"wheel",
     "wheel --type N --start TEXT --step DEG --duration DEG [--cam] [--intake]",
     "the degree-wheel readings the generator writes",
     "Prints the column of degree-wheel readings the generator writes, as the main screen's grid shows them.",
     {{"--type N", "degree wheel type: 0 (0-360), 1 (TDC-90-BDC-90), 2 (0-180-0)"},
      {"--start TEXT", "first reading as read off the wheel: \"40 BTDC\", \"20 ABDC\", \"60\", \"20 after\""},
      {"--step DEG", "degrees between readings, one of the Degree Steps list"},
      {"--duration DEG", "estimated duration, 150 to 500 in tens"},
      {"--cam", "the wheel is attached to the cam"},
      {"--intake", "the column of the first (intake) lobe, which starts a turn earlier past 339"}},
     {{0, "printed"}, {1, "wrong arguments, or readings that do not fit"}}},
};

// The option itself: "--lobe" of "--lobe N".
std::string_view OptionName(const OptionHelp& o) {
  std::string_view s = o.spelling;
  // find gives npos when the spelling has no space, and substr(0, npos) then keeps the whole
  // spelling, so "--json" stays "--json".
  return s.substr(0, s.find(' '));
}

// True when a value follows the option's name: "--lobe N" takes one, "--csv" none.
bool TakesValue(const OptionHelp& o) { return std::string_view(o.spelling).find(' ') != std::string_view::npos; }

// Lines of `text` after the first start under `indent`.
void PrintLines(std::ostream& out, std::string_view text, const char* first, const char* indent) {
  // Copies the text character by character and writes indent after each newline, so a synopsis's
  // own breaks are its only ones; no wrapping is done. With "usage: lobrix-cli " (18 characters)
  // and 18 spaces of indent, a second synopsis line starts under the command's name.
  out << first;
  for (char c : text) {
    out << c;
    if (c == '\n') out << indent;
  }
  out << "\n";
}

// `lead`, then `text` broken into lines of at most 79 characters, the
// further lines under the text's first.
void PrintWrapped(std::ostream& out, const std::string& lead, std::string_view text) {
  // Lines hold at most kWidth characters unless a single word is longer.
  constexpr size_t kWidth = 79;
  std::string line = lead;
  bool first = true;
  // Each pass takes the word from at up to the next space or the text's end, then steps past that
  // space; after the last word at becomes size + 1 and the loop ends. Empty text prints the lead
  // alone. Two spaces in a row give an empty word, which adds one space.
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    // A word that would push a line holding words past 79 characters sends that line out and
    // starts a new one of spaces as wide as the lead. The first word of a line is always taken, so
    // an overlong word overflows instead of looping forever.
    if (!first && line.size() + 1 + word.size() > kWidth) {
      out << line << "\n";
      line = std::string(lead.size(), ' ');
      first = true;
    }
    // No space before the first word, so the text starts right after the lead.
    line += first ? "" : " ";
    line += word;
    first = false;
    at = end + 1;
  }
  // The last, unfinished line is always written, even when it holds only the lead.
  out << line << "\n";
}

void PrintExits(std::ostream& out, const std::vector<ExitHelp>& exits, const char* indent) {
  // Each lead is indent, the status and two spaces, and PrintWrapped puts further lines under the
  // text: with indent "  status " and status 3 the lead is 12 characters, so a wrapped text
  // continues after 12 spaces.
  for (const auto& e : exits) PrintWrapped(out, indent + std::to_string(e.status) + "  ", e.text);
}

// Two passes: the first finds the longest spelling, the second pads every spelling to that width
// plus two so all texts start in one column. With "--csv" and "--json", width is 6, "--csv" gets 3
// spaces and "--json" 2, and both texts start at column 10 (2 + 6 + 2); wrapped lines fall under
// that column.
void PrintOptions(std::ostream& out, const std::vector<OptionHelp>& options) {
  size_t width = 0;
  for (const auto& o : options) width = std::max(width, std::string_view(o.spelling).size());
  for (const auto& o : options)
    PrintWrapped(out, "  " + std::string(o.spelling) + std::string(width + 2 - std::string_view(o.spelling).size(), ' '),
                 o.text);
}

// A command in the help of them all, laid out as a section of the manual
// page: its usage, what it does, its options and its exit statuses.
void PrintCommandSection(std::ostream& out, const CommandHelp& help) {
  // The section of one command in the full program help; each part is set off by a blank line.
  out << "\nCommand " << help.name << ":\n";
  // The synopsis follows "  lobrix-cli ", and any further synopsis line starts after six spaces.
  PrintLines(out, help.synopsis, "  lobrix-cli ", "      ");
  out << "\n";
  // The description is wrapped with two spaces before every line.
  PrintWrapped(out, "  ", help.description);
  // Commands with no options, such as resave, get no options block and no blank line for it.
  if (!help.options.empty()) {
    out << "\n";
    PrintOptions(out, help.options);
  }
  out << "\n";
  // Each status line starts "  status " and its number.
  PrintExits(out, help.exits, "  status ");
}

}  // namespace

// Returns the table itself; being a namespace-scope constant, it lives for the whole run, so
// references to it stay valid.
const std::vector<CommandHelp>& CommandHelpTable() { return kCommands; }

// Linear search by exact name; returns a pointer into kCommands, or nullptr when no entry has that
// name, which callers must check before use.
const CommandHelp* HelpOf(std::string_view name) {
  for (const auto& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

void PrintCommandUsage(std::ostream& out, const CommandHelp& help) {
  // Only the synopsis, after "usage: lobrix-cli ", with further lines indented to match that
  // prefix's 18 characters.
  PrintLines(out, help.synopsis, "usage: lobrix-cli ", "                  ");
}

void PrintCommandHelp(std::ostream& out, const CommandHelp& help) {
  // The full help of one command: the usage line names the program-wide --home option, the
  // description is wrapped without indent, then the options under a heading when there are any,
  // then every exit status.
  PrintLines(out, help.synopsis, "Usage: lobrix-cli [--home DIR] ", "                  ");
  out << "\n";
  PrintWrapped(out, "", help.description);
  if (!help.options.empty()) {
    out << "\nOptions:\n";
    PrintOptions(out, help.options);
  }
  out << "\nExit status:\n";
  PrintExits(out, help.exits, "  ");
}

// Lists the names in `commands` in the order given, not in the order of kCommands. A name with no
// entry still gets a line, reading "(no help written)", but no section when `all` is set.
void PrintProgramHelp(std::ostream& out, const std::vector<std::string>& commands, bool all) {
  out << "Usage: lobrix-cli [--home DIR] COMMAND [ARGS...]\n"
         "  or:  lobrix-cli [--home DIR] COMMAND --help\n"
         "  or:  lobrix-cli --help | --version\n"
         "\n"
         "Analyses camshaft lobe tests without a display.\n"
         "\n"
         "Options:\n"
         "  --home DIR   use DIR as the program folder (default: ~/.local/share/lobrix,\n"
         "               or $XDG_DATA_HOME/lobrix when that is set)\n"
         "  -h, --help   show this help; after a COMMAND, that command's help\n"
         "  --version    show the version\n"
         "\n"
         "Commands:\n";
  // Names are padded to the longest plus two: with "graph" and "calc-menu" the width is 9, so
  // "graph" gets 6 spaces and both summaries start in one column.
  size_t width = 0;
  for (const auto& name : commands) width = std::max(width, name.size());
  for (const auto& name : commands) {
    const CommandHelp* help = HelpOf(name);
    out << "  " << name << std::string(width + 2 - name.size(), ' ') << (help ? help->summary : "(no help written)")
        << "\n";
  }
  out << "\nExit status:\n";
  // The program-wide meanings of the statuses; each command's own help says which it gives.
  PrintExits(out, kProgramExits, "  ");
  // Without `all`, the help ends with a pointer to the per-command help.
  if (!all) {
    out << "\nlobrix-cli COMMAND --help shows a command's usage, options and exit statuses.\n";
    return;
  }
  // With `all`, a full section follows for every listed command that has an entry, in the same
  // order as the list.
  for (const auto& name : commands)
    if (const CommandHelp* help = HelpOf(name)) PrintCommandSection(out, *help);
}

// Returns the first argument starting with "--" that names none of the command's options, or an
// empty string when every one is known. Names must match exactly, so "--lobe=3" is returned as
// unknown. Arguments not starting with "--", such as files, numbers or "-h", are passed over.
std::string UnknownOption(const CommandHelp& help, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (!StartsWith(args[i], "--")) continue;
    auto known = std::find_if(help.options.begin(), help.options.end(),
                              [&](const OptionHelp& o) { return OptionName(o) == args[i]; });
    if (known == help.options.end()) return args[i];
    // The value of a value-taking option is skipped even when it starts with "--": for find,
    // "--text --x" takes "--x" as the text and does not report it. A value-taking option given
    // last steps i past the end, which ends the loop.
    if (TakesValue(*known)) ++i;
  }
  return {};
}

}  // namespace lobrix::cli
