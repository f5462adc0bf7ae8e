#include "base/version.h"

#include <cstdio>

// The build passes the numbers to this file alone, so a new version
// recompiles nothing else.
#ifndef LOBRIX_VERSION_MAJOR
#error "LOBRIX_VERSION_MAJOR, LOBRIX_VERSION_MINOR and LOBRIX_VERSION_BUILD come from CMakeLists.txt"
#endif

#define LOBRIX_TEXT(x) #x
#define LOBRIX_NUMBER_TEXT(x) LOBRIX_TEXT(x)

namespace lobrix {

const char* ProgramVersion() {
  return LOBRIX_NUMBER_TEXT(LOBRIX_VERSION_MAJOR) "." LOBRIX_NUMBER_TEXT(LOBRIX_VERSION_MINOR) "." LOBRIX_NUMBER_TEXT(
      LOBRIX_VERSION_BUILD);
}

std::string ProductName() {
  return "Lobrix v" LOBRIX_NUMBER_TEXT(LOBRIX_VERSION_MAJOR) "." LOBRIX_NUMBER_TEXT(LOBRIX_VERSION_MINOR);
}

std::string BuildLabel() {
  char text[16];
  std::snprintf(text, sizeof text, "B.%03d", LOBRIX_VERSION_BUILD);
  return text;
}

}  // namespace lobrix
