// The peers of the controls that have native counterparts: tool tips are
// tip windows (borderless popups that take no focus) showing the model's
// own drawing, rich edit controls are wxRichTextCtrls filled from the
// model's formatted paragraphs, date-and-time pickers are wxDatePickerCtrl
// or wxTimePickerCtrl, tool bars are wxToolBars with the model's buttons and
// images. What the user does in them becomes the model's own change, as a
// headless test makes it; the model stays the source of truth.
#include <cairo.h>
#include <gtk/gtk.h>
#include <wx/aui/framemanager.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <vector>

#include "platform/ui-wx/WxPeers.h"
#include "platform/win/Resources.h"
#include "platform/window/CDC.h"
#include "platform/window/CImageList.h"
#include "platform/window/CRichEditCtrl.h"
#include "platform/window/ControlBars.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/PickerControls.h"
#include "platform/window/RichText.h"
#include "platform/window/UiContext.h"

namespace ui::wx {

namespace {


// The top-level window popups hang from (GTK wants a parent for them).
wxWindow* PopupOwner() { return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr; }

// ---- rich edit ----

class RichEditPeer : public WxPeer {
public:
  using WxPeer::WxPeer;
  std::string Describe() const override {
    auto* rich = dynamic_cast<wxRichTextCtrl*>(m_widget.get());
    if (rich == nullptr) return "none";
    // The text, then per paragraph its alignment and the bold and coloured
    // runs as the widget holds them.
    // One line: line breaks as "\n".
    std::string value(rich->GetValue().utf8_str()), out = "wxRichTextCtrl text=";
    for (char c : value) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    wxRichTextParagraphLayoutBox& box = rich->GetBuffer();
    for (wxRichTextObjectList::compatibility_iterator p = box.GetChildren().GetFirst(); p; p = p->GetNext()) {
      auto* para = wxDynamicCast(p->GetData(), wxRichTextParagraph);
      if (para == nullptr) continue;
      const wxTextAttrAlignment align = para->GetAttributes().GetAlignment();
      out += align == wxTEXT_ALIGNMENT_CENTRE ? " |centre" : align == wxTEXT_ALIGNMENT_RIGHT ? " |right" : " |left";
      for (wxRichTextObjectList::compatibility_iterator c = para->GetChildren().GetFirst(); c; c = c->GetNext()) {
        auto* text = wxDynamicCast(c->GetData(), wxRichTextPlainText);
        if (text == nullptr) continue;
        const wxRichTextAttr& a = text->GetAttributes();
        std::string run = " [" + std::string(text->GetText().utf8_str());
        if (a.HasFontWeight() && a.GetFontWeight() >= wxFONTWEIGHT_BOLD) run += " bold";
        if (a.HasTextColour()) {
          const wxColour col = a.GetTextColour();
          char hex[16];
          std::snprintf(hex, sizeof hex, " #%02X%02X%02X", col.Red(), col.Green(), col.Blue());
          run += hex;
        }
        out += run + "]";
      }
    }
    return out;
  }

protected:
  void Create(CWnd& window) override {
    wxWindow* parent = ParentWidgetOf(window);
    if (parent == nullptr) parent = PopupOwner();
    const DWORD style = window.GetStyle();
    long wxStyle = wxBORDER_NONE | wxWANTS_CHARS;
    if (!(style & ES_MULTILINE)) wxStyle |= wxRE_CENTRE_CARET;
    if (style & ES_READONLY) wxStyle |= wxRE_READONLY;
    auto* rich = new wxRichTextCtrl(parent, wxID_ANY, wxString(), ModelRectToWx(window.GetRectInParent()).GetPosition(),
                                    ModelRectToWx(window.GetRectInParent()).GetSize(), wxStyle);
    m_widget = rich;
    rich->Show((style & WS_VISIBLE) != 0);
    rich->Bind(wxEVT_RICHTEXT_CHARACTER, &RichEditPeer::OnEdited, this);
    rich->Bind(wxEVT_RICHTEXT_RETURN, &RichEditPeer::OnEdited, this);
    rich->Bind(wxEVT_RICHTEXT_DELETE, &RichEditPeer::OnEdited, this);
    // Paste, cut, undo and redo change the text with no key event.
    rich->Bind(wxEVT_RICHTEXT_CONTENT_INSERTED, &RichEditPeer::OnEdited, this);
    rich->Bind(wxEVT_RICHTEXT_CONTENT_DELETED, &RichEditPeer::OnEdited, this);
    rich->Bind(wxEVT_RICHTEXT_SELECTION_CHANGED, &RichEditPeer::OnSelection, this);
    const HWND handle = m_handle;
    rich->Bind(wxEVT_SET_FOCUS, [this, handle](wxFocusEvent& e) {
      e.Skip();
      CWnd* model = CWnd::FromHandle(handle);
      if (model != nullptr && !m_applying && Context::Get().GetFocus() != handle) model->SetFocus();
    });
    Fill(window);
  }
  void Apply(CWnd& window, Change change) override {
    WxPeer::Apply(window, change);
    auto* rich = dynamic_cast<wxRichTextCtrl*>(m_widget.get());
    if (rich == nullptr) return;
    // The widget has shown the user's own edit already.
    if (m_userEdit) return;
    if (change == Change::Items) {
      Fill(window);
    } else if (change == Change::Selection && !m_applying) {
      ShowSelection(window);
    } else if (change == Change::Style) {
      rich->SetEditable((window.GetStyle() & ES_READONLY) == 0);
    }
  }

private:
  CRichEditCtrl* Model() const { return dynamic_cast<CRichEditCtrl*>(CWnd::FromHandle(m_handle)); }

  // The widget shows the model's paragraphs anew (a user's typing comes
  // back here too, after the model took it).
  void Fill(CWnd& window) {
    auto* rich = dynamic_cast<wxRichTextCtrl*>(m_widget.get());
    auto* model = dynamic_cast<CRichEditCtrl*>(&window);
    if (rich == nullptr || model == nullptr) return;
    m_applying = true;
    const long caret = rich->GetInsertionPoint();
    rich->Freeze();
    rich->Clear();
    rich->SetBackgroundColour(ToWx(model->GetBackgroundColor()));
    const ui::RichDocument doc = model->GetDocument();
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
      const ui::RichParagraph& p = doc.paragraphs[i];
      if (i > 0) rich->Newline();
      const long paraStart = rich->GetLastPosition();
      wxRichTextAttr para;
      para.SetAlignment(p.align == ui::RichAlign::Center  ? wxTEXT_ALIGNMENT_CENTRE
                        : p.align == ui::RichAlign::Right ? wxTEXT_ALIGNMENT_RIGHT
                                                          : wxTEXT_ALIGNMENT_LEFT);
      rich->BeginStyle(para);
      for (const ui::RichRun& run : p.runs) {
        wxRichTextAttr a;
        a.SetFontWeight(run.format.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
        a.SetFontStyle(run.format.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
        a.SetFontUnderlined(run.format.underline);
        a.SetFontSize(std::max(run.format.heightTwips / 20, 1));
        a.SetFontFaceName(wxString::FromUTF8(run.format.face));
        a.SetTextColour(run.format.autoColor ? *wxBLACK : ToWx(run.format.color));
        rich->BeginStyle(a);
        std::string text = run.text;
        std::replace(text.begin(), text.end(), '\v', '\n');
        rich->WriteText(wxString::FromUTF8(text));
        rich->EndStyle();
      }
      rich->EndStyle();
      // The paragraph the widget had before the first write (the first one)
      // keeps its own attributes under a begun style: the alignment is set
      // on the paragraph itself.
      rich->SetStyleEx(wxRichTextRange(paraStart, std::max(paraStart, rich->GetLastPosition())), para,
                       wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
    }
    rich->Thaw();
    rich->SetInsertionPoint(std::min(caret, rich->GetLastPosition()));
    m_applying = false;
    ShowSelection(window);
  }
  void ShowSelection(CWnd& window) {
    auto* rich = dynamic_cast<wxRichTextCtrl*>(m_widget.get());
    auto* model = dynamic_cast<CRichEditCtrl*>(&window);
    if (rich == nullptr || model == nullptr) return;
    long start = 0, end = 0;
    model->GetSel(start, end);
    m_applying = true;
    if (start == end) {
      rich->SelectNone();
      rich->SetInsertionPoint(start);
    } else {
      rich->SetSelection(start, end);
    }
    m_applying = false;
  }
  // The widget's character positions are the model's: paragraphs end in
  // one character in both. The widget has made the user's edit already
  // (a character typed over a selection takes the selection away first,
  // which the widget tells no one): the model takes the part of the
  // widget's text that differs from its own, between what both still share
  // at the start and at the end, so that the rest keeps its formatting.
  // Its parent then hears of the change, as the user's edit of a rich edit
  // control tells it.
  struct UserEdit {
    explicit UserEdit(bool& flag) : f(flag) { f = true; }
    ~UserEdit() { f = false; }
    bool& f;
  };
  void OnEdited(wxRichTextEvent& e) {
    e.Skip();
    CRichEditCtrl* model = Model();
    auto* rich = dynamic_cast<wxRichTextCtrl*>(m_widget.get());
    if (model == nullptr || rich == nullptr || m_applying) return;
    std::u32string shown;
    for (wxUniChar c : rich->GetValue()) shown += c == '\n' ? U'\r' : static_cast<char32_t>(c.GetValue());
    std::u32string held;
    {
      const std::u32string text = ui::DecodeUtf8(model->GetText().GetString());
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') continue;
        held += text[i] == U'\n' ? U'\r' : text[i];
      }
    }
    if (shown == held) return;
    std::size_t front = 0;
    while (front < shown.size() && front < held.size() && shown[front] == held[front]) ++front;
    std::size_t back = 0;
    while (back < shown.size() - front && back < held.size() - front &&
           shown[shown.size() - 1 - back] == held[held.size() - 1 - back])
      ++back;
    std::string typed;
    for (std::size_t i = front; i < shown.size() - back; ++i) {
      if (shown[i] == U'\r')
        typed += "\r\n";
      else
        ui::AppendUtf8(typed, shown[i]);
    }
    const HWND handle = m_handle;
    {
      UserEdit edit(m_userEdit);
      model->SetSel(static_cast<long>(front), static_cast<long>(held.size() - back));
      model->ReplaceSel(typed.c_str());
    }
    if (CWnd::FromHandle(handle) == model) model->NotifyParentCommand(EN_CHANGE);
  }
  void OnSelection(wxRichTextEvent& e) {
    e.Skip();
    CRichEditCtrl* model = Model();
    auto* rich = dynamic_cast<wxRichTextCtrl*>(m_widget.get());
    if (model == nullptr || rich == nullptr || m_applying) return;
    long from = 0, to = 0;
    rich->GetSelection(&from, &to);
    m_applying = true;
    if (from < 0 || to < 0) model->SetSel(rich->GetInsertionPoint(), rich->GetInsertionPoint());
    else model->SetSel(from, to);
    m_applying = false;
  }
  bool m_userEdit = false;
};

// ---- date and time pickers ----

wxDateTime DateTimeToWx(const SYSTEMTIME& st) {
  return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(st.wDay), static_cast<wxDateTime::Month>(st.wMonth - 1),
                    st.wYear, static_cast<wxDateTime::wxDateTime_t>(st.wHour),
                    static_cast<wxDateTime::wxDateTime_t>(st.wMinute), static_cast<wxDateTime::wxDateTime_t>(st.wSecond));
}

class PickerPeer : public WxPeer {
public:
  using WxPeer::WxPeer;
  std::string Describe() const override {
    if (m_widget == nullptr) return "none";
    wxDateTime value;
    std::string kind;
    if (auto* date = dynamic_cast<wxDatePickerCtrl*>(m_widget.get())) {
      kind = "wxDatePickerCtrl";
      value = date->GetValue();
    } else if (auto* time = dynamic_cast<wxTimePickerCtrl*>(m_widget.get())) {
      kind = "wxTimePickerCtrl";
      value = time->GetValue();
    }
    if (!value.IsValid()) return kind + " none";
    return kind + " " + std::string(value.Format("%Y-%m-%d %H:%M:%S").utf8_str());
  }

protected:
  void Create(CWnd& window) override {
    wxWindow* parent = ParentWidgetOf(window);
    if (parent == nullptr) parent = PopupOwner();
    const wxRect r = ModelRectToWx(window.GetRectInParent());
    const DWORD style = window.GetStyle();
    m_time = (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
    if (m_time) {
      auto* time = new wxTimePickerCtrl(parent, wxID_ANY, wxDefaultDateTime, r.GetPosition(), r.GetSize());
      time->Bind(wxEVT_TIME_CHANGED, &PickerPeer::OnChanged, this);
      m_widget = time;
    } else {
      long wxStyle = wxDP_DROPDOWN;
      if (style & DTS_SHOWNONE) wxStyle |= wxDP_ALLOWNONE;
      auto* date = new wxDatePickerCtrl(parent, wxID_ANY, wxDefaultDateTime, r.GetPosition(), r.GetSize(), wxStyle);
      date->Bind(wxEVT_DATE_CHANGED, &PickerPeer::OnChanged, this);
      m_widget = date;
    }
    m_widget->Show((style & WS_VISIBLE) != 0);
    Show(window);
  }
  void Apply(CWnd& window, Change change) override {
    WxPeer::Apply(window, change);
    if (change == Change::Text || change == Change::Items) Show(window);
  }

private:
  void Show(CWnd& window) {
    auto* model = dynamic_cast<CDateTimeCtrl*>(&window);
    if (model == nullptr || m_widget == nullptr) return;
    SYSTEMTIME st{};
    const bool has = model->GetTime(&st) == GDT_VALID;
    m_applying = true;
    if (auto* date = dynamic_cast<wxDatePickerCtrl*>(m_widget.get())) {
      SYSTEMTIME lo{}, hi{};
      const DWORD range = model->GetRange(&lo, &hi);
      date->SetRange((range & GDTR_MIN) ? DateTimeToWx(lo) : wxDefaultDateTime, (range & GDTR_MAX) ? DateTimeToWx(hi) : wxDefaultDateTime);
      date->SetValue(has ? DateTimeToWx(st) : wxDefaultDateTime);
    } else if (auto* time = dynamic_cast<wxTimePickerCtrl*>(m_widget.get())) {
      if (has) time->SetValue(DateTimeToWx(st));
    }
    m_applying = false;
  }
  void OnChanged(wxDateEvent& e) {
    auto* model = dynamic_cast<CDateTimeCtrl*>(CWnd::FromHandle(m_handle));
    if (model == nullptr || m_applying) return;
    const wxDateTime value = e.GetDate();
    if (!value.IsValid()) {
      model->ChangeByUser(nullptr);
      return;
    }
    // A date picker changes the date, a time picker the time of day; the
    // model's other fields stay.
    SYSTEMTIME st{};
    if (model->GetTime(&st) != GDT_VALID) st = SYSTEMTIME{2000, 1, 6, 1, 0, 0, 0, 0};
    if (m_time) {
      st.wHour = static_cast<WORD>(value.GetHour());
      st.wMinute = static_cast<WORD>(value.GetMinute());
      st.wSecond = static_cast<WORD>(value.GetSecond());
    } else {
      st.wYear = static_cast<WORD>(value.GetYear());
      st.wMonth = static_cast<WORD>(value.GetMonth() + 1);
      st.wDay = static_cast<WORD>(value.GetDay());
    }
    model->ChangeByUser(&st);
    // A correction by the model's handlers shows at once.
    if (CWnd* still = CWnd::FromHandle(m_handle)) Show(*still);
  }
  bool m_time = false;
};

// ---- tool bars ----

// One image of the model's strip as a wx bitmap.
wxBitmap StripImage(CBitmap* strip, int index, wxSize size) {
  if (strip == nullptr || index < 0 || strip->GetSurface() == nullptr) return wxBitmap();
  cairo_surface_t* s = strip->GetSurface();
  cairo_surface_flush(s);
  const int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
  if ((index + 1) * size.x > width || size.y > height) return wxBitmap();
  wxImage image(size.x, size.y);
  image.InitAlpha();
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  // As the class library maps a tool bar's bitmap: its light grey
  // (192, 192, 192) is the bar's own face, here left clear.
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      std::uint32_t p;
      std::memcpy(&p, data + static_cast<std::ptrdiff_t>(y) * stride + (index * size.x + x) * 4, 4);
      image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
      image.SetAlpha(x, y, (p & 0xFFFFFF) == 0xC0C0C0 ? 0 : 255);
    }
  return wxBitmap(image);
}

// GTK's tool bars pad their buttons beyond what the model's sizes leave
// room for (and then move the buttons into an overflow menu): the bar is
// told to keep its buttons as small as their images, all on the bar.
void MakeToolBarCompact(wxToolBar* bar) {
  static GtkCssProvider* css = [] {
    GtkCssProvider* p = gtk_css_provider_new();
    gtk_css_provider_load_from_data(
        p, ".oz-compact-bar { padding: 0; min-height: 0; } "
           ".oz-compact-bar button { padding: 2px; margin: 0; min-height: 0; min-width: 0; border-width: 1px; }",
        -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(p),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    return p;
  }();
  (void)css;
  std::vector<GtkWidget*> pending{static_cast<GtkWidget*>(bar->GetHandle())};
  while (!pending.empty()) {
    GtkWidget* w = pending.back();
    pending.pop_back();
    if (w == nullptr) continue;
    if (GTK_IS_TOOLBAR(w)) {
      gtk_style_context_add_class(gtk_widget_get_style_context(w), "oz-compact-bar");
      gtk_toolbar_set_show_arrow(GTK_TOOLBAR(w), FALSE);
      gtk_toolbar_set_icon_size(GTK_TOOLBAR(w), GTK_ICON_SIZE_MENU);
      continue;
    }
    if (GTK_IS_CONTAINER(w)) {
      GList* children = gtk_container_get_children(GTK_CONTAINER(w));
      for (GList* c = children; c != nullptr; c = c->next) pending.push_back(static_cast<GtkWidget*>(c->data));
      g_list_free(children);
    }
  }
}

class ToolBarPeer : public WxPeer {
public:
  using WxPeer::WxPeer;
  std::string Describe() const override {
    auto* bar = dynamic_cast<wxToolBar*>(m_widget.get());
    if (bar == nullptr) return "none";
    std::string out = "wxToolBar";
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
      const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
      if (tool->IsSeparator()) {
        out += " |";
        continue;
      }
      out += " " + std::to_string(tool->GetId());
      if (!tool->IsEnabled()) out += "-off";
      if (tool->IsToggled()) out += "-on";
    }
    return out;
  }

protected:
  void Create(CWnd& window) override {
    wxWindow* parent = ParentWidgetOf(window);
    if (parent == nullptr) parent = PopupOwner();
    const wxRect r = ModelRectToWx(window.GetRectInParent());
    auto* bar = new wxToolBar(parent, wxID_ANY, r.GetPosition(), r.GetSize(), wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    m_widget = bar;
    MakeToolBarCompact(bar);
    bar->Bind(wxEVT_TOOL, &ToolBarPeer::OnTool, this);
    // A press beside the tools drags the bar: the model does it.
    const HWND handle = m_handle;
    bar->Bind(wxEVT_LEFT_DOWN, [this, handle](wxMouseEvent& e) {
      auto* model = dynamic_cast<CControlBar*>(CWnd::FromHandle(handle));
      auto* native = dynamic_cast<wxToolBar*>(m_widget.get());
      const wxToolBarToolBase* tool = native ? native->FindToolForPosition(e.GetX(), e.GetY()) : nullptr;
      if (model == nullptr || native == nullptr || (tool != nullptr && !tool->IsSeparator())) {
        e.Skip();
        return;
      }
      const wxPoint at = native->ClientToScreen(e.GetPosition());
      model->OvStartDrag(CPoint(at.x, at.y));
    });
    bar->Bind(wxEVT_LEFT_UP, [this, handle](wxMouseEvent& e) {
      auto* model = dynamic_cast<CControlBar*>(CWnd::FromHandle(handle));
      auto* native = dynamic_cast<wxToolBar*>(m_widget.get());
      if (model == nullptr || native == nullptr || !model->OvIsDragging()) {
        e.Skip();
        return;
      }
      const wxPoint at = native->ClientToScreen(e.GetPosition());
      CPoint local(at.x, at.y);
      model->ScreenToClient(&local);
      model->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y)));
    });
    bar->Bind(wxEVT_MOUSE_CAPTURE_LOST, [handle](wxMouseCaptureLostEvent&) {
      if (Context::Get().GetCapture() == handle) CWnd::ReleaseCapture();
    });
    bar->Show((window.GetStyle() & WS_VISIBLE) != 0);
    Rebuild(window);
  }
  void Apply(CWnd& window, Change change) override {
    // A bar docked in a frame whose panes the AUI manager lays out is one
    // of its tool bar panes: the manager places it, the model shows it.
    if (DockInFrame(window)) {
      if (change == Change::Items || change == Change::Invalidate || change == Change::Style) Rebuild(window);
      return;
    }
    WxPeer::Apply(window, change);
    if (change == Change::Items || change == Change::Invalidate || change == Change::Style) Rebuild(window);
    if (change == Change::Rect) FitTools(window);
  }

private:
  // Tools for the model's buttons: ids are the button indexes, so a press
  // finds its button however the commands repeat.
  void Rebuild(CWnd& window) {
    auto* bar = dynamic_cast<wxToolBar*>(m_widget.get());
    auto* model = dynamic_cast<CToolBar*>(&window);
    if (bar == nullptr || model == nullptr) return;
    std::vector<std::tuple<UINT, UINT, int>> buttons;
    for (int i = 0; i < model->GetCount(); ++i) {
      UINT id = 0, style = 0;
      int image = -1;
      model->GetButtonInfo(i, id, style, image);
      buttons.emplace_back(id, style, image);
    }
    const CSize imageSize = model->GetImageSize();
    m_applying = true;
    if (buttons.size() != m_shape.size() || model->GetBitmap() != m_strip || !SameShape(buttons)) {
      bar->ClearTools();
      bar->SetToolBitmapSize(wxSize(imageSize.cx, imageSize.cy));
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto [id, style, image] = buttons[i];
        if (style & TBBS_SEPARATOR) {
          bar->AddSeparator();
          continue;
        }
        wxBitmap picture = StripImage(model->GetBitmap(), image, wxSize(imageSize.cx, imageSize.cy));
        if (!picture.IsOk()) picture = wxBitmap(imageSize.cx, imageSize.cy);
        // Every button can show the checked state that its command's
        // update handler gives it (an active tool, a line shown).
        bar->AddTool(static_cast<int>(i) + kToolBase, wxString(), picture, TipOf(id), wxITEM_CHECK);
      }
      bar->Realize();
      m_shape = buttons;
      m_strip = model->GetBitmap();
      FitTools(window);
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const auto [id, style, image] = buttons[i];
      if (style & TBBS_SEPARATOR) continue;
      const int tool = static_cast<int>(i) + kToolBase;
      bar->EnableTool(tool, (style & TBBS_DISABLED) == 0);
      bar->ToggleTool(tool, (style & (TBBS_CHECKED | TBBS_INDETERMINATE)) != 0);
    }
    m_applying = false;
  }
  // The toolkit's buttons may need more room than the model's sizes: the
  // bar keeps the model's place and grows along itself until every tool
  // shows.
  void FitTools(CWnd& window) {
    auto* bar = dynamic_cast<wxToolBar*>(m_widget.get());
    if (bar == nullptr) return;
    const wxRect r = ModelRectToWx(window.GetRectInParent());
    const wxSize best = bar->GetBestSize();
    m_applying = true;
    bar->SetSize(r.x, r.y, std::max(r.width, best.x), r.height);
    m_applying = false;
  }
  // Whether the bar is a pane of its frame's AUI manager, made one when it
  // is docked at a side of that frame; its pane shows as the model does.
  bool DockInFrame(CWnd& window) {
    auto* bar = dynamic_cast<wxToolBar*>(m_widget.get());
    auto* model = dynamic_cast<CControlBar*>(&window);
    if (bar == nullptr || model == nullptr || model->m_pDockBar == nullptr || model->IsFloating()) return false;
    // The frame's own manager, not a notebook's in it.
    wxWindow* top = wxGetTopLevelParent(bar);
    wxAuiManager* aui = top != nullptr ? wxAuiManager::GetManager(top) : nullptr;
    if (aui == nullptr || aui->GetManagedWindow() != top) return false;
    if (bar->GetParent() != top) bar->Reparent(top);
    const bool shown = window.IsWindowVisible() != FALSE;
    wxAuiPaneInfo& pane = aui->GetPane(bar);
    if (!pane.IsOk()) {
      int side = wxAUI_DOCK_BOTTOM;
      switch (model->m_pDockBar->GetDlgCtrlID()) {
        case AFX_IDW_DOCKBAR_TOP: side = wxAUI_DOCK_TOP; break;
        case AFX_IDW_DOCKBAR_LEFT: side = wxAUI_DOCK_LEFT; break;
        case AFX_IDW_DOCKBAR_RIGHT: side = wxAUI_DOCK_RIGHT; break;
        default: break;
      }
      aui->AddPane(bar, wxAuiPaneInfo()
                            .Name(wxString::Format("oz-toolbar-%d", window.GetDlgCtrlID()))
                            .ToolbarPane()
                            .Direction(side)
                            .CaptionVisible(false)
                            .Gripper(false)
                            .Floatable(false)
                            .Movable(false)
                            .PaneBorder(false)
                            .Show(shown));
      aui->Update();
      return true;
    }
    if (pane.IsShown() != shown) {
      pane.Show(shown);
      aui->Update();
    }
    return true;
  }
  // The tip of a command: its string's text after the line break.
  static wxString TipOf(UINT id) {
    const char* text = OvFindStringResource(id);
    if (text == nullptr) return wxString();
    const char* tip = std::strchr(text, '\n');
    return wxString::FromUTF8(tip != nullptr ? tip + 1 : text);
  }
  bool SameShape(const std::vector<std::tuple<UINT, UINT, int>>& buttons) const {
    constexpr UINT kState = TBBS_CHECKED | TBBS_INDETERMINATE | TBBS_DISABLED;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const auto& [id, style, image] = buttons[i];
      const auto& [oldId, oldStyle, oldImage] = m_shape[i];
      if (id != oldId || (style & ~kState) != (oldStyle & ~kState) || image != oldImage) return false;
    }
    return true;
  }
  void OnTool(wxCommandEvent& e) {
    auto* model = dynamic_cast<CToolBar*>(CWnd::FromHandle(m_handle));
    if (model == nullptr || m_applying) return;
    // The press is the model's: it checks, unchecks and sends the command;
    // the widget then shows the model's state.
    model->OvPressButton(e.GetId() - kToolBase);
    if (CWnd* still = CWnd::FromHandle(m_handle)) Rebuild(*still);
  }
  static constexpr int kToolBase = 100;
  std::vector<std::tuple<UINT, UINT, int>> m_shape;
  CBitmap* m_strip = nullptr;
};

// ---- the drag image ----

// A shaped popup holding the drag image, moved with the drag; it takes no
// input, so the windows under it keep getting the mouse.
class DragImageWindow : public ui::DragImageView {
public:
  ~DragImageWindow() override {
    // The popup goes once the loop is idle: its paint handler, bound to
    // this view, must not run in between.
    if (m_popup) {
      m_popup->SetEvtHandlerEnabled(false);
      m_popup->Destroy();
    }
  }
  void Show(const std::vector<std::uint32_t>& argb, CSize size, CPoint at) override {
    if (size.cx <= 0 || size.cy <= 0 || argb.size() != static_cast<std::size_t>(size.cx) * size.cy) return;
    if (m_popup == nullptr) {
      m_popup = new wxPopupWindow(PopupOwner(), wxBORDER_NONE | wxFRAME_SHAPED);
      m_popup->SetBackgroundStyle(wxBG_STYLE_PAINT);
      m_popup->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(m_popup);
        if (m_bitmap.IsOk()) dc.DrawBitmap(m_bitmap, 0, 0);
      });
    }
    if (argb != m_pixels) {
      m_pixels = argb;
      wxImage image(size.cx, size.cy);
      image.InitAlpha();
      for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
          const std::uint32_t p = argb[static_cast<std::size_t>(y) * size.cx + x];
          image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
          image.SetAlpha(x, y, static_cast<unsigned char>(p >> 24));
        }
      m_bitmap = wxBitmap(image);
      m_popup->SetSize(size.cx, size.cy);
      // Masked pixels are not part of the window at all.
      image.ConvertAlphaToMask(128);
      m_popup->SetShape(wxRegion(wxBitmap(image)));
      m_popup->Refresh(false);
    }
    m_popup->Move(at.x, at.y);
    if (!m_popup->IsShown()) m_popup->Show();
    m_popup->Update();
  }
  void Hide() override {
    if (!m_popup || !m_popup->IsShown()) return;
    const wxRect gone = m_popup->GetScreenRect();
    m_popup->Hide();
    // The windows under the image paint that place again now, not when the
    // server's expose comes round.
    for (wxWindow* top : wxTopLevelWindows) {
      if (top == m_popup.get() || !top->IsShown()) continue;
      top->RefreshRect(wxRect(top->ScreenToClient(gone.GetPosition()), gone.GetSize()), false);
    }
  }

private:
  wxWeakRef<wxPopupWindow> m_popup;
  wxBitmap m_bitmap;
  std::vector<std::uint32_t> m_pixels;
};

std::unique_ptr<DragImageWindow>& DragWindow() {
  static std::unique_ptr<DragImageWindow> window;
  return window;
}

}  // namespace

// ---- tool tips and other popups ----

std::string ModelPopupPeer::Describe() const {
  if (m_widget == nullptr) return "none";
  const wxRect r = m_widget->GetScreenRect();
  return std::string("wxPopupWindow ") + (m_widget->IsShown() ? "shown " : "hidden ") + std::to_string(r.x) + " " +
         std::to_string(r.y) + " " + std::to_string(r.width) + " " + std::to_string(r.height);
}

void ModelPopupPeer::Create(CWnd& window) {
  auto* popup = new wxPopupWindow(PopupOwner(), wxBORDER_NONE);
  m_widget = popup;
  const CRect r = window.GetRectInParent();
  m_inner = MakeCdcPaintedWindow(popup, m_handle, wxRect(0, 0, std::max(r.Width(), 1), std::max(r.Height(), 1)));
  Place(window);
}

void ModelPopupPeer::Apply(CWnd& window, Change change) {
  switch (change) {
    case Change::Rect:
    case Change::Visible:
      Place(window);
      break;
    case Change::Text:
    case Change::Style:
    case Change::Items:
    case Change::Invalidate:
    case Change::Overlay:
      if (m_inner) m_inner->Refresh(false);
      break;
    default:
      break;
  }
}

void ModelPopupPeer::Place(CWnd& window) {
  if (m_widget == nullptr) return;
  const CRect r = window.GetRectInParent();  // screen coordinates of a popup
  const wxSize size(std::max(r.Width(), 1), std::max(r.Height(), 1));
  m_applying = true;
  m_widget->SetPosition(wxPoint(r.left, r.top));
  m_widget->SetSize(size);
  if (m_inner) m_inner->SetSize(0, 0, size.x, size.y);
  const bool shown = window.IsWindowVisible() != FALSE;
  if (shown != m_widget->IsShown()) m_widget->Show(shown);
  if (shown && m_inner) m_inner->Refresh(false);
  m_applying = false;
}

std::unique_ptr<Peer> MakeControlPeer(CWnd& window, WidgetKind kind) {
  const HWND handle = window.GetSafeHwnd();
  switch (kind) {
    case WidgetKind::ToolTip:
      return std::unique_ptr<Peer>(new ModelPopupPeer(handle));
    case WidgetKind::RichEdit:
      return std::unique_ptr<Peer>(new RichEditPeer(handle));
    case WidgetKind::DateTimePicker:
      return std::unique_ptr<Peer>(new PickerPeer(handle));
    case WidgetKind::ToolBar:
      return std::unique_ptr<Peer>(new ToolBarPeer(handle));
    default:
      return nullptr;
  }
}

void InstallDragImageView() {
  DragWindow() = std::make_unique<DragImageWindow>();
  ui::SetDragImageView(DragWindow().get());
}

void UninstallDragImageView() {
  ui::SetDragImageView(nullptr);
  DragWindow().reset();
}

}  // namespace ui::wx
