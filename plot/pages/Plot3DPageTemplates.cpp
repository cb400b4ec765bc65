/*
 * Builds the 3D settings pages' dialog templates in code, as lists of controls with their
 * positions, and registers them along with a small table of texts. RegisterAll3D makes the
 * templates with Page3D, Label3D and Box3D. It is handed to the load-time macro and also run by
 * OvRegisterPlot3DPageTemplates, which the page constructors call before they pass a template id
 * to their base class. The pages' message maps use the same control ids, so both sides must change
 * together.
 */
#include "plot/pages/Plot3DPageTemplates.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/win/Resources.h"
#include "platform/window/DialogTemplate.h"
#include "plot/pages/PlotPageTemplates.h"

namespace {

using ui::ControlTemplate;
using ui::WidgetKind;

// CRect holds edges, not a size: Box3D(70, 38, 100, 120) gives left 70, top 38, right 170 and
// bottom 158.
CRect Box3D(int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); }

constexpr DWORD kChild3D = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTab3D = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kDropList3D = kTab3D | CBS_DROPDOWNLIST;
// ES_NUMBER refuses a typed minus sign or decimal point, so it suits only counts and widths;
// angles, scales and level limits use a plain edit style. Pasted text can still hold other
// characters, so handlers have to parse what they read.
constexpr DWORD kNumber3D = kTab3D | ES_NUMBER | ES_AUTOHSCROLL;
constexpr DWORD kColour3D = kTab3D | BS_OWNERDRAW;

ControlTemplate Label3D(const char* text, CRect r) { return {WidgetKind::Static, IDC_STATIC, text, r, kChild3D}; }
// For labels that a page looks up again: View3DPage anchors 12751 and 12752 by id, which a shared
// IDC_STATIC could not tell apart.
ControlTemplate Label3D(UINT id, const char* text, CRect r) { return {WidgetKind::Static, id, text, r, kChild3D}; }

// All pages share one frame of 213 by 160 units, and nothing here checks that the controls fit:
// the contour level list ends at 90 + 66 = 156.
ui::DialogTemplate Page3D(UINT id, const char* caption, std::vector<ControlTemplate> controls) {
  ui::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.rect = Box3D(0, 0, 213, 160);
  t.style = WS_CHILD | WS_CAPTION;
  t.controls = std::move(controls);
  return t;
}

const OvStringResource kStrings3D[] = {
    {12390, "Background"},     {12391, "View 3D"},        {12392, "3D Label"},       {12393, "Legend"},
    {12394, "Contour Levels"}, {12637, "View 3D"},        {12253, "Contour Levels"}, {12254, "Contour Levels"},
    {12255, "Contour Levels"},
};
// The count is computed from the array, so a row added above is registered without a change here.
const OvStringResourceRegistrar kRegisterStrings3D(kStrings3D, sizeof kStrings3D / sizeof kStrings3D[0]);

// The order of the controls matters: the Tab key follows it, and a label's & key moves the focus
// to the next control that can take it, so a label has to stand directly before its field.
void RegisterAll3D() {
  using namespace Plot3DPageIds;
  ui::DialogTemplates::Register(
      Page3D(kLabel3DPage, "3D Label",
             {Label3D("Specify the format to use for plot labels.", Box3D(7, 7, 199, 8)),
              {WidgetKind::Button, kUseTrueType, "Use TrueType", Box3D(14, 22, 100, 10), kTab3D | BS_AUTOCHECKBOX},
              Label3D("3D &font:", Box3D(14, 40, 50, 8)),
              {WidgetKind::ComboBox, kFont3D, "", Box3D(70, 38, 100, 120), kDropList3D},
              Label3D("&Size:", Box3D(14, 58, 50, 8)),
              {WidgetKind::Edit, kFont3DSize, "", Box3D(70, 56, 40, 12), kTab3D | ES_AUTOHSCROLL},
              Label3D("&Text color:", Box3D(14, 76, 50, 8)),
              {WidgetKind::Button, kLabelTextColour, "", Box3D(70, 74, 100, 14), kColour3D},
              Label3D("&Background color:", Box3D(14, 94, 50, 8)),
              {WidgetKind::Button, kLabelBackColour, "", Box3D(70, 92, 100, 14), kColour3D}}));
  {
    std::vector<ControlTemplate> controls{Label3D("View 3D Rotation", Box3D(7, 4, 70, 8)),
                                          Label3D(12751, "", Box3D(80, 8, 126, 1))};
    const char* names[4] = {"Perspective:", "X-Rotation:", "Y-Rotation:", "Z-Rotation:"};
    // Rotation and scale ids alternate (12103, 12105, 12107 against 12104, 12106, 12108), so the
    // loop cannot count them up; ids[i] must belong to names[i].
    const unsigned ids[4] = {kPerspective, kRotations[0], kRotations[1], kRotations[2]};
    for (int i = 0; i < 4; ++i) {
      // Rows are 16 units apart and a label sits 2 units below the top of its field. For
      // Z-Rotation, i = 3, the label is at 66 and the field runs from 64 to 76, clear of the
      // heading at 84.
      controls.push_back(Label3D(names[i], Box3D(14, 18 + 16 * i, 50, 8)));
      controls.push_back({WidgetKind::Edit, ids[i], "", Box3D(70, 16 + 16 * i, 50, 12), kTab3D | ES_AUTOHSCROLL});
    }
    controls.push_back({WidgetKind::Button, kAsPlotSettings, "As Plot Settings", Box3D(130, 16, 76, 14), kTab3D});
    controls.push_back({WidgetKind::Button, kRecommended, "Recommended", Box3D(130, 34, 76, 14), kTab3D});
    controls.push_back(Label3D("Scaling", Box3D(7, 84, 40, 8)));
    controls.push_back(Label3D(12752, "", Box3D(50, 88, 156, 1)));
    const char* scales[3] = {"X-Scale:", "Y-Scale:", "Z-Scale:"};
    for (int i = 0; i < 3; ++i) {
      controls.push_back(Label3D(scales[i], Box3D(14, 98 + 16 * i, 50, 8)));
      controls.push_back({WidgetKind::Edit, kScales[i], "", Box3D(70, 96 + 16 * i, 50, 12), kTab3D | ES_AUTOHSCROLL});
    }
    ui::DialogTemplates::Register(Page3D(kView3DPage, "View 3D", std::move(controls)));
  }
  ui::DialogTemplates::Register(
      Page3D(kPlot3DAreaPage, "Background",
             {Label3D("Window Area", Box3D(7, 4, 60, 8)), Label3D(12734, "", Box3D(70, 8, 136, 1)),
              Label3D("&Border type:", Box3D(14, 16, 60, 8)),
              {WidgetKind::ComboBox, kWindowBorder, "", Box3D(80, 14, 80, 100), kDropList3D},
              Label3D("&Width:", Box3D(14, 30, 60, 8)),
              {WidgetKind::Edit, kWindowWidth, "", Box3D(80, 28, 30, 12), kNumber3D},
              Label3D("Background &color:", Box3D(14, 44, 60, 8)),
              {WidgetKind::Button, kWindowColour, "", Box3D(80, 42, 100, 14), kColour3D},
              Label3D("Plot Cube", Box3D(7, 60, 60, 8)), Label3D(12750, "", Box3D(70, 64, 136, 1)),
              Label3D("Bac&kground color:", Box3D(14, 72, 60, 8)),
              {WidgetKind::Button, kCubeColour, "", Box3D(80, 70, 100, 14), kColour3D}}));
  // LVS_SHOWSELALWAYS keeps the selected level marked while the focus is on a button beside the
  // list.
  ui::DialogTemplates::Register(
      Page3D(kContourColorsPage, "Contour level colors",
             {Label3D("Number of &Levels:", Box3D(7, 6, 64, 8)),
              {WidgetKind::Edit, kLevelCount, "", Box3D(74, 4, 30, 12), kNumber3D},
              Label3D("Contour level range:", Box3D(7, 22, 80, 8)),
              Label3D("&Min:", Box3D(14, 34, 20, 8)),
              {WidgetKind::Edit, kLevelMin, "", Box3D(36, 32, 50, 12), kTab3D | ES_AUTOHSCROLL},
              Label3D("Ma&x:", Box3D(96, 34, 20, 8)),
              {WidgetKind::Edit, kLevelMax, "", Box3D(118, 32, 50, 12), kTab3D | ES_AUTOHSCROLL},
              Label3D("Color range on the contour levels:", Box3D(7, 50, 140, 8)),
              {WidgetKind::Button, kRampBegin, "Begin", Box3D(14, 60, 70, 14), kColour3D},
              {WidgetKind::Button, kRampEnd, "End", Box3D(96, 60, 70, 14), kColour3D},
              Label3D("Individual level colors:", Box3D(7, 80, 100, 8)),
              {WidgetKind::ListCtrl, kLevelList, "", Box3D(7, 90, 120, 66),
               kTab3D | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER},
              {WidgetKind::Button, kLevelColour, "Color", Box3D(134, 90, 72, 14), kColour3D},
              {WidgetKind::Button, kRemoveLevel, "&Remove", Box3D(134, 108, 72, 14), kTab3D},
              {WidgetKind::Edit, kNewLevel, "", Box3D(134, 126, 72, 12), kTab3D | ES_AUTOHSCROLL},
              {WidgetKind::Button, kAddLevel, "Add", Box3D(134, 142, 72, 14), kTab3D}}));
  ui::DialogTemplates::Register(Page3D(
      kContourOptionsPage, "Contour Options",
      {{WidgetKind::Button, kShowMesh, "Display the Surface Mesh", Box3D(14, 14, 150, 10), kTab3D | BS_AUTOCHECKBOX},
       {WidgetKind::Button, kShowContourLines, "Display the Contour Level lines", Box3D(14, 30, 150, 10),
        kTab3D | BS_AUTOCHECKBOX}}));
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterAll3D);

}  // namespace

void OvRegisterPlot3DPageTemplates() {
  OvRegisterPlotPageTemplates();
  // Threads that arrive during the first registration wait until it has finished; if it throws,
  // the next call tries again.
  static std::once_flag once;
  std::call_once(once, RegisterAll3D);
}
