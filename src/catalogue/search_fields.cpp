/*
 * Turns the search form's text fields into a SearchRequest, and search hits back into table rows.
 * RequestFromFields trims the text fields, checks the two dates with DateKey and the three figure
 * ranges with ParseFigureRange, and stops at the first bad field with a message in `problem`.
 * Giving any range switches the order to Closeness. HitTitles and HitRow must stay in step: both
 * add the Closeness column only when `closeness` is set.
 */
#include "catalogue/search_fields.h"

#include "base/text.h"

namespace lobrix {
namespace {

// A plain number: what the leading-number reader takes is the whole text.
bool PlainNumber(const std::string& text, double& value) {
  const std::string t = Trim(text);
  if (!StartsWithNumber(t)) return false;
  value = ParseLeadingNumber(t);
  // Allows one optional sign, then digits and at most one point, so "1.5e2", "1.2.3" or "12in"
  // fail even where a leading number reads; a lone "-" or "." fails because no digit was seen.
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9')
      digits = true;
    else if (t[i] == '.' && !point)
      point = true;
    else
      return false;
  }
  return digits;
}

bool Side(const std::string& text, std::optional<double>& v) {
  // A blank side is no bound and is accepted with `v` left empty, so "" to "1.2" gives only a
  // maximum.
  if (Trim(text).empty()) return true;
  double value = 0;
  if (!PlainNumber(text, value)) return false;
  v = value;
  return true;
}

// A figure the analysis did not give shows as an empty cell, not as zero.
std::string Lift(const std::optional<double>& v) { return v ? FormatPattern(*v, "###.0000") : std::string(); }
std::string Degrees(const std::optional<double>& v) { return v ? FormatPattern(*v, "####.00") : std::string(); }

}  // namespace

bool ParseFigureRange(const std::string& min, const std::string& max, FigureRange& range) {
  FigureRange r;
  if (!Side(min, r.min) || !Side(max, r.max)) return false;
  // Equal bounds pass; min 2 with max 1 fails. `range` is written only on success, so a failed
  // parse leaves the caller's range as it was.
  if (r.min && r.max && *r.min > *r.max) return false;
  range = r;
  return true;
}

SearchOrder DefaultOrder(const SearchRequest& r) {
  return r.lift.Given() || r.duration.Given() || r.lobeSeparation.Given() ? SearchOrder::Closeness : SearchOrder::Date;
}

std::optional<SearchRequest> RequestFromFields(const SearchFields& f, std::string& problem) {
  problem.clear();
  SearchRequest r;
  r.camNumber = Trim(f.camNumber);
  r.folder = Trim(f.folder);
  r.words = Trim(f.words);
  r.operatorName = Trim(f.operatorName);
  // Dates are stored as typed, not in DateKey form; DateKey serves here only to reject text it
  // cannot read as a date.
  for (const auto& [name, text, target] : {std::tuple{"Since", &f.since, &r.since}, {"Until", &f.until, &r.until}}) {
    const std::string t = Trim(*text);
    if (t.empty()) continue;
    if (DateKey(t).empty()) {
      problem = std::string(name) + ": " + t + " is no date (month-day-year, or year-month-day)";
      return std::nullopt;
    }
    *target = t;
  }
  if (f.kind != KindChoice::Any) r.kind = f.kind == KindChoice::Intake ? LobeKind::Intake : LobeKind::Exhaust;
  const struct {
    const char* name;
    const std::string& min;
    const std::string& max;
    FigureRange& range;
  } ranges[] = {{"Lift", f.liftMin, f.liftMax, r.lift},
                {"Duration", f.durationMin, f.durationMax, r.duration},
                {"Lobe separation", f.lsaMin, f.lsaMax, r.lobeSeparation}};
  for (const auto& g : ranges) {
    if (!ParseFigureRange(g.min, g.max, g.range)) {
      problem = std::string(g.name) + ": give numbers, the smaller first";
      return std::nullopt;
    }
  }
  r.height = f.height;
  // Any given figure range sorts hits by closeness; with none, they sort by date.
  r.order = DefaultOrder(r);
  return r;
}

std::vector<std::string> HitTitles(bool closeness) {
  std::vector<std::string> t = {"File",    "Cam Number", "Date",    "Operator", "Int Lift",
                                "Int Dur", "Exh Lift",   "Exh Dur", "Lobe Sep."};
  if (closeness) t.push_back("Closeness");
  return t;
}

std::vector<std::string> HitRow(const SearchHit& hit, bool closeness) {
  const CatalogueTest& t = hit.test;
  std::vector<std::string> row = {t.path,
                                  t.camNumber,
                                  t.testDate,
                                  t.operatorName,
                                  Lift(t.intakeLift),
                                  Degrees(t.intakeDuration050),
                                  Lift(t.exhaustLift),
                                  Degrees(t.exhaustDuration050),
                                  Degrees(t.lobeSeparation)};
  // A hit without a closeness still gets an empty cell, so the row keeps the length of
  // HitTitles(true).
  if (closeness) row.push_back(hit.closeness ? FormatPattern(*hit.closeness, "###0.00") : std::string());
  return row;
}

}  // namespace lobrix
