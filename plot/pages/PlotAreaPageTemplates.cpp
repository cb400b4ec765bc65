/*
 * Builds the dialog templates in code and enters them under numeric ids, so that a page can be
 * created from its id alone. Small helpers turn positions and texts into controls, Page puts a
 * list of controls into a common frame, and RegisterAll assembles the pages and hands them to
 * ui::DialogTemplates. The texts take another path, through a static registrar object. A page has
 * to call OvRegisterPlotAreaPageTemplates before it is created and then reaches its controls
 * through PlotAreaPageIds, so an id must mean the same control in the template and in the page.
 */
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

// Takes a position and a size, while CRect wants edges: Box(70, 11, 136, 1) becomes left 70, top
// 11, right 206, bottom 12, a thin rule beside a heading.
CRect Box(int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); }

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// A drop-down list lets the user choose but not type, so the text a page reads back is one of the
// entries it put in.
constexpr DWORD kDropList = kTab | CBS_DROPDOWNLIST;
// ES_NUMBER stops typed signs and letters, but not pasted ones, and the field can still be
// emptied. The pages therefore parse the text and check its range themselves.
constexpr DWORD kNumber = kTab | ES_NUMBER | ES_AUTOHSCROLL;

// Captions that no page addresses share IDC_STATIC, and so cannot be looked up one by one.
ControlTemplate Label(const char* text, CRect r) { return {WidgetKind::Static, IDC_STATIC, text, r, kChild}; }
// For a label that code has to find again, such as the rules 12734 to 12736, which the plot area
// page anchors so that they widen with it.
ControlTemplate Label(UINT id, const char* text, CRect r) { return {WidgetKind::Static, id, text, r, kChild}; }

// Gives the pages one size, 213 by 160, so that the sheet does not change shape between tabs. A
// property sheet shows the template's caption as the text of the tab.
ui::DialogTemplate Page(UINT id, const char* caption, std::vector<ControlTemplate> controls) {
  ui::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.rect = Box(0, 0, 213, 160);
  t.style = WS_CHILD | WS_CAPTION;
  t.controls = std::move(controls);
  return t;
}

// Texts looked up by id. Entries with %d are format strings that take one integer: "Series %d"
// with 3 gives "Series 3". Keep exactly one integer placeholder in them.
const OvStringResource kStrings[] = {
    {12396, "Format Plot Area"}, {12397, "Box Whisker"},      {12398, "Error Bars"},
    {12401, "Zero"},             {12402, "Cluster Dividers"}, {12403, "Droplines"},
    {12404, "Regression Line"},  {12405, "Alarm Zones"},      {12406, "Default"},
    {12407, "Alarm Zone %d"},    {12412, "Series Groups"},    {12413, "Series"},
    {12414, "Series %d"},        {12415, "Background"},       {12416, "Legend"},
    {12634, "Labels"},           {12446, "Are you really sure that you want to delete this label?"},           {12675, "Location"},
};
// Runs during static initialisation, apart from RegisterAll. The count comes from sizeof, which
// works because kStrings is a real array; through a pointer it would be wrong.
const OvStringResourceRegistrar kRegisterStrings(kStrings, sizeof kStrings / sizeof kStrings[0]);

// The order of controls in each list is the tab order. It also ties a mnemonic to its field: Alt+S
// on "&Size:" moves the focus to the next control that can take it, the edit listed right after
// the label. Putting another control between the two would send the key to the wrong place.
// BS_3STATE boxes do not change by themselves when clicked, so their page must set the new state,
// while BS_AUTOCHECKBOX boxes have already changed when the click is reported.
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
  // Shares kFillPattern and kFillColour with the bar style page below. Control ids need to be
  // unique within one dialog, not across the pages.
  ui::DialogTemplates::Register(
      Page(kColumnStylePage, "Column Style",
           {Label("Column Style", Box(7, 7, 60, 8)),
            Label("&Pattern:", Box(14, 22, 50, 8)),
            {WidgetKind::ComboBox, kFillPattern, "", Box(70, 20, 120, 120), kDropList},
            Label("&Color:", Box(14, 40, 50, 8)),
            {WidgetKind::Button, kFillColour, "", Box(70, 38, 100, 14), kTab | BS_OWNERDRAW}}));
  // Three sections, window, chart and plot area, each with a heading and a rule. The combo boxes
  // are 100 high because a combo's rectangle includes its opened list: the one at y 70 reaches
  // down to 170, past the page's 160, without covering the fields below while it is closed. The
  // colour buttons are owner drawn, since PlotAreaPage attaches its colour pickers to them.
  ui::DialogTemplates::Register(
      Page(kPlotAreaPage, "Plot Area",
           {Label("Window Area", Box(7, 4, 60, 8)),
            Label(12734, "", Box(70, 8, 136, 1)),
            Label("&Border style:", Box(14, 16, 60, 8)),
            {WidgetKind::ComboBox, kWindowBorder, "", Box(80, 14, 80, 100), kDropList},
            Label("&Width:", Box(14, 30, 60, 8)),
            {WidgetKind::Edit, kWindowWidth, "", Box(80, 28, 30, 12), kNumber},
            Label("Background &color:", Box(14, 44, 60, 8)),
            {WidgetKind::Button, kWindowColour, "", Box(80, 42, 100, 14), kTab | BS_OWNERDRAW},
            Label("Chart Area", Box(7, 60, 60, 8)),
            Label(12735, "", Box(70, 64, 136, 1)),
            Label("B&order style:", Box(14, 72, 60, 8)),
            {WidgetKind::ComboBox, kChartBorder, "", Box(80, 70, 80, 100), kDropList},
            Label("W&idth:", Box(14, 86, 60, 8)),
            {WidgetKind::Edit, kChartWidth, "", Box(80, 84, 30, 12), kNumber},
            Label("Back&ground color:", Box(14, 100, 60, 8)),
            {WidgetKind::Button, kChartColour, "", Box(80, 98, 100, 14), kTab | BS_OWNERDRAW},
            Label("Plot Area", Box(7, 116, 60, 8)),
            Label(12736, "", Box(70, 120, 136, 1)),
            Label("Background color:", Box(14, 128, 60, 8)),
            {WidgetKind::Button, kPlotAreaColour, "", Box(80, 126, 100, 14), kTab | BS_OWNERDRAW},
            {WidgetKind::Button, kBoxed, "Is bo&xed", Box(14, 144, 80, 10), kTab | BS_AUTOCHECKBOX}}));
  {
    // Built step by step rather than as one list, because the eight position buttons come out of a
    // loop.
    std::vector<ControlTemplate> controls{Label("Placement", Box(7, 4, 60, 8)), Label(12737, "", Box(70, 8, 136, 1)),
                                          {WidgetKind::Button, kShowLegend, "&Show legend", Box(14, 14, 100, 10),
                                           kTab | BS_AUTOCHECKBOX}};
    // names, places and kLegendPositions run in step by index, in the order of the anchor values,
    // not in screen order. Index 4 is "Top left", id 12069, placed at 14, 28. A change to one
    // array must be made in the other two.
    const char* names[8] = {"Top", "Bottom", "Right", "Left", "Top left", "Top right", "Bottom left", "Bottom right"};
    // Laid out round an imagined plot: top row, middle row, bottom row.
    const CRect places[8] = {Box(70, 28, 50, 10), Box(70, 56, 50, 10), Box(130, 42, 50, 10), Box(14, 42, 50, 10),
                             Box(14, 28, 50, 10), Box(130, 28, 50, 10), Box(14, 56, 50, 10), Box(130, 56, 60, 10)};
    for (int i = 0; i < 8; ++i)
      controls.push_back({WidgetKind::Button, kLegendPositions[i], names[i], places[i],
                          kTab | BS_AUTORADIOBUTTON | (i == 4 ? WS_GROUP : 0)});
    controls.push_back(Label("Color", Box(7, 72, 60, 8)));
    controls.push_back(Label(12738, "", Box(70, 76, 136, 1)));
    controls.push_back(Label("Border and &Text color:", Box(14, 84, 80, 8)));
    controls.push_back({WidgetKind::Button, kLegendForeground, "", Box(100, 82, 100, 14), kTab | BS_OWNERDRAW});
    controls.push_back(Label("&Background color:", Box(14, 100, 80, 8)));
    controls.push_back({WidgetKind::Button, kLegendBackground, "", Box(100, 98, 100, 14), kTab | BS_OWNERDRAW});
    controls.push_back(Label("Border", Box(7, 116, 60, 8)));
    controls.push_back(Label(12739, "", Box(70, 120, 136, 1)));
    controls.push_back(Label("Border st&yle:", Box(14, 128, 60, 8)));
    controls.push_back({WidgetKind::ComboBox, kLegendBorder, "", Box(80, 126, 80, 100), kDropList});
    controls.push_back(Label("&Width:", Box(14, 144, 60, 8)));
    controls.push_back({WidgetKind::Edit, kLegendWidth, "", Box(80, 142, 30, 12), kNumber});
    // The list is handed over by move, so controls must not be used after this line.
    ui::DialogTemplates::Register(Page(kLegendPage, "Legend", std::move(controls)));
  }
  // The position and size fields leave out ES_NUMBER, so a sign or a decimal separator can be
  // typed. The page that reads them has to handle such text.
  ui::DialogTemplates::Register(
      Page(kAlarmZonesPage, "Alarm Zone Style",
           {Label("Style", Box(7, 7, 60, 8)),
            Label(12741, "", Box(70, 11, 136, 1)),
            Label("&Pattern:", Box(14, 22, 50, 8)),
            {WidgetKind::ComboBox, kFillPattern, "", Box(70, 20, 120, 120), kDropList},
            Label("Fill &color:", Box(14, 40, 50, 8)),
            {WidgetKind::Button, kZoneFillColour, "", Box(70, 38, 100, 14), kTab | BS_OWNERDRAW},
            Label("Line c&olor:", Box(14, 58, 50, 8)),
            {WidgetKind::Button, kZoneLineColour, "", Box(70, 56, 100, 14), kTab | BS_OWNERDRAW},
            Label("Position and Size", Box(7, 78, 70, 8)),
            Label(12742, "", Box(80, 82, 126, 1)),
            Label("&Left:", Box(14, 94, 40, 8)),
            {WidgetKind::Edit, kZoneLeft, "", Box(60, 92, 50, 12), kTab | ES_AUTOHSCROLL},
            Label("&Top:", Box(14, 110, 40, 8)),
            {WidgetKind::Edit, kZoneTop, "", Box(60, 108, 50, 12), kTab | ES_AUTOHSCROLL},
            Label("&Width:", Box(116, 94, 40, 8)),
            {WidgetKind::Edit, kZoneWidth, "", Box(156, 92, 50, 12), kTab | ES_AUTOHSCROLL},
            Label("&Height:", Box(116, 110, 40, 8)),
            {WidgetKind::Edit, kZoneHeight, "", Box(156, 108, 50, 12), kTab | ES_AUTOHSCROLL}}));
  // The edits follow kEllipseFields by index: x, y, width, height. Each label must stay in front
  // of the field of the same index.
  ui::DialogTemplates::Register(
      Page(kEllipsePage, "Ellipse",
           {Label("Ellipse", Box(7, 7, 60, 8)), Label(12743, "", Box(70, 11, 136, 1)),
            Label("Set the ellipse coordinates", Box(14, 20, 190, 8)),
            Label("&X:", Box(14, 38, 40, 8)),
            {WidgetKind::Edit, kEllipseFields[0], "", Box(60, 36, 60, 12), kTab | ES_AUTOHSCROLL},
            Label("&Y:", Box(14, 56, 40, 8)),
            {WidgetKind::Edit, kEllipseFields[1], "", Box(60, 54, 60, 12), kTab | ES_AUTOHSCROLL},
            Label("&Width:", Box(14, 74, 40, 8)),
            {WidgetKind::Edit, kEllipseFields[2], "", Box(60, 72, 60, 12), kTab | ES_AUTOHSCROLL},
            Label("&Height:", Box(14, 92, 40, 8)),
            {WidgetKind::Edit, kEllipseFields[3], "", Box(60, 90, 60, 12), kTab | ES_AUTOHSCROLL}}));
  // kBubblePage has the same number as kSymbolSeparator, 12731. They do not collide, as one names
  // a dialog template and the other a control inside a different dialog.
  ui::DialogTemplates::Register(
      Page(kBubblePage, "Bubble Settings",
           {Label("Bubble Setting", Box(7, 7, 60, 8)), Label(12762, "", Box(70, 11, 136, 1)),
            Label("Bubble type:", Box(14, 24, 50, 8)),
            {WidgetKind::ComboBox, kBubbleType, "", Box(70, 22, 80, 60), kDropList},
            Label("Min size:", Box(14, 42, 50, 8)),
            {WidgetKind::Edit, kBubbleMin, "", Box(70, 40, 50, 12), kTab | ES_AUTOHSCROLL},
            Label("Max size:", Box(14, 60, 50, 8)),
            {WidgetKind::Edit, kBubbleMax, "", Box(70, 58, 50, 12), kTab | ES_AUTOHSCROLL}}));
  // Has the pattern and colour controls of the column style page, moved up a little to leave room
  // for the outline and the general section. Width and overlap are free text fields without the
  // digit filter.
  ui::DialogTemplates::Register(
      Page(kBarStylePage, "Column Style",
           {Label("Column Style", Box(7, 4, 60, 8)),
            Label("&Pattern:", Box(14, 18, 50, 8)),
            {WidgetKind::ComboBox, kFillPattern, "", Box(70, 16, 120, 120), kDropList},
            Label("&Color:", Box(14, 36, 50, 8)),
            {WidgetKind::Button, kFillColour, "", Box(70, 34, 100, 14), kTab | BS_OWNERDRAW},
            Label("Outline", Box(7, 54, 60, 8)),
            {WidgetKind::Button, kShowOutlines, "Show column outlines", Box(14, 66, 120, 10), kTab | BS_AUTOCHECKBOX},
            Label("Outline color:", Box(14, 82, 50, 8)),
            {WidgetKind::Button, kOutlineColour, "", Box(70, 80, 100, 14), kTab | BS_OWNERDRAW},
            Label("General", Box(7, 100, 60, 8)),
            Label("Column &width:", Box(14, 114, 50, 8)),
            {WidgetKind::Edit, kColumnWidth, "", Box(70, 112, 40, 12), kTab | ES_AUTOHSCROLL},
            Label("&Overlap:", Box(14, 130, 50, 8)),
            {WidgetKind::Edit, kOverlap, "", Box(70, 128, 40, 12), kTab | ES_AUTOHSCROLL}}));
  // Reuses kSize from the symbol page, but as a plain edit: unlike there, characters other than
  // digits can be typed.
  ui::DialogTemplates::Register(
      Page(kBoxWhiskerPage, "Box Whisker Style",
           {Label("Box Whisker Style", Box(7, 7, 80, 8)),
            Label("&Color:", Box(14, 24, 50, 8)),
            {WidgetKind::Button, kBoxColour, "", Box(70, 22, 100, 14), kTab | BS_OWNERDRAW},
            Label("&Size:", Box(14, 42, 50, 8)),
            {WidgetKind::Edit, kSize, "", Box(70, 40, 40, 12), kTab | ES_AUTOHSCROLL}}));
  // Lays out the location and margin pages, which differ in texts and ids alone. fields and boxes
  // must point to four ids, and labels and useDefault must hold four texts, because the loop reads
  // indices 0 to 3 without checking.
  auto placement = [](UINT id, const char* caption, const char* group, const char* text, const unsigned* fields,
                      const unsigned* boxes, std::vector<const char*> labels, std::vector<const char*> useDefault) {
    // The rule has id 12743 on both pages, and both LocationPage and PlotAreaMarginPage anchor it
    // by that number. The text gets a height of 24 so that it can wrap.
    std::vector<ControlTemplate> controls{Label(group, Box(7, 7, 60, 8)), Label(12743, "", Box(70, 11, 136, 1)),
                                          Label(text, Box(14, 20, 190, 24))};
    for (int i = 0; i < 4; ++i) {
      // Rows start at 50, 68, 86 and 104. The label sits 2 lower and the box 1 lower than the
      // edit, which lines up their texts.
      const int y = 50 + 18 * i;
      controls.push_back(Label(labels[i], Box(14, y + 2, 40, 8)));
      controls.push_back({WidgetKind::Edit, fields[i], "", Box(60, y, 40, 12), kNumber});
      controls.push_back({WidgetKind::Button, boxes[i], useDefault[i], Box(110, y + 1, 80, 10), kTab | BS_AUTOCHECKBOX});
    }
    return Page(id, caption, std::move(controls));
  };
  ui::DialogTemplates::Register(placement(
      kLocationPage, "Location", "Location",
      "Set the location of the plot within the plot window or let the plot itself decide which size it should have.",
      kLocationFields, kLocationBoxes, {"&Left:", "&Top:", "&Width:", "&Height:"},
      {"&Use Default", "U&se Default", "Us&e Default", "Use &Default"}));
  // Here the order is left, right, top, bottom, unlike the location page's left, top, width,
  // height. It has to match kMarginFields, kMarginBoxes and the index that Margin in
  // PlotAreaPages.cpp takes.
  ui::DialogTemplates::Register(placement(
      kMarginPage, "Plot Area Margins", "Plot Margins",
      "Set the margins that the plot area should have to other parts of the plot.", kMarginFields, kMarginBoxes,
      {"&Left:", "Right:", "&Top:", "&Bottom:"}, {"&Use Default", "U&se Default", "Us&e Default", "Use &Default"}));
  // The show, anchor, alignment, rotation and offset ids have the same numbers as on the label
  // page further down, so code that looks them up must do so on the right page's window.
  ui::DialogTemplates::Register(
      Page(kDataLabelsPage, "Data Labels",
           {Label("Data Labels", Box(7, 4, 50, 8)), Label(12732, "", Box(60, 8, 146, 1)),
            {WidgetKind::Button, kDataLabelShow, "&Show data labels", Box(14, 16, 100, 10), kTab | BS_3STATE},
            Label("&Anchor:", Box(14, 34, 40, 8)),
            {WidgetKind::ComboBox, kDataLabelAnchor, "", Box(60, 32, 70, 120), kDropList},
            Label("A&lignment:", Box(14, 50, 40, 8)),
            {WidgetKind::ComboBox, kDataLabelAdjust, "", Box(60, 48, 70, 80), kDropList},
            Label("&Rotation:", Box(14, 66, 40, 8)),
            {WidgetKind::ComboBox, kDataLabelRotation, "", Box(60, 64, 70, 80), kDropList},
            Label("&Offset:", Box(14, 82, 40, 8)),
            {WidgetKind::Edit, kDataLabelOffset, "", Box(60, 80, 40, 12), kNumber},
            Label("Color", Box(7, 98, 30, 8)), Label(12733, "", Box(40, 102, 166, 1)),
            {WidgetKind::Button, kDataLabelSymbolColour, "&Use the symbol color", Box(14, 110, 100, 10),
             kTab | BS_AUTOCHECKBOX},
            Label("&Text color:", Box(14, 128, 40, 8)),
            {WidgetKind::Button, kDataLabelColour, "", Box(60, 126, 80, 14), kTab | BS_OWNERDRAW}}));
  // The size edit shares its number with kSize, 12135, though it has a name of its own. Changing
  // one constant does not change the other.
  ui::DialogTemplates::Register(
      Page(kErrorBarPage, "Error Bar Style",
           {Label("Error Bar Style", Box(7, 7, 60, 8)), Label(12744, "", Box(70, 11, 136, 1)),
            Label("&Size:", Box(14, 26, 50, 8)),
            {WidgetKind::Edit, kErrorBarSize, "", Box(70, 24, 40, 12), kNumber},
            Label("&Color:", Box(14, 44, 50, 8)),
            {WidgetKind::Button, kErrorBarColour, "", Box(70, 42, 100, 14), kTab | BS_OWNERDRAW}}));
  // The fullest page: its last row ends at 148 of 160. The delete button needs no button style,
  // since a push button is the default. The border and width ids equal kWindowBorder and
  // kWindowWidth of the plot area page.
  ui::DialogTemplates::Register(
      Page(kLabelPage, "Labels",
           {Label("Label", Box(7, 4, 40, 8)), Label(12724, "", Box(50, 8, 156, 1)),
            {WidgetKind::Button, kLabelShow, "&Show Label", Box(14, 16, 80, 10), kTab | BS_3STATE},
            {WidgetKind::Button, kLabelDelete, "&Delete", Box(156, 14, 50, 14), kTab},
            Label("Text:", Box(14, 32, 40, 8)),
            {WidgetKind::Edit, kLabelText, "", Box(56, 30, 150, 12), kTab | ES_AUTOHSCROLL},
            Label("&Anchor:", Box(14, 48, 40, 8)),
            {WidgetKind::ComboBox, kLabelAnchor, "", Box(56, 46, 60, 120), kDropList},
            Label("A&lignment:", Box(120, 48, 40, 8)),
            {WidgetKind::ComboBox, kLabelAdjust, "", Box(160, 46, 46, 80), kDropList},
            Label("&Rotation:", Box(14, 64, 40, 8)),
            {WidgetKind::ComboBox, kLabelRotation, "", Box(56, 62, 60, 80), kDropList},
            Label("&Offset:", Box(120, 64, 40, 8)),
            {WidgetKind::Edit, kLabelOffset, "", Box(160, 62, 46, 12), kNumber},
            {WidgetKind::Button, kLabelConnected, "Connected with attach point", Box(14, 80, 150, 10), kTab | BS_3STATE},
            Label(12723, "", Box(7, 94, 199, 1)),
            Label("&Text color:", Box(14, 100, 60, 8)),
            {WidgetKind::Button, kLabelTextColour, "", Box(80, 98, 80, 14), kTab | BS_OWNERDRAW},
            Label("Background &color:", Box(14, 116, 60, 8)),
            {WidgetKind::Button, kLabelBackColour, "", Box(80, 114, 80, 14), kTab | BS_OWNERDRAW},
            Label(12722, "", Box(7, 130, 199, 1)),
            Label("&Border style:", Box(14, 138, 50, 8)),
            {WidgetKind::ComboBox, kLabelBorder, "", Box(66, 136, 60, 120), kDropList},
            Label("&Width:", Box(132, 138, 30, 8)),
            {WidgetKind::Edit, kLabelWidth, "", Box(166, 136, 40, 12), kNumber}}));
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterAll);

}  // namespace

void OvRegisterPlotAreaPageTemplates() {
  // Called on each run, outside the once guard, so that the templates common to the plot dialogs
  // are entered before those of this file.
  OvRegisterPlotPageTemplates();
  static std::once_flag once;
  // A second thread waits here until the first has finished, so no caller goes on with half the
  // templates. If RegisterAll throws, the flag stays unset and the next call tries again.
  std::call_once(once, RegisterAll);
}
