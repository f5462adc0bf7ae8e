// The program's version, set in one place: the project version of the build
// (MAJOR.MINOR.BUILD). The product text shows MAJOR.MINOR ("Lobrix v3.2"),
// the About window the build as well ("B.091"); `--version`, the Debian
// package and the metainfo's release carry all three numbers.
#pragma once

#include <string>

namespace lobrix {

// "3.2.91"
const char* ProgramVersion();
// "Lobrix v3.2"
std::string ProductName();
// "B.091"
std::string BuildLabel();

}  // namespace lobrix
