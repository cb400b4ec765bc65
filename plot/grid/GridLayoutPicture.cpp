// The grid as one picture: the header, footer and notice bands around the
// cells, drawing, printing, picture files and the clipboard.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/Clipboard.h"
#include "platform/window/GdiObjects.h"
#include "plot/grid/GridLayout.h"
#include "plot/plots/Plot.h"
#include "plot/plots/Plot3D.h"
#include "plot/window/PlotWindowHelpers.h"
#include "winframework/drawing/StandardFont.h"
#include "winframework/images/DibImages.h"

namespace {

// A band of text in a font, measured or drawn by the text displayer with
// that font selected.
class BandText {
public:
  // The font stays selected in the context for as long as this object lives, so every
  // GetTextExtent or DrawText on that context within the same scope uses it. The context is held
  // by reference and must outlive the object.
  BandText(CDC& dc, const LOGFONT& font) : m_dc(dc) {
    m_font.CreateFontIndirect(&font);
    m_old = m_dc.SelectObject(&m_font);
  }
  // Puts the previous font back before m_font is destroyed, since members go only after this body
  // has run; a GDI font must not be deleted while a context still has it selected.
  ~BandText() { m_dc.SelectObject(m_old); }
  BandText(const BandText&) = delete;
  BandText& operator=(const BandText&) = delete;

private:
  CDC& m_dc;
  CFont m_font;
  CFont* m_old = nullptr;
};

// A dot counts only after the last slash of either kind: "Out/Chart.PNG" gives "png", while
// "C:\plots.v2\run" gives an empty string because its dot belongs to the folder. A null path also
// gives an empty string.
CString LowerExtension(const char* path) {
  const std::string text = path ? path : "";
  const auto slash = text.find_last_of("/\\");
  const auto dot = text.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return CString();
  CString ext(text.substr(dot + 1));
  ext.MakeLower();
  return ext;
}

}  // namespace

LOGFONT GridLayout::DefaultBandFont() {
  LOGFONT font{};
  // A negative height asks for the character height without internal leading, here 16 logical
  // units; a positive one would mean the whole cell height.
  font.lfHeight = -16;
  font.lfWeight = 400;
  std::strcpy(font.lfFaceName, "Arial");
  return font;
}

// The top margin is part of the measured height, so calls for the same band have to pass the same
// value: 15 for the header, 5 for the footer.
CSize GridLayout::MeasureBand(const CString& text, const LOGFONT& font, int topMargin) const {
  CClientDC dc(m_parent);
  BandText band(dc, font);
  TextDisplayer displayer;
  displayer.SetTopMargin(topMargin);
  CSize size;
  displayer.GetTextExtent(dc, text, size);
  return size;
}

// With both flags false and an empty rectangle the notice call serves for its size alone, as in
// the measuring step of InternalDraw.
CSize GridLayout::MeasureNotice() const {
  CClientDC screen(nullptr);
  LOGFONT font;
  OvPlot::CreateFontA(screen.GetSafeHdc(), "Arial", 7, font);
  CClientDC dc(m_parent);
  return OvPlot::DisplayCopyrightNotice(dc, CRect(0, 0, 0, 0), font, false, false, CString());
}

int GridLayout::CalcHeaderHeight() const {
  if (m_header.IsEmpty() || !m_headerVisible) return 0;
  return MeasureBand(m_header, m_headerFont, 15).cy;
}

// The two bands are stacked, so their heights add up: a footer of 20 and a notice of 12 reserve
// 32. The notice takes its space even when there is no footer text.
int GridLayout::CalcFooterHeight() const {
  const bool footer = !m_footer.IsEmpty() && m_footerVisible;
  if (!footer && !m_noticeVisible) return 0;
  int height = 0;
  if (footer) height += MeasureBand(m_footer, m_footerFont, 5).cy;
  if (m_noticeVisible) height += MeasureNotice().cy;
  return height;
}

CRect GridLayout::CalcSize(const CRect& rect, bool) const {
  CRect area = rect;
  area.top += CalcHeaderHeight();
  area.bottom -= CalcFooterHeight();
  // In a window too low for its bands the area collapses to zero height instead of turning inside
  // out: 0 to 40 with a header of 30 and a footer of 25 would give 30 to 15, and becomes 30 to 30.
  if (area.bottom < area.top) area.bottom = area.top;
  return area;
}

void GridLayout::SetHeader(const char* text) {
  m_header = text ? text : "";
  // The text is already stored at this point, so a header set before the window exists is kept;
  // there is just nothing to repaint yet.
  if (!m_parent || !m_parent->GetSafeHwnd()) return;
  CRect client;
  m_parent->GetClientRect(&client);
  client.bottom = client.top + MeasureBand(m_header, m_headerFont, 15).cy;
  m_parent->InvalidateRect(&client, TRUE);
}

void GridLayout::SetFooter(const char* text) {
  m_footer = text ? text : "";
  if (!m_parent || !m_parent->GetSafeHwnd()) return;
  CRect client;
  m_parent->GetClientRect(&client);
  client.top = client.bottom - MeasureBand(m_footer, m_footerFont, 5).cy;
  m_parent->InvalidateRect(&client, TRUE);
}

void GridLayout::Draw(CDC& dc, const CRect& r) {
  if (m_zoomed) {
    // The zoomed plot may sit in a nested grid, and then that grid's bands are drawn over the full
    // rectangle. A zoomed plot takes precedence over a zoomed sub-grid.
    GridLayout* holder = GetGridLayoutFromPlotInfo(m_zoomed);
    (holder ? holder : this)->InternalDraw(dc, r);
  } else if (m_zoomedGrid) {
    m_zoomedGrid->Draw(dc, r);
  } else {
    InternalDraw(dc, r);
  }
}

void GridLayout::InternalDraw(CDC& dc, const CRect& r) {
  TextDisplayer displayer;
  if (!m_header.IsEmpty() && m_headerVisible) {
    BandText band(dc, m_headerFont);
    CSize size;
    displayer.GetTextExtent(dc, m_header, size);
    displayer.SetDisplayRect(CRect(r.left, r.top, r.right, r.top + size.cy));
    displayer.SetLabelAdjustment(static_cast<TextDisplayer::Adjustment>(m_headerAdjustment));
    displayer.ClearBackground();
    displayer.SetBackgroundColor(static_cast<COLORREF>(m_headerBackground));
    displayer.SetTextColor(static_cast<COLORREF>(m_headerText));
    displayer.DrawText(dc, m_header);
  }
  // Moves upwards as bands are placed from the lower edge. With r.bottom at 600, a notice of 12
  // fills 588 to 600 and a footer of 20 then fills 568 to 588; without a notice the footer ends at
  // 600.
  int bottom = r.bottom;
  {
    CClientDC screen(nullptr);
    LOGFONT font;
    OvPlot::CreateFontA(screen.GetSafeHdc(), "Arial", 7, font);
    if (m_noticeVisible) {
      // The first call yields the height, from which the strip is computed; the second draws into
      // that strip after it has been filled.
      const CSize notice = OvPlot::DisplayCopyrightNotice(dc, r, font, false, false, CString());
      const CRect band(r.left, bottom - notice.cy, r.right, bottom);
      dc.FillSolidRect(&band, dc.GetBkColor());
      OvPlot::DisplayCopyrightNotice(dc, band, font, true, true, CString());
      bottom -= notice.cy;
    }
  }
  if (!m_footer.IsEmpty() && m_footerVisible) {
    BandText band(dc, m_footerFont);
    TextDisplayer footer;
    footer.SetTopMargin(5);
    CSize size;
    footer.GetTextExtent(dc, m_footer, size);
    footer.SetDisplayRect(CRect(r.left, bottom - size.cy, r.right, bottom));
    footer.SetLabelAdjustment(static_cast<TextDisplayer::Adjustment>(m_footerAdjustment));
    footer.ClearBackground();
    footer.SetBackgroundColor(static_cast<COLORREF>(m_footerBackground));
    footer.SetTextColor(static_cast<COLORREF>(m_footerText));
    footer.DrawText(dc, m_footer);
  }
  for (unsigned row = 1; row <= m_rows; ++row)
    for (unsigned column = 1; column <= m_columns; ++column)
      if (GridLayout* sub = GetGridLayout(column, row)) {
        CRect cell;
        GetPlotPosition(column, row, r, cell);
        sub->Draw(dc, sub->CalcSize(cell));
      }
}

void GridLayout::Print(CDC& dc, const CRect& r, FileFormat format) {
  // The bands come off in logical units, but the plots expect device units, hence the conversion
  // there and back. With four device units to a logical one, a header of 20 lowers the top of the
  // cells by 80 device units.
  CRect logical = r;
  dc.DPtoLP(&logical);
  CRect area = CalcSize(logical);
  dc.LPtoDP(&area);
  if (m_zoomed) {
    if (Plot* plot = m_zoomed->GetPlot()) plot->Print(dc.GetSafeHdc(), area, format);
  } else if (m_zoomedGrid) {
    m_zoomedGrid->Print(dc, r, format);
    // The nested grid has printed its own bands into the full rectangle; falling through to Draw
    // would paint them a second time.
    return;
  } else {
    for (unsigned row = 1; row <= m_rows; ++row)
      for (unsigned column = 1; column <= m_columns; ++column) {
        CRect cell;
        GetPlotPosition(column, row, area, cell);
        if (PlotInfo* info = GetPlot(column, row)) {
          if (Plot* plot = info->GetPlot()) plot->Print(dc.GetSafeHdc(), cell, format);
        } else if (GridLayout* sub = GetGridLayout(column, row)) {
          sub->Print(dc, cell, format);
        }
      }
  }
  Draw(dc, logical);
}

bool GridLayout::EraseBackground(CDC* dc) {
  if (!m_parent || !m_parent->GetSafeHwnd() || !dc) return false;
  CRect client;
  m_parent->GetClientRect(&client);
  const COLORREF background = RGB(255, 255, 255);
  // A hidden or empty band has height 0 and is not filled; CalcSize uses the same heights, so that
  // strip then belongs to the cells.
  const int header = CalcHeaderHeight(), footer = CalcFooterHeight();
  if (header > 0) dc->FillSolidRect(CRect(client.left, client.top, client.right, client.top + header), background);
  if (footer > 0) dc->FillSolidRect(CRect(client.left, client.bottom - footer, client.right, client.bottom), background);
  const CRect area = CalcSize(m_rect);
  for (unsigned row = 1; row <= m_rows; ++row)
    for (unsigned column = 1; column <= m_columns; ++column) {
      if (GetPlot(column, row)) continue;
      if (GridLayout* sub = GetGridLayout(column, row)) {
        sub->EraseBackground(dc);
        continue;
      }
      CRect cell;
      GetPlotPosition(column, row, area, cell);
      dc->FillSolidRect(&cell, background);
    }
  return true;
}

void GridLayout::ShowSettings(PlotInfo* plot, const CPoint& p) {
  PlotSettingsEnum::SettingsType region = static_cast<PlotSettingsEnum::SettingsType>(0);
  CPoint at = p;
  if (plot && plot->GetPlot()) {
    region = plot->GetPlot()->GetRegion(p);
    // A surface or contour plot opens its settings wherever it is clicked.
    if (dynamic_cast<Plot3D*>(plot->GetPlot())) region = static_cast<PlotSettingsEnum::SettingsType>(1);
    // Shifts the point to the plot's own origin: (130, 90) in a plot starting at (100, 60) becomes
    // (30, 30).
    CRect rect;
    plot->GetPlot()->GetPlotRect(rect);
    at = CPoint(p.x - rect.left, p.y - rect.top);
  } else {
    // Also reached for a plot information that has no plot yet. The ranges exclude their end, so a
    // header of 20 from 0 covers 0 to 19 and a band of height 0 matches nothing; elsewhere the
    // region stays 0.
    const int header = CalcHeaderHeight(), footer = CalcFooterHeight();
    if (p.y >= m_rect.top && p.y < m_rect.top + header)
      region = static_cast<PlotSettingsEnum::SettingsType>(13);
    else if (p.y >= m_rect.bottom - footer && p.y < m_rect.bottom)
      region = static_cast<PlotSettingsEnum::SettingsType>(14);
  }
  OvPlot::ShowPlotSettingsDialog(plot, region, at, this);
}

// The caller takes over the returned memory block: SavePlot frees it, CopyToClipboard passes it
// on.
void* GridLayout::CreateDIB() {
  if (!m_parent || !m_parent->GetSafeHwnd()) return nullptr;
  return OvPlot::DrawWindowSizedDIB(m_parent, [this](CDC& dc, const CRect& client) { Print(dc, client, 2); });
}

bool GridLayout::SavePlot(const char* path) {
  const CString ext = LowerExtension(path);
  // Checked before the picture is made, so an unsupported name costs no drawing. The match is
  // exact: "jpeg" is refused.
  if (ext != "bmp" && ext != "jpg" && ext != "png") return false;
  HGLOBAL dib = CreateDIB();
  if (!dib) return false;
  int written = 0;
  if (ext == "bmp") written = WriteDIB(path, dib);
  else if (ext == "jpg") written = SaveDIBAsJPEG(dib, path);
  else written = SaveDIBAsPNG(dib, path);
  GlobalFree(dib);
  // A file that could not be written is a failure, whatever the format.
  return written != 0;
}

bool GridLayout::CopyToClipboard(FileFormat format) {
  if (format < 0 || format > 2) return false;
  // The format does not change the picture. A picture exists only if there is a parent window,
  // which is why m_parent can be used here without another check.
  if (void* dib = CreateDIB()) OvPlot::PutPictureOnClipboard(m_parent->GetSafeHwnd(), dib);
  return true;
}
