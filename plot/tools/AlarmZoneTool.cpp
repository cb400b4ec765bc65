/*
 * Turns a rectangle dragged on a 2D plot into an alarm zone. The press goes to the base tool,
 * which marks the area, here blended in the chart's default zone colour. The release converts the
 * corners to plot coordinates, asks for a name and colour in a modal dialog, adds the zone and
 * then tells the listeners held by the inherited subject. The dialog finds its layout by id, so
 * the template is registered during static initialisation.
 */
#include "plot/tools/AlarmZoneTool.h"

#include "guicomponents/ColourPickerXP.h"
#include "platform/window/CWinApp.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/SystemServices.h"
#include "plot/chart/ChartModel.h"
#include "plot/plots/Plot2D.h"
#include "plot/window/PlotWindowHelpers.h"

namespace {
constexpr UINT kZoneCursor = 12004;

// The name dialog's layout, registered when the library loads: without it a
// rectangle drawn with the tool asked nothing and added no zone.
struct AlarmZoneNameTemplateRegistrar {
  AlarmZoneNameTemplateRegistrar() {
    using ui::WidgetKind;
    constexpr DWORD child = WS_CHILD | WS_VISIBLE, tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    ui::DialogTemplate t;
    t.id = AlarmZoneNameDlg::IDD;
    t.caption = "Enter name";
    t.rect = CRect(0, 0, 186, 70);
    // The ids 12120 and 12703 must match those in DoDataExchange and OnInitDialog; the owner-drawn
    // button 12703 becomes the colour picker.
    t.controls = {{WidgetKind::Static, IDC_STATIC, "&Name:", CRect(7, 9, 47, 17), child},
                  {WidgetKind::Edit, 12120, "", CRect(50, 7, 179, 19), tab | ES_AUTOHSCROLL},
                  {WidgetKind::Static, IDC_STATIC, "&Color:", CRect(7, 28, 47, 36), child},
                  {WidgetKind::Button, 12703, "", CRect(50, 25, 150, 39), tab | BS_OWNERDRAW},
                  {WidgetKind::Button, IDOK, "OK", CRect(75, 49, 125, 63), tab | BS_DEFPUSHBUTTON},
                  {WidgetKind::Button, IDCANCEL, "Cancel", CRect(129, 49, 179, 63), tab}};
    ui::DialogTemplates::Register(t);
  }
};
const AlarmZoneNameTemplateRegistrar kAlarmZoneNameTemplate;
// Named at load as well, so that the program can list its templates.
void RegisterAlarmZoneNameTemplate() { AlarmZoneNameTemplateRegistrar(); }
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterAlarmZoneNameTemplate);

// Gives -1 when the chart or its default zone is missing as well as when a call throws. The plot
// itself must not be null; both callers test it first.
COLORREF DefaultZoneColour(Plot2D* plot) {
  try {
    Chart* chart = plot->GetChart();
    if (chart) {
      AlarmZone* zone = chart->GetChart2DArea().GetAlarmZones().GetDefaultZone();
      if (zone) return zone->GetFillColor();
    }
  } catch (...) {
    // A chart without a default zone: the dialog starts from automatic.
  }
  return static_cast<COLORREF>(-1);
}
}  // namespace

AlarmZoneTool::~AlarmZoneTool() = default;

// The constructor and destructor are protected, so a local derived struct is what lets the single
// object be built, on the first call.
AlarmZoneTool* AlarmZoneTool::Instance() {
  static struct Made : AlarmZoneTool {
  } tool;
  return &tool;
}

bool AlarmZoneTool::MouseDown(PlotInfo* info, short button, short modifiers, const CPoint& point,
                              GridLayout* layout) {
  Plot2D* plot = Plot2DOf(info);
  if (!plot) return false;
  const bool started = MarkAreaPlotTool::MouseDown(info, button, modifiers, point, layout);
  // The new zone shows in the colour it gets.
  if (started) SetAlphaBlendColor(DefaultZoneColour(plot));
  return started;
}

void AlarmZoneTool::ReleasedMarkedArea(const CRect& r, PlotInfo* info, GridLayout*) {
  Plot2D* plot = Plot2DOf(info);
  if (!plot) return;
  double x1, y1, x2, y2;
  // Both corners must convert before the dialog opens; if either fails, nothing is asked and no
  // zone is added.
  if (!plot->GetCoord(r.TopLeft(), x1, y1) || !plot->GetCoord(r.BottomRight(), x2, y2)) return;
  AlarmZoneNameDlg dialog(DefaultZoneColour(plot));
  if (dialog.DoModal() == IDOK) {
    plot->SetUpdatePlot(false, true);
    const int n = plot->AddAlarmZone(nullptr);
    plot->SetAlarmZoneLocation(n, x1, x2 - x1, y2, y2 - y1);
    plot->SetAlarmZoneText(n, dialog.m_name);
    plot->SetAlarmZoneFillColor(n, dialog.m_colour);
    plot->SetUpdatePlot(true, true);
    // Listeners are told last, when zone n already has its place, text and colour and can be read
    // by that index.
    AlarmZoneAdded(n);
  } else {
    plot->SetUpdatePlot(true, true);
  }
}

bool AlarmZoneTool::SetCursor(PlotInfo* info, CWnd* window) {
  Plot2D* plot = Plot2DOf(info);
  if (!plot || !window) return false;
  CPoint point;
  ::GetCursorPos(&point);
  window->ScreenToClient(&point);
  if (!InPlotArea(plot, point)) return false;
  // The cursor is loaded on first use and kept; a load that failed is tried again on the next
  // call.
  if (!m_cursor && AfxGetApp()) m_cursor = AfxGetApp()->LoadCursor(kZoneCursor);
  if (m_cursor) ::SetCursor(m_cursor);
  return true;
}

AlarmZoneNameDlg::AlarmZoneNameDlg(COLORREF colour, CWnd* parent)
    : CDialog(IDD, parent), m_colour(colour), m_picker(new CColourPickerXP) {}

AlarmZoneNameDlg::~AlarmZoneNameDlg() { delete m_picker; }

BOOL AlarmZoneNameDlg::OnInitDialog() {
  // The base call comes first because the button must exist before the picker can subclass it.
  CDialog::OnInitDialog();
  if (GetDlgItem(12703)) {
    m_picker->SubclassDlgItem(12703, this);
    m_colour = static_cast<COLORREF>(OvPlot::SetPickerColor(m_picker, m_colour, nullptr));
  }
  return TRUE;
}

void AlarmZoneNameDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, 12120, m_name);
  // The colour the picker shows when the dialog closes is the zone's.
  if (dx && dx->m_bSaveAndValidate && m_picker->GetSafeHwnd())
    m_colour = static_cast<COLORREF>(OvPlot::SetPickerColor(m_picker, m_picker->GetColor(), nullptr));
}
