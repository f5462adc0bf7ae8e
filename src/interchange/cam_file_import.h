// Reading a cam file of another program into a test: which kind of file it
// is (the cam files of other programs, then lift lists), its lobes as the
// test's lobes 0 (intake) and 1 (exhaust), the lift and file-centerline
// specs that place them on the engine cycle, and the file's lobe
// separation. Files are read in memory, whole.
#pragma once

#include <optional>
#include <string>

#include "base/dialogs.h"
#include "interchange/cam_file_detect.h"
#include "model/test_facts.h"

namespace lobrix {

// The detection of the cam-file Parts, then lift lists for a file no rule
// took (or an Andrews-looking first line without a ramp partner).
CamFileDetection DetectImportFile(const std::string& path, Dialogs& dialogs, DetectMessages messages);

// A file to import, as its detection named it.
struct CamFileSource {
  std::string path;
  CamFileType type = CamFileType::None;
  std::string typeText;  // the name shown: "Cam Dr", "Lift List", ...
  int lobes = 1;         // lobes the file holds: 2 for Cam Dr, Cam Pro Plus and two-column lift lists
  bool TwoLobes() const { return lobes == 2; }
};
// nullopt when the file is no cam file.
std::optional<CamFileSource> CamFileSourceOf(const std::string& path, Dialogs& dialogs, DetectMessages messages);

// "Type of Cam Data" for a source and the kind row (0 intake); nullopt for
// a type text of none of the known kinds. I-? lists, which have no code of
// their own, take the S-96 codes: the same one-number-a-line layout on the
// same route through the analysis; two-lobe lift lists take the Cam Dr code.
std::optional<DataType> CamDataTypeFor(const CamFileSource& source, int kindRow);

struct CamFileReadRequest {
  int kindChoice = 0;  // one-lobe files: 0 intake, otherwise exhaust
  int pair = 1;        // Cam Pro Plus: the lobe pair, from 1
};

struct CamFileReadResult {
  bool ok = false;
  int status = 0;             // kCamFileMissing when a file was missing
  double lobeSeparation = 0;  // L, cam degrees
  std::string comment;        // the comment of a Cam Pro Plus file
};

// Reads the lobes into `test` (lobes 0 and 1, named for the test's hand
// cylinder) and writes their maximum-lift and file-centerline specs. A file
// that cannot be read, or stops short, is reported; `test` may then hold
// part of the import, so callers read into a copy.
CamFileReadResult ReadCamFileLobes(CamTest& test, const CamFileSource& source, const CamFileReadRequest& request,
                                   LiftUnit unit, Dialogs& dialogs);

}  // namespace lobrix
