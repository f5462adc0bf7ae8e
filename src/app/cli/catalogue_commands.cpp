// lobrix-cli catalogue and find: the catalogue of the test library, refreshed
// and searched from the command line.
#include <iostream>

#include "app/cli/cli.h"
#include "app/cli/table_output.h"
#include "base/text.h"
#include "catalogue/catalogue.h"
#include "catalogue/search_fields.h"
#include "setup/preferences.h"

namespace lobrix::cli {
namespace {

// Opens the catalogue and reports on err. A notice is printed even when opening succeeds; the
// problem text is printed only when it fails. The optional is returned as it is, so callers only
// test it.
std::optional<Catalogue> OpenCatalogue(const ProgramFolder& folder, const Preferences& prefs, std::ostream& err) {
  std::string notice, problem;
  std::optional<Catalogue> c = Catalogue::Open(folder, prefs, notice, problem);
  if (!notice.empty()) err << "lobrix-cli: " << notice << "\n";
  if (!c) err << "lobrix-cli: " << problem << "\n";
  return c;
}

// Accepts exactly one argument, "refresh"; anything else gives status 1. Status 2 means the
// catalogue could not be opened or Refresh threw. On success the summary line comes first, then
// one line per unreadable file.
int CatalogueCommand(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err) {
  static const char* kUsage = "usage: lobrix-cli catalogue refresh\n";
  if (args.size() != 1 || args[0] != "refresh") {
    err << kUsage;
    return 1;
  }
  Preferences prefs;
  ReadPreferences(folder, prefs);
  std::optional<Catalogue> c = OpenCatalogue(folder, prefs, err);
  if (!c) return 2;
  try {
    const RefreshCounts n = c->Refresh();
    out << RefreshSummaryText(n) << "\n";
    // Unreadable files go to out, not err, and do not change the exit status.
    for (const auto& u : n.unreadable) out << "Unreadable: " << u.path << ": " << u.reason << "\n";
  } catch (const std::exception& e) {
    err << "lobrix-cli: the catalogue " << c->FilePath() << " could not be refreshed: " << e.what() << "\n";
    return 2;
  }
  return 0;
}

// "MIN:MAX", either side may be left out (not both).
bool ParseRange(const std::string& text, FigureRange& range) {
  // Splits at the first colon and hands both halves to ParseFigureRange. Given() refuses a bare
  // ":", so "0.4:" sets only the minimum, while "0.4" with no colon fails.
  const size_t colon = text.find(':');
  return colon != std::string::npos && ParseFigureRange(text.substr(0, colon), text.substr(colon + 1), range) &&
         range.Given();
}

int Find(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static const char* kUsage =
      "usage: lobrix-cli find [--cam-number PATTERN] [--folder NAME] [--text WORDS] [--since DATE] [--until DATE]\n"
      "                       [--operator NAME] [--kind intake|exhaust] [--lift MIN:MAX] [--duration MIN:MAX]\n"
      "                       [--height .050|advertised] [--lsa MIN:MAX] [--similar-to FILE] [--limit N] "
      "[--csv|--json]\n";
  SearchRequest r;
  Format format = Format::Text;
  std::string similarTo;
  // Every option that takes a value gets it through TakeValue, which moves i past the value. Any
  // unknown word, including a bare positional one, prints the usage and gives status 1. A repeated
  // option overwrites the earlier value.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    auto next = [&] { return TakeValue(args, i, v); };
    bool ok = true;
    if (a == "--csv") {
      format = Format::Csv;
    } else if (a == "--json") {
      format = Format::Json;
    } else if (a == "--cam-number") {
      // The comma expression stores the value and yields true, so ok only records whether a value
      // followed.
      ok = next() && (r.camNumber = v, true);
    } else if (a == "--folder") {
      ok = next() && (r.folder = v, true);
    } else if (a == "--text") {
      ok = next() && (r.words = v, true);
    } else if (a == "--operator") {
      ok = next() && (r.operatorName = v, true);
    } else if (a == "--since" || a == "--until") {
      // An empty DateKey means the text is not a date. Only dates get this extra message ahead of
      // the usage.
      ok = next() && !DateKey(v).empty();
      if (ok)
        (a == "--since" ? r.since : r.until) = v;
      else
        err << "lobrix-cli: " << a << ": a date is month-day-year (10-15-26, 10/15/2026) or 2026-10-15\n";
    } else if (a == "--kind") {
      ok = next() && (v == "intake" || v == "exhaust");
      if (ok) r.kind = v == "intake" ? LobeKind::Intake : LobeKind::Exhaust;
    } else if (a == "--lift") {
      ok = next() && ParseRange(v, r.lift);
    } else if (a == "--duration") {
      ok = next() && ParseRange(v, r.duration);
    } else if (a == "--lsa") {
      ok = next() && ParseRange(v, r.lobeSeparation);
    } else if (a == "--height") {
      ok = next() && (v == ".050" || v == "advertised");
      if (ok) r.height = v == ".050" ? SearchHeight::Standard : SearchHeight::Advertised;
    } else if (a == "--similar-to") {
      // An empty value is refused because an empty similarTo later means an ordinary search.
      ok = next() && !v.empty() && (similarTo = v, true);
    } else if (a == "--limit") {
      // The text must read back as ShortNumber of its parsed value and lie from 1 to 1000000. For
      // example, "50" passes, while "0" fails the range.
      ok = next() && StartsWithNumber(v) && ShortNumber(ParseLeadingNumber(v)) == Trim(v) &&
           ParseLeadingNumber(v) >= 1 && ParseLeadingNumber(v) <= 1000000;
      if (ok) r.limit = static_cast<int>(ParseLeadingNumber(v));
    } else {
      ok = false;
    }
    if (!ok) {
      err << kUsage;
      return 1;
    }
  }
  // The order is chosen only after every option is parsed, so it can depend on the whole request.
  r.order = DefaultOrder(r);

  Preferences prefs;
  ReadPreferences(folder, prefs);
  std::optional<Catalogue> c = OpenCatalogue(folder, prefs, err);
  if (!c) return 2;
  std::vector<SearchHit> hits;
  try {
    // For --similar-to, the file is read on its own first. Its figures, the other filters and its
    // catalogue-relative path then go to Similar. A file that cannot be read stops the command
    // with status 2 and the read's reason.
    if (!similarTo.empty()) {
      CatalogueRead read = ReadForCatalogue(similarTo, folder, prefs);
      if (!read.test) {
        err << "lobrix-cli: " << similarTo << ": " << read.reason << "\n";
        return 2;
      }
      hits = c->Similar(FiguresOf(*read.test), r, c->RelativePath(similarTo));
    } else {
      hits = c->Search(r);
    }
  } catch (const std::exception& e) {
    err << "lobrix-cli: the catalogue " << c->FilePath() << " could not be searched: " << e.what() << "\n";
    return 2;
  }
  // No hits gives status 3. The message tells an empty catalogue apart from a search that matched
  // nothing.
  if (hits.empty()) {
    err << (c->TestCount() == 0 ? "lobrix-cli: the catalogue is empty: lobrix-cli catalogue refresh fills it\n"
                                : "lobrix-cli: no test found\n");
    return 3;
  }
  // The closeness column is shown for a similarity search or when the order is by closeness.
  const bool closeness = !similarTo.empty() || r.order == SearchOrder::Closeness;
  Table table;
  table.push_back(HitTitles(closeness));
  for (const SearchHit& h : hits) table.push_back(HitRow(h, closeness));
  PrintTable(table, format, out);
  return 0;
}

const Register kCatalogue{
    {"catalogue", "catalogue refresh   bring the catalogue of the test library up to date", CatalogueCommand}};
const Register kFind{{"find", "find [--cam-number PATTERN] ... [--similar-to FILE]   search the catalogue", Find}};

}  // namespace
}  // namespace lobrix::cli
