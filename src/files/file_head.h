// Reading only the beginning of a file: the quick specs of a test and the
// library's lists need a few lines of files that may be large.
#pragma once

#include <optional>
#include <string>

namespace lobrix {

// The first `lines` lines of a file (or all of it when shorter), read in
// pieces so that a large file is not read whole for a few lines. CR, LF and
// CR LF each end one line. nullopt when the file cannot be read.
std::optional<std::string> ReadFileHead(const std::string& path, int lines);

}  // namespace lobrix
