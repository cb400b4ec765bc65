#include "plot/pages/PlotAreaPageTemplates.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/win/Resources.h"
#include "platform/window/DialogTemplate.h"
#include "plot/pages/PlotPageTemplates.h"

namespace {

using ui::ControlTemplate;
using ui::WidgetKind;

CRect Box(int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); }

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kDropList = kTab | CBS_DROPDOWNLIST;
constexpr DWORD kNumber = kTab | ES_NUMBER | ES_AUTOHSCROLL;

ControlTemplate Label(const char* text, CRect r) { return {WidgetKind::Static, IDC_STATIC, text, r, kChild}; }
ControlTemplate Label(UINT id, const char* text, CRect r) { return {WidgetKind::Static, id, text, r, kChild}; }

ui::DialogTemplate Page(UINT id, const char* caption, std::vector<ControlTemplate> controls) {
  ui::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.rect = Box(0, 0, 213, 160);
  t.style = WS_CHILD | WS_CAPTION;
  t.controls = std::move(controls);
  return t;
}

const OvStringResource kStrings[] = {
    {12396, "Format Plot Area"}, {12397, "Box Whisker"},      {12398, "Error Bars"},
    {12401, "Zero"},             {12402, "Cluster Dividers"}, {12403, "Droplines"},
    {12404, "Regression Line"},  {12405, "Alarm Zones"},      {12406, "Default"},
    {12407, "Alarm Zone %d"},    {12412, "Series Groups"},    {12413, "Series"},
    {12414, "Series %d"},        {12415, "Background"},       {12416, "Legend"},
    {12634, "Labels"},           {12675, "Location"},
};
const OvStringResourceRegistrar kRegisterStrings(kStrings, sizeof kStrings / sizeof kStrings[0]);

void RegisterAll() {
  using namespace PlotAreaPageIds;
  ui::DialogTemplates::Register(
      Page(kSymbolStylePage, "Symbol Style",
           {Label("Symbol Style", Box(7, 7, 60, 8)),
            Label(kSymbolSeparator, "", Box(70, 11, 136, 1)),
            {WidgetKind::Button, kShowSymbols, "Sho&w symbols", Box(14, 22, 100, 10), kTab | BS_3STATE},
            Label("S&hape:", Box(14, 40, 50, 8)),
            {WidgetKind::ComboBox, kShape, "", Box(70, 38, 100, 120), kDropList},
            Label(kSizeLabel, "&Size:", Box(14, 58, 50, 8)),
            {WidgetKind::Edit, kSize, "", Box(70, 56, 40, 12), kNumber},
            Label("&Color:", Box(14, 76, 50, 8)),
            {WidgetKind::Button, kSymbolColour, "", Box(70, 74, 100, 14), kTab | BS_OWNERDRAW}}));
  ui::DialogTemplates::Register(
      Page(kColumnStylePage, "Column Style",
           {Label("Column Style", Box(7, 7, 60, 8)),
            Label("&Pattern:", Box(14, 22, 50, 8)),
            {WidgetKind::ComboBox, kFillPattern, "", Box(70, 20, 120, 120), kDropList},
            Label("&Color:", Box(14, 40, 50, 8)),
            {WidgetKind::Button, kFillColour, "", Box(70, 38, 100, 14), kTab | BS_OWNERDRAW}}));
}

}  // namespace

void OvRegisterPlotAreaPageTemplates() {
  OvRegisterPlotPageTemplates();
  static std::once_flag once;
  std::call_once(once, RegisterAll);
}
