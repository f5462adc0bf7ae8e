// The documents of the Help menu: the user's guide and the new-features
// supplement, the readme, the maker's web site, and the About texts.
// Outside programs are reached through a DocumentOpener, so the rules here
// run without a desktop.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/program_folder.h"
#include "files/config_file.h"

namespace lobrix {

enum class ManualKind { UserGuide, NewFeatures };

inline constexpr const char* kManualFile = "CamMan4.pdf";
inline constexpr const char* kOldViewerManualFile = "CamMan3.pdf";
inline constexpr const char* kNewFeaturesFile = "CamSupp.pdf";
inline constexpr const char* kReadmeFile = "readme.doc";
inline constexpr const char* kReadmeDocumentName = "Readme.doc File";
inline constexpr const char* kMakerWebSite = "https://www.tervane.example/lobrix";

// The documents to try for `kind`, best first. A viewer of version 3.0 gets
// the manual made for it; when that file is not delivered, the current
// manual still opens.
std::vector<std::string> ManualCandidates(ManualKind kind, const std::string& viewerPath);

// The first of `names` found in one of `folders` (searched in order, names
// matched without regard to case); empty when none is there.
std::string FindDocument(const std::vector<std::string>& folders, const std::vector<std::string>& names);

// How documents and outside programs are started. Each returns an empty
// string when started, else the reason it was not.
class DocumentOpener {
 public:
  virtual ~DocumentOpener() = default;
  // `program` with one argument, never through a shell.
  virtual std::string StartProgram(const std::string& program, const std::string& argument) = 0;
  // A local file in the desktop's program for its kind.
  virtual std::string OpenFile(const std::string& path) = 0;
  // A web address in the desktop's browser.
  virtual std::string OpenAddress(const std::string& address) = 0;
};

// What the document commands use of the run.
struct HelpDocumentParts {
  ViewerPaths& paths;     // remembered viewer and browser, saved at exit
  bool& manualHintShown;  // once per run
  Dialogs& dialogs;
  DocumentOpener& opener;
};

// Opens the manual or the supplement, looked for in `folders` (the TEXT
// folders that may hold the manuals, best first). A remembered viewer that
// will not start is forgotten and the desktop's viewer used instead.
void OpenManual(const HelpDocumentParts& parts, ManualKind kind, const std::vector<std::string>& folders);

// Opens `address` in the remembered browser, else in the desktop's.
void OpenWebPage(const HelpDocumentParts& parts, const std::string& address);

// The readme as the text viewer shows it: each line preceded by CR LF.
// nullopt when the file is not there.
std::optional<std::string> ReadReadme(const ProgramFolder& folder);

// Reads the readme and hands it to `show` with its document name, or says
// that it is missing.
void ShowReadme(const ProgramFolder& folder, Dialogs& dialogs,
                const std::function<void(const std::string& text, const std::string& documentName)>& show);

// The About window's texts.
struct AboutTexts {
  std::string product;
  std::string contact;
  std::vector<std::string> otherProducts;  // one paragraph each
};
AboutTexts About();

}  // namespace lobrix
