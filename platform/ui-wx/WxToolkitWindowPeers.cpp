// The toolkit's editor, popup and task dialog on screen: the syntax editor
// is a wxStyledTextCtrl with the HTML lexer (the styles the model's own
// tokenizer gives headless), whose typing and deletions reach the model at
// the same byte positions and whose undo is the model's; the popup control
// a borderless wxPopupWindow at the model's screen rectangle showing the
// model's drawing, its opacity following the model's fade; the task dialog
// a wxDialog whose client is the model's own drawing (the same picture and
// hit rectangles a headless test checks), clicks going to the model.
#include "platform/ui-wx/WxToolkit.h"

#include <gtk/gtk.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/PopupControl.h"
#include "platform/toolkit/SyntaxEdit.h"
#include "platform/toolkit/TaskDialog.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/window/UiContext.h"

namespace ui::wx {

namespace {

// ---- syntax editor ----

bool IsHtmlExtension(const CString& ext) {
  std::string e = ext.str();
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!e.empty() && e[0] == '.') e.erase(0, 1);
  return e == "htm" || e == "html";
}

class SyntaxEditPeer : public WxPeer {
public:
  using WxPeer::WxPeer;

  std::string Describe() const override {
    auto* stc = dynamic_cast<wxStyledTextCtrl*>(m_widget.get());
    if (stc == nullptr) return "none";
    return std::string("wxStyledTextCtrl lexer=") + (stc->GetLexer() == wxSTC_LEX_HTML ? "html" : "none") +
           " text=" + stc->GetText().utf8_string();
  }
  std::vector<unsigned char> Styles() const {
    auto* stc = dynamic_cast<wxStyledTextCtrl*>(m_widget.get());
    std::vector<unsigned char> styles;
    if (stc == nullptr) return styles;
    stc->Colourise(0, -1);
    for (int i = 0; i < stc->GetLength(); ++i) styles.push_back(static_cast<unsigned char>(stc->GetStyleAt(i)));
    return styles;
  }

protected:
  void Create(CWnd& window) override {
    wxWindow* parent = ParentWidgetOf(window);
    if (parent == nullptr) return;
    const wxRect r = ModelRectToWx(window.GetRectInParent());
    auto* stc = new wxStyledTextCtrl(parent, wxID_ANY, r.GetPosition(), r.GetSize(), wxBORDER_NONE);
    m_widget = stc;
    // Undo is the model's: its steps are the ones the program's commands
    // and the modified flag count.
    stc->SetUndoCollection(false);
    stc->CmdKeyClear('Z', wxSTC_KEYMOD_CTRL);
    stc->CmdKeyClear('Y', wxSTC_KEYMOD_CTRL);
    stc->CmdKeyClear('Z', wxSTC_KEYMOD_CTRL | wxSTC_KEYMOD_SHIFT);
    const wxFont mono(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE).FaceName("Liberation Mono"));
    stc->StyleSetFont(wxSTC_STYLE_DEFAULT, mono);
    stc->StyleClearAll();
    // The colours of the HTML styles, by the lexer's style numbers.
    const struct {
      int style;
      wxColour colour;
    } colours[] = {{xtpHtmlTag, wxColour(0, 0, 128)},          {xtpHtmlTagUnknown, wxColour(255, 0, 0)},
                   {xtpHtmlAttribute, wxColour(0, 128, 128)},  {xtpHtmlNumber, wxColour(0, 128, 0)},
                   {xtpHtmlDoubleString, wxColour(128, 0, 128)}, {xtpHtmlSingleString, wxColour(128, 0, 128)},
                   {xtpHtmlOther, wxColour(128, 0, 128)},     {xtpHtmlComment, wxColour(128, 128, 0)},
                   {xtpHtmlEntity, wxColour(128, 0, 0)},      {xtpHtmlTagEnd, wxColour(0, 0, 128)}};
    for (const auto& c : colours) stc->StyleSetForeground(c.style, c.colour);
    stc->Bind(wxEVT_STC_MODIFIED, &SyntaxEditPeer::OnModified, this);
    stc->Bind(wxEVT_KEY_DOWN, &SyntaxEditPeer::OnKey, this);
    stc->Show((window.GetStyle() & WS_VISIBLE) != 0);
    Fill(window);
  }

  void Apply(CWnd& window, Change change) override {
    if (change == Change::Invalidate || change == Change::Text || change == Change::Style) {
      if (change == Change::Invalidate) window.SendMessage(WM_PAINT, 0, 0);
      Fill(window);
      return;
    }
    if (change == Change::Overlay) return;
    WxPeer::Apply(window, change);
  }

private:
  void Fill(CWnd& window) {
    auto* stc = dynamic_cast<wxStyledTextCtrl*>(m_widget.get());
    auto& edit = static_cast<CXTPSyntaxEditCtrl&>(window);
    if (stc == nullptr || m_typing) return;
    m_applying = true;
    const int lexer = IsHtmlExtension(edit.GetFileExt()) ? wxSTC_LEX_HTML : wxSTC_LEX_NULL;
    if (stc->GetLexer() != lexer) {
      stc->SetLexer(lexer);
      stc->Colourise(0, -1);
    }
    stc->SetMarginWidth(1, edit.GetSelMargin() ? 16 : 0);
    const std::string text = edit.GetText().str();
    if (stc->GetText().utf8_string() != text) {
      const int caret = stc->GetCurrentPos();
      stc->SetText(wxString::FromUTF8(text));
      stc->GotoPos(std::min(caret, stc->GetLength()));
    }
    m_applying = false;
  }

  // The user's typing and deletions, at the widget's byte positions (the
  // model's positions are bytes of its UTF-8 text as well).
  void OnModified(wxStyledTextEvent& e) {
    e.Skip();
    auto* edit = dynamic_cast<CXTPSyntaxEditCtrl*>(CWnd::FromHandle(m_handle));
    if (m_applying || edit == nullptr) return;
    m_typing = true;
    if (e.GetModificationType() & wxSTC_MOD_INSERTTEXT)
      edit->InsertText(e.GetPosition(), e.GetString().utf8_string().c_str());
    else if (e.GetModificationType() & wxSTC_MOD_DELETETEXT)
      edit->DeleteText(e.GetPosition(), e.GetLength());
    m_typing = false;
  }

  void OnKey(wxKeyEvent& e) {
    auto* edit = dynamic_cast<CXTPSyntaxEditCtrl*>(CWnd::FromHandle(m_handle));
    if (edit == nullptr || !e.ControlDown() || (e.GetKeyCode() != 'Z' && e.GetKeyCode() != 'Y')) {
      e.Skip();
      return;
    }
    if (e.GetKeyCode() == 'Y' || e.ShiftDown())
      edit->Redo();
    else
      edit->Undo();
    Fill(*edit);
  }

  // Set while the widget's own change goes to the model: the widget holds
  // that text already.
  bool m_typing = false;
};

// ---- popup control ----

// The tip windows' popup, with the model's fade as its opacity and the
// mouse going to the model (a hand over a fading popup brings it back).
class PopupControlPeer : public ModelPopupPeer {
public:
  using ModelPopupPeer::ModelPopupPeer;
  ~PopupControlPeer() override { m_fade.reset(); }

  std::string Describe() const override {
    const std::string shown = ModelPopupPeer::Describe();
    return m_widget == nullptr ? shown : shown + " alpha " + std::to_string(m_alpha);
  }

protected:
  void Create(CWnd& window) override {
    m_fade = std::make_unique<wxTimer>();
    m_fade->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FollowAlpha(); });
    ModelPopupPeer::Create(window);
    if (m_inner) RouteInput(m_inner);
    FollowAlpha();
  }
  void Apply(CWnd& window, Change change) override {
    ModelPopupPeer::Apply(window, change);
    // The state changes invalidate the model: each must reach the peer.
    if (change == Change::Invalidate) window.SendMessage(WM_PAINT, 0, 0);
    if (change != Change::Rect) FollowAlpha();
  }
  void DestroyWidget() override {
    if (m_fade) m_fade->Stop();
    ModelPopupPeer::DestroyWidget();
  }

private:
  // The window's opacity is the model's alpha; while the model fades, a
  // timer of the widget's follows it.
  void FollowAlpha() {
    auto* model = dynamic_cast<CXTPPopupControl*>(CWnd::FromHandle(m_handle));
    if (model == nullptr || m_widget == nullptr) return;
    const int alpha = model->GetCurrentAlpha();
    if (alpha != m_alpha) {
      m_alpha = alpha;
      // GTK's popup windows have no opacity of their own in wx: the
      // toolkit's widget takes it (shown where a compositor runs).
      if (!m_widget->SetTransparent(static_cast<wxByte>(alpha)) && m_widget->m_widget != nullptr)
        gtk_widget_set_opacity(m_widget->m_widget, alpha / 255.0);
    }
    const XTPPopupState state = model->GetPopupState();
    const bool fading = state == xtpPopupStateExpanding || state == xtpPopupStateCollapsing;
    if (fading && !m_fade->IsRunning()) m_fade->Start(30);
    if (!fading && m_fade->IsRunning()) m_fade->Stop();
  }
  std::unique_ptr<wxTimer> m_fade;
  int m_alpha = -1;
};

// ---- task dialog ----

class TaskDialogPeer : public WxPeer {
public:
  using WxPeer::WxPeer;
  wxWindow* ChildParent() const override { return m_inner; }
  std::string Describe() const override {
    auto* dialog = dynamic_cast<wxDialog*>(m_widget.get());
    if (dialog == nullptr) return "none";
    const wxSize client = dialog->GetClientSize();
    return "wxDialog painted \"" + dialog->GetTitle().utf8_string() + "\" " + std::to_string(client.x) + "x" +
           std::to_string(client.y) + (dialog->IsShown() ? " shown" : " hidden");
  }

protected:
  void Create(CWnd& window) override {
    wxWindow* owner = window.GetParent() ? ParentWidgetOf(window) : nullptr;
    if (owner != nullptr) owner = wxGetTopLevelParent(owner);
    CString title;
    window.GetWindowText(title);
    auto* dialog = new wxDialog(owner, wxID_ANY, wxString::FromUTF8(title.str()), wxDefaultPosition, wxDefaultSize,
                                wxCAPTION | ((window.GetStyle() & WS_SYSMENU) ? wxCLOSE_BOX | wxSYSTEM_MENU : 0));
    m_widget = dialog;
    const CRect r = window.GetRectInParent();
    m_inner = MakeCdcPaintedWindow(dialog, m_handle, wxRect(0, 0, std::max(r.Width(), 1), std::max(r.Height(), 1)));
    RouteInput(m_inner);
    dialog->SetClientSize(std::max(r.Width(), 1), std::max(r.Height(), 1));
    if (owner != nullptr) dialog->CentreOnParent();
    // Whether the close box or Escape ends it (with Cancel) is the model's
    // rule; its buttons are painted, so Return is left to the model's keys.
    SendCloseToModel(dialog, m_handle);
    OfferDialogKeys(dialog, m_handle);
    // No button of it is a window, so the dialogs' own Return (the focused
    // or default button window) finds none: Return is the model's OK, which
    // answers with the default button.
    dialog->Bind(wxEVT_CHAR_HOOK, [handle = m_handle](wxKeyEvent& e) {
      const int code = e.GetKeyCode();
      CWnd* model = CWnd::FromHandle(handle);
      if (model == nullptr || e.HasAnyModifiers() || (code != WXK_RETURN && code != WXK_NUMPAD_ENTER)) {
        e.Skip();
        return;
      }
      model->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDOK), BN_CLICKED), 0);
      Context::Get().PumpPosted();
    });
    dialog->Show((window.GetStyle() & WS_VISIBLE) != 0);
  }
  void Apply(CWnd& window, Change change) override {
    auto* dialog = dynamic_cast<wxDialog*>(m_widget.get());
    switch (change) {
      case Change::Text: {
        CString title;
        window.GetWindowText(title);
        dialog->SetTitle(wxString::FromUTF8(title.str()));
        break;
      }
      case Change::Rect: {
        // The layout's size is the client size; where it lies is the
        // window manager's.
        const CRect r = window.GetRectInParent();
        m_applying = true;
        dialog->SetClientSize(std::max(r.Width(), 1), std::max(r.Height(), 1));
        if (m_inner) m_inner->SetSize(0, 0, std::max(r.Width(), 1), std::max(r.Height(), 1));
        m_applying = false;
        break;
      }
      case Change::Visible:
        dialog->Show(window.IsWindowVisible() != FALSE);
        break;
      case Change::Invalidate:
      case Change::Overlay:
      case Change::Items:
      case Change::Selection:
      case Change::Check:
        if (m_inner) m_inner->Refresh(false);
        break;
      default:
        WxPeer::Apply(window, change);
        break;
    }
  }

private:
  wxWeakRef<wxWindow> m_inner;
};

}  // namespace

std::vector<unsigned char> ToolkitSyntaxStylesOf(const CWnd& edit) {
  auto* peer = dynamic_cast<SyntaxEditPeer*>(WxPeer::Of(&edit));
  return peer != nullptr ? peer->Styles() : std::vector<unsigned char>();
}

std::unique_ptr<Peer> MakeToolkitWindowPeer(CWnd& window) {
  const HWND handle = window.GetSafeHwnd();
  if (dynamic_cast<CXTPSyntaxEditCtrl*>(&window) != nullptr) return std::make_unique<SyntaxEditPeer>(handle);
  if (dynamic_cast<CXTPPopupControl*>(&window) != nullptr) return std::make_unique<PopupControlPeer>(handle);
  if (dynamic_cast<CXTPTaskDialog*>(&window) != nullptr) return std::make_unique<TaskDialogPeer>(handle);
  return nullptr;
}

}  // namespace ui::wx
