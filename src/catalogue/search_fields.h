// The catalogue search as people type it: the texts of the Find Tests
// window's fields (and of lobrix-cli find's options) made into a request,
// and a found test as the rows of a result list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"

namespace lobrix {

enum class KindChoice { Any, Intake, Exhaust };

struct SearchFields {
  std::string camNumber, folder, words, since, until, operatorName;
  KindChoice kind = KindChoice::Any;
  std::string liftMin, liftMax, durationMin, durationMax;
  SearchHeight height = SearchHeight::Standard;
  std::string lsaMin, lsaMax;
};

// A range from its two texts, either of which may be blank; false when a
// text given is no plain number or the minimum lies above the maximum.
bool ParseFigureRange(const std::string& min, const std::string& max, FigureRange& range);

// A search with a range given is ordered by closeness, else newest first.
SearchOrder DefaultOrder(const SearchRequest& request);

// The request, sorted by closeness when a range is given (else newest
// first); empty with `problem` naming the field that does not read, e.g.
// "Since: 10/45/26 is no date (month-day-year, or year-month-day)".
std::optional<SearchRequest> RequestFromFields(const SearchFields& fields, std::string& problem);

// The columns of a result list; with `closeness` the last is "Closeness".
std::vector<std::string> HitTitles(bool closeness);
std::vector<std::string> HitRow(const SearchHit& hit, bool closeness);

}  // namespace lobrix
