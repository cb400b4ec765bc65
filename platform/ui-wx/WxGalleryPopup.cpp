// A gallery under its split button: the items as the gallery draws them
// (labels across its width, pictures with captions), the item under the
// pointer highlighted, a click choosing it.
#include "platform/ui-wx/WxGalleryPopup.h"

#include <cairo.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/popupwin.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPControlGallery.h"
#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/WxToolkit.h"
#include "platform/window/CDC.h"
#include "platform/window/UiContext.h"

namespace ui::wx {

namespace {

CXTPControlGallery* FirstGalleryOf(CXTPPopupBar& popup) {
  CXTPControls* controls = popup.GetControls();
  for (int i = 0; controls != nullptr && i < controls->GetCount(); ++i)
    if (auto* gallery = dynamic_cast<CXTPControlGallery*>(controls->GetAt(i)); gallery && gallery->IsVisible())
      return gallery;
  return nullptr;
}

// The gallery's items laid out over its width: the height they take.
int GalleryContentHeight(const CXTPControlGallery& gallery) {
  int bottom = 0;
  for (const CRect& r : gallery.GetItemRects()) bottom = std::max(bottom, static_cast<int>(r.bottom));
  return bottom;
}

int GalleryItemAt(const CXTPControlGallery& gallery, const wxPoint& p) {
  const std::vector<CRect> rects = gallery.GetItemRects();
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (rects[i].PtInRect(CPoint(p.x, p.y))) {
      CXTPControlGalleryItem* item = gallery.GetItem(static_cast<int>(i));
      if (item != nullptr && !item->IsLabel() && item->GetEnabled()) return static_cast<int>(i);
    }
  return -1;
}

class GalleryPopupWindow : public wxPopupTransientWindow {
public:
  // The popup opens at `at` (its top left, or its bottom left when it goes
  // up): no taller than the screen's free height on the roomier side of
  // that point, the rest of a long gallery (a desktop's hundreds of fonts)
  // reached by scrolling.
  GalleryPopupWindow(wxWindow* parent, CXTPControlGallery& gallery, const wxPoint& at, std::function<void(int)> done)
      : wxPopupTransientWindow(parent, wxBORDER_SIMPLE), m_gallery(gallery), m_done(std::move(done)) {
    m_content = wxSize(std::max(72, gallery.GetWidth()), std::max(20, GalleryContentHeight(gallery)));
    const int display = wxDisplay::GetFromPoint(at);
    const wxRect work = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const int room = std::max(at.y - work.GetTop(), work.GetBottom() + 1 - at.y) - 2;
    wxSize size = m_content;
    if (room >= 60 && size.y > room) {
      size.y = room;
      size.x += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X);
    }
    auto* canvas = new wxScrolled<wxWindow>(this, wxID_ANY, wxPoint(0, 0), size, wxVSCROLL);
    canvas->SetVirtualSize(m_content);
    canvas->SetScrollRate(0, 13);
    canvas->ShowScrollbars(wxSHOW_SB_NEVER, size.y < m_content.y ? wxSHOW_SB_ALWAYS : wxSHOW_SB_NEVER);
    m_scrolled = canvas;
    m_canvas = canvas;
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetClientSize(size);
    // The popup's name is the gallery's caption: what finds it on screen.
    gtk_window_set_title(GTK_WINDOW(GetHandle()), m_gallery.GetCaption().GetString());
    m_canvas->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
    m_canvas->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
      const int hot = GalleryItemAt(m_gallery, ContentPoint(e.GetPosition()));
      if (hot != m_hot) {
        m_hot = hot;
        m_canvas->Refresh(false);
        // The item's tip, where it has one, as the kit shows it.
        CXTPControlGalleryItem* item = hot >= 0 ? m_gallery.GetItem(hot) : nullptr;
        const CString tip = item != nullptr ? item->GetToolTip() : CString();
        if (!tip.IsEmpty()) m_canvas->SetToolTip(wxString::FromUTF8(tip.GetString()));
        else m_canvas->UnsetToolTip();
      }
    });
    m_canvas->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) {
      m_hot = -1;
      m_canvas->Refresh(false);
    });
    // Escape closes the gallery as it closes a menu; the arrows move the
    // highlight over the items (across a row, and to the nearest item of
    // the row above or below), Return and Space choose the highlighted one.
    m_canvas->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
      const int key = e.GetKeyCode();
      if (key == WXK_ESCAPE) {
        Dismiss();
        Finish();
        return;
      }
      if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE) {
        if (m_hot < 0) return;
        m_chosen = m_hot;
        Dismiss();
        Finish();
        return;
      }
      const int next = key == WXK_RIGHT  ? Step(+1, false)
                       : key == WXK_LEFT ? Step(-1, false)
                       : key == WXK_DOWN ? Step(+1, true)
                       : key == WXK_UP   ? Step(-1, true)
                                         : -2;
      if (next == -2) {
        e.Skip();
        return;
      }
      if (next >= 0 && next != m_hot) {
        m_hot = next;
        ShowItem(m_hot);
        m_canvas->Refresh(false);
      }
    });
    m_canvas->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
      const int index = GalleryItemAt(m_gallery, ContentPoint(e.GetPosition()));
      if (index < 0) return;
      m_chosen = index;
      Dismiss();
      Finish();
    });
  }

  wxWindow* Canvas() const { return m_canvas; }

  // A point of the visible part in the gallery's own coordinates.
  wxPoint ContentPoint(const wxPoint& p) const { return m_scrolled->CalcUnscrolledPosition(p); }
  // Scrolls so that item `index` shows whole.
  void ShowItem(int index) {
    const std::vector<CRect> rects = m_gallery.GetItemRects();
    if (index < 0 || index >= static_cast<int>(rects.size())) return;
    const CRect& r = rects[static_cast<std::size_t>(index)];
    const int top = m_scrolled->CalcUnscrolledPosition(wxPoint(0, 0)).y;
    const int height = m_canvas->GetClientSize().y;
    int first = top;
    if (r.top < top) first = r.top;
    else if (r.bottom > top + height) first = r.bottom - height;
    if (first != top) m_scrolled->Scroll(0, first / 13 + (first % 13 != 0 && first > top ? 1 : 0));
  }

protected:
  void OnDismiss() override { Finish(); }

private:
  bool Choosable(int index) const {
    CXTPControlGalleryItem* item = m_gallery.GetItem(index);
    return item != nullptr && !item->IsLabel() && item->GetEnabled();
  }
  // The item a key moves the highlight to from the highlighted one (none:
  // the first or last choosable item): the next or previous one in the
  // gallery's order, or, by rows, the one nearest in x in the nearest row
  // below or above; -1 when there is none.
  int Step(int direction, bool byRow) const {
    const std::vector<CRect> rects = m_gallery.GetItemRects();
    const int count = static_cast<int>(rects.size());
    if (m_hot < 0 || m_hot >= count) {
      for (int i = direction > 0 ? 0 : count - 1; i >= 0 && i < count; i += direction)
        if (Choosable(i)) return i;
      return -1;
    }
    if (!byRow) {
      for (int i = m_hot + direction; i >= 0 && i < count; i += direction)
        if (Choosable(i)) return i;
      return m_hot;
    }
    const CRect& from = rects[static_cast<std::size_t>(m_hot)];
    const int middle = (from.left + from.right) / 2;
    int best = m_hot;
    long bestRow = 0, bestAcross = 0;
    for (int i = 0; i < count; ++i) {
      const CRect& r = rects[static_cast<std::size_t>(i)];
      const bool beyond = direction > 0 ? r.top >= from.bottom : r.bottom <= from.top;
      if (!beyond || !Choosable(i) || r.IsRectEmpty()) continue;
      const long row = direction > 0 ? r.top - from.bottom : from.top - r.bottom;
      const long across = std::abs((r.left + r.right) / 2 - middle);
      if (best == m_hot || row < bestRow || (row == bestRow && across < bestAcross)) {
        best = i;
        bestRow = row;
        bestAcross = across;
      }
    }
    return best;
  }
  void Finish() {
    if (m_finished) return;
    m_finished = true;
    m_done(m_chosen);
  }
  void Paint() {
    // The whole gallery is drawn and the part scrolled to shows.
    const wxSize size = m_content;
    const wxPoint origin = m_scrolled->CalcUnscrolledPosition(wxPoint(0, 0));
    PaintPopupPicture(*m_canvas, size.x, size.y, origin.x, origin.y, [this, size](CDC& dc) {
      const CRect all(0, 0, size.x, size.y);
      dc.FillSolidRect(&all, RGB(255, 255, 255));
      const int selected = m_gallery.GetSelectedItem();
      m_gallery.SetSelectedItem(m_hot);
      m_gallery.Draw(&dc, all);
      m_gallery.SetSelectedItem(selected);
    });
  }

  CXTPControlGallery& m_gallery;
  std::function<void(int)> m_done;
  wxWindow* m_canvas = nullptr;
  wxScrolled<wxWindow>* m_scrolled = nullptr;
  wxSize m_content;
  int m_hot = -1, m_chosen = -1;
  bool m_finished = false;
};

}  // namespace

void PaintPopupPicture(wxWindow& canvas, int width, int height, int originX, int originY,
                       const std::function<void(CDC&)>& draw) {
  wxPaintDC native(&canvas);
  auto* cr = static_cast<cairo_t*>(native.GetImpl()->GetCairoContext());
  if (cr == nullptr || width <= 0 || height <= 0) return;
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  {
    CDC dc;
    dc.AttachSurface(picture);
    draw(dc);
    dc.DeleteDC();
  }
  cairo_surface_flush(picture);
  cairo_save(cr);
  cairo_set_source_surface(cr, picture, -originX, -originY);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(picture);
}

void RunPopupUntilDone(wxPopupTransientWindow& window, wxWindow* focus, const wxPoint& at, const bool& done) {
  window.Position(at, wxSize(0, 0));
  window.Popup(focus);
  RunLoopUntil([&done] { return done; }, 24 * 3600 * 1000);
  if (window.IsShown()) window.Dismiss();
  window.Destroy();
}

bool TrackGalleryPopup(CXTPPopupBar& popup, int x, int y) {
  if (!IsBackendInstalled() || wxTheApp == nullptr || wxTheApp->GetTopWindow() == nullptr) return false;
  CXTPControlGallery* gallery = FirstGalleryOf(popup);
  if (gallery == nullptr) return false;
  bool done = false;
  int chosen = -1;
  // Without a place of its own the popup opens where the pointer is, as a
  // menu does.
  const wxPoint at = x != 0 || y != 0 ? wxPoint(x, y) : wxGetMousePosition();
  auto* window = new GalleryPopupWindow(wxTheApp->GetTopWindow(), *gallery, at, [&](int index) {
    chosen = index;
    done = true;
  });
  RunPopupUntilDone(*window, window->Canvas(), at, done);
  // The chosen plot opens with the popup gone.
  if (chosen >= 0) gallery->ChooseEntry(chosen);
  Context::Get().PumpPosted();
  return true;
}

}  // namespace ui::wx
