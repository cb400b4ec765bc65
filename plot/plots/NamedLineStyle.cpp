#include "plot/plots/NamedLineStyle.h"

#include "plot/chart/ChartModel.h"
#include "plot/chart/ConfigDataLabels.h"
#include "utilities/config/ConfigurationSection.h"

// The stored form is the chart layer's limit line style record; a line read
// from it is always shown, whatever visibility was written.
bool ReadNamedLineStyle(const ConfigurationSection* section, const char* name, Line& line) {
  if (!section) return false;
  LimitLineStyle style(name);
  if (!style.Load(*section)) return false;
  line.SetVisible(true);
  line.SetPattern(style.pattern);
  line.SetWidth(style.width);
  line.SetColor(style.color);
  return true;
}

void WriteNamedLineStyle(ConfigurationSection* section, const char* name, const Line& line) {
  if (!section) return;
  LimitLineStyle style(name);
  style.pattern = line.GetPattern();
  style.color = line.GetColor();
  style.width = line.GetWidth();
  style.visible = line.IsVisible();
  style.Save(*section);
}
