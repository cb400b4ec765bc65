#include <memory>
#include <utility>

#include "platform/gl/GLSurface.h"
#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/ui-wx/WxToolkit.h"
#include "platform/window/CWnd.h"
#include "platform/window/InputDelivery.h"

namespace ui::wx {

namespace {

class WxGLNativeContext : public OvGLNativeContext {
public:
  WxGLNativeContext(wxGLCanvas* canvas, std::unique_ptr<wxGLContext> context)
      : m_canvas(canvas), m_context(std::move(context)) {}
  // A canvas the toolkit has not put on screen yet (inside a hidden page)
  // has no X window to draw into: nothing is made current then, and the
  // view draws at the paint that comes once it is shown.
  bool MakeCurrent() override {
    return m_canvas != nullptr && m_context->IsOK() && m_canvas->GetXWindow() != 0 && m_canvas->SetCurrent(*m_context);
  }
  // The next context made current takes the thread's place.
  void Release() override {}
  void SwapBuffers() override {
    if (m_canvas != nullptr) m_canvas->SwapBuffers();
  }

private:
  wxWeakRef<wxGLCanvas> m_canvas;
  std::unique_ptr<wxGLContext> m_context;
};

// A GL canvas over the whole client area of the model's widget; its paint
// event is the model's WM_PAINT, where the view renders, and its mouse and
// key input the model's.
class WxGLNativeWindow : public OvGLNativeWindow {
public:
  WxGLNativeWindow(wxWindow* host, HWND handle) {
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    // The host's size as asked for: a widget not yet laid out on screen may
    // still report an empty client area.
    m_canvas = new wxGLCanvas(host, attributes, wxID_ANY, wxPoint(0, 0), host->GetSize());
    wxGLCanvas* canvas = m_canvas;
    // A widget added to a window already on screen is placed only when its
    // size is asked for again; its first paint comes once it is placed.
    const wxSize size = host->GetSize();
    canvas->SetSize(0, 0, size.x, size.y, wxSIZE_FORCE);
    canvas->Show();
    canvas->Refresh(false);
    host->Bind(wxEVT_SIZE, [canvas](wxSizeEvent& e) {
      e.Skip();
      canvas->SetSize(e.GetSize());
    });
    // Nothing of the widget shows under the canvas: its paint (bound later,
    // so run first) must not send the model a paint of its own, which would
    // render the whole view once more behind the canvas for every picture.
    host->Bind(wxEVT_PAINT, [host](wxPaintEvent&) { wxPaintDC dc(host); });
    // The canvas covers the widget: its input is the model's.
    RouteInputToModel(canvas, handle);
    // The toolkit merges the moves of a fast drag, so a button may go up
    // away from the last place the model saw (a rectangle dragged over the
    // plot would end short). The model hears of the place first, as a move
    // with the button still held; bound after the routing, so run before it.
    auto lastSeen = std::make_shared<wxPoint>(-1, -1);
    for (const auto type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
      canvas->Bind(type, [lastSeen](wxMouseEvent& e) {
        e.Skip();
        *lastSeen = e.GetPosition();
      });
    const std::pair<wxEventTypeTag<wxMouseEvent>, UINT> ups[] = {
        {wxEVT_LEFT_UP, MK_LBUTTON}, {wxEVT_RIGHT_UP, MK_RBUTTON}, {wxEVT_MIDDLE_UP, MK_MBUTTON}};
    for (const auto& [type, button] : ups)
      canvas->Bind(type, [lastSeen, handle, held = button](wxMouseEvent& e) {
        e.Skip();
        const wxPoint p = e.GetPosition();
        CWnd* model = CWnd::FromHandle(handle);
        if (model == nullptr || p == *lastSeen) return;
        *lastSeen = p;
        ui::DeliverMouseInput(*model, WM_MOUSEMOVE, WxMouseKeyFlags(e) | held, CPoint(p.x, p.y));
      });
    canvas->Bind(wxEVT_PAINT, [canvas, handle](wxPaintEvent&) {
      wxPaintDC dc(canvas);
      if (CWnd* model = CWnd::FromHandle(handle)) model->SendMessage(WM_PAINT);
    });
  }
  ~WxGLNativeWindow() override {
    if (m_canvas) m_canvas->Destroy();
  }
  int ClientWidth() const override { return m_canvas ? m_canvas->GetSize().x : 0; }
  int ClientHeight() const override { return m_canvas ? m_canvas->GetSize().y : 0; }
  int ColourBits() const override { return 24; }
  std::unique_ptr<OvGLNativeContext> CreateNativeContext(const PIXELFORMATDESCRIPTOR&) override {
    if (!m_canvas) return nullptr;
    // Legacy GL (immediate mode, display lists) needs the compatibility profile.
    wxGLContextAttrs attributes;
    attributes.PlatformDefaults().CompatibilityProfile().EndList();
    auto context = std::make_unique<wxGLContext>(m_canvas, nullptr, &attributes);
    if (!context->IsOK()) return nullptr;
    return std::make_unique<WxGLNativeContext>(m_canvas, std::move(context));
  }

private:
  wxWeakRef<wxGLCanvas> m_canvas;
};

}  // namespace

std::unique_ptr<OvGLNativeWindow> CreateGLWindow(CWnd& window) {
  WxPeer* peer = WxPeer::Of(&window);
  wxWindow* host = peer ? peer->Widget() : nullptr;
  if (host == nullptr) return nullptr;
  return std::make_unique<WxGLNativeWindow>(host, window.GetSafeHwnd());
}

}  // namespace ui::wx
