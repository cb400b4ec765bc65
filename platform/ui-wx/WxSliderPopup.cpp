// Sliders under a value box: the popup bar's headings, caption rows and
// sliders as a panel of the toolkit's own controls, each slider driving its
// model control so that the captions and the picked value follow it.
#include "platform/ui-wx/WxSliderPopup.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/popupwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/toolkit/commandbars/XTPControlColor.h"
#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/WxToolkit.h"
#include "platform/window/UiContext.h"

namespace ui::wx {

namespace {

constexpr int kSbThumbTrack = 5;

bool HoldsSlider(CXTPPopupBar& popup) {
  CXTPControls* controls = popup.GetControls();
  for (int i = 0; controls != nullptr && i < controls->GetCount(); ++i)
    if (controls->GetAt(i)->IsVisible() && dynamic_cast<CXTPControlSlider*>(controls->GetAt(i)) != nullptr)
      return true;
  return false;
}

wxString SliderPopupText(const CString& text) { return wxString::FromUTF8(text.GetString()); }

class SliderPopupWindow : public wxPopupTransientWindow {
public:
  SliderPopupWindow(wxWindow* parent, CXTPPopupBar& popup, bool& done)
      : wxPopupTransientWindow(parent, wxBORDER_SIMPLE), m_popup(popup), m_done(done) {
    // The popup's name says what it is: what finds it on screen.
    gtk_window_set_title(GTK_WINDOW(GetHandle()), "Find value sliders");
    auto* panel = new wxPanel(this);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    CXTPControls* controls = popup.GetControls();
    for (int i = 0; i < controls->GetCount(); ++i) {
      CXTPControl* c = controls->GetAt(i);
      if (!c->IsVisible()) continue;
      if (auto* slider = dynamic_cast<CXTPControlSlider*>(c)) {
        auto* native = new wxSlider(panel, wxID_ANY, slider->GetPos(), slider->GetRangeMin(),
                                    std::max(slider->GetRangeMin() + 1, slider->GetRangeMax()));
        native->Enable(slider->GetEnabled() != FALSE);
        const int id = slider->GetID();
        native->Bind(wxEVT_SLIDER, [this, id](wxCommandEvent& e) { Scrolled(id, e.GetInt()); });
        rows->Add(native, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
        if (m_first == nullptr) m_first = native;
        continue;
      }
      if (c->GetType() == xtpControlLabel) {
        auto* heading = new wxStaticText(panel, wxID_ANY, wxString());
        heading->SetLabelText(SliderPopupText(c->GetCaption()));
        heading->SetFont(heading->GetFont().Bold());
        rows->Add(heading, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
        continue;
      }
      // A caption row: a click picks its slider's value and closes.
      auto* row = new wxButton(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBU_LEFT | wxBORDER_NONE);
      row->SetLabelText(SliderPopupText(c->GetCaption()));
      const int id = c->GetID();
      row->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { Pressed(id); });
      rows->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);
      m_captions.emplace_back(id, row);
    }
    panel->SetSizer(rows);
    wxSize size = rows->GetMinSize();
    size.x = std::max(size.x, popup.GetWidth());
    panel->SetSize(size);
    SetClientSize(size);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
      const int key = e.GetKeyCode();
      if (key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        Dismiss();
        m_done = true;
        return;
      }
      e.Skip();
    });
  }

  wxWindow* First() const { return m_first; }

protected:
  void OnDismiss() override { m_done = true; }

private:
  CXTPControl* Control(int id) const {
    return m_popup.GetControls()->FindControl(id);
  }
  // The model control scrolls (and with it picks its value and writes
  // its captions); the rows show what it wrote.
  void Scrolled(int id, int position) {
    if (auto* slider = dynamic_cast<CXTPControlSlider*>(Control(id))) slider->OnScroll(kSbThumbTrack, position);
    Context::Get().PumpPosted();
    for (auto& [captionId, row] : m_captions)
      if (CXTPControl* c = Control(captionId)) {
        const wxString text = SliderPopupText(c->GetCaption());
        if (row->GetLabelText() != text) row->SetLabelText(text);
      }
  }
  void Pressed(int id) {
    if (CXTPControl* c = Control(id)) c->OnExecute();
    Context::Get().PumpPosted();
    Dismiss();
    m_done = true;
  }

  CXTPPopupBar& m_popup;
  bool& m_done;
  wxWindow* m_first = nullptr;
  std::vector<std::pair<int, wxButton*>> m_captions;
};

}  // namespace

bool TrackSliderPopup(CXTPPopupBar& popup, int x, int y) {
  if (!IsBackendInstalled() || wxTheApp == nullptr || wxTheApp->GetTopWindow() == nullptr) return false;
  if (!HoldsSlider(popup)) return false;
  // The popup's owner may let go of it while a moved slider tells it; it
  // lives until the panel has gone.
  popup.InternalAddRef();
  bool done = false;
  auto* window = new SliderPopupWindow(wxTheApp->GetTopWindow(), popup, done);
  // At (x, y), moved left or up as far as it takes to stay on the screen.
  wxPoint at = x != 0 || y != 0 ? wxPoint(x, y) : wxGetMousePosition();
  const wxSize screen = wxGetDisplaySize(), size = window->GetSize();
  at.x = std::max(0, std::min(at.x, screen.x - size.x));
  at.y = std::max(0, std::min(at.y, screen.y - size.y));
  window->Move(at);
  window->Popup(window->First());
  RunLoopUntil([&done] { return done; }, 24 * 3600 * 1000);
  if (window->IsShown()) window->Dismiss();
  window->Destroy();
  popup.InternalRelease();
  Context::Get().PumpPosted();
  return true;
}

}  // namespace ui::wx
