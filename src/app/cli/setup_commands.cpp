// lobrix-cli layouts: the example and user cam layouts, as the Test/Cam
// setup's cam design list offers them.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/cli/cli.h"
#include "app/cli/session.h"
#include "base/text.h"
#include "model/lobe_naming.h"
#include "model/test_facts.h"
#include "setup/cam_layouts.h"
#include "setup/cylinder_offsets.h"

namespace lobrix::cli {
namespace {

// One layout as listed: its cylinder count, firing order and lobe names as read back from a test
// set up with it, and either its cylinder offsets or the offset error.
struct LayoutView {
  std::string name;
  bool example = false;
  int cylinders = 0;
  std::string firingOrder;
  std::vector<std::string> lobeNames;
  OffsetResult offsets;
};

// The layout as a test recorded with the electronics takes it: all its
// cylinders, lobes named from the layout text.
LayoutView View(const LayoutRecord& layout, bool example, CamTest& test) {
  // The same CamTest serves every layout, so each call first applies its layout and sets the data
  // type and cylinders before anything is read back.
  ApplyLayout(layout, test);
  SetDataType(test, DataType::Electronics);
  test.SetSpec(kCylindersToTest, "0");
  return {layout.name,          example, ArrangementOf(test).cylinders, test.Spec(kFiringOrder), LayoutLobeNames(test),
          CylinderOffsets(test)};
}

nlohmann::ordered_json Json(const LayoutView& v) {
  nlohmann::ordered_json o;
  o["name"] = JsonText(v.name);
  o["source"] = v.example ? "example" : "user";
  o["cylinders"] = v.cylinders;
  o["firingOrder"] = JsonText(v.firingOrder);
  o["lobes"] = v.lobeNames;
  // Each layout object carries either an offsets array or an error text, never both.
  if (v.offsets.Ok()) {
    nlohmann::ordered_json offsets = nlohmann::ordered_json::array();
    for (const auto& c : v.offsets.offsets)
      offsets.push_back({{"cylinder", c.cylinder}, {"intake", c.intake}, {"exhaust", c.exhaust}});
    o["offsets"] = offsets;
  } else {
    o["error"] = v.offsets.error;
  }
  return o;
}

int Layouts(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The only argument accepted is a lone --json; anything else prints the usage and exits 1.
  bool json = args.size() == 1 && args[0] == "--json";
  if (!args.empty() && !json) {
    err << "usage: lobrix-cli layouts [--json]\n";
    return 1;
  }
  auto test = std::make_unique<CamTest>();
  std::vector<LayoutView> views;
  // Example layouts come before user layouts, each set in the order ReadLayouts returns them.
  for (const auto& r : ReadLayouts(folder, kExampleLayoutsFile)) views.push_back(View(r, true, *test));
  for (const auto& r : ReadLayouts(folder, kUserLayoutsFile)) views.push_back(View(r, false, *test));
  if (json) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const auto& v : views) a.push_back(Json(v));
    out << a.dump(2) << "\n";
    return 0;
  }
  for (const auto& v : views) {
    // Text form: a line such as "NAME (user): 8 cylinders, firing order ...", then an indented
    // line of lobe names and, when offsets fail, the offset error.
    out << v.name << " (" << (v.example ? "example" : "user") << "): " << v.cylinders << " cylinders, firing order "
        << v.firingOrder << "\n  lobes:";
    for (size_t i = 0; i < v.lobeNames.size(); ++i) out << (i ? ", " : " ") << v.lobeNames[i];
    out << "\n";
    if (!v.offsets.Ok()) out << "  " << v.offsets.error << "\n";
  }
  return 0;
}

const Register kLayouts{{"layouts", "layouts [--json]      list the example and user cam layouts", Layouts}};

}  // namespace
}  // namespace lobrix::cli
