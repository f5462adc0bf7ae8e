// The program folder: one per-user folder that holds everything the program
// keeps "in the program folder" (settings, the current test, installation
// data, test data). Names are kept as written ("LXCURDAT.QVX",
// "TEXT/help3.txt") and looked up without regard to case.
#pragma once

#include <string>
#include <vector>

namespace lobrix {

// Finds `relative` (with "/" or "\" separators) under `root`, matching each
// component without regard to case. When no such file exists, returns the
// path as written (with the case of the components that do exist), so that
// it can be created.
std::string ResolveCaseInsensitive(const std::string& root, const std::string& relative);

class ProgramFolder {
 public:
  ProgramFolder() = default;
  explicit ProgramFolder(std::string root) : root_(std::move(root)) {}

  const std::string& Root() const { return root_; }

  // Path of a file in the program folder, e.g. Path("\\LXCURDAT.QVX") or
  // Path("TEXT/help3.txt").
  std::string Path(const std::string& relative) const { return ResolveCaseInsensitive(root_, relative); }

 private:
  std::string root_;
};

// The folder named by `--home DIR`, else $XDG_DATA_HOME/lobrix, else
// ~/.local/share/lobrix.
std::string DefaultProgramFolder();

// Where the installation data lies for an executable at `exePath`: an
// "install" folder next to it, the install prefix's share folder, or the
// source tree the program was built from. Empty when none is found.
std::string FindInstallationData(const std::string& exePath);

// Copies every file of `installDir` that the program folder does not have
// yet (creating folders as needed). Returns an empty string on success,
// else a description of what failed.
std::string PopulateProgramFolder(const std::string& root, const std::string& installDir);

// Takes "--home DIR" (or "--home=DIR") out of the arguments and returns DIR,
// or an empty string when it is not given.
std::string TakeHomeArgument(std::vector<std::string>& args);

}  // namespace lobrix
