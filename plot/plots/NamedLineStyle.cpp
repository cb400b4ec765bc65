#include "plot/plots/NamedLineStyle.h"

#include <string>

#include "plot/chart/ChartModel.h"
#include "plot/views/NamedColors.h"
#include "utilities/config/ConfigurationSection.h"

namespace {
std::string Key(const char* stem, const char* name) { return std::string(stem) + (name ? name : ""); }
constexpr int kBlack = 6;
}  // namespace

bool ReadNamedLineStyle(const ConfigurationSection* section, const char* name, Line& line) {
  if (!section) return false;
  const std::string patternKey = Key("LimitLine", name);
  if (!section->HasKey(patternKey.c_str())) return false;
  int pattern = 0, width = 1, colour = static_cast<int>(OvPlot::GetRGB(static_cast<OvPlot::Color>(kBlack)));
  section->ReadInt(patternKey.c_str(), pattern);
  const std::string widthKey = Key("LimitLineWidth", name), colourKey = Key("LimitColor", name);
  if (section->HasKey(widthKey.c_str())) section->ReadInt(widthKey.c_str(), width);
  if (section->HasKey(colourKey.c_str())) section->ReadInt(colourKey.c_str(), colour);
  line.SetVisible(true);
  line.SetPattern(pattern);
  line.SetWidth(width);
  line.SetColor(static_cast<COLORREF>(colour));
  return true;
}

void WriteNamedLineStyle(ConfigurationSection* section, const char* name, const Line& line) {
  if (!section) return;
  section->WriteInt(Key("LimitLine", name).c_str(), line.GetPattern());
  section->WriteInt(Key("LimitColor", name).c_str(), static_cast<int>(line.GetColor()));
  section->WriteInt(Key("LimitLineWidth", name).c_str(), line.GetWidth());
  section->WriteBool(Key("LimitLineVisible", name).c_str(), line.IsVisible());
}
