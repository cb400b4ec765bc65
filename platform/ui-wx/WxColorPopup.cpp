// A colour popup under its split button (the report's text colour): the
// automatic colour, the grid of standard colours and "More Colors..." as the
// toolkit draws them, hit-tested by the toolkit's own layout, so that what
// shows is what a click picks.
#include "platform/ui-wx/WxColorPopup.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/popupwin.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPControlColor.h"
#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/WxGalleryPopup.h"
#include "platform/ui-wx/WxToolkit.h"
#include "platform/window/UiContext.h"

namespace ui::wx {

namespace {

bool SameHit(const XTPColorPopupHit& a, const XTPColorPopupHit& b) { return a.control == b.control && a.cell == b.cell; }

class ColorPopupWindow : public wxPopupTransientWindow {
public:
  ColorPopupWindow(wxWindow* parent, CXTPPopupBar& popup, std::function<void(XTPColorPopupHit)> done)
      : wxPopupTransientWindow(parent, wxBORDER_SIMPLE), m_layout(XTPLayoutColorPopup(popup)), m_done(std::move(done)) {
    const wxSize size(std::max<int>(1, m_layout.size.cx), std::max<int>(1, m_layout.size.cy));
    m_canvas = new wxWindow(this, wxID_ANY, wxPoint(0, 0), size, wxWANTS_CHARS);
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetClientSize(size);
    // The popup's name is its tear-off caption ("Text Color"): what finds
    // it on screen.
    const CString& caption = popup.GetTearOffCaption();
    gtk_window_set_title(GTK_WINDOW(GetHandle()), caption.IsEmpty() ? "Colors" : caption.GetString());
    m_canvas->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
    m_canvas->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
      const XTPColorPopupHit hot = XTPHitColorPopup(m_layout, CPoint(e.GetX(), e.GetY()));
      if (SameHit(hot, m_hot)) return;
      m_hot = hot;
      m_canvas->Refresh(false);
    });
    m_canvas->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) {
      m_hot = XTPColorPopupHit{};
      m_canvas->Refresh(false);
    });
    m_canvas->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
      const XTPColorPopupHit hit = XTPHitColorPopup(m_layout, CPoint(e.GetX(), e.GetY()));
      if (hit.control == nullptr || !hit.control->GetEnabled()) return;
      m_chosen = hit;
      Dismiss();
      Finish();
    });
    m_canvas->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
      if (e.GetKeyCode() != WXK_ESCAPE) {
        e.Skip();
        return;
      }
      Dismiss();
      Finish();
    });
  }

  wxWindow* Canvas() const { return m_canvas; }

protected:
  void OnDismiss() override { Finish(); }

private:
  void Finish() {
    if (m_finished) return;
    m_finished = true;
    m_done(m_chosen);
  }
  void Paint() {
    PaintPopupPicture(*m_canvas, m_layout.size.cx, m_layout.size.cy, 0, 0,
                      [this](CDC& dc) { XTPDrawColorPopup(dc, m_layout, m_hot); });
  }

  XTPColorPopupLayout m_layout;
  std::function<void(XTPColorPopupHit)> m_done;
  wxWindow* m_canvas = nullptr;
  XTPColorPopupHit m_hot, m_chosen;
  bool m_finished = false;
};

}  // namespace

bool TrackColorPopup(CXTPPopupBar& popup, int x, int y) {
  if (!IsBackendInstalled() || wxTheApp == nullptr || wxTheApp->GetTopWindow() == nullptr) return false;
  if (!XTPIsColorPopup(popup)) return false;
  // The popup's owner may let go of it while a picked colour is carried
  // out; it lives until the choice has been made.
  popup.InternalAddRef();
  bool done = false;
  XTPColorPopupHit chosen;
  const wxPoint at = x != 0 || y != 0 ? wxPoint(x, y) : wxGetMousePosition();
  auto* window = new ColorPopupWindow(wxTheApp->GetTopWindow(), popup, [&](XTPColorPopupHit hit) {
    chosen = hit;
    done = true;
  });
  RunPopupUntilDone(*window, window->Canvas(), at, done);
  // The colour is applied with the popup gone (the colour dialog of "More
  // Colors..." opens over the window the popup came from).
  if (chosen.control != nullptr) {
    if (chosen.cell >= 0)
      chosen.control->ChooseEntry(chosen.cell);
    else
      chosen.control->OnExecute();
  }
  popup.InternalRelease();
  Context::Get().PumpPosted();
  return true;
}

}  // namespace ui::wx
