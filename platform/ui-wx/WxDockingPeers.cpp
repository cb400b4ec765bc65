// The docking toolkit's windows on screen: the pane manager is a
// wxAuiManager over the MDI frame (its AUI notebook the centre pane), each
// tabbed container an AUI pane docked at its side showing the model's
// drawing (caption, buttons, tabs: the same picture a headless test
// checks, with the model's input); the tab client has no widget of its
// own and puts its tabs' captions and tooltips on the frame's notebook
// pages; the toolkit's status bar is the frame's wxStatusBar.
#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "platform/toolkit/docking/DockingPaneManager.h"
#include "platform/toolkit/docking/StatusBar.h"
#include "platform/toolkit/docking/TabClientWnd.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/ui-wx/WxPopupMenus.h"
#include "platform/ui-wx/WxToolkit.h"
#include "platform/window/CFrameWnd.h"

#include <gdk/gdk.h>
#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>

#include "platform/window/SystemServices.h"
#include "platform/window/UiContext.h"

namespace ui::wx {

namespace {

int AuiDirection(XTPDockingPaneDirection side) {
  switch (side) {
    case xtpPaneDockLeft: return wxAUI_DOCK_LEFT;
    case xtpPaneDockRight: return wxAUI_DOCK_RIGHT;
    case xtpPaneDockTop: return wxAUI_DOCK_TOP;
    case xtpPaneDockBottom: return wxAUI_DOCK_BOTTOM;
  }
  return wxAUI_DOCK_LEFT;
}

const char* SideWord(XTPDockingPaneDirection side) {
  switch (side) {
    case xtpPaneDockLeft: return "left";
    case xtpPaneDockRight: return "right";
    case xtpPaneDockTop: return "top";
    case xtpPaneDockBottom: return "bottom";
  }
  return "left";
}

// The docking themes map onto two looks of the dock art: the grey of the
// older themes (below 5) and the blue of the ribbon-era ones.
wxColour ThemeBackground(int theme) { return theme >= 5 ? wxColour(207, 221, 238) : wxColour(240, 240, 240); }

class DockingManagerPeer : public WxPeer {
public:
  using WxPeer::WxPeer;
  ~DockingManagerPeer() override { Release(); }
  wxAuiManager* Aui() const { return m_managed ? m_aui.get() : nullptr; }
  void OnChange(CWnd& window, Change change) override {
    if (change == Change::Created) {
      Create(window);
      return;
    }
    if (change == Change::Destroyed) {
      Release();
      return;
    }
    if (change == Change::Style && Aui() != nullptr) {
      auto& manager = static_cast<CXTPDockingPaneManager&>(window);
      m_aui->GetArtProvider()->SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, ThemeBackground(manager.GetCurrentTheme()));
      m_aui->Update();
    }
  }
  std::string Describe() const override {
    if (Aui() == nullptr) return "none";
    return "wxAuiManager " + std::string(m_aui->SavePerspective().utf8_str());
  }

protected:
  void Create(CWnd& window) override {
    // Only an MDI frame's notebook can be the centre of an AUI layout: a
    // plain frame's panel follows the frame's size, and its children lie
    // where the model puts them.
    CWnd* site = window.GetParent();
    if (dynamic_cast<CMDIFrameWnd*>(site) == nullptr) return;
    WxPeer* sitePeer = Of(site);
    if (sitePeer == nullptr || sitePeer->Widget() == nullptr || sitePeer->ChildParent() == nullptr) return;
    wxWindow* top = sitePeer->Widget();
    m_managed = top;
    m_aui = std::make_unique<wxAuiManager>(top, wxAUI_MGR_DEFAULT & ~wxAUI_MGR_ALLOW_FLOATING);
    // No sashes or borders: the panes lie exactly where the model lays
    // them out, and the model's own caption and tabs are drawn in them.
    wxAuiDockArt* art = m_aui->GetArtProvider();
    art->SetMetric(wxAUI_DOCKART_SASH_SIZE, 0);
    art->SetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE, 0);
    art->SetMetric(wxAUI_DOCKART_GRIPPER_SIZE, 0);
    art->SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR,
                   ThemeBackground(static_cast<CXTPDockingPaneManager&>(window).GetCurrentTheme()));
    m_aui->AddPane(sitePeer->ChildParent(), wxAuiPaneInfo().Name("workspace").CenterPane().PaneBorder(false));
    m_aui->Update();
  }

private:
  void Release() {
    if (m_aui && m_managed) m_aui->UnInit();
    if (!m_managed) {
      // The frame went first: the manager's handler went with it.
      (void)m_aui.release();
      return;
    }
    m_aui.reset();
  }
  std::unique_ptr<wxAuiManager> m_aui;
  wxWeakRef<wxWindow> m_managed;
};

// A docked container is an AUI pane (a holder in the dock art's colour,
// as tall as AUI makes the dock) with the model's drawing inside it at the
// model's place, so the pane's whole area is painted whatever else shares
// the frame's edge. A floating container's drawing moves into a mini dock
// frame of its own: a borderless tool window over the main frame showing
// the model's caption, which the model moves and docks as it is dragged.
class ContainerPeer : public WxPeer {
public:
  using WxPeer::WxPeer;
  wxWindow* ChildParent() const override { return m_widget; }
  std::string Describe() const override {
    if (m_widget == nullptr) return "none";
    std::ostringstream out;
    wxAuiManager* aui = Aui();
    if (m_mini) {
      out << "mini dock frame " << (m_mini->IsShown() ? "shown" : "hidden");
    } else if (aui != nullptr && m_holder) {
      const wxAuiPaneInfo& info = aui->GetPane(m_holder);
      out << "aui pane " << m_side << (info.IsOk() && info.IsShown() ? " shown" : " hidden");
    } else {
      out << "painted " << (m_widget->IsShown() ? "shown" : "hidden");
    }
    out << " caption \"" << m_caption << "\"";
    return out.str();
  }

protected:
  void Create(CWnd& window) override {
    auto& container = static_cast<CXTPDockingPaneTabbedContainer&>(window);
    m_manager = container.GetDockingPaneManager();
    m_side = SideWord(container.GetSide());
    wxAuiManager* aui = Aui();
    wxWindow* parent = aui != nullptr ? aui->GetManagedWindow() : ParentWidgetOf(window);
    if (parent == nullptr) return;
    const CRect r = window.GetRectInParent();
    if (aui != nullptr) {
      m_holder = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(std::max(r.Width(), 1), std::max(r.Height(), 1)));
      m_holder->SetBackgroundColour(aui->GetArtProvider()->GetColour(wxAUI_DOCKART_BACKGROUND_COLOUR));
      // AUI sizes the holder after the model moved: the drawing follows.
      const HWND handle = m_handle;
      m_holder->Bind(wxEVT_SIZE, [handle](wxSizeEvent& e) {
        e.Skip();
        CWnd* model = CWnd::FromHandle(handle);
        if (auto* peer = dynamic_cast<ContainerPeer*>(Of(model))) peer->PlaceInHolder(*model);
      });
    }
    wxWindow* w = MakeCdcPaintedWindow(m_holder ? m_holder.get() : parent, m_handle, ModelRectToWx(r));
    m_widget = w;
    RouteInput(w);
    if (aui != nullptr) {
      m_name = "pane" + std::to_string(reinterpret_cast<std::uintptr_t>(m_handle));
      aui->AddPane(m_holder, wxAuiPaneInfo()
                                 .Name(m_name)
                                 .Direction(AuiDirection(container.GetSide()))
                                 .CaptionVisible(false)
                                 .PaneBorder(false)
                                 .Floatable(false)
                                 .BestSize(std::max(r.Width(), 1), std::max(r.Height(), 1))
                                 .Show(false));
      FollowModel(container, *aui);
    } else {
      w->Show((window.GetStyle() & WS_VISIBLE) != 0);
    }
    Remember(container);
  }
  void Apply(CWnd& window, Change change) override {
    auto& container = static_cast<CXTPDockingPaneTabbedContainer&>(window);
    wxAuiManager* aui = Aui();
    if (aui == nullptr) {
      WxPeer::Apply(window, change);
    } else {
      if (change == Change::Visible || change == Change::Rect) FollowModel(container, *aui);
      if (change == Change::Enabled || change == Change::Focus || change == Change::Capture) WxPeer::Apply(window, change);
    }
    if (change == Change::Invalidate || change == Change::Text || change == Change::Rect) {
      Remember(container);
      AdoptChildren(window);
      if (m_widget) m_widget->Refresh(false);
    }
    // A pane's content given to the container.
    if (change == Change::Items) AdoptChildren(window);
  }
  void DestroyWidget() override {
    if (wxAuiManager* aui = Aui(); aui != nullptr && m_holder) {
      aui->DetachPane(m_holder);
      aui->Update();
    }
    WxPeer::DestroyWidget();
    if (m_mini) m_mini->Destroy();
    if (m_holder) {
      m_holder->Hide();
      wxTheApp->ScheduleForDestruction(m_holder.get());
    }
  }

private:
  wxAuiManager* Aui() const {
    auto* peer = dynamic_cast<DockingManagerPeer*>(Of(m_manager));
    return peer != nullptr ? peer->Aui() : nullptr;
  }
  // The AUI pane, the mini frame and the drawing's place as the model
  // has them now.
  void FollowModel(CXTPDockingPaneTabbedContainer& container, wxAuiManager& aui) {
    if (m_widget == nullptr || !m_holder) return;
    const bool shown = (container.GetStyle() & WS_VISIBLE) != 0;
    wxAuiPaneInfo& info = aui.GetPane(m_holder);
    if (!info.IsOk()) return;
    if (container.IsFloating()) {
      if (!m_mini) {
        m_mini = new wxFrame(aui.GetManagedWindow(), wxID_ANY, wxString::FromUTF8(m_caption), wxDefaultPosition,
                             wxSize(1, 1), wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR | wxBORDER_NONE);
        m_widget->Reparent(m_mini);
      }
      if (info.IsShown()) {
        info.Show(false);
        aui.Update();
      }
      PlaceMini(container, shown);
      return;
    }
    if (m_mini) {
      m_widget->Reparent(m_holder);
      m_mini->Destroy();
      m_mini = nullptr;
    }
    const CRect r = container.GetRectInParent();
    const bool horizontal = container.GetSide() == xtpPaneDockTop || container.GetSide() == xtpPaneDockBottom;
    // The model's thickness is the dock's: a fixed size AUI keeps.
    const wxSize size(horizontal ? -1 : std::max(r.Width(), 1), horizontal ? std::max(r.Height(), 1) : -1);
    const int direction = AuiDirection(container.GetSide());
    m_side = SideWord(container.GetSide());
    if (info.IsShown() != shown || info.min_size != size || info.dock_direction != direction) {
      info.Show(shown).Direction(direction).BestSize(std::max(r.Width(), 1), std::max(r.Height(), 1)).MinSize(size).MaxSize(size);
      aui.Update();
    }
    PlaceInHolder(container);
    m_widget->Show(shown);
  }
  // The drawing at the model's rectangle, which is in the frame's client
  // coordinates like the holder's place.
  void PlaceInHolder(CWnd& window) {
    if (m_widget == nullptr || !m_holder || m_mini) return;
    const CRect r = window.GetRectInParent();
    const wxPoint holder = m_holder->GetPosition();
    m_applying = true;
    m_widget->SetSize(r.left - holder.x, r.top - holder.y, std::max(r.Width(), 1), std::max(r.Height(), 1));
    m_applying = false;
  }
  void PlaceMini(CWnd& window, bool shown) {
    const CRect r = window.GetRectInParent();
    wxWindow* top = m_mini->GetParent();
    const wxPoint at = top != nullptr ? top->ClientToScreen(wxPoint(r.left, r.top)) : wxPoint(r.left, r.top);
    m_applying = true;
    m_mini->SetSize(at.x, at.y, std::max(r.Width(), 1), std::max(r.Height(), 1));
    m_widget->SetSize(0, 0, std::max(r.Width(), 1), std::max(r.Height(), 1));
    m_widget->Show(shown);
    m_mini->Show(shown);
    m_applying = false;
  }
  void Remember(CXTPDockingPaneTabbedContainer& container) {
    m_caption = container.GetSelected() != nullptr ? container.GetSelected()->GetTitle().str() : std::string();
  }
  // The pane contents were made elsewhere and given to the container: their
  // widgets move into the container's.
  void AdoptChildren(CWnd& window) {
    for (CWnd* child : window.GetChildren()) {
      WxPeer* peer = Of(child);
      if (peer == nullptr || peer->Widget() == nullptr || peer->Widget()->IsTopLevel()) continue;
      wxWindow* w = peer->Widget();
      if (w->GetParent() != m_widget) w->Reparent(m_widget);
      w->SetSize(ModelRectToWx(child->GetRectInParent()));
      w->Show((child->GetStyle() & WS_VISIBLE) != 0);
    }
  }
  CXTPDockingPaneManager* m_manager = nullptr;
  std::string m_name, m_side, m_caption;
  wxWeakRef<wxPanel> m_holder;
  wxWeakRef<wxFrame> m_mini;
};

// The frame's notebook shows the MDI tabs; this peer gives its pages the
// tab client's captions and tooltips.
class TabClientPeer : public WxPeer {
public:
  using WxPeer::WxPeer;
  void OnChange(CWnd& window, Change change) override {
    if (change == Change::Created || change == Change::Destroyed) return;
    if (change != Change::Invalidate && change != Change::Items && change != Change::Rect) return;
    auto& tabs = static_cast<CXTPTabClientWnd&>(window);
    WxPeer* framePeer = Of(tabs.GetMDIFrame());
    auto* book = framePeer != nullptr ? dynamic_cast<wxAuiNotebook*>(framePeer->ChildParent()) : nullptr;
    if (book == nullptr) return;
    if (m_book.get() != book) {
      m_book = book;
      // A right press on a tab is the tab client's: the frame opens the
      // tab's menu (its window's commands and the tab groups) there.
      const HWND handle = m_handle;
      book->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_DOWN, [handle, book](wxAuiNotebookEvent& e) {
        wxWindow* page = e.GetSelection() >= 0 ? book->GetPage(static_cast<size_t>(e.GetSelection())) : nullptr;
        const wxPoint mouse = wxGetMousePosition();
        book->CallAfter([handle, page, mouse] {
          auto* client = dynamic_cast<CXTPTabClientWnd*>(CWnd::FromHandle(handle));
          CMDIFrameWnd* frame = client != nullptr ? client->GetMDIFrame() : nullptr;
          if (frame == nullptr) return;
          for (int i = 0; i < client->GetItemCount(); ++i) {
            CXTPTabManagerItem* item = client->GetItem(i);
            WxPeer* childPeer = Of(CWnd::FromHandle(item->GetHandle()));
            if (childPeer == nullptr || childPeer->Widget() != page) continue;
            const CPoint at = item->GetRect().CenterPoint();
            SetNextPopupPlace(mouse.x, mouse.y);
            frame->SendMessage(WM_XTP_PRETRANSLATEMOUSEMSG, WM_RBUTTONDOWN, MAKELPARAM(at.x, at.y));
            Context::Get().PumpPosted();
            return;
          }
        });
      });
    }
    // The tabs stand at the bottom of the notebook when the paint manager
    // puts them there; the notebook has no rows at its sides, so tabs placed
    // left or right stand at the top.
    CXTPTabPaintManager* paint = tabs.GetPaintManager();
    const long place = paint->GetPosition() == xtpTabPositionBottom ? wxAUI_NB_BOTTOM : wxAUI_NB_TOP;
    if ((book->GetWindowStyleFlag() & (wxAUI_NB_TOP | wxAUI_NB_BOTTOM)) != place) {
      book->SetWindowStyleFlag((book->GetWindowStyleFlag() & ~(wxAUI_NB_TOP | wxAUI_NB_BOTTOM)) | place);
      book->Refresh();
    }
    // The colour set is the notebook's tab colour (the selected tab's and,
    // lighter, the others').
    if (paint->GetColor() != m_colorSet && book->GetArtProvider() != nullptr) {
      m_colorSet = paint->GetColor();
      const COLORREF active = paint->ResolveColor(xtpTabColorNone, true);
      const COLORREF other = paint->ResolveColor(xtpTabColorNone, false);
      book->GetArtProvider()->SetActiveColour(wxColour(GetRValue(active), GetGValue(active), GetBValue(active)));
      book->GetArtProvider()->SetColour(wxColour(GetRValue(other), GetGValue(other), GetBValue(other)));
      book->Refresh();
    }
    for (int i = 0; i < tabs.GetItemCount(); ++i) {
      CXTPTabManagerItem* item = tabs.GetItem(i);
      WxPeer* childPeer = Of(CWnd::FromHandle(item->GetHandle()));
      if (childPeer == nullptr || childPeer->Widget() == nullptr) continue;
      const int page = book->GetPageIndex(childPeer->Widget());
      if (page == wxNOT_FOUND) continue;
      const wxString caption = wxString::FromUTF8(item->GetCaption().str());
      if (book->GetPageText(static_cast<size_t>(page)) != caption) book->SetPageText(static_cast<size_t>(page), caption);
      const wxString tip = wxString::FromUTF8(tabs.GetItemTooltip(item).str());
      if (book->GetPageToolTip(static_cast<size_t>(page)) != tip) book->SetPageToolTip(static_cast<size_t>(page), tip);
    }
    // The tab groups as the notebook's tab controls.
    std::vector<std::vector<wxWindow*>> groups(static_cast<std::size_t>(std::max(1, tabs.GetWorkspaceCount())));
    for (int i = 0; i < tabs.GetItemCount(); ++i) {
      CXTPTabManagerItem* item = tabs.GetItem(i);
      WxPeer* childPeer = Of(CWnd::FromHandle(item->GetHandle()));
      const int group = tabs.GetItemGroup(item);
      if (childPeer == nullptr || childPeer->Widget() == nullptr || book->GetPageIndex(childPeer->Widget()) == wxNOT_FOUND ||
          group < 0 || group >= static_cast<int>(groups.size()))
        continue;
      groups[static_cast<std::size_t>(group)].push_back(childPeer->Widget());
    }
    groups.erase(std::remove_if(groups.begin(), groups.end(), [](const std::vector<wxWindow*>& g) { return g.empty(); }),
                 groups.end());
    ShowMdiTabGroups(*book, groups, tabs.AreGroupsHorizontal() != FALSE);
    // The notebook draws the tabs: the model's wish to be painted is met,
    // so that its next change reaches the peer again.
    if (change == Change::Invalidate) window.SendMessage(WM_PAINT, 0, 0);
  }
  std::string Describe() const override { return "none (the frame's notebook shows the tabs)"; }
  // The notebook's pages are the child frames, each where the notebook
  // lays it out.
  bool PlacesChildren() const override { return true; }

protected:
  void Create(CWnd&) override {}

private:
  int m_colorSet = -1;
  wxWeakRef<wxAuiNotebook> m_book;
};

// The toolkit's status bar as the frame's native status bar: one field per
// pane, the stretching pane taking what the fixed ones leave.
class StatusBarPeer : public WxPeer {
public:
  using WxPeer::WxPeer;
  std::string Describe() const override {
    auto* bar = dynamic_cast<wxStatusBar*>(m_widget.get());
    if (bar == nullptr) return "none";
    std::string text = "wxStatusBar";
    for (int i = 0; i < bar->GetFieldsCount(); ++i) text += std::string(i == 0 ? " " : "|") + std::string(bar->GetStatusText(i).utf8_str());
    return text;
  }

protected:
  void Create(CWnd& window) override {
    WxPeer* framePeer = Of(window.GetParent());
    auto* top = framePeer != nullptr ? dynamic_cast<wxFrame*>(framePeer->Widget()) : nullptr;
    if (top == nullptr || top->GetStatusBar() != nullptr) return;
    m_frame = top;
    // Drawn whole after every resize: a bar that grows (a window shown
    // and then maximised) would otherwise keep the size grip it drew at
    // its old right end.
    m_widget = top->CreateStatusBar(1, wxSTB_DEFAULT_STYLE | wxFULL_REPAINT_ON_RESIZE);
    // The keyboard's lock toggles, read as the loop goes idle, for the
    // key indicators the model updates in its idle pass.
    top->Bind(wxEVT_IDLE, [](wxIdleEvent& e) {
      e.Skip();
      GdkDisplay* display = gdk_display_get_default();
      GdkKeymap* keymap = display != nullptr ? gdk_keymap_get_for_display(display) : nullptr;
      if (keymap == nullptr) return;
      ui::SetKeyToggled(VK_CAPITAL, gdk_keymap_get_caps_lock_state(keymap) != FALSE);
      ui::SetKeyToggled(VK_NUMLOCK, gdk_keymap_get_num_lock_state(keymap) != FALSE);
      ui::SetKeyToggled(VK_SCROLL, gdk_keymap_get_scroll_lock_state(keymap) != FALSE);
    });
    Fill(window);
  }
  void Apply(CWnd& window, Change change) override {
    if (change == Change::Text || change == Change::Items || change == Change::Invalidate || change == Change::Rect)
      Fill(window);
    if (change == Change::Visible && m_widget) {
      m_widget->Show((window.GetStyle() & WS_VISIBLE) != 0);
      if (m_frame) m_frame->SendSizeEvent();
    }
  }
  void DestroyWidget() override {
    if (m_frame && m_widget) m_frame->SetStatusBar(nullptr);
    WxPeer::DestroyWidget();
  }

private:
  void Fill(CWnd& window) {
    auto* bar = dynamic_cast<wxStatusBar*>(m_widget.get());
    auto& model = static_cast<CXTPStatusBar&>(window);
    if (bar == nullptr) return;
    const int count = std::max(model.GetCount(), 1);
    if (bar->GetFieldsCount() != count) bar->SetFieldsCount(count);
    std::vector<int> widths(static_cast<std::size_t>(count), -1);
    for (int i = 0; i < model.GetCount(); ++i) {
      UINT id = 0, style = 0;
      int width = 0;
      model.GetPaneInfo(i, id, style, width);
      widths[static_cast<std::size_t>(i)] = (style & SBPS_STRETCH) != 0 ? -1 : width;
    }
    bar->SetStatusWidths(count, widths.data());
    for (int i = 0; i < model.GetCount(); ++i) {
      const wxString text = wxString::FromUTF8(model.GetPaneText(i).str());
      if (bar->GetStatusText(i) != text) bar->SetStatusText(text, i);
    }
    // The toolkit's own SetMinHeight resizes the bar to its best width,
    // which is the frame's first one (800 pixels) whatever the frame's
    // width now, and the bar then draws its fields and grip at that width
    // until the frame is resized: only the height is given here, the
    // bar keeping the width the frame laid it out at (and only when the
    // model's height changes). A height below the font's is not taken,
    // as the toolkit does not take it.
    if (model.GetMinHeight() != m_minHeight) {
      m_minHeight = model.GetMinHeight();
      if (m_minHeight > bar->GetCharHeight() * 11 / 10)
        bar->SetSize(wxDefaultCoord, wxDefaultCoord, wxDefaultCoord, m_minHeight, wxSIZE_USE_EXISTING);
    }
    ShowProgress(*bar, model);
  }
  // The model's progress as a gauge at the right end of the message field,
  // drawn now: the work that reports it holds the loop.
  void ShowProgress(wxStatusBar& bar, CXTPStatusBar& model) {
    if (!model.HasProgress()) {
      if (m_gauge && m_gauge->IsShown()) m_gauge->Hide();
      return;
    }
    wxRect field;
    if (!bar.GetFieldRect(0, field)) return;
    field.Deflate(2, 3);
    if (field.width > 150) {
      field.x += field.width - 150;
      field.width = 150;
    }
    if (!m_gauge) m_gauge = new wxGauge(&bar, wxID_ANY, 100, field.GetPosition(), field.GetSize());
    if (m_gauge->GetRect() != field) m_gauge->SetSize(field);
    if (m_gauge->GetValue() != model.GetProgress()) m_gauge->SetValue(model.GetProgress());
    if (!m_gauge->IsShown()) m_gauge->Show();
    m_gauge->Update();
    bar.Update();
  }
  wxWeakRef<wxFrame> m_frame;
  wxWeakRef<wxGauge> m_gauge;
  int m_minHeight = -1;
};

}  // namespace

std::unique_ptr<Peer> MakeDockingPeer(CWnd& window, WidgetKind) {
  const HWND handle = window.GetSafeHwnd();
  if (dynamic_cast<CXTPDockingPaneManager*>(&window) != nullptr) return std::make_unique<DockingManagerPeer>(handle);
  if (dynamic_cast<CXTPDockingPaneTabbedContainer*>(&window) != nullptr) return std::make_unique<ContainerPeer>(handle);
  if (dynamic_cast<CXTPTabClientWnd*>(&window) != nullptr) return std::make_unique<TabClientPeer>(handle);
  if (dynamic_cast<CXTPStatusBar*>(&window) != nullptr) return std::make_unique<StatusBarPeer>(handle);
  return nullptr;
}

}  // namespace ui::wx
