/*
 * Locates and fills the per-user program folder. Paths are resolved under a root one component at
 * a time without regard to case. The root comes from the command line or the environment.
 * Installation data found near the executable is copied in for any file the folder does not have
 * yet. PopulateProgramFolder resolves each target through ResolveCaseInsensitive, so an existing
 * file whose name differs only in case is kept rather than copied a second time.
 */
#include "base/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/text.h"

#ifndef LOBRIX_SOURCE_INSTALL_DIR
// An empty default means there is no built-in path, and FindInstallationData skips it.
#define LOBRIX_SOURCE_INSTALL_DIR ""
#endif
#ifndef LOBRIX_PREFIX_INSTALL_DIR
#define LOBRIX_PREFIX_INSTALL_DIR ""
#endif

namespace fs = std::filesystem;

namespace lobrix {

std::string ResolveCaseInsensitive(const std::string& root, const std::string& relative) {
  std::string rel = relative;
  for (char& c : rel)
    if (c == '\\') c = '/';
  fs::path current(root);
  bool exists = true;
  size_t start = 0;
  // The loop runs once past the last separator so the final component is handled; setting start to
  // size()+1 ends it. "a/b" yields "a", then "b".
  while (start <= rel.size()) {
    size_t slash = rel.find('/', start);
    std::string part = rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    start = slash == std::string::npos ? rel.size() + 1 : slash + 1;
    // Empty parts from doubled or leading separators, and "." parts, add nothing to the path.
    if (part.empty() || part == ".") continue;
    // Once one component is missing, none below it can exist, so the rest are appended as written
    // without listing any folder.
    if (exists) {
      std::error_code ec;
      fs::path exact = current / part;
      if (fs::exists(exact, ec)) {
        current = exact;
        continue;
      }
      bool found = false;
      // A folder that cannot be read sets ec and ends the scan, so the part counts as missing.
      for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
        if (EqualsIgnoreCase(it->path().filename().string(), part)) {
          current = it->path();
          found = true;
          break;
        }
      }
      if (found) continue;
      exists = false;
    }
    current /= part;
  }
  return current.string();
}

std::string DefaultProgramFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/lobrix";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/lobrix";
}

std::string FindInstallationData(const std::string& exePath) {
  std::error_code ec;
  fs::path exeDir = fs::path(exePath).parent_path();
  std::vector<fs::path> candidates = {exeDir / "install", exeDir / ".." / "share" / "lobrix" / "install"};
  if (*LOBRIX_PREFIX_INSTALL_DIR) candidates.emplace_back(LOBRIX_PREFIX_INSTALL_DIR);
  if (*LOBRIX_SOURCE_INSTALL_DIR) candidates.emplace_back(LOBRIX_SOURCE_INSTALL_DIR);
  // Candidates are tried in order, and the first with a TEXT subfolder wins, so a folder next to
  // the executable comes before the built-in paths.
  for (const auto& c : candidates)
    if (fs::is_directory(c / "TEXT", ec)) return fs::weakly_canonical(c, ec).string();
  return {};
}

std::string PopulateProgramFolder(const std::string& root, const std::string& installDir) {
  std::error_code ec;
  fs::create_directories(root, ec);
  if (ec) return "cannot create " + root + ": " + ec.message();
  if (installDir.empty()) return {};
  // An iteration error ends the loop and is reported after it; a copy error returns at once.
  for (fs::recursive_directory_iterator it(installDir, ec), end; !ec && it != end; it.increment(ec)) {
    fs::path rel = fs::relative(it->path(), installDir, ec);
    if (ec) break;
    // Placeholders that keep empty folders in version control stay behind.
    if (it->path().filename() == ".gitkeep") continue;
    fs::path target = fs::path(ResolveCaseInsensitive(root, rel.string()));
    if (it->is_directory()) {
      fs::create_directories(target, ec);
    } else if (!fs::exists(target, ec)) {
      fs::copy_file(it->path(), target, ec);
    }
    if (ec) return "cannot copy " + it->path().string() + " to " + target.string() + ": " + ec.message();
  }
  if (ec) return "cannot read " + installDir + ": " + ec.message();
  return {};
}

std::string TakeHomeArgument(std::vector<std::string>& args) {
  std::string home;
  // i advances only when nothing was erased, so back-to-back options are all seen and the last
  // --home wins. A final "--home" with no value stays in args.
  for (size_t i = 0; i < args.size();) {
    if (args[i] == "--home" && i + 1 < args.size()) {
      home = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    } else if (StartsWith(args[i], "--home=")) {
      home = args[i].substr(7);
      args.erase(args.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  return home;
}

}  // namespace lobrix
