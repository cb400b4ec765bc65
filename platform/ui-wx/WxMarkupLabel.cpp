// The toolkit's markup labels on a ribbon: the label's page laid out and
// drawn by the toolkit's markup model through CDC, as the label looks
// headless, on the panel's colour. A click on one of its hyperlinks is the
// control's click.
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/toolkit/Markup.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/window/CDC.h"

namespace ui::wx {

namespace {

class MarkupLabelWindow : public wxWindow {
public:
  MarkupLabelWindow(wxWindow* parent, const CString& markup, const wxColour& background,
                    std::function<void(CPoint)> onLinkClick)
      : wxWindow(parent, wxID_ANY), m_background(background), m_onLinkClick(std::move(onLinkClick)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_root = m_context.Parse(markup);
    CSize size(1, 1);
    if (m_root != nullptr) {
      size = m_context.Measure(*m_root, CSize(-1, -1));
      size.cx = std::max(size.cx, static_cast<LONG>(EqualColumnsWidth(*m_root)));
    }
    // Room for the page as it wants to be.
    SetMinSize(wxSize(std::max(static_cast<int>(size.cx), 1), std::max(static_cast<int>(size.cy), 1)));
    Bind(wxEVT_PAINT, &MarkupLabelWindow::OnPaintEvent, this);
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
      if (m_root == nullptr) return;
      Arrange();
      const CPoint at(e.GetX(), e.GetY());
      bool onLink = false;
      m_context.SetHyperlinkClickHandler([&onLink](CXTPMarkupUIElement&) { onLink = true; });
      m_context.Click(*m_root, at);
      if (onLink && m_onLinkClick) m_onLinkClick(at);
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
      SetCursor(OverLink(CPoint(e.GetX(), e.GetY())) ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    });
  }

private:
  // A grid of equal star columns (the model summary's five) shows its cells
  // whole only when every column is as wide as the widest cell (a cell
  // spanning n columns needs a n-th of its width in each).
  static int EqualColumnsWidth(CXTPMarkupUIElement& element) {
    int widest = 0;
    for (const auto& child : element.GetChildren()) widest = std::max(widest, EqualColumnsWidth(*child));
    if (element.GetType() != "Grid") return widest;
    int columns = 0, cell = 0;
    for (const auto& child : element.GetChildren()) {
      if (child->GetType() == "Grid.ColumnDefinitions") {
        for (const auto& definition : child->GetChildren())
          if (definition->GetType() == "ColumnDefinition") ++columns;
        continue;
      }
      const int span = std::max(1, std::atoi(child->GetAttribute("Grid.ColumnSpan").str().c_str()));
      cell = std::max(cell, (static_cast<int>(child->GetDesiredSize().cx) + span - 1) / span);
    }
    return std::max(widest, columns * cell);
  }
  void Arrange() {
    const wxSize size = GetClientSize();
    m_context.Arrange(*m_root, CRect(0, 0, size.x, size.y));
  }
  bool OverLink(CPoint at) {
    if (m_root == nullptr) return false;
    Arrange();
    std::function<bool(CXTPMarkupUIElement&)> walk = [&](CXTPMarkupUIElement& e) {
      if (e.GetType() == "Hyperlink")
        for (const CRect& r : e.GetTextRects())
          if (r.PtInRect(at)) return true;
      for (const auto& child : e.GetChildren())
        if (walk(*child)) return true;
      return false;
    };
    return walk(*m_root);
  }
  void OnPaintEvent(wxPaintEvent&) {
    wxPaintDC native(this);
    auto* cr = static_cast<cairo_t*>(native.GetImpl()->GetCairoContext());
    const wxSize size = GetClientSize();
    if (cr == nullptr || size.x <= 0 || size.y <= 0) return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
    {
      CDC dc;
      dc.AttachSurface(surface);
      const CRect all(0, 0, size.x, size.y);
      dc.FillSolidRect(&all, FromWx(m_background));
      if (m_root != nullptr) m_context.RenderIn(dc, *m_root, all);
      dc.DeleteDC();
    }
    cairo_surface_flush(surface);
    cairo_save(cr);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
  }

  CXTPMarkupContext m_context;
  std::unique_ptr<CXTPMarkupUIElement> m_root;
  wxColour m_background;
  std::function<void(CPoint)> m_onLinkClick;
};

}  // namespace

wxWindow* MakeMarkupLabelWindow(wxWindow* parent, const CString& markup, const wxColour& background,
                                std::function<void(CPoint)> onLinkClick) {
  return new MarkupLabelWindow(parent, markup, background, std::move(onLinkClick));
}

}  // namespace ui::wx
