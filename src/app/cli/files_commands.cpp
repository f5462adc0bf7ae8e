// lobrix-cli show and resave: the test file reader and writer in batch mode.
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/cli/cli.h"
#include "app/cli/session.h"
#include "base/clock.h"
#include "base/dialogs.h"
#include "files/test_file.h"
#include "model/test_facts.h"
#include "setup/cylinder_offsets.h"
#include "setup/preferences.h"
#include "shell/app_context.h"

namespace lobrix::cli {
namespace {

// Points are numbered from 1 to pointCount inclusive. Each one becomes a [degree, lift] pair,
// taken from the measured copy when `measured` is set.
nlohmann::ordered_json Points(const LobeData& l, bool measured) {
  nlohmann::ordered_json a = nlohmann::ordered_json::array();
  for (int j = 1; j <= l.pointCount; ++j) {
    const LobePoint& p = measured ? l.MeasuredPoint(j) : l.Point(j);
    a.push_back({JsonText(p.degree), JsonText(p.lift)});
  }
  return a;
}

// Builds the JSON form of a read test with keys in insertion order. The cylinder offsets are
// worked out once for the whole test, and each lobe's offset is then looked up by the cylinder
// number in its name.
nlohmann::ordered_json TestJson(const CamTest& t, const ReadResult& r) {
  nlohmann::ordered_json o;
  o["version"] = VersionText(r.version);
  o["lobeCount"] = t.lobeCount;
  o["currentLobe"] = t.currentLobe;
  o["testTime"] = JsonText(t.testTime);
  o["testDate"] = JsonText(t.testDate);
  nlohmann::ordered_json specs = nlohmann::ordered_json::array();
  for (const auto& v : t.specs.Values()) specs.push_back(JsonText(v));
  o["specs"] = specs;
  nlohmann::ordered_json lobes = nlohmann::ordered_json::array();
  const OffsetResult offsets = CylinderOffsets(t);
  for (int i = 0; i < t.lobeCount; ++i) {
    const LobeData& l = t.Lobe(i);
    nlohmann::ordered_json lobe;
    lobe["name"] = JsonText(l.name);
    // Cam degrees from cylinder 1 by the layout's firing order; null where
    // the layout places no such cylinder.
    lobe["cylinderOffset"] = nullptr;
    const int cylinder = CylinderOfName(l.name);
    // If the offsets are not Ok, the value stays null. If several entries share the cylinder, the
    // last one wins. The lobe's kind picks the intake or the exhaust value.
    for (const auto& c : offsets.offsets)
      if (offsets.Ok() && c.cylinder == cylinder)
        lobe["cylinderOffset"] = (KindOfLobe(l) == LobeKind::Intake ? c.intake : c.exhaust) + 0.0;  // no "-0.0"
    lobe["points"] = Points(l, false);
    // The measured key appears only when the test holds a measured copy.
    if (HasMeasuredCopy(t)) lobe["measured"] = Points(l, true);
    nlohmann::ordered_json summary = nlohmann::ordered_json::array();
    for (const auto& s : l.summary.texts) summary.push_back(JsonText(s));
    lobe["summary"] = summary;
    lobes.push_back(lobe);
  }
  o["lobes"] = lobes;
  o["comments"] = JsonText(t.comments);
  o["spareText2"] = JsonText(t.spareText2);
  o["spareText3"] = JsonText(t.spareText3);
  o["testPath"] = JsonText(t.testPath);
  o["headPath"] = JsonText(t.headPath);
  o["enginePath"] = JsonText(t.enginePath);
  o["changed"] = t.changed;
  return o;
}

// `metric`: the unit the lifts are held in after reading. Opening converts a
// test saved in the other unit, so this is the preferences' unit, not the
// marker the file was saved with.
void PrintTest(const CamTest& t, const ReadResult& r, bool metric, std::ostream& out) {
  // Writes a fixed-width label block, then one line per lobe with its point count and degree
  // range. The lobe's non-empty summary entries follow on indented lines.
  out << "File:         " << r.path << "\n";
  out << "Version:      " << VersionText(r.version) << "\n";
  out << "Test time:    " << t.testTime << "\n";
  out << "Test date:    " << t.testDate << "\n";
  out << "Type of data: " << t.Spec(kDataType) << "\n";
  out << "Lift unit:    " << (metric ? "millimetres" : "inches")
      << (r.conversion != UnitConversion::None ? " (converted on reading)" : "") << "\n";
  out << "Lobes:        " << t.lobeCount << (HasMeasuredCopy(t) ? " (with measured copy)" : "") << "\n";
  for (int i = 0; i < t.lobeCount; ++i) {
    const LobeData& l = t.Lobe(i);
    out << "  " << i << "  " << l.name << ": " << l.pointCount << " points";
    // The degree range runs from the first point to the last and is left out for a lobe with no
    // points.
    if (l.pointCount > 0) out << ", " << l.Point(1).degree << " to " << l.Point(l.pointCount).degree;
    out << "\n";
    // Blank summary entries are skipped. A label whose first character is the terminator, so an
    // empty label, is replaced by "Entry k".
    for (int k = 0; k < kSummaryCount; ++k)
      if (!l.summary[k].empty())
        out << "       " << (*LobeSummary::Label(k) ? LobeSummary::Label(k) : "Entry " + std::to_string(k)) << ": "
            << l.summary[k] << "\n";
  }
  out << "Quick summary: lift " << t.Spec(kQuickIntakeLift) << ", duration " << t.Spec(kQuickIntakeDuration)
      << " / lift " << t.Spec(kQuickExhaustLift) << ", duration " << t.Spec(kQuickExhaustDuration) << "\n";
  // A newline is added only when the comments do not already end with one, so the next label
  // always starts its own line.
  out << "Comments:\n" << t.comments << (t.comments.empty() || t.comments.back() == '\n' ? "" : "\n");
  out << "Head path:    " << t.headPath << "\n";
  out << "Engine path:  " << t.enginePath << "\n";
}

// Takes one file plus an optional --json, in any order; anything else gives status 1. A failed
// read gives status 2 with no message here.
int Show(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  bool json = false;
  std::string file;
  for (const auto& a : args) {
    if (a == "--json") {
      json = true;
    } else if (file.empty()) {
      file = a;
    } else {
      err << "usage: lobrix-cli show FILE [--json]\n";
      return 1;
    }
  }
  // Also catches a call with only --json.
  if (file.empty()) {
    err << "usage: lobrix-cli show FILE [--json]\n";
    return 1;
  }
  Session s(folder, err);
  ReadResult r = ReadTest(s.ctx, ReadMode::Named, file);
  if (!r.Ok()) return 2;
  if (json)
    out << TestJson(s.ctx.test, r).dump(2) << "\n";
  else
    PrintTest(s.ctx.test, r, s.ctx.prefs.metric, out);
  return 0;
}

// Needs exactly IN and OUT; the output stream is unused. Status 2 covers both a failed read and a
// failed write.
int Resave(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  if (args.size() != 2) {
    err << "usage: lobrix-cli resave IN OUT\n";
    return 1;
  }
  Session s(folder, err);
  ReadResult r = ReadTest(s.ctx, ReadMode::Named, args[0]);
  if (!r.Ok()) return 2;
  WriteResult w = WriteTest(s.ctx, WriteTarget::SaveAs, args[1]);
  if (!w.ok) return 2;
  // Written, but from a file that ended early: the copy is complete in form
  // only, which a batch must be able to tell.
  return r.endedEarly.empty() ? 0 : 4;
}

const Register kShow{{"show", "show FILE [--json]    read a test file as Open does and print it", Show}};
const Register kResave{
    {"resave", "resave IN OUT         read a test file and write it again as Save As does (status 4: IN ended early)",
     Resave}};

}  // namespace
}  // namespace lobrix::cli
