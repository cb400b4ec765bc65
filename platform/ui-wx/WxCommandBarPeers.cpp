// The command bars on screen: a ribbon is a wxRibbonBar (its visible tabs
// as pages, groups as panels, buttons and popups in button bars, galleries
// as ribbon galleries, combo boxes as drop-down buttons listing their
// entries), any other command bar a wxAuiToolBar. The widgets are views:
// they are rebuilt from the model when its listing changes, and a press,
// a drop-down, a gallery pick or a page change goes to the model as the
// headless driver sends it (ui::ItemHost), so the model's routing and
// update rules decide what happens.
#include "platform/ui-wx/WxToolkit.h"

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/bmpbuttn.h>
#include <wx/checklst.h>
#include <wx/imaglist.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/gallery.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/toolkit/commandbars/XTPControlComboBox.h"
#include "platform/toolkit/commandbars/XTPControlGallery.h"
#include "platform/toolkit/commandbars/XTPImageManager.h"
#include "platform/toolkit/commandbars/XTPPaintManager.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/WxCheckListClicks.h"
#include "platform/ui-wx/WxColorPopup.h"
#include "platform/ui-wx/WxGalleryPopup.h"
#include "platform/ui-wx/WxSliderPopup.h"
#include "platform/ui-wx/WxLayoutRequest.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/window/CheckedEntries.h"
#include "platform/window/UiContext.h"

namespace ui::wx {

namespace {

wxString NoAmpersands(const CString& text) {
  std::string s;
  for (std::size_t i = 0; i < text.str().size(); ++i) {
    const char c = text.str()[i];
    if (c == '&') {
      if (i + 1 < text.str().size() && text.str()[i + 1] == '&') {
        s += '&';
        ++i;
      }
      continue;
    }
    s += c;
  }
  return wxString::FromUTF8(s.c_str());
}

// The control's icon at size, or a clear square when it has none (the
// ribbon's button bars need a picture for every button), and its greyed
// form for a disabled button.
//
// The ribbon is built again whenever its tabs change (each plot opened or
// closed changes the workspace's tabs), and the toolkit's ribbon keeps
// every button picture it was given, and the greyed one it makes of it
// when it is given none, in picture lists of its own for as long as it
// lives, whether the button is gone or not: a new bitmap for every button
// of every rebuild kept growing the heap by megabytes a plot. A picture is
// therefore made into a bitmap once, and greyed once, and shared by every
// button showing it (bitmaps are counted references); the pictures are
// few. The table is never freed, so that no bitmap outlives the toolkit at
// exit.
struct SharedPicture {
  wxBitmap picture;
  wxBitmap disabled;
};

SharedPicture& PictureOf(CXTPCommandBars* bars, int iconId, int size) {
  wxImage image(size, size);
  image.InitAlpha();
  unsigned char* rgb = image.GetData();
  unsigned char* alpha = image.GetAlpha();
  for (int i = 0; i < size * size; ++i) {
    rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = 255;
    alpha[i] = 0;
  }
  CXTPImageManager* images = bars != nullptr ? bars->GetImageManager() : XTPImageManager();
  if (CXTPImageManagerIcon* icon = images->GetImage(static_cast<UINT>(iconId), size)) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const std::uint32_t p = icon->GetPixel(x * icon->GetWidth() / size, y * icon->GetHeight() / size);
        const int i = y * size + x;
        rgb[3 * i] = static_cast<unsigned char>(p >> 16);
        rgb[3 * i + 1] = static_cast<unsigned char>(p >> 8);
        rgb[3 * i + 2] = static_cast<unsigned char>(p);
        alpha[i] = static_cast<unsigned char>(p >> 24);
      }
  }
  static auto* made = new std::map<std::string, SharedPicture>;
  std::string key(reinterpret_cast<const char*>(rgb), static_cast<std::size_t>(3 * size * size));
  key.append(reinterpret_cast<const char*>(alpha), static_cast<std::size_t>(size * size));
  key.append(std::to_string(size));
  auto [place, added] = made->try_emplace(std::move(key));
  if (added) {
    place->second.picture = wxBitmap(image);
    place->second.disabled = wxBitmap(image.ConvertToDisabled());
  }
  return place->second;
}

wxBitmap IconOf(CXTPCommandBars* bars, int iconId, int size) { return PictureOf(bars, iconId, size).picture; }

// The picture a group shows when it is reduced to one button: its own
// icon, or else that of its first control with a picture.
wxBitmap GroupIconOf(CXTPCommandBars* bars, CXTPRibbonGroup& group, int size) {
  CXTPImageManager* images = bars != nullptr ? bars->GetImageManager() : XTPImageManager();
  int iconId = group.GetIconId();
  if (images->GetImage(static_cast<UINT>(iconId), size) == nullptr)
    for (int i = 0; i < group.GetCount(); ++i)
      if (CXTPControl* c = group.GetAt(i); c->IsVisible() && images->GetImage(static_cast<UINT>(c->GetIconId()), size) != nullptr) {
        iconId = c->GetIconId();
        break;
      }
  return IconOf(bars, iconId, size);
}

// One control as a button of a ribbon button bar, with its 32- and
// 16-pixel pictures. Its style bounds the sizes the bar may give it: a
// caption below the picture is the large button only, "icon and caption"
// a small picture with its caption (large no more), any other style
// whatever the room allows.
void AddRibbonButton(wxRibbonButtonBar& buttons, CXTPControl& c, CXTPCommandBars* bars) {
  const SharedPicture& large = PictureOf(bars, c.GetIconId(), 32);
  const SharedPicture& small = PictureOf(bars, c.GetIconId(), 16);
  const wxString label = NoAmpersands(c.GetCaption());
  const wxString help = wxString::FromUTF8(c.GetDescription().str().c_str());
  wxRibbonButtonKind kind = wxRIBBON_BUTTON_NORMAL;
  switch (c.GetType()) {
    case xtpControlSplitButtonPopup: kind = wxRIBBON_BUTTON_HYBRID; break;
    case xtpControlPopup:
    case xtpControlButtonPopup:
    case xtpControlComboBox: kind = wxRIBBON_BUTTON_DROPDOWN; break;
    default: break;
  }
  buttons.AddButton(c.GetID(), label, large.picture, small.picture, large.disabled, small.disabled, kind, help);
  if (c.GetStyle() == xtpButtonIconAndCaptionBelow) {
    buttons.SetButtonMinSizeClass(c.GetID(), wxRIBBON_BUTTONBAR_BUTTON_LARGE);
  } else if (c.GetStyle() == xtpButtonIconAndCaption) {
    buttons.SetButtonMaxSizeClass(c.GetID(), wxRIBBON_BUTTONBAR_BUTTON_MEDIUM);
    buttons.SetButtonMinSizeClass(c.GetID(), wxRIBBON_BUTTONBAR_BUTTON_MEDIUM);
  }
  buttons.EnableButton(c.GetID(), c.GetEnabled() != FALSE);
}

// The screen point below a ribbon button's lower left corner, where its
// drop-down opens as menu buttons' drop-downs do; the folded group's own
// button stands in while the group is folded (its window with the button
// is gone by the time the drop-down opens). None while neither shows.
std::optional<wxPoint> BelowRibbonButton(wxWindow* ribbon, int id) {
  if (ribbon == nullptr || !ribbon->IsShownOnScreen()) return std::nullopt;
  std::vector<wxWindow*> pending{ribbon};
  while (!pending.empty()) {
    wxWindow* w = pending.back();
    pending.pop_back();
    if (auto* buttons = dynamic_cast<wxRibbonButtonBar*>(w); buttons != nullptr && buttons->GetItemById(id) != nullptr) {
      if (buttons->IsShownOnScreen()) {
        const wxRect r = buttons->GetItemRect(id);
        if (!r.IsEmpty()) return buttons->ClientToScreen(r.GetBottomLeft() + wxPoint(0, 1));
      }
      auto* panel = wxDynamicCast(buttons->GetParent(), wxRibbonPanel);
      if (panel != nullptr && panel->IsMinimised() && panel->IsShownOnScreen())
        return panel->ClientToScreen(wxPoint(0, panel->GetSize().y));
      return std::nullopt;
    }
    for (wxWindow* child : w->GetChildren()) pending.push_back(child);
  }
  return std::nullopt;
}

// A transient popup that says when it goes.
class ToolBarPopup : public wxPopupTransientWindow {
public:
  ToolBarPopup(wxWindow* parent, std::function<void()> gone) : wxPopupTransientWindow(parent, wxBORDER_SIMPLE), m_gone(std::move(gone)) {}

protected:
  void OnDismiss() override { m_gone(); }

private:
  std::function<void()> m_gone;
};

CXTPCommandBar* ModelOf(HWND handle) { return dynamic_cast<CXTPCommandBar*>(CWnd::FromHandle(handle)); }

// The toolkit's bar keeps the index of the tab under the pointer, and its
// ClearPages leaves that index as it was: the pointer's next move or its
// leaving then reads a page the bar no longer has (the create page's row of
// two tabs came while the pointer lay on the fourth). The bar forgets the
// tab under the pointer whenever its pages go; the next move finds it again.
//
// The bar also keeps every button picture its button bars were given in
// picture lists of its own, which only its end frees: each rebuild added
// four entries for every button, for ever. The lists go with the pages, and
// the next pages' buttons fill new ones. The pages dropped are deleted only
// at the next idle time and find their pictures in those lists by place:
// they are hidden first (and an expanded panel put back), so that none of
// them is drawn again.
class OvRibbonBar : public wxRibbonBar {
public:
  using wxRibbonBar::wxRibbonBar;
  void ReplacePages() {
    m_current_hovered_page = -1;
    DismissExpandedPanel();
    for (size_t i = 0; i < m_pages.GetCount(); ++i) m_pages.Item(i).page->Hide();
    ClearPages();
    for (wxImageList* list : m_image_lists) delete list;
    m_image_lists.clear();
  }
};

class RibbonPeer : public WxPeer {
public:
  using WxPeer::WxPeer;

  std::string Describe() const override {
    auto* bar = dynamic_cast<wxRibbonBar*>(m_widget.get());
    if (bar == nullptr) return "none";
    std::string out = "wxRibbonBar";
    for (size_t i = 0; i < bar->GetPageCount(); ++i) {
      wxRibbonPage* page = bar->GetPage(static_cast<int>(i));
      out += std::string(i == 0 ? " [" : " | ") + page->GetLabel().utf8_string();
      if (bar->GetActivePage() == static_cast<int>(i)) out += "*";
      for (wxWindow* child : page->GetChildren())
        if (auto* panel = dynamic_cast<wxRibbonPanel*>(child)) out += " (" + panel->GetLabel().utf8_string() + ")";
    }
    if (bar->GetPageCount() > 0) out += "]";
    return out;
  }

protected:
  void Create(CWnd& window) override {
    wxWindow* parent = ParentWidgetOf(window);
    if (parent == nullptr) parent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    // On a frame whose layout is an AUI manager's (an MDI frame: its
    // notebook the centre), the ribbon is the manager's top pane, so that
    // the pages lie below it rather than under it.
    wxWindow* top = parent != nullptr ? wxGetTopLevelParent(parent) : nullptr;
    if (top != nullptr && wxAuiManager::GetManager(top) != nullptr) {
      parent = top;
      m_docked = true;
    }
    const wxRect r = ModelRectToWx(window.GetRectInParent());
    // The tab row stays with a single tab (the spreadsheet editor's): it
    // holds the application button, the Quick Access buttons and About,
    // which would otherwise lie over the first group's caption.
    auto* bar = new OvRibbonBar(parent, wxID_ANY, r.GetPosition(), r.GetSize(),
                                wxRIBBON_BAR_FLOW_HORIZONTAL | wxRIBBON_BAR_SHOW_PAGE_LABELS |
                                    wxRIBBON_BAR_SHOW_PANEL_EXT_BUTTONS | wxRIBBON_BAR_ALWAYS_SHOW_TABS);
    m_widget = bar;
    // The model decides page changes (its site may refuse one): the
    // widget's own change is vetoed and the model's choice shown.
    bar->Bind(wxEVT_RIBBONBAR_PAGE_CHANGING, [this](wxRibbonBarEvent& e) {
      e.Veto();
      auto* native = dynamic_cast<wxRibbonBar*>(m_widget.get());
      if (m_applying || native == nullptr) return;
      for (size_t i = 0; i < native->GetPageCount() && i < m_pageTabs.size(); ++i)
        if (native->GetPage(static_cast<int>(i)) == e.GetPage()) {
          const UINT tab = static_cast<UINT>(m_pageTabs[i]);
          Later([tab](CXTPCommandBar& model) { model.SelectItem(tab); });
        }
    });
    // A right press on the ribbon opens the model's customise menu there
    // (the Quick Access bar's and the ribbon's customisation): on the bar's
    // own row, whose presses the bar keeps to itself, and on its panels,
    // which ask for a context menu.
    auto customise = [this](wxPoint screen) {
      const CPoint at(screen.x, screen.y);
      Later([at](CXTPCommandBar& model) {
        if (auto* ribbon = dynamic_cast<CXTPRibbonBar*>(&model)) ribbon->ShowCustomizePopup(at);
      });
    };
    bar->Bind(wxEVT_RIGHT_UP, [bar, customise](wxMouseEvent& e) {
      e.Skip();
      customise(bar->ClientToScreen(e.GetPosition()));
    });
    bar->Bind(wxEVT_CONTEXT_MENU, [customise](wxContextMenuEvent& e) {
      customise(e.GetPosition() == wxDefaultPosition ? wxGetMousePosition() : e.GetPosition());
    });
    // The application button: a button in the tab row's left margin that
    // opens the model's application menu below itself.
    m_systemButton = new wxButton(bar, wxID_ANY, "File", wxPoint(2, 1), wxDefaultSize, wxBU_EXACTFIT);
    m_systemButton->Hide();
    m_systemButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      if (m_systemButton == nullptr) return;
      const UINT id = static_cast<UINT>(m_systemId);
      Later([id](CXTPCommandBar& model) { model.OpenItem(id); });
    });
    bar->Show((window.GetStyle() & WS_VISIBLE) != 0);
    if (wxAuiManager* aui = m_docked ? wxAuiManager::GetManager(top) : nullptr) {
      aui->AddPane(bar, wxAuiPaneInfo()
                            .Name("ribbon")
                            .Top()
                            .Layer(10)
                            .CaptionVisible(false)
                            .PaneBorder(false)
                            .Floatable(false)
                            .Dockable(false)
                            .Movable(false)
                            .Resizable(false)
                            .Show((window.GetStyle() & WS_VISIBLE) != 0));
      aui->Update();
      // A bar filled while the main window was still hidden (a data file
      // given to the program shows its page before the window) has its pane
      // hidden; the window's showing tells the bar nothing else, so the
      // pane is fitted again then. The window outlives the bar and its
      // peer: the handler finds the peer through the model each time, and
      // does nothing once either is gone.
      const HWND handle = m_handle;
      top->Bind(wxEVT_SHOW, [handle](wxShowEvent& e) {
        e.Skip();
        auto* peer = dynamic_cast<RibbonPeer*>(Of(CWnd::FromHandle(handle)));
        if (!e.IsShown() || peer == nullptr || peer->m_widget == nullptr) return;
        peer->Later([handle](CXTPCommandBar&) {
          auto* again = dynamic_cast<RibbonPeer*>(Of(CWnd::FromHandle(handle)));
          CWnd* model = CWnd::FromHandle(handle);
          if (again != nullptr && model != nullptr)
            again->FitPane(model->IsWindowVisible() != FALSE && (model->GetStyle() & WS_VISIBLE) != 0);
        });
      });
    }
    if (auto* ribbon = dynamic_cast<CXTPRibbonBar*>(&window)) Rebuild(*ribbon);
  }

  void Apply(CWnd& window, Change change) override {
    if (Manager() != nullptr && (change == Change::Rect || change == Change::Visible)) {
      // The manager places the docked ribbon.
      FitPane(window.IsWindowVisible() != FALSE && (window.GetStyle() & WS_VISIBLE) != 0);
      return;
    }
    WxPeer::Apply(window, change);
    if (change == Change::Invalidate || change == Change::Items || change == Change::Style)
      if (auto* ribbon = dynamic_cast<CXTPRibbonBar*>(&window)) Rebuild(*ribbon);
    // The widget draws itself: the model's wish to be painted is met, so
    // that its next change reaches the peer again.
    if (change == Change::Invalidate) window.SendMessage(WM_PAINT, 0, 0);
  }

private:
  void Rebuild(CXTPRibbonBar& ribbon) {
    auto* bar = dynamic_cast<wxRibbonBar*>(m_widget.get());
    if (bar == nullptr) return;
    std::vector<std::string> shown = ribbon.DescribeItems();
    shown.push_back("selected " + std::to_string(ribbon.GetCurSel()));
    CXTPControlPopup* system = ribbon.GetSystemButton();
    const bool systemShown = system != nullptr && ribbon.IsSystemButtonVisible();
    if (systemShown) shown.push_back("system " + std::to_string(system->GetID()) + " " + system->GetCaption().str());
    if (shown == m_shown) return;
    m_shown = std::move(shown);
    m_applying = true;
    const int look = ribbon.GetCommandBars() != nullptr ? ribbon.GetCommandBars()->GetPaintManager()->GetPeerLook() : 2;
    if (look != m_look) {
      m_look = look;
      if (look == 2)
        bar->SetArtProvider(new wxRibbonMSWArtProvider);
      else
        bar->SetArtProvider(new wxRibbonAUIArtProvider);
    }
    // The bar recounts its tab row only while it has pages: the scroll
    // arrow of tabs too wide for it (the window at its first size) would
    // stay drawn in a row left without tabs. The row is recounted on a
    // width that holds every tab before the pages go.
    bar->SetTabCtrlMargins(-(1 << 20), 0);
    static_cast<OvRibbonBar*>(bar)->ReplacePages();
    m_pageTabs.clear();
    int active = -1;
    CXTPCommandBars* bars = ribbon.GetCommandBars();
    for (int t = 0; t < ribbon.GetTabCount(); ++t) {
      CXTPRibbonTab* tab = ribbon.GetTab(t);
      if (!tab->IsVisible()) continue;
      if (tab->IsSelected()) active = static_cast<int>(m_pageTabs.size());
      m_pageTabs.push_back(tab->GetID());
      auto* page = new wxRibbonPage(bar, wxID_ANY, NoAmpersands(tab->GetCaption()));
      for (int g = 0; g < tab->GetGroups()->GetCount(); ++g) {
        CXTPRibbonGroup* group = tab->GetGroups()->GetAt(g);
        if (!group->IsVisible()) continue;
        // A group with a dialog launcher shows it at the caption's right
        // end; its press runs the launcher's command.
        const bool launcher = group->IsOptionButtonVisible() && group->GetControlGroupOption() != nullptr;
        auto* panel = new wxRibbonPanel(page, wxID_ANY, NoAmpersands(group->GetCaption()), GroupIconOf(bars, *group, 32),
                                        wxDefaultPosition, wxDefaultSize,
                                        wxRIBBON_PANEL_DEFAULT_STYLE | (launcher ? wxRIBBON_PANEL_EXT_BUTTON : 0));
        if (launcher) {
          const int tabId = tab->GetID(), groupId = group->GetID();
          panel->Bind(wxEVT_RIBBONPANEL_EXTBUTTON_ACTIVATED, [this, tabId, groupId](wxRibbonPanelEvent&) {
            Later([tabId, groupId](CXTPCommandBar& model) {
              auto* ribbon = dynamic_cast<CXTPRibbonBar*>(&model);
              CXTPRibbonTab* owner = ribbon != nullptr ? ribbon->FindTab(tabId) : nullptr;
              CXTPRibbonGroup* found = owner != nullptr ? owner->GetGroups()->Find(groupId) : nullptr;
              CXTPControl* option = found != nullptr ? found->GetControlGroupOption() : nullptr;
              // The launcher is no control of a bar: its command goes to the
              // ribbon's site as a button's does.
              if (option != nullptr && option->GetID() != 0)
                if (CWnd* site = model.GetSite())
                  site->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(option->GetID()), 0), 0);
            });
          });
        }
        // A group of buttons is one button bar, the panel's only child:
        // the bar then offers the page its sizes one step at a time (large
        // buttons, then captions beside small pictures, then pictures
        // alone) before the panel folds into one button, so the groups
        // show their controls at full size whenever there is room. Only a
        // group with a gallery or a markup label among its buttons needs a
        // sizer.
        bool needsSizer = false;
        for (int i = 0; i < group->GetCount(); ++i) {
          CXTPControl* c = group->GetAt(i);
          if (!c->IsVisible()) continue;
          auto* label = dynamic_cast<CXTPControlMarkupLabel*>(c);
          if (dynamic_cast<CXTPControlGallery*>(c) != nullptr || (label != nullptr && label->IsMarkupValid()))
            needsSizer = true;
        }
        wxBoxSizer* sizer = needsSizer ? new wxBoxSizer(wxHORIZONTAL) : nullptr;
        wxRibbonButtonBar* buttons = nullptr;
        for (int i = 0; i < group->GetCount(); ++i) {
          CXTPControl* c = group->GetAt(i);
          if (!c->IsVisible()) continue;
          if (auto* gallery = dynamic_cast<CXTPControlGallery*>(c)) {
            buttons = nullptr;
            sizer->Add(MakeGallery(panel, *gallery, bars), 0, wxEXPAND);
            continue;
          }
          if (auto* label = dynamic_cast<CXTPControlMarkupLabel*>(c); label != nullptr && label->IsMarkupValid()) {
            buttons = nullptr;
            sizer->Add(MakeMarkupLabel(panel, *label, t, g, i), 0, wxEXPAND | wxALL, 2);
            continue;
          }
          if (buttons == nullptr) {
            buttons = new wxRibbonButtonBar(panel);
            buttons->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, [this](wxRibbonButtonBarEvent& e) {
              PressLater(e.GetBar(), e.GetId(), false);
            });
            buttons->Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, [this](wxRibbonButtonBarEvent& e) {
              PressLater(e.GetBar(), e.GetId(), true);
            });
            if (sizer != nullptr) sizer->Add(buttons, 0, wxEXPAND);
          }
          AddRibbonButton(*buttons, *c, bars);
          // Its drop-down opens below it however it is asked for (a click
          // on its arrow, the keyboard), never wherever the pointer is.
          if (auto* popup = dynamic_cast<CXTPControlPopup*>(c))
            popup->SetPopupPlace([ribbon = wxWeakRef<wxWindow>(m_widget.get()), id = c->GetID()](CPoint& screen) {
              const std::optional<wxPoint> below = BelowRibbonButton(ribbon.get(), id);
              if (!below) return false;
              screen = CPoint(below->x, below->y);
              return true;
            });
        }
        if (sizer != nullptr) panel->SetSizer(sizer);
      }
    }
    PlaceSystemButton(systemShown ? system : nullptr);
    PlaceRowButtons(ribbon);
    bar->Realize();
    if (active >= 0) bar->SetActivePage(static_cast<size_t>(active));
    // The bar places its pages below the tab row only when it is sized: a
    // rebuild that changes the number of pages (and so whether the row of
    // page labels shows) or the panels' room lays them out again now.
    bar->SendSizeEvent();
    m_applying = false;
    FitPane(ribbon.IsWindowVisible() != FALSE && (ribbon.GetStyle() & WS_VISIBLE) != 0);
    PlaceNewWidgetsLater();
  }

  // The new pages, the row's buttons and the File button's caption are
  // placed only when the toolkit lays the bar out; a request lost while the
  // main window was being sized would leave them unplaced for good. Once a
  // frame has been painted, what is still unplaced is laid out again.
  void PlaceNewWidgetsLater() {
    if (m_widget != nullptr) PlaceLeftOverWidgetsAfterNextFrame(*m_widget);
  }

  wxAuiManager* Manager() const {
    if (!m_docked || m_widget == nullptr) return nullptr;
    wxAuiManager* aui = wxAuiManager::GetManager(wxGetTopLevelParent(m_widget));
    return aui != nullptr && aui->GetPane(m_widget).IsOk() ? aui : nullptr;
  }

  // The docked ribbon's pane as tall as the bar wants (at least its tab row
  // with the application button, when there are no pages to show).
  void FitPane(bool shown) {
    wxAuiManager* aui = Manager();
    auto* bar = dynamic_cast<wxRibbonBar*>(m_widget.get());
    if (aui == nullptr || bar == nullptr) return;
    int height = bar->GetPageCount() > 0 ? bar->GetBestSize().y : 0;
    if (m_systemButton != nullptr && m_systemButton->IsShown())
      height = std::max(height, m_systemButton->GetRect().GetBottom() + 3);
    wxAuiPaneInfo& pane = aui->GetPane(bar);
    const bool wanted = shown && height > 0;
    if (pane.min_size.y == height && pane.IsShown() == wanted) return;
    pane.MinSize(wxSize(-1, height)).BestSize(wxSize(-1, height)).Show(wanted);
    aui->Update();
  }

  // The tab row keeps a margin at its left for the application button, as
  // tall as the row.
  void PlaceSystemButton(CXTPControlPopup* system) {
    auto* bar = dynamic_cast<wxRibbonBar*>(m_widget.get());
    if (bar == nullptr || m_systemButton == nullptr) return;
    if (system == nullptr) {
      m_systemButton->Hide();
      bar->SetTabCtrlMargins(0, 0);
      return;
    }
    m_systemId = system->GetID();
    const wxString caption = wxString::FromUTF8(system->GetCaption().str().c_str());
    m_systemButton->SetLabel(caption.empty() ? wxString("&File") : caption);
    wxClientDC dc(bar);
    wxRibbonPageTabInfoArray noTabs;
    const int rowHeight = std::max(20, bar->GetArtProvider()->GetTabCtrlHeight(dc, bar, noTabs));
    const wxSize best = m_systemButton->GetBestSize();
    m_systemButton->SetSize(2, 1, std::max(best.x, 48), rowHeight - 2);
    bar->SetTabCtrlMargins(std::max(best.x, 48) + 6, 0);
    m_systemButton->Show();
    m_systemButton->Raise();
    // The menu opens below the button, whether the button was clicked or
    // the menu asked for from the keyboard.
    system->SetPopupPlace([button = m_systemButton](CPoint& screen) {
      if (button == nullptr || !button->IsShownOnScreen()) return false;
      const wxPoint below = button->ClientToScreen(wxPoint(0, button->GetSize().y));
      screen = CPoint(below.x, below.y);
      return true;
    });
  }

  // The Quick Access controls after the application button and the tab
  // row's own controls (About) at the row's right end: small picture
  // buttons, as tall as the row, that press their command.
  void PlaceRowButtons(CXTPRibbonBar& ribbon) {
    auto* bar = dynamic_cast<wxRibbonBar*>(m_widget.get());
    if (bar == nullptr) return;
    for (wxWeakRef<wxBitmapButton>& b : m_rowButtons)
      if (b) b->Destroy();
    m_rowButtons.clear();
    m_rightButtons = 0;
    CXTPCommandBars* bars = ribbon.GetCommandBars();
    auto add = [&](CXTPControl* c) {
      if (c == nullptr || !c->IsVisible() || c->GetID() <= 0) return;
      // Command ids lie above the widgets' id range: the press carries it.
      auto* button = new wxBitmapButton(bar, wxID_ANY, IconOf(bars, c->GetIconId(), 16), wxDefaultPosition,
                                        wxDefaultSize, wxBU_EXACTFIT | wxBORDER_NONE);
      button->SetToolTip(NoAmpersands(c->GetCaption()));
      button->Enable(c->GetEnabled() != FALSE);
      const int id = c->GetID();
      button->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { Later([this, id](CXTPCommandBar&) { Press(id, false); }); });
      m_rowButtons.emplace_back(button);
    };
    if (ribbon.IsQuickAccessVisible() && !ribbon.IsQuickAccessBelowRibbon())
      for (int i = 0; i < ribbon.GetQuickAccessControls()->GetCount(); ++i) add(ribbon.GetQuickAccessControls()->GetAt(i));
    m_leftButtons = m_rowButtons.size();
    CXTPControls* row = ribbon.GetControls();
    for (int i = 0; i < row->GetCount(); ++i) {
      CXTPControl* c = row->GetAt(i);
      if (c == ribbon.GetControlTab() || (c->GetFlags() & xtpFlagRightAlign) == 0) continue;
      add(c);
    }
    m_rightButtons = m_rowButtons.size() - m_leftButtons;
    if (!m_rowBound) {
      m_rowBound = true;
      bar->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        LayOutRow();
        PlaceNewWidgetsLater();
      });
    }
    LayOutRow();
  }

  void LayOutRow() {
    auto* bar = dynamic_cast<wxRibbonBar*>(m_widget.get());
    if (bar == nullptr) return;
    wxClientDC dc(bar);
    wxRibbonPageTabInfoArray noTabs;
    const int rowHeight = std::max(20, bar->GetArtProvider()->GetTabCtrlHeight(dc, bar, noTabs));
    int left = m_systemButton != nullptr && m_systemButton->IsShown() ? m_systemButton->GetRect().GetRight() + 4 : 2;
    int right = bar->GetClientSize().x - 2;
    for (std::size_t i = 0; i < m_rowButtons.size(); ++i) {
      wxBitmapButton* b = m_rowButtons[i];
      if (b == nullptr) continue;
      const int width = std::max(rowHeight - 2, b->GetBestSize().x);
      if (i < m_leftButtons) {
        b->SetSize(left, 1, width, rowHeight - 2);
        left += width + 1;
      } else {
        right -= width;
        b->SetSize(right, 1, width, rowHeight - 2);
        right -= 1;
      }
      b->Show();
      b->Raise();
    }
    bar->SetTabCtrlMargins(left + 4, bar->GetClientSize().x - right + 2);
  }

  wxWindow* MakeGallery(wxWindow* parent, CXTPControlGallery& gallery, CXTPCommandBars* bars) {
    auto* native = new wxRibbonGallery(parent, wxID_ANY);
    const int id = gallery.GetID();
    std::vector<int> indexes;
    const int size = gallery.GetItems() != nullptr ? std::max<int>(16, std::min<int>(48, gallery.GetItems()->GetItemSize().cy)) : 32;
    for (int i = 0; i < gallery.GetItemCount(); ++i) {
      CXTPControlGalleryItem* item = gallery.GetItem(i);
      if (item->IsLabel()) continue;
      native->Append(IconOf(bars, item->GetImageIndex(), size), i);
      indexes.push_back(i);
    }
    native->Bind(wxEVT_RIBBONGALLERY_SELECTED, [this, id, native, indexes](wxRibbonGalleryEvent& e) {
      for (unsigned n = 0; n < native->GetCount(); ++n)
        if (native->GetItem(n) == e.GetGalleryItem() && n < indexes.size()) {
          const int index = indexes[n];
          Later([id, index](CXTPCommandBar& model) { model.ChooseItem(static_cast<UINT>(id), index); });
          return;
        }
    });
    native->Realize();
    return native;
  }

  // A markup label laid out as its page says; its control is found again
  // by its place when a link is clicked (the ribbon may have been rebuilt).
  wxWindow* MakeMarkupLabel(wxWindow* panel, CXTPControlMarkupLabel& label, int tab, int group, int index) {
    auto* bar = dynamic_cast<wxRibbonBar*>(m_widget.get());
    const wxColour face = bar != nullptr ? bar->GetArtProvider()->GetColour(wxRIBBON_ART_PAGE_BACKGROUND_COLOUR)
                                         : panel->GetBackgroundColour();
    return MakeMarkupLabelWindow(panel, label.GetMarkup(), face, [this, tab, group, index](CPoint at) {
      Later([tab, group, index, at](CXTPCommandBar& model) {
        auto* ribbon = dynamic_cast<CXTPRibbonBar*>(&model);
        if (ribbon == nullptr || tab >= ribbon->GetTabCount()) return;
        CXTPRibbonGroups* groups = ribbon->GetTab(tab)->GetGroups();
        if (group >= groups->GetCount() || index >= groups->GetAt(group)->GetCount()) return;
        groups->GetAt(group)->GetAt(index)->OnClick(FALSE, at);
      });
    });
  }

  // The model's answer to an act may rebuild the widget whose event is
  // being handled: it runs after the event, from the loop, and not at all
  // when the widget went in between.
  void Later(std::function<void(CXTPCommandBar&)> act) {
    if (m_widget == nullptr) return;
    const HWND handle = m_handle;
    m_widget->CallAfter([handle, act = std::move(act)] {
      if (CXTPCommandBar* model = ModelOf(handle)) act(*model);
      Context::Get().PumpPosted();
    });
  }

  // A group folded into one button shows its controls in a window of its
  // own below it, which stays open after a press. A command that opens a
  // modal dialog disables every shown window, that one too, while the
  // toolkit still holds the window's controls half moved; so the window
  // goes first (the controls back in their group, after the press's event)
  // and the command runs once the toolkit has dropped it.
  void PressLater(wxRibbonButtonBar* buttons, int id, bool dropDown) {
    auto* panel = buttons != nullptr ? wxDynamicCast(buttons->GetParent(), wxRibbonPanel) : nullptr;
    if (panel == nullptr || panel->GetExpandedDummy() == nullptr || m_widget == nullptr) {
      Later([this, id, dropDown](CXTPCommandBar&) { Press(id, dropDown); });
      return;
    }
    m_widget->CallAfter([this, id, dropDown, expanded = wxWeakRef<wxRibbonPanel>(panel)] {
      if (expanded) expanded->HideExpanded();
      AfterIdle([this, id, dropDown] { Later([this, id, dropDown](CXTPCommandBar&) { Press(id, dropDown); }); });
    });
  }

  // act once the windows the toolkit was asked to drop are gone: they go
  // after the posted calls, before the windows hear that the loop is idle.
  void AfterIdle(std::function<void()> act) {
    if (m_widget == nullptr) return;
    m_afterIdle.push_back(std::move(act));
    if (!m_idleBound) {
      m_idleBound = true;
      m_widget->Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        e.Skip();
        std::vector<std::function<void()>> acts;
        acts.swap(m_afterIdle);
        for (std::function<void()>& act : acts) m_widget->CallAfter(std::move(act));
      });
    }
    wxWakeUpIdle();
  }

  void Press(int id, bool dropDown) {
    CXTPCommandBar* model = ModelOf(m_handle);
    if (model == nullptr) return;
    auto* combo = dynamic_cast<CXTPControlComboBox*>(model->FindReachable(static_cast<UINT>(id)));
    if (combo != nullptr && !combo->GetEnabled()) {
      // Nothing opens.
    } else if (auto* checks = dynamic_cast<CheckedEntries*>(combo); checks != nullptr && combo->GetList() != nullptr) {
      TrackCheckList(*combo, *checks);
    } else if (auto* drop = combo != nullptr && combo->GetList() == nullptr ? dynamic_cast<CXTPPopupBar*>(combo->GetCommandBar())
                                                                            : nullptr) {
      // A gallery (or another popup) in place of the list opens where the
      // press was, as the control's own popup.
      const wxPoint at = DropPlace();
      if (drop->GetCommandBars() == nullptr) drop->SetCommandBars(model->GetCommandBars());
      drop->Popup(at.x, at.y, 0, nullptr);
    } else if (combo != nullptr && combo->GetList() != nullptr) {
      // A combo box's list as a menu of its entries under its button (below
      // the ribbon at the pointer while the button does not show), the
      // current one checked.
      const std::optional<wxPoint> below = BelowRibbonButton(m_widget, id);
      const wxPoint at = below ? *below : DropPlace();
      const int chosen = combo->TrackEntriesMenu(at.x, at.y, model);
      if (chosen >= 0) model->ChooseItem(static_cast<UINT>(id), chosen);
    } else if (dropDown) {
      model->OpenItem(static_cast<UINT>(id));
    } else {
      model->PressItem(static_cast<UINT>(id));
    }
    Context::Get().PumpPosted();
  }

  // Where a drop-down of the ribbon opens: below the ribbon, under the
  // pointer that pressed its control.
  wxPoint DropPlace() const {
    const wxPoint pointer = wxGetMousePosition();
    if (m_widget == nullptr) return pointer;
    return wxPoint(std::max(0, pointer.x - 24), m_widget->GetScreenRect().GetBottom() + 1);
  }

  // A list of check boxes below the ribbon: a click toggles its entry and
  // the list stays open (the model may refuse a change or make others);
  // the model hears when it opens and when it closes.
  void TrackCheckList(CXTPControlComboBox& combo, CheckedEntries& checks) {
    combo.DropDown(true);
    // Outlives this call: the list's last events may come after it.
    const auto done = std::make_shared<bool>(false);
    auto* window = new ToolBarPopup(m_widget, [done] { *done = true; });
    auto* list = new wxCheckListBox(window, wxID_ANY);
    auto fill = [&combo, &checks, list] {
      wxArrayString texts;
      for (int i = 0; i < combo.GetCount(); ++i) texts.Add(wxString::FromUTF8(combo.GetLBText(i).str().c_str()));
      if (list->GetStrings() != texts) list->Set(texts);
      for (int i = 0; i < combo.GetCount(); ++i) list->Check(static_cast<unsigned>(i), checks.GetEntryCheck(i) == 1);
    };
    fill();
    BindCheckListClicks(
        *list,
        [&combo, &checks, fill](int index) {
          if (index >= 0 && index < combo.GetCount()) checks.ToggleEntry(index);
          fill();
        },
        [done] { return *done; });
    window->Bind(wxEVT_CHAR_HOOK, [done](wxKeyEvent& e) {
      const int key = e.GetKeyCode();
      if (key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        *done = true;
        return;
      }
      e.Skip();
    });
    const wxSize best = list->GetBestSize();
    // As tall as its entries (a check box's row each), within the screen.
    const int rows = std::max(1, combo.GetCount());
    const wxSize size(std::max(best.x, combo.GetWidth() > 0 ? combo.GetWidth() : 160),
                      std::min(rows * (list->GetCharHeight() + 12) + 6, 400));
    list->SetSize(size);
    window->SetClientSize(size);
    window->Position(DropPlace(), wxSize(0, 0));
    window->Popup(list);
    RunLoopUntil([done] { return *done; }, 24 * 3600 * 1000);
    if (window->IsShown()) window->Dismiss();
    window->Destroy();
    combo.DropDown(false);
  }

  std::vector<std::string> m_shown;
  std::vector<int> m_pageTabs;
  int m_look = -1;
  wxWeakRef<wxButton> m_systemButton;
  int m_systemId = 0;
  std::vector<wxWeakRef<wxBitmapButton>> m_rowButtons;
  std::size_t m_leftButtons = 0, m_rightButtons = 0;
  bool m_rowBound = false;
  bool m_docked = false;
  std::vector<std::function<void()>> m_afterIdle;
  bool m_idleBound = false;
};

class CommandToolBarPeer : public WxPeer {
public:
  using WxPeer::WxPeer;
  std::string Describe() const override {
    auto* bar = dynamic_cast<wxAuiToolBar*>(m_widget.get());
    if (bar == nullptr) return "none";
    std::string out = "wxAuiToolBar";
    for (size_t i = 0; i < bar->GetToolCount(); ++i) {
      wxAuiToolBarItem* tool = bar->FindToolByIndex(static_cast<int>(i));
      if (tool->GetKind() == wxITEM_SEPARATOR) {
        out += " |";
        continue;
      }
      out += " " + std::to_string(tool->GetId());
      if (!bar->GetToolEnabled(tool->GetId())) out += "-off";
    }
    return out;
  }

protected:
  void Create(CWnd& window) override {
    wxWindow* parent = ParentWidgetOf(window);
    if (parent == nullptr) parent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    const wxRect r = ModelRectToWx(window.GetRectInParent());
    auto* bar = new wxAuiToolBar(parent, wxID_ANY, r.GetPosition(), r.GetSize(), wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_TEXT);
    m_widget = bar;
    // After the event: the press may rebuild the bar's tools.
    bar->Bind(wxEVT_TOOL, [this](wxCommandEvent& e) {
      const HWND handle = m_handle;
      const UINT id = static_cast<UINT>(e.GetId());
      m_widget->CallAfter([handle, id] {
        if (CXTPCommandBar* model = ModelOf(handle)) model->PressItem(id);
        Context::Get().PumpPosted();
      });
    });
    bar->Show((window.GetStyle() & WS_VISIBLE) != 0);
    if (auto* model = dynamic_cast<CXTPCommandBar*>(&window)) Rebuild(*model);
  }
  void Apply(CWnd& window, Change change) override {
    WxPeer::Apply(window, change);
    if (change == Change::Invalidate || change == Change::Items)
      if (auto* model = dynamic_cast<CXTPCommandBar*>(&window)) Rebuild(*model);
    if (change == Change::Invalidate) window.SendMessage(WM_PAINT, 0, 0);
  }

private:
  void Rebuild(CXTPCommandBar& model) {
    auto* bar = dynamic_cast<wxAuiToolBar*>(m_widget.get());
    if (bar == nullptr) return;
    m_applying = true;
    bar->ClearTools();
    CXTPControls* controls = model.GetControls();
    for (int i = 0; i < controls->GetCount(); ++i) {
      CXTPControl* c = controls->GetAt(i);
      if (!c->IsVisible()) continue;
      if (c->GetBeginGroup() && i > 0) bar->AddSeparator();
      bar->AddTool(c->GetID(), NoAmpersands(c->GetCaption()), IconOf(model.GetCommandBars(), c->GetIconId(), 16));
      bar->EnableTool(c->GetID(), c->GetEnabled() != FALSE);
    }
    bar->Realize();
    m_applying = false;
  }
};

// Popup tool bars and the mini tool bar on screen: a wxPopupTransientWindow
// holding a wxAuiToolBar of the popup's visible controls at (x, y), run in
// a nested loop until a tool is pressed or the popup is dismissed.
bool TrackToolBarPopup(CXTPPopupBar& popup, int x, int y, UINT, CWnd*, UINT& chosen) {
  if (!IsBackendInstalled() || wxTheApp == nullptr || wxTheApp->GetTopWindow() == nullptr) return false;
  // A gallery's choice is made in the gallery: no command comes back.
  chosen = 0;
  if (TrackGalleryPopup(popup, x, y)) return true;
  if (TrackSliderPopup(popup, x, y)) return true;
  if (TrackColorPopup(popup, x, y)) return true;
  bool done = false;
  UINT result = 0;
  auto* window = new ToolBarPopup(wxTheApp->GetTopWindow(), [&done] { done = true; });
  auto* bar = new wxAuiToolBar(window, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_TEXT | wxAUI_TB_HORZ_LAYOUT);
  CXTPControls* controls = popup.GetControls();
  for (int i = 0; i < controls->GetCount(); ++i) {
    CXTPControl* c = controls->GetAt(i);
    if (!c->IsVisible() || c->GetID() <= 0) continue;
    if (c->GetBeginGroup() && bar->GetToolCount() > 0) bar->AddSeparator();
    bar->AddTool(c->GetID(), NoAmpersands(c->GetCaption()), IconOf(popup.GetCommandBars(), c->GetIconId(), 16));
    bar->EnableTool(c->GetID(), c->GetEnabled() != FALSE);
  }
  bar->Realize();
  wxSize size = bar->GetBestSize();
  if (popup.GetWidth() > size.x) size.x = popup.GetWidth();
  bar->SetSize(size);
  window->SetClientSize(size);
  wxPoint below;  // the pressed tool's lower left corner on the screen
  bar->Bind(wxEVT_TOOL, [&](wxCommandEvent& e) {
    result = static_cast<UINT>(e.GetId());
    const wxRect tool = bar->GetToolRect(e.GetId());
    below = bar->ClientToScreen(tool.GetBottomLeft());
    done = true;
  });
  window->Position(wxPoint(x, y), wxSize(0, 0));
  window->Popup();
  RunLoopUntil([&done] { return done; }, 24 * 3600 * 1000);
  if (window->IsShown()) window->Dismiss();
  window->Destroy();
  // A tool with a drop-down ("View As") opens it below itself; its own
  // choice is carried out there.
  CXTPControl* pressed = result != 0 ? controls->FindControl(xtpControlError, static_cast<int>(result), TRUE, FALSE) : nullptr;
  if (auto* sub = pressed != nullptr ? dynamic_cast<CXTPPopupBar*>(pressed->GetCommandBar()) : nullptr) {
    if (sub->GetCommandBars() == nullptr) sub->SetCommandBars(popup.GetCommandBars());
    if (sub->GetOwnerWindow() == nullptr) sub->SetOwnerWindow(popup.GetOwnerWindow());
    sub->Popup(below.x, below.y, 0, nullptr);
    result = 0;
  }
  chosen = result;
  return true;
}

}  // namespace

std::unique_ptr<Peer> MakeCommandBarPeer(CWnd& window) {
  // Tool-bar popups show on screen once command bars do.
  static const bool tracker = (XTPSetPopupToolBarTracker(&TrackToolBarPopup), true);
  (void)tracker;
  auto* bar = dynamic_cast<CXTPCommandBar*>(&window);
  if (bar == nullptr) return nullptr;
  if (dynamic_cast<CXTPRibbonBar*>(bar) != nullptr) return std::unique_ptr<Peer>(new RibbonPeer(window.GetSafeHwnd()));
  return std::unique_ptr<Peer>(new CommandToolBarPeer(window.GetSafeHwnd()));
}

}  // namespace ui::wx
