/*
 * Supports plot windows and their settings dialogs with free functions and two small helper
 * classes that rest on a few shared values. Requests for a settings dialog go through one
 * registered dialog provider, which is picked by the kind of plot and the settings type. Field
 * checks read an edit control, and on bad input show a message and put the user back in that
 * field. For copying, a window-sized picture is drawn into a bitmap and turned into a DIB, and the
 * clipboard function then takes that DIB over. The rest formats notices and lists, sets colours
 * and zoom ranges, and finds the labels attached to data points.
 */
#include "plot/window/PlotWindowHelpers.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "guicomponents/ColourPickerXP.h"
#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/Clipboard.h"
#include "plot/info/LabelInfo.h"
#include "plot/info/PlotInfo.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot3D.h"
#include "plot/plots/PlotImp.h"
#include "winframework/images/DibImages.h"
#include "plot/views/NamedColors.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"
#include "winframework/dialogs/OvPropertySheet.h"
#include "winframework/drawing/StandardFont.h"
#include "winframework/printing/OVPrinter.h"

namespace OvPlot {

namespace {

// Null until SetPlotSettingsDialogs is called, and until then ShowPlotSettingsDialog does nothing.
// The pointer is only borrowed, so the provider has to stay alive while it is registered.
PlotSettingsDialogs* gDialogs = nullptr;

constexpr unsigned long kAutomatic = 0xFF000000ul;

}  // namespace

void SetPlotSettingsDialogs(PlotSettingsDialogs* dialogs) { gDialogs = dialogs; }

// Without a plot only types 13 and 14 have an effect, and only with a layout. A 3D plot is tested
// first and handles fewer types; a type that no branch knows is ignored.
void ShowPlotSettingsDialog(PlotInfo* info, PlotSettingsEnum::SettingsType type, const CPoint& point,
                            GridLayout* layout) {
  if (!gDialogs) return;
  Plot* plot = info ? info->GetPlot() : nullptr;
  if (!plot) {
    if (layout && (type == 13 || type == 14)) gDialogs->ShowLabelDialog(nullptr, nullptr, type == 13 ? 0 : 1, layout);
    return;
  }
  if (auto* surface = dynamic_cast<Plot3D*>(plot)) {
    Chart* chart = surface->GetImp()->GetChart();
    if (type == 1 || type == 12 || type == 11) gDialogs->ShowPlot3DSettingsDialog(info, chart, type == 11 ? 2 : 1, layout);
    if (type == 5 || type == 6) gDialogs->ShowAxisDialog(info, type == 6 ? 7 : 6, chart, layout, nullptr);
    return;
  }
  auto* plot2D = dynamic_cast<Plot2D*>(plot);
  if (!plot2D) return;
  Chart* chart = plot2D->GetChart();
  switch (type) {
    case 2:
    case 5: gDialogs->ShowAxisDialog(info, 6, chart, layout, nullptr); break;
    case 6: gDialogs->ShowAxisDialog(info, 7, chart, layout, nullptr); break;
    case 3:
    case 9: gDialogs->ShowLabelDialog(info, chart, 0, layout); break;
    case 10: gDialogs->ShowLabelDialog(info, chart, 1, layout); break;
    case 4: {
      // A double click on a label of the plot area opens the dialog on it.
      LabelInfo label;
      // The point (0, 0) stands for "no position", so the label lookup is skipped and the general
      // dialog opens.
      if ((point.x != 0 || point.y != 0) && plot2D->LabelAtPixel(point, label))
        gDialogs->ShowPlotAreaDialogOnLabel(info, chart, label.GetName(), layout);
      else
        gDialogs->ShowPlotAreaDialog(info, chart, 1, layout, -1);
      break;
    }
    case 11: gDialogs->ShowPlotAreaDialog(info, chart, 2, layout, -1); break;
    case 12: {
      int series = -1, row = 0;
      const int distance = 5;
      // The series is put back to -1 after a miss, so the dialog gets no series even if GetIndex
      // wrote to the variable.
      if (!plot2D->GetIndex(point, series, row, distance)) series = -1;
      gDialogs->ShowPlotAreaDialog(info, chart, 1, layout, series);
      break;
    }
    default: break;
  }
}

namespace {

// Always returns false, so a check can report and fail in one statement. The page is activated
// first because a control on a hidden page cannot usefully take the focus, and the focus is set
// after the message box, which takes it away while open. The whole text ends up selected, ready to
// be typed over.
bool FieldFails(OvPropertyPage* page, CEdit* edit, const char* caption, unsigned message) {
  if (page)
    if (CPropertySheet* sheet = page->GetSheet()) sheet->SetActivePage(page);
  ::OvMessageBox(page, LanguageString::Get(message), caption, MB_OK | 0x10 /* MB_ICONERROR */);
  edit->SetFocus();
  edit->SetSel(0, -1);
  return false;
}

// Only the first 127 characters reach the checks.
CString FieldText(CEdit* edit) {
  CString text;
  edit->GetWindowText(text);
  return text.Left(127);
}

}  // namespace

bool CheckValidFloatField(OvPropertyPage* page, CEdit* edit, const char* caption) {
  if (!edit) return true;
  OvString::EParseResult result = OvString::ParseOk;
  OvString::ToDouble(FieldText(edit), result);
  if (result == OvString::ParseOk) return true;
  return FieldFails(page, edit, caption, result == OvString::ParseOverflow ? 12483 : 12480);
}

// Empty text passes, because strtol then stops at the terminator with the value 0. The limits
// themselves are refused, so the largest accepted value is 2147483646.
bool CheckValidIntField(OvPropertyPage* page, CEdit* edit, const char* caption, bool positiveOnly) {
  if (!edit) return true;
  const CString text = FieldText(edit);
  char* end = nullptr;
  // strtol sets errno only on failure, so an old ERANGE would otherwise reject a good number.
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  // Anything left after the number is a format error: "12abc" gives message 12484, while
  // "99999999999" parses fully and gives the range message 12485.
  if (end && *end != '\0') return FieldFails(page, edit, caption, 12484);
  if (errno == ERANGE || value >= INT_MAX || value <= INT_MIN || (positiveOnly && value < 0))
    return FieldFails(page, edit, caption, 12485);
  return true;
}

// Missing, disabled and empty fields count as valid. The loop stops at the first bad field, so the
// user sees one message at a time.
bool CheckAlarmZoneFields(OvPropertyPage* page) {
  if (!page) return true;
  for (UINT id : {12130u, 12139u, 12140u, 12125u}) {
    auto* edit = dynamic_cast<CEdit*>(page->GetDlgItem(id));
    if (!edit || !edit->IsWindowEnabled() || edit->GetWindowTextLength() == 0) continue;
    if (!CheckValidFloatField(page, edit, LanguageString::Get(12405))) return false;
  }
  return true;
}

// An unlisted or null face leaves the record all zero; the names are compared with case.
void CreateFontA(HDC dc, const char* face, int points, LOGFONT& out) {
  std::memset(&out, 0, sizeof out);
  if (!face) return;
  BYTE family = 0;
  if (std::strcmp(face, "Times New Roman") == 0)
    family = 0x10;  // FF_ROMAN
  else if (std::strcmp(face, "Arial") == 0)
    family = 0x20;  // FF_SWISS
  else if (std::strcmp(face, "Courier New") == 0)
    family = 0x30;  // FF_MODERN
  else
    return;
  CDC* device = CDC::FromHandle(dc);
  const int dpi = device ? device->GetDeviceCaps(LOGPIXELSY) : 96;
  // A negative height asks for the character height rather than the cell height. Adding 36 rounds
  // to the nearest pixel: 10 points at 96 dpi gives (960 + 36) / 72 = 13, stored as -13.
  out.lfHeight = -static_cast<LONG>((static_cast<long long>(points) * dpi + 36) / 72);
  out.lfWeight = FW_NORMAL;
  out.lfPitchAndFamily = family;
  std::strncpy(out.lfFaceName, face, sizeof out.lfFaceName - 1);
}

// Returns the size of the notice even when draw is false, so a caller can measure it first. The
// text is measured against the full area, then placed in a rectangle of just that size in the
// bottom right corner.
CSize DisplayCopyrightNotice(CDC& dc, const CRect& area, const LOGFONT& font, bool draw, bool clearBackground,
                             CString text) {
  if (text.IsEmpty()) text = MakePrintFooter(nullptr);
  CFont made;
  made.CreateFontIndirect(&font);
  CFont* old = dc.SelectObject(&made);
  TextDisplayer displayer;
  displayer.SetLabelAdjustment(TextDisplayer::RightOfBlock);
  displayer.SetHeightAdjustment(TextDisplayer::Bottom);
  displayer.SetTopMargin(5);
  displayer.SetDisplayRect(area);
  if (clearBackground) displayer.ClearBackground();
  CSize extent;
  displayer.GetTextExtent(dc, text, extent);
  displayer.SetDisplayRect(CRect(area.right - extent.cx, area.bottom - extent.cy, area.right, area.bottom));
  if (draw) displayer.DrawText(dc, text);
  // The font must be deselected before its local object is destroyed on return.
  dc.SelectObject(old);
  return extent;
}

StringListFormatter::StringListFormatter(const CString& initial) : m_text(initial) {}

// The 2 stands for the ", " separator. With a limit of 10, "abc" and "defg" share a line (3 + 4 +
// 2 = 9), but a following "hi" would need 13 and starts a new line, whose length restarts at 2.
// The comma before a break is not counted, and an item longer than the limit is kept whole.
void StringListFormatter::AddString(const CString& item) {
  const unsigned length = static_cast<unsigned>(item.GetLength());
  if (m_text.IsEmpty()) {
    m_text = item;
    m_lineLength = length;
  } else if (m_maxLength >= m_lineLength + length + 2) {
    if (!m_first) m_text += ", ";
    m_text += item;
    m_lineLength += length + 2;
  } else {
    m_text += m_first ? "\r\n" : ",\r\n";
    m_text += item;
    m_lineLength = length;
  }
  m_first = false;
}

// The counter grows for every label that does not match, including those of other attach types,
// and stays put on a match. It therefore gives the position of the match among the labels tried.
bool FindLabelIndexes::operator()(const BaseChartLabel& label) {
  if (label.GetAttachType() == 2) {
    int set = 0, point = 0;
    label.GetAttachDataIndex(&set, &point);
    if (set == m_series && point == m_point) return true;
  }
  ++m_counter;
  return false;
}

unsigned long SetPickerColor(CColourPickerXP* picker, unsigned long colour, const char* defaultText) {
  if (!picker) return colour;
  if (defaultText) picker->SetDefaultText(defaultText);
  // Where unsigned long has 64 bits, -1 and 0xFFFFFFFF are different values, so both are tested.
  // All automatic forms are returned as -1; a null picker returns the colour unchanged.
  if (colour == static_cast<unsigned long>(-1) || colour == kAutomatic || colour == 0xFFFFFFFFul) {
    picker->SetColor(static_cast<COLORREF>(kAutomatic));
    picker->SetWindowText(picker->GetDefaultText());
    return static_cast<unsigned long>(-1);
  }
  picker->SetColor(static_cast<COLORREF>(colour));
  const char* name = GetColorName(colour);
  picker->SetWindowText(name ? name : "");
  return colour;
}

// The plot must not be null. Updates and listener notices are off while the range changes, because
// x and y are set one after the other and a listener could otherwise see the new x range with the
// old y range.
void SetPlot2DZoomRange(Plot2D* plot, float xmin, float xmax, float ymin, float ymax) {
  plot->SetUpdatePlot(false, false);
  plot->SendScaleListenerUpdates(false);
  if (plot->IsZoomed()) {
    plot->SetXScale(xmin, xmax, -99);
    plot->SetYScale(ymin, ymax, -99);
  } else {
    plot->ZoomScale(xmin, xmax, ymin, ymax);
  }
  plot->SendScaleListenerUpdates(true);
  plot->SetUpdatePlot(true, false);
}

// Returns null for a missing window, an empty client area or a failed GDI call. Otherwise the
// caller owns the DIB and must free it or hand it to PutPictureOnClipboard.
void* DrawWindowSizedDIB(CWnd* window, const std::function<void(CDC&, const CRect&)>& draw) {
  if (!window) return nullptr;
  CRect client;
  window->GetClientRect(&client);
  if (client.Width() <= 0 || client.Height() <= 0) return nullptr;
  CClientDC screen(window);
  CDC memory;
  if (!memory.CreateCompatibleDC(&screen)) return nullptr;
  CBitmap bitmap;
  if (!bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height())) return nullptr;
  CBitmap* old = memory.SelectObject(&bitmap);
  // A new bitmap has undefined contents, so whatever draw leaves untouched must be filled here.
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  draw(memory, client);
  // The bitmap has to be out of the device context before its bits are read for the DIB.
  memory.SelectObject(old);
  return DDBToDIB(bitmap, 0 /* BI_RGB */, nullptr);
}

// Takes ownership of dib on every path: it goes to the clipboard or is freed. The PNG is made
// first, while the handle is still ours; if that fails, only the DIB is offered.
void PutPictureOnClipboard(HWND owner, void* dib) {
  if (!dib) return;
  const std::string temp = std::filesystem::temp_directory_path().string() + "/oz-plot-copy-" +
                           std::to_string(::getpid()) + ".png";
  std::string png;
  if (SaveDIBAsPNG(dib, temp.c_str())) {
    std::ifstream in(temp, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::error_code error;
  std::filesystem::remove(temp, error);
  if (!::OpenClipboard(owner)) {
    GlobalFree(dib);
    return;
  }
  ::EmptyClipboard();
  // After success the system owns the handle, so it is freed only on failure. The same holds for
  // the PNG blocks, which is why each format gets its own.
  if (!::SetClipboardData(CF_DIB, dib)) GlobalFree(dib);
  // The picture under the name Windows programs paste ("PNG") and the one
  // Linux programs paste ("image/png").
  for (const char* name : {"PNG", "image/png"}) {
    if (png.empty()) break;
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, png.size())) {
      std::copy(png.begin(), png.end(), static_cast<char*>(GlobalLock(block)));
      GlobalUnlock(block);
      if (!::SetClipboardData(RegisterClipboardFormat(name), block)) GlobalFree(block);
    }
  }
  ::CloseClipboard();
}

}  // namespace OvPlot

// Appends one entry per point to out, in the same order and without clearing it; -1 marks a point
// without a label. A null chart gives -1 throughout. The result is true when at least one label
// was found.
bool FindDataLabelIndexes(Chart* chart, const std::vector<std::pair<int, int>>& points, std::vector<int>& out) {
  bool found = false;
  for (const auto& [series, point] : points) {
    // A new finder for each point restarts the count.
    OvPlot::FindLabelIndexes finder(series, point);
    const bool hit = chart && chart->GetChartLabels().FindLabel(finder, nullptr);
    out.push_back(hit ? finder.GetCounter() : -1);
    found = found || hit;
  }
  return found;
}
