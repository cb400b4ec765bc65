/*
 * Shows the program's general settings in a property grid, stores each edit as it is made, and
 * carries out two restore commands when the dialog closes. Constructing the dialog makes sure its
 * template is registered; OnInitDialog then puts the grid in place of the template's placeholder,
 * fills it and widens the window to fit. After that, a changed item reaches OnItemValueChanged,
 * which picks the setting to write by the item's id. The restore check boxes have no stored
 * setting: OnOK reads them and does the work.
 */
#include "app/dialogs/OzmiraOptionsDialog.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/core/UserSettings.h"
#include "glplotviews/config/ConfigHandler.h"
#include "platform/toolkit/BrowseDialog.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDC.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"
#include "platform/window/CWinApp.h"
#include "platform/window/DialogTemplate.h"
#include "plot/views/PlotSettingsHandler.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/app/SystemHelpers.h"
#include "winframework/dialogs/MessageBoxes.h"

namespace {

const char kSettingsSection[] = "Settings";

// Runs at load and again from the dialog's constructor, where a comma expression calls it before
// the base class receives the template id. The lookup makes a repeated call do nothing, so either
// may come first.
void RegisterOptionsTemplate() {
  if (ui::DialogTemplates::Find(OzmiraOptionsDialog::kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  ui::DialogTemplate t;
  t.id = OzmiraOptionsDialog::kTemplateId;
  // The %s stays unformatted in the template; OnInitDialog sets the finished caption.
  t.caption = "%s Options";
  // Wide enough for the grid's longest name beside a value.
  t.rect = CRect(0, 0, 380, 260);
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // The Cancel button is created without WS_VISIBLE, so Close is the button on show. Edits are
  // stored as they are made, which leaves nothing for a Cancel to take back.
  t.controls = {
      {WidgetKind::Static, OzmiraOptionsDialog::kPlaceholderId, "Placeholder for Property Grid",
       CRect(7, 7, 373, 230)},
      {WidgetKind::Button, IDOK, "Close", CRect(323, 238, 373, 252), child | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(269, 238, 319, 252), WS_CHILD | WS_TABSTOP},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterOptionsTemplate);

// Without an application object the write is dropped silently, here and in WriteSettingText.
void WriteSetting(const char* section, const char* entry, int value) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(section, entry, value);
}

void WriteSettingText(const char* section, const char* entry, const char* value) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileString(section, entry, value);
}

// The fallback serves both for an entry that was never stored and for a missing application
// object.
int ReadSetting(const char* entry, int fallback) {
  CWinApp* app = AfxGetApp();
  return app ? static_cast<int>(app->GetProfileInt(kSettingsSection, entry, fallback)) : fallback;
}

// Null means that the id is not a plain yes/no setting, and OnItemValueChanged then writes
// nothing; the restore check boxes rely on this. A new yes/no option needs a case here as well as
// its item in Fill.
const char* BoolEntry(UINT id) {
  switch (id) {
    case GeneralOptionsPropertyGrid::kOpenConnectedPlotsBelow: return "OpenConnectedPlotsBelow";
    case GeneralOptionsPropertyGrid::kAutoUpdateConnectedPlots: return "AutoUpdateConnectedPlots";
    case GeneralOptionsPropertyGrid::kEnableHtmlView: return "EnableHtmlView";
    case GeneralOptionsPropertyGrid::kEnableAddAndRemoveSeries: return "EnableAddAndRemoveSeriesCommand";
    default: return nullptr;
  }
}

}  // namespace

// ---- items

PropertyGridItemSize::PropertyGridItemSize(UINT id, CSize size) : CXTPPropertyGridItem(id) { SetSize(size); }

// Keeps the size and the shown text in step, so 640 by 480 reads "640; 480". The text goes
// straight into m_value because SetValue would parse it and call back here without end.
void PropertyGridItemSize::SetSize(CSize size) {
  m_size = size;
  CString text;
  text.Format("%d; %d", size.cx, size.cy);
  m_value = text;
}

// Accepts a semicolon, an x or a comma between the numbers, with or without blanks. The closing %c
// detects trailing text: "640 x 480" stops the first format after one number and gives exactly 2
// with the second, while "640; 480 px" gives 3 and then 1, and is refused. On failure size is left
// untouched.
bool PropertyGridItemSize::Parse(const CString& text, CSize& size) {
  int cx = 0, cy = 0;
  char rest = 0;
  for (const char* format : {"%d ; %d %c", "%d x %d %c", "%d , %d %c"})
    if (std::sscanf(text.GetString(), format, &cx, &cy, &rest) == 2) {
      size = CSize(cx, cy);
      return true;
    }
  return false;
}

// Text that does not parse leaves the previous size and text standing.
void PropertyGridItemSize::SetValue(CString value) {
  CSize size;
  if (Parse(value, size)) SetSize(size);
}

// Uses the same Parse as SetValue, so text accepted here is never ignored there.
BOOL PropertyGridItemSize::AcceptEditedValue(const CString& text) const {
  CSize size;
  return Parse(text, size) ? TRUE : FALSE;
}

PropertyGridItemBrowse::PropertyGridItemBrowse(UINT id, LPCTSTR value) : CXTPPropertyGridItem(id, value) {
  SetFlags(xtpGridItemHasEdit | xtpGridItemHasExpandButton);
}

void PropertyGridItemBrowse::OnInplaceButtonDown(CXTPPropertyGridInplaceButton* button) {
  // A null button passes this test and opens the folder dialog like the expand button does.
  if (button && button->GetID() != XTP_ID_PROPERTYGRID_EXPANDBUTTON) return;
  CXTPBrowseDialog browse(GetGrid());
  browse.SetSelPath(GetValue());
  if (browse.DoModal() != IDOK) return;
  const CString chosen = browse.GetSelPath();
  // A cancelled, empty or unchanged choice raises no change.
  if (!chosen.IsEmpty() && chosen != GetValue()) OnValueChanged(chosen);
}

// ---- grid

void GeneralOptionsPropertyGrid::Fill() {
  // Emptying the grid first lets Fill run again without doubling the categories.
  ResetContent();
  UserSettings& settings = UserSettings::Instance();
  // Returns the item it was given, so that the calls below can create, describe and add an item in
  // one expression.
  auto describe = [](CXTPPropertyGridItem* item, const char* caption, const char* description) {
    item->SetCaption(caption);
    item->SetDescription(description);
    return item;
  };
  CXTPPropertyGridItem* interface = AddCategory("Interface");
  auto addBool = [&](UINT id, const char* caption, const char* description, int value) {
    auto* item = new CXTPPropertyGridItemBool(id, value ? TRUE : FALSE);
    interface->AddChildItem(describe(item, caption, description));
  };
  addBool(kOpenConnectedPlotsBelow, "Open connected plots in second tab group",
          "This setting applies to drill-down plots. If 'true', then the drill-down plot will open below the parent "
          "plot and allow you to view the two plots at the same time. ",
          settings.GetOpenConnectedPlotsBelow());
  addBool(kAutoUpdateConnectedPlots, "Enable automatic updating of connected plots",
          "This setting applies to drill-down plots. If 'true', then the drill-down plot will automatically update "
          "itself if the selection in the parent plot changes. Currently, this option only applies to the last "
          "drill-down plot opened.",
          settings.GetAutoUpdateConnectedPlots());
  // Read directly from the settings section, off by default. The entry name must match the one
  // BoolEntry returns for this id, or the edit would be stored where it is not read back.
  addBool(kEnableHtmlView, "Enable HTML source",
          "Adds a tab next to Report and Template Settings tabs where you can view the underlying HTML code of the "
          "report. Requires restart.",
          ReadSetting("EnableHtmlView", 0));
  addBool(kEnableAddAndRemoveSeries, "Enable 'Add and Remove Series' command",
          "Enables the 'Add and Remove Series' command in the Tools ribbon tab when plots and lists are open. This "
          "command is not fully functional.",
          settings.GetEnableAddAndRemoveSeriesCommand());

  CXTPPropertyGridItem* plot = AddCategory("Plot settings");
  CSize size;
  settings.GetPlotSize(size);
  plot->AddChildItem(describe(new PropertyGridItemSize(kPlotSize, size), "Report plot size",
                              "The size of the plots to appear in the report."));
  CString header;
  settings.GetHeaderFormat(header);
  // The format is typed on one line with \n for a line break, and stored
  // as typed: it is shown the same way, or the next edit would write the
  // line break itself (and the format read back would not be the one typed).
  header.Replace("\n", "\\n");
  plot->AddChildItem(describe(new CXTPPropertyGridItem(kHeaderFormat, header), "Header format",
                              "Specify the format of plot titles. Press F4 or Ctrl+Enter to apply changes. The "
                              "following macros are available:\n\n$(ProjectTitle)\n$(ModelName)\n$(ModelType)\n"
                              "$(ColorBy)\n$(DataSources)\n$(PlotLongName)\nUse \\n for new line."));

  CXTPPropertyGridItem* folders = AddCategory("Default directories");
  CString plugins;
  settings.GetPluginDirectorySetting(plugins);
  folders->AddChildItem(describe(new PropertyGridItemBrowse(kPluginDirectory, plugins), "Plugin directory",
                                 "The directory where plugin dlls will be loaded."));

  CXTPPropertyGridItem* restore = AddCategory("Restore");
  // Starts unchecked on each fill, being a command and not a stored state. OnOK finds the item
  // again by its id.
  auto* messages = new CXTPPropertyGridItemBool(kRestoreMessages, FALSE);
  messages->SetCheckBoxStyle(TRUE);
  restore->AddChildItem(describe(messages, "Restore 'Don't show again' messages",
                                 "Display message boxes that have been hidden by the option 'Don't show again' "
                                 "check box."));
  // Has no id of its own: the item is bound to m_restorePlotSettings, and OnOK reads that member.
  auto* plots = new CXTPPropertyGridItemBool("Restore plot settings", FALSE, &m_restorePlotSettings);
  plots->SetCheckBoxStyle(TRUE);
  restore->AddChildItem(describe(plots, "Restore plot settings",
                                 "Restore current plot settings with the default provided by the software. The plot "
                                 "settings will be restored when exiting the dialog."));
  for (CXTPPropertyGridItem* category : GetCategories()) category->Expand();
}

void GeneralOptionsPropertyGrid::OnItemValueChanged(CXTPPropertyGridItem* item) {
  if (item == nullptr) return;
  const UINT id = item->GetID();
  if (id == kPlotSize) {
    auto* sizeItem = dynamic_cast<PropertyGridItemSize*>(item);
    if (!sizeItem) return;
    CSize size = sizeItem->GetSize();
    UserSettings::Instance().SetPlotSize(size);
    // The local copy is compared after the call, so if SetPlotSize changes it, the item shows the
    // changed size. SetSize raises no new change notice, so this does not loop.
    if (size != sizeItem->GetSize()) sizeItem->SetSize(size);
  } else if (id == kHeaderFormat) {
    WriteSettingText("Settings\\Plot", "HeaderFormat", item->GetValue());
  } else if (id == kPluginDirectory) {
    // The folder is stored, so that the next start loads its plug-ins.
    WriteSettingText(kSettingsSection, "PluginDirectory", item->GetValue());
  } else if (const char* entry = BoolEntry(id)) {
    auto* boolItem = dynamic_cast<CXTPPropertyGridItemBool*>(item);
    if (boolItem) WriteSetting(kSettingsSection, entry, boolItem->GetBool() ? 1 : 0);
  }
}

// ---- dialog

OzmiraOptionsDialog::OzmiraOptionsDialog(CWnd* parent)
    : OvDialog((RegisterOptionsTemplate(), kTemplateId), parent, 0) {}

BOOL OzmiraOptionsDialog::OnInitDialog() {
  OvDialog::OnInitDialog();
  CString caption;
  caption.Format("%s Options", OvSystemInfo::GetApplicationName().GetString());
  SetWindowText(caption);
  CWnd* placeholder = GetDlgItem(static_cast<int>(kPlaceholderId));
  if (placeholder == nullptr) return FALSE;
  CRect rect;
  placeholder->GetWindowRect(&rect);
  // GetWindowRect gives screen coordinates, but the grid is placed in the dialog's client
  // coordinates.
  ScreenToClient(&rect);
  // The placeholder must go first because the grid takes over its id, which the anchor below uses
  // to find the grid.
  placeholder->DestroyWindow();
  m_grid.Create(rect, this, kPlaceholderId);
  m_grid.ShowHelp(TRUE);
  m_grid.ShowToolBar(FALSE);
  m_grid.SetShowInplaceButtonsAlways(TRUE);
  m_grid.SetTheme(8);
  m_grid.Fill();
  AddAnchor(kPlaceholderId, TOP_LEFT, BOTTOM_RIGHT);
  AddAnchor(IDOK, BOTTOM_RIGHT);
  AddAnchor(IDCANCEL, BOTTOM_RIGHT);
  // Comes after Fill, whose items it measures, and after the anchors, so that the grid stretches
  // with the window.
  WidenForValues(rect.Width());
  return TRUE;
}

// The values are settings to read whole (a header format, the plug-in
// folder), which the grid would cut at the template's width: the dialog
// opens as wide as its longest name and value need, within the screen.
void OzmiraOptionsDialog::WidenForValues(int gridWidth) {
  // The widest name and the widest value are kept separately, since they may belong to different
  // items yet share the same two columns.
  int names = 0, values = 0;
  {
    CClientDC dc(&m_grid);
    // A std::function, because the lambda has to call itself for child items.
    std::function<void(const std::vector<CXTPPropertyGridItem*>&, int)> measure =
        [&](const std::vector<CXTPPropertyGridItem*>& items, int depth) {
          for (CXTPPropertyGridItem* item : items) {
            if (!item->IsCategory()) {
              // Allows 20 pixels of indent per level. Categories are depth 1 and are not measured
              // themselves, so an item directly below one adds 40.
              names = std::max<int>(names, dc.GetTextExtent(item->GetCaption()).cx + 20 * depth);
              values = std::max<int>(values, dc.GetTextExtent(item->GetValue()).cx);
            }
            measure(item->GetChilds(), depth + 1);
          }
        };
    measure(m_grid.GetCategories(), 1);
  }
  // The grid writes in the desktop's font, larger than the dialog font
  // measured here by about a quarter; then the cells' margins, a "..."
  // button and the scroll bar.
  constexpr int kRoom = 80;
  // With names of 260 and values of 300, this gives 560 * 5 / 4 + 80 = 780. In a grid 600 wide the
  // window then grows by 180.
  const int wanted = (names + values) * 5 / 4 + kRoom;
  // The window is only ever widened, never narrowed.
  if (wanted <= gridWidth) return;
  CRect window;
  GetWindowRect(&window);
  // The whole screen stands in should the work area query fail.
  CRect work(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const int width = std::min(window.Width() + wanted - gridWidth, work.Width());
  // Half of the growth goes to the left, so the window stays centred where it was: growing by 180
  // moves a left edge at 500 to 410, unless the work area ends sooner.
  const int left = std::max<int>(work.left, window.left - (width - window.Width()) / 2);
  // Keeps the right edge inside the work area. The width is already capped to that area, so this
  // shift cannot push the left edge out of it.
  MoveWindow(std::min<int>(left, work.right - width), window.top, width, window.Height());
}

void OzmiraOptionsDialog::OnOK() {
  // A missing item gives null, and the cast of null is null, so the message restore is then
  // skipped.
  auto* messages = dynamic_cast<CXTPPropertyGridItemBool*>(m_grid.FindItem(GeneralOptionsPropertyGrid::kRestoreMessages));
  if (messages && messages->GetBool()) {
    const CString base = GetRegistryBaseKeyName();
    // Both keys are deleted whole, so the stored choices go together and cannot be restored one by
    // one.
    OvDeleteRegKey(HKEY_CURRENT_USER, base + "\\UserCommInformUser");
    OvDeleteRegKey(HKEY_CURRENT_USER, base + "\\" + GetDontShowAgainRegistrySection());
  }
  if (m_grid.m_restorePlotSettings) {
    PlotSettingsHandler handler;
    // A failure is reported, but the 3D settings are still restored and the dialog still closes.
    if (!handler.RestoreDefaultSettings())
      OvMessageBox(this, "The default Nordveil plot settings could not be copied.",
                   OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
    // The 3D plots keep their settings in a file of their own.
    try {
      // Constructed inside the try, so that an exception from the constructor is caught too.
      OvPlot::ConfigHandler settings3D;
      settings3D.RestoreDefaultSettings();
    } catch (const std::exception&) {
      // A settings folder that cannot be made leaves the 3D file as it was.
    }
    m_plotSettingsRestored = true;
  }
  EndDialog(IDOK);
}
