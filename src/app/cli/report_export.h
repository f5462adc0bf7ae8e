// The ASCII export of `lobrix-cli report --ascii OUT`: the report table as
// the results window holds it, written as the "Save as ASCII File" window
// would write it.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "analysis/make_output.h"
#include "reports/ascii_export.h"

namespace lobrix::cli {

// "csv" or "fixed", with "text" (keep words) and "columns" (one line per
// column), comma-separated; nullopt for an unknown word.
std::optional<AsciiOptions> ParseAsciiStyle(const std::string& style);
std::vector<std::string> SplitAt(const std::string& text, char separator);

// Writes the file atomically; false (with the reason on `err`) when it
// could not be written.
bool WriteAsciiExport(const OutputSeries& series, const CamTest& test, const OutputChoices& choices,
                      const std::string& path, const AsciiOptions& options, std::ostream& err);

}  // namespace lobrix::cli
