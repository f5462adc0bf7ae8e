/*
 * Opens the help documents, web pages and the readme, and builds the About texts. A remembered
 * program is tried first; if it fails to start it is cleared, and the desktop opener is used,
 * repeating for as long as the user asks to try again. Manual names are tried in order across the
 * given folders, matching file names without regard to case.
 */
#include "shell/help_documents.h"

#include "base/text.h"
#include "base/text_file.h"
#include "base/version.h"

namespace lobrix {
namespace {

const char* const kManualHint =
    "When finished viewing the manual in Acrobat, click in the [x] box in the upper right corner of Acrobat to return "
    "to the Lobrix.";

std::string ProblemRunning(const std::string& document, const std::string& reason) {
  return "Problem running  " + document + "  ." + reason;
}

// Starts the remembered program with `argument`; when it will not start it
// is forgotten, so the desktop's own program serves from now on. True when
// the remembered program took the argument.
bool StartRemembered(const HelpDocumentParts& parts, std::string& program, const std::string& argument,
                     const std::string& problemPrefix, const std::string& fallbackNote) {
  // An empty program means none is remembered, so the caller goes straight to the desktop opener.
  if (program.empty()) return false;
  std::string reason = parts.opener.StartProgram(program, argument);
  if (reason.empty()) return true;
  parts.dialogs.Message(problemPrefix + reason + "  " + fallbackNote);
  // The program string refers to the caller's stored path, so clearing it keeps later calls on the
  // desktop opener.
  program.clear();
  return false;
}

// Any failure of the desktop to open `subject` is said with the system's
// reason, and the user may try again (after setting a program up, say).
template <typename Open>
void OpenUntilDeclined(const HelpDocumentParts& parts, const std::string& subject, const std::string& what,
                       const std::string& title, Open open) {
  for (;;) {
    // An empty reason means the document opened. The question defaults to No, so anything but Yes
    // ends the loop.
    std::string reason = open();
    if (reason.empty()) return;
    if (parts.dialogs.Question(ProblemRunning(subject, reason) + "  Do you want to try to find " + what + " again?",
                               title, QuestionButtons::YesNo, Answer::No) != Answer::Yes)
      return;
  }
}

}  // namespace

std::vector<std::string> ManualCandidates(ManualKind kind, const std::string& viewerPath) {
  if (kind == ManualKind::NewFeatures) return {kNewFeaturesFile};
  // A viewer path containing "3.0" tries the older viewer's manual first, then the usual manual.
  if (viewerPath.find("3.0") != std::string::npos) return {kOldViewerManualFile, kManualFile};
  return {kManualFile};
}

std::string FindDocument(const std::vector<std::string>& folders, const std::vector<std::string>& names) {
  // Names are the outer loop, so the first name found in any folder wins over later names. Empty
  // folder entries are skipped.
  for (const auto& name : names)
    for (const auto& folder : folders) {
      if (folder.empty()) continue;
      std::string path = ResolveCaseInsensitive(folder, name);
      if (FileExists(path)) return path;
    }
  return {};
}

void OpenManual(const HelpDocumentParts& parts, ManualKind kind, const std::vector<std::string>& folders) {
  std::vector<std::string> names = ManualCandidates(kind, parts.paths.viewer);
  // The hint about closing the viewer is shown once, and only then is the flag set.
  if (!parts.manualHintShown) {
    parts.dialogs.Message(kManualHint);
    parts.manualHintShown = true;
  }
  std::string path = FindDocument(folders, names);
  if (path.empty()) {
    // With no folders, the message names the TEXT folder; otherwise it names the first folder
    // searched.
    std::string where = folders.empty() ? std::string("the TEXT folder") : folders.front();
    parts.dialogs.Message(ProblemRunning(names.front(), "The document was not found in " + where + "."));
    return;
  }
  // With no '/' in the path, find_last_of gives npos and the whole path becomes the name.
  std::string document = path.substr(path.find_last_of('/') + 1);
  if (StartRemembered(parts, parts.paths.viewer, path, ProblemRunning(document, ""),
                      "The desktop's own PDF viewer will be used instead."))
    return;
  OpenUntilDeclined(parts, document, "Acrobat Reader", "Try Finding Acrobat Reader Again?",
                    [&] { return parts.opener.OpenFile(path); });
}

void OpenWebPage(const HelpDocumentParts& parts, const std::string& address) {
  // The return hint is shown on every call, unlike the manual's one-time hint.
  parts.dialogs.Message("When you are finished viewing the '" + address +
                        "' web site, click on the [X] box in the upper right corner to return to the Lobrix.");
  if (StartRemembered(parts, parts.paths.browser, address,
                      "The web browser " + parts.paths.browser + " could not be started: ",
                      "The desktop's own browser will be used instead."))
    return;
  OpenUntilDeclined(parts, address, "the web browser", "Try Finding the Web Browser Again?",
                    [&] { return parts.opener.OpenAddress(address); });
}

std::optional<std::string> ReadReadme(const ProgramFolder& folder) {
  std::optional<std::string> bytes = ReadFileBytes(folder.Path(kReadmeFile));
  if (!bytes) return std::nullopt;
  std::string text;
  // Each line is prefixed with CRLF, so the text starts with a line break and ends without one.
  for (const auto& line : SplitLines(*bytes)) text += "\r\n" + line;
  return text;
}

void ShowReadme(const ProgramFolder& folder, Dialogs& dialogs,
                const std::function<void(const std::string& text, const std::string& documentName)>& show) {
  std::optional<std::string> text = ReadReadme(folder);
  if (!text) {
    dialogs.Message("Readme.doc file not found.");
    return;
  }
  // The text goes to the caller's show function with the fixed document name; this function
  // displays nothing itself apart from the missing-file message.
  show(*text, kReadmeDocumentName);
}

AboutTexts About() {
  AboutTexts t;
  // The product name and build label are joined by a run of spaces.
  t.product = ProductName() + "      " + BuildLabel();
  // A fixed block of contact lines, each ended with a newline except the last.
  t.contact =
      "Tervane Engine Software\n"
      "4410 Dyno Row, Suite 12\n"
      "Springfield\n"
      "Phone (555) 555-0134\n"
      "support@tervane.example\n"
      "www.tervane.example";
  // Two fixed descriptions of other products are shown with the About texts.
  t.otherProducts = {
      "Tervane Spring Check records valve spring force against installed height on the same bench interface box as "
      "the cam tester, and reports seat and open pressures, spring rate and coil bind.  Its tests are kept in a "
      "history of their own, beside your cam tests.",
      "Tervane Flow Log takes cylinder head airflow at each valve lift, corrects it to standard conditions and graphs "
      "it against the lift curves measured with Lobrix, so you can see how a cam profile makes use of the port.",
  };
  return t;
}

}  // namespace lobrix
