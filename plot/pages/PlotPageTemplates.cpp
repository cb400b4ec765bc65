#include "plot/pages/PlotPageTemplates.h"

#include <iterator>
#include <mutex>

#include "platform/classlib/CMenu.h"
#include "platform/win/ModuleResources.h"
#include "platform/win/Resources.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/PickerControls.h"
#include "platform/window/DialogTemplate.h"

namespace {

using ui::ControlTemplate;
using ui::WidgetKind;

// x, y, width, height in dialog units.
CRect Box(int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); }

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kCheck = kTab | BS_AUTOCHECKBOX;
constexpr DWORD kRadio = kTab | BS_AUTORADIOBUTTON;
constexpr DWORD kDropList = kTab | CBS_DROPDOWNLIST;
constexpr DWORD kNumber = kTab | ES_NUMBER | ES_AUTOHSCROLL;
constexpr DWORD kEdit = kTab | ES_AUTOHSCROLL;
// A combo whose list stays open below its edit field, as a font chooser shows
// faces, styles and sizes side by side.
constexpr DWORD kSimpleCombo = kTab | CBS_SIMPLE;

ControlTemplate Label(const char* text, CRect r) { return {WidgetKind::Static, IDC_STATIC, text, r, kChild}; }
ControlTemplate Label(UINT id, const char* text, CRect r) { return {WidgetKind::Static, id, text, r, kChild}; }
ControlTemplate Line(UINT id, CRect r) { return {WidgetKind::Static, id, "", r, kChild}; }

ui::DialogTemplate Page(UINT id, const char* caption, int w, int h, std::vector<ControlTemplate> controls) {
  ui::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.rect = Box(0, 0, w, h);
  t.style = WS_CHILD | WS_CAPTION;
  t.controls = std::move(controls);
  return t;
}

// The three line controls every line page has: show box, pattern, width, colour.
std::vector<ControlTemplate> LinePage(UINT separator, const char* group, UINT show, const char* showText,
                                      UINT pattern, UINT width, UINT colour) {
  return {Label(group, Box(7, 7, 60, 8)),
          Line(separator, Box(70, 11, 136, 1)),
          {WidgetKind::Button, show, showText, Box(14, 22, 100, 10), kTab | BS_3STATE},
          Label("&Pattern:", Box(14, 40, 50, 8)),
          {WidgetKind::ComboBox, pattern, "", Box(70, 38, 100, 80), kDropList},
          Label("&Width:", Box(14, 58, 50, 8)),
          {WidgetKind::Edit, width, "", Box(70, 56, 40, 12), kNumber},
          Label("&Color:", Box(14, 76, 50, 8)),
          {WidgetKind::Button, colour, "", Box(70, 74, 100, 14), kTab | BS_OWNERDRAW}};
}

const OvStringResource kPageStrings[] = {
    {12214, "Axes"},
    {12215, "X"},
    {12216, "Y"},
    {12217, "Y2"},
    {12218, "Format Axes"},
    {12219, "X"},
    {12220, "Y"},
    {12221, "Y2"},
    {12296, "%ld"},
    {12297, "%.1f"},
    {12298, "AaBbYyZz"},
    {12299, "Regular"},
    {12300, "Bold"},
    {12301, "Italic"},
    {12302, "Bold Italic"},
    {12303, "Italic"},
    {12304, "Bold"},
    {12305, "Regular"},
    {12306, "Bold Italic"},
    {12307, "Italic"},
    {12308, "Bold"},
    {12317, "Grid Lines"},
    {12319, "Titles"},
    {12320, "Header"},
    {12321, "Footer"},
    {12322, "Format Header/Footer"},
    {12323, "Footer"},
    {12325, "Header"},
    {12450, "Time Scale"},
    {12451, "Scale Axis"},
    {12475, "None"},
};
const OvStringResourceRegistrar kRegisterPageStrings(kPageStrings, sizeof kPageStrings / sizeof kPageStrings[0]);

// The element tree's context menu: its one entry starts editing the label
// of the item under the mouse (series names).
const OvMenuTemplateItem kTreeRenameMenu[] = {
    {MF_POPUP | MF_END, 0, "Tree"},
    {MF_STRING | MF_END, PlotPageIds::kRename, "Rename"},
};
const OvResource kPageMenus[] = {
    {RT_MENU, PlotPageIds::kRenameMenu, nullptr, kTreeRenameMenu, sizeof kTreeRenameMenu},
};

void RegisterAll() {
  using namespace PlotPageIds;
  OvRegisterResources(nullptr, kPageMenus, std::size(kPageMenus));
  ui::DialogTemplate dialog;
  dialog.id = kPropertiesDialog;
  dialog.caption = "Plot Settings";
  dialog.rect = Box(0, 0, 340, 210);
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  dialog.controls = {
      {WidgetKind::TreeCtrl, kTree, "", Box(7, 7, 100, 172), kTab},
      {WidgetKind::Static, kPlaceholder, "Place holder for propertysheets and Header  for single page sheets",
       Box(120, 13, 213, 160), kChild},
      {WidgetKind::Button, IDOK, "OK", Box(115, 189, 40, 14), kTab | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", Box(159, 189, 40, 14), kTab},
      {WidgetKind::Button, kApply, "&Apply", Box(203, 189, 40, 14), kTab},
      {WidgetKind::Button, kApplyToAll, "Apply &to All", Box(247, 189, 42, 14), kTab},
      {WidgetKind::Button, kHelp, "Help", Box(293, 189, 40, 14), kTab},
      {WidgetKind::Button, kSaveSettings, "&Save Settings", Box(7, 189, 56, 14), kTab},
      Line(kSeparator, Box(7, 183, 326, 1)),
  };
  ui::DialogTemplates::Register(dialog);

  ui::DialogTemplates::Register(Page(kDefaultPage, "Plot Settings", 213, 160,
                                     {Label("There are no property pages for the selection", Box(7, 7, 199, 8))}));

  ui::DialogTemplates::Register(Page(
      kScaleAxisPage, "General", 213, 160,
      {Label("&Minimum:", Box(7, 9, 90, 8)),
       {WidgetKind::Edit, 12132, "", Box(99, 7, 40, 12), kEdit},
       Label("Ma&ximum:", Box(7, 23, 90, 8)),
       {WidgetKind::Edit, 12126, "", Box(99, 21, 40, 12), kEdit},
       Label("&Increment by (major ticks):", Box(7, 37, 90, 8)),
       {WidgetKind::Edit, 12127, "", Box(99, 35, 40, 12), kEdit},
       Label("Minor &tick spacing:", Box(7, 51, 90, 8)),
       {WidgetKind::Edit, 12128, "", Box(99, 49, 40, 12), kEdit},
       Label("&Decimal places:", Box(7, 65, 90, 8)),
       {WidgetKind::Edit, 12124, "", Box(99, 63, 30, 12), kNumber},
       {WidgetKind::SpinButton, 12152, "", Box(129, 63, 10, 12), kChild | UDS_SETBUDDYINT | UDS_ALIGNRIGHT},
       {WidgetKind::Button, 12145, "Recalculate S&cale", Box(143, 7, 64, 14), kTab},
       Label("Tick Mark Label ", Box(7, 81, 60, 8)),
       Line(12744, Box(70, 85, 136, 1)),
       {WidgetKind::Button, 12773, "Default", Box(14, 92, 45, 10), kRadio | WS_GROUP},
       {WidgetKind::Button, 12159, "&Number", Box(60, 92, 45, 10), kRadio},
       {WidgetKind::Button, 12161, "&Scientific", Box(106, 92, 50, 10), kRadio},
       {WidgetKind::Button, 12162, "Tim&e", Box(157, 92, 30, 10), kRadio},
       {WidgetKind::Button, 12007, "...", Box(190, 91, 16, 12), kTab},
       {WidgetKind::Button, 12084, "&Use small exponent", Box(14, 105, 90, 10), kCheck},
       Label("&Rotation:", Box(110, 106, 40, 8)),
       {WidgetKind::Edit, 12117, "", Box(150, 104, 30, 12), kNumber},
       Line(12745, Box(7, 120, 199, 1)),
       {WidgetKind::Button, 12142, "&Logarithmic scale", Box(14, 124, 90, 10), kCheck},
       {WidgetKind::Button, 12005, "&Values in reverse order", Box(106, 124, 100, 10), kCheck},
       {WidgetKind::Button, 12148, "S&how axis", Box(14, 136, 90, 10), kCheck},
       {WidgetKind::Button, 12036, "Al&ways recalculate scales", Box(106, 136, 100, 10), kCheck},
       Line(12746, Box(7, 150, 199, 1))}));

  ui::DialogTemplates::Register(Page(
      kTitlesPage, "Title", 213, 160,
      {Label("Axis Title", Box(7, 7, 50, 8)),
       Line(12748, Box(60, 11, 146, 1)),
       {WidgetKind::Button, 12086, "&Show axis title", Box(14, 20, 100, 10), kCheck},
       Label("&Text:", Box(14, 36, 40, 8)),
       {WidgetKind::Edit, 12110, "", Box(60, 34, 146, 12), kEdit},
       Label("&Rotation:", Box(14, 54, 40, 8)),
       {WidgetKind::ComboBox, 12071, "", Box(60, 52, 60, 60), kDropList},
       Label("Set the font on the 'Font' page. Tick mark labels and axis titles share the same font.",
             Box(14, 72, 192, 20))}));

  ui::DialogTemplates::Register(Page(
      kGridLinesPage, "Gridlines", 213, 160,
      {Label("Gridlines", Box(7, 7, 50, 8)),
       Line(12747, Box(60, 11, 146, 1)),
       {WidgetKind::Button, 12073, "&Show gridlines", Box(14, 20, 100, 10), kCheck},
       Label("&Pattern:", Box(14, 38, 50, 8)),
       {WidgetKind::ComboBox, 12091, "", Box(70, 36, 100, 80), kDropList},
       Label("&Width:", Box(14, 56, 50, 8)),
       {WidgetKind::Edit, 12112, "", Box(70, 54, 40, 12), kNumber},
       Label("&Color:", Box(14, 74, 50, 8)),
       {WidgetKind::Button, 12026, "", Box(70, 72, 100, 14), kTab | BS_OWNERDRAW},
       Label("Gridlines are placed on the tick marks.", Box(14, 94, 190, 8))}));

  ui::DialogTemplates::Register(Page(
      kAspectRatioPage, "Axes aspect ratio", 213, 160,
      {Label("Set the aspect ratio between the X axis and the Y axis", Box(7, 7, 199, 8)),
       Label("Aspect Ratio:", Box(7, 25, 50, 8)),
       {WidgetKind::ComboBox, 12726, "", Box(60, 23, 80, 80), kTab | CBS_DROPDOWN | CBS_SORT}}));

  ui::DialogTemplates::Register(Page(kTimeSettingsPage, "Settings", 200, 110,
                                     {Label("Time &Base:", Box(7, 9, 50, 8)),
                                      {WidgetKind::Edit, 12136, "", Box(60, 7, 130, 12), kEdit},
                                      Label("Time &Unit:", Box(7, 27, 50, 8)),
                                      {WidgetKind::ComboBox, 12081, "", Box(60, 25, 80, 80), kDropList},
                                      Label("Time &Step:", Box(7, 45, 50, 8)),
                                      {WidgetKind::Edit, 12138, "", Box(60, 43, 40, 12), kNumber},
                                      Label("Time &Format:", Box(7, 63, 50, 8)),
                                      {WidgetKind::Edit, 12137, "", Box(60, 61, 130, 12), kEdit},
                                      {WidgetKind::Button, 12008, "&Auto Format", Box(60, 79, 80, 10), kCheck}}));

  ui::DialogTemplates::Register(Page(
      kFontPage, "Font", 213, 160,
      {Line(12705, Box(7, 4, 90, 1)),
       Label("&Font", Box(7, 7, 40, 8)),
       {WidgetKind::ComboBox, 12054, "", Box(7, 17, 100, 90), kSimpleCombo | CBS_OWNERDRAWFIXED | CBS_SORT | CBS_HASSTRINGS},
       Label(12706, "Font st&yle", Box(112, 7, 50, 8)),
       Line(12707, Box(112, 4, 50, 1)),
       {WidgetKind::ComboBox, 12056, "", Box(112, 17, 55, 60), kSimpleCombo},
       Line(12708, Box(172, 4, 34, 1)),
       Label(12709, "&Size", Box(172, 7, 34, 8)),
       {WidgetKind::ComboBox, 12055, "", Box(172, 17, 34, 60), kSimpleCombo},
       Label(12710, "Effects", Box(7, 112, 40, 8)),
       Line(12711, Box(7, 110, 100, 1)),
       {WidgetKind::Button, 12076, "Stri&keout", Box(14, 124, 60, 10), kTab | BS_3STATE},
       {WidgetKind::Button, 12083, "&Underline", Box(14, 138, 60, 10), kTab | BS_3STATE},
       Line(12712, Box(112, 80, 94, 1)),
       Label(12713, "Sample", Box(112, 83, 40, 8)),
       {WidgetKind::RichEdit, 12146, "", Box(112, 95, 94, 55), kChild | ES_READONLY | ES_MULTILINE}}));

  ui::DialogTemplates::Register(Page(kLineStylePage, "Line Style", 213, 160,
                                     LinePage(12730, "Line Style", 12060, "Show &line", 12061, 12131, 12027)));
  ui::DialogTemplates::Register(Page(kLimitLineStylePage, "Line Style", 213, 160,
                                     LinePage(12740, "Line Style", 12060, "Show &line", 12061, 12131, 12027)));
  ui::DialogTemplates::Register(Page(kPlot3DGridLinesPage, "Gridlines", 213, 160,
                                     LinePage(12747, "Gridlines", 12073, "&Show gridlines", 12091, 12112, 12026)));

  ui::DialogTemplates::Register(Page(kAxis3DGeneralPage, "General", 213, 160,
                                     {Label("Scale", Box(7, 7, 40, 8)),
                                      Line(12753, Box(50, 11, 156, 1)),
                                      Label("&Minimum:", Box(14, 22, 50, 8)),
                                      {WidgetKind::Edit, 12132, "", Box(70, 20, 60, 12), kEdit},
                                      Label("Ma&ximum:", Box(14, 38, 50, 8)),
                                      {WidgetKind::Edit, 12126, "", Box(70, 36, 60, 12), kEdit},
                                      {WidgetKind::Button, 12148, "S&how axis", Box(14, 54, 80, 10), kCheck},
                                      Label("Title", Box(7, 72, 40, 8)),
                                      Line(12754, Box(50, 76, 156, 1)),
                                      Label("Title:", Box(14, 88, 40, 8)),
                                      {WidgetKind::Edit, 12101, "", Box(70, 86, 136, 12), kEdit}}));

  ui::DialogTemplates::Register(Page(
      kAxis3DFontPage, "Axis Fonts", 213, 160,
      {{WidgetKind::Button, 12701, "Use TrueType fonts", Box(7, 7, 100, 10), kCheck},
       Label("Annotation", Box(7, 24, 60, 8)),
       Label("Font Size:", Box(14, 38, 50, 8)),
       {WidgetKind::Edit, 12108, "", Box(70, 36, 40, 12), kNumber},
       Label("3D Font:", Box(14, 54, 50, 8)),
       {WidgetKind::ComboBox, 12087, "", Box(70, 52, 100, 90), kDropList},
       Label("True Type Font:", Box(14, 70, 55, 8)),
       {WidgetKind::Button, 12009, "Font...", Box(70, 68, 50, 14), kTab},
       Label("Title", Box(7, 88, 60, 8)),
       Label("Font Size:", Box(14, 102, 50, 8)),
       {WidgetKind::Edit, 12109, "", Box(70, 100, 40, 12), kNumber},
       Label("3D Font:", Box(14, 118, 50, 8)),
       {WidgetKind::ComboBox, 12088, "", Box(70, 116, 100, 90), kDropList},
       Label("True Type Font:", Box(14, 134, 55, 8)),
       {WidgetKind::Button, 12034, "Font...", Box(70, 132, 50, 14), kTab}}));

  ui::DialogTemplates::Register(Page(
      kHeaderPage, "Title", 213, 160,
      {Label(12155, "Header", Box(7, 4, 100, 8)),
       Line(12749, Box(7, 13, 199, 1)),
       {WidgetKind::RichEdit, 12146, "", Box(7, 17, 199, 50), kTab | ES_MULTILINE},
       {WidgetKind::Button, 12086, "&Is visible", Box(7, 84, 80, 10), kCheck},
       Label(12715, "Color", Box(7, 98, 40, 8)),
       Line(12714, Box(50, 102, 156, 1)),
       Label(12716, "Border and &Text color:", Box(14, 110, 80, 8)),
       {WidgetKind::Button, 12032, "", Box(100, 108, 100, 14), kTab | BS_OWNERDRAW},
       Label(12717, "&Background color:", Box(14, 126, 80, 8)),
       {WidgetKind::Button, 12010, "", Box(100, 124, 100, 14), kTab | BS_OWNERDRAW},
       Label(12721, "Border", Box(7, 142, 40, 8)),
       Line(12718, Box(50, 146, 156, 1)),
       Label(12719, "Border &style:", Box(14, 152, 50, 8)),
       {WidgetKind::ComboBox, 12045, "", Box(66, 150, 70, 80), kDropList | CBS_SORT},
       Label(12720, "&Width:", Box(142, 152, 25, 8)),
       {WidgetKind::Edit, 12140, "", Box(170, 150, 36, 12), kNumber}}));

  ui::DialogTemplates::Register(Page(
      kGridTitlePage, "Title", 213, 160,
      {Label(12155, "Header", Box(7, 4, 100, 8)),
       {WidgetKind::RichEdit, 12146, "", Box(7, 17, 199, 60), kTab | ES_MULTILINE},
       {WidgetKind::Button, 12086, "&Is visible", Box(7, 94, 80, 10), kCheck},
       Label(12715, "Color", Box(7, 108, 40, 8)),
       Line(12714, Box(50, 112, 156, 1)),
       Label(12716, "&Text color:", Box(14, 120, 80, 8)),
       {WidgetKind::Button, 12032, "", Box(100, 118, 100, 14), kTab | BS_OWNERDRAW},
       Label(12717, "&Background color:", Box(14, 136, 80, 8)),
       {WidgetKind::Button, 12010, "", Box(100, 134, 100, 14), kTab | BS_OWNERDRAW}}));
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterAll);

}  // namespace

void OvRegisterPlotPageTemplates() {
  static std::once_flag once;
  std::call_once(once, RegisterAll);
}
