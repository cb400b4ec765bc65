// Arbitrary bytes as the plot settings file (glplotconfig.xml): the camera,
// the 3D and 2D plots and their styles are set from it as the plot views
// do, written back and the written document read again; every element is
// also read with the shared readers of colours, fonts, vectors and
// rotations. Nothing may crash, hang or raise anything out of the engine.
// LSAN_OPTIONS=suppressions=fuzz/lsan_libraries.supp:fast_unwind_on_malloc=0:
// fontconfig keeps its configuration until the process ends (the full
// unwinder at each allocation records the stack that names it).
#include <cstddef>
#include <cstdint>
#include <string>

#include "glplot/base/Quaternion.h"
#include "glplot/base/Vector3D.h"
#include "glplot/camera/Camera.h"
#include "glplot/fonts/FontInfo.h"
#include "glplot/plots/Plot2D.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/settings/ConfigObj.h"

namespace {

using namespace OvPlot;

void ReadEverywhere(const ConfigNode& node, int depth, int& budget) {
  if (!node.IsValid() || depth > 24 || --budget < 0) return;  // the engine reads only nodes it found
  FontInfo font;
  InitFontInfoFromConfig(node, font);
  Vector3D v;
  InitVector3DFromConfig(node, v);
  Quaternion q;
  InitQuaternionFromConfig(node, q);
  (void)GetAttributeColor(node, "Color");
  for (auto it = node.BeginNodes(); it != node.EndNodes(); ++it) ReadEverywhere(*it, depth + 1, budget);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  ConfigObj config;
  if (!config.Parse(std::string(reinterpret_cast<const char*>(data), size))) return 0;
  int budget = 4096;
  ReadEverywhere(config.RootNode(), 0, budget);
  const ConfigNode root = config.RootNode();
  const ConfigNode plot = GetPlotConfigNode(&config);
  Camera camera;
  if (root.IsValid() && root.HasChild("Camera")) camera.InitFromConfig(root.GetChild("Camera"));
  Plot3D plot3D(&camera);
  Plot2D plot2D;
  if (plot.IsValid()) {
    plot3D.InitFromConfig(plot);
    plot2D.InitFromConfig(plot);
  }
  ConfigObj written;
  ConfigNode top = written.AddNode("PlotSettings");
  ConfigNode cameraNode = top.AddChild("Camera");
  camera.SaveToConfig(cameraNode);
  ConfigNode plotNode = top.AddChild("Plot");
  plot3D.SaveToConfig(plotNode);
  plot2D.SaveToConfig(plotNode);
  ConfigObj again;
  again.Parse(written.ToString());
  return 0;
}
