/*
 * Keeps a frame's tool bars, ribbon and context menus as reference-counted objects, stacks the
 * visible top ones on the site window, and saves and restores their state as XML in the
 * application's profile. SetSite has to supply a frame with a window before Add can make a bar.
 * From then on, adding or removing a bar asks the frame to recalculate its layout. Bars and
 * context menus are held by one reference each, which is dropped on removal. Loading a layout runs
 * in two passes, first checking the whole text and then applying it, so refused text changes no
 * bar. Profile layouts that are refused end up in a process-wide log.
 */
#include "platform/toolkit/commandbars/XTPCommandBars.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/classlib/CMenu.h"
#include "platform/classlib/MarkupEscape.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/toolkit/commandbars/XTPImageManager.h"
#include "platform/toolkit/commandbars/XTPPaintManager.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/toolkit/commandbars/XTPToolTipContext.h"
#include "platform/window/Accelerators.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"

IMPLEMENT_DYNCREATE(CXTPCommandBars, CCmdTarget)

// ---- the log ----

namespace {
// The function-local static is built on first use, so entries can be logged even while other
// static objects are still being initialised.
std::vector<CString>& Log() {
  static std::vector<CString> log;
  return log;
}
}  // namespace

void XTPLogEntry(const CString& text) {
  Log().push_back(text);
  std::fprintf(stderr, "%s\n", static_cast<LPCTSTR>(text));
}
// Hands out a reference to the live log, not a copy: later entries show up in it, and XTPClearLog
// empties it for whoever still holds it.
const std::vector<CString>& XTPGetLog() { return Log(); }
void XTPClearLog() { Log().clear(); }

// ---- shortcuts ----

CXTPShortcutManager::CXTPShortcutManager() = default;

CXTPShortcutManager::~CXTPShortcutManager() {
  // Only a table loaded by SetAccelerators is destroyed; one given through SetDefaultAccelerator
  // still belongs to its caller.
  if (m_owned && m_table != nullptr) DestroyAcceleratorTable(m_table);
}

// The new table is loaded before the old one is let go, so a failed load returns FALSE and leaves
// the current shortcuts working.
BOOL CXTPShortcutManager::SetAccelerators(UINT id) {
  HACCEL table = LoadAccelerators(nullptr, MAKEINTRESOURCE(id));
  if (table == nullptr) return FALSE;
  if (m_owned && m_table != nullptr) DestroyAcceleratorTable(m_table);
  m_table = table;
  m_owned = true;
  return TRUE;
}

void CXTPShortcutManager::SetDefaultAccelerator(HACCEL table) {
  if (m_owned && m_table != nullptr) DestroyAcceleratorTable(m_table);
  m_table = table;
  // The caller keeps ownership of the table and must keep it alive for as long as it is set here.
  m_owned = false;
}

namespace {
constexpr WORD kF1 = 0x70;
}  // namespace

// Modifiers come out in the fixed order Ctrl, Shift, Alt, whatever the bits' order. For example,
// FVIRTKEY with FCONTROL and FSHIFT and key 'S' gives "Ctrl+Shift+S".
CString CXTPShortcutManager::Format(BYTE virt, WORD key) {
  CString text;
  if (virt & FCONTROL) text += "Ctrl+";
  if (virt & FSHIFT) text += "Shift+";
  if (virt & FALT) text += "Alt+";
  // Without FVIRTKEY the key is a character code and is shown as it is. Virtual-key codes match
  // ASCII only for digits and capital letters, so other codes must not be cast to a character:
  // 0x61 is numeric keypad 1, not 'a'.
  if (!(virt & FVIRTKEY) || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
    text += static_cast<char>(key);
  } else if (key >= kF1 && key <= kF1 + 23) {
    // F1 to F24 are consecutive codes, 0x70 to 0x87. Key 0x74 gives 0x74 - 0x70 + 1 = 5, so "F5".
    text += ("F" + std::to_string(key - kF1 + 1)).c_str();
  } else {
    switch (key) {
      case VK_DELETE: text += "Del"; break;
      case VK_INSERT: text += "Ins"; break;
      case VK_RETURN: text += "Enter"; break;
      case VK_ESCAPE: text += "Esc"; break;
      case VK_BACK: text += "Backspace"; break;
      case VK_TAB: text += "Tab"; break;
      // Keys without a name here still get a visible text, their decimal code: Home, 0x24, becomes
      // "#36".
      default: text += ("#" + std::to_string(key)).c_str(); break;
    }
  }
  return text;
}

BOOL CXTPShortcutManager::FindDefaultAccelerator(int command, CString& text) const {
  if (m_table == nullptr) return FALSE;
  // The first call, with no buffer, only asks for the number of entries; the second fills a vector
  // of just that size.
  const int count = CopyAcceleratorTable(m_table, nullptr, 0);
  if (count <= 0) return FALSE;
  std::vector<ACCEL> entries(static_cast<std::size_t>(count));
  CopyAcceleratorTable(m_table, entries.data(), count);
  // Table order decides when a command has several shortcuts: the first match is returned. When
  // there is none, text is left untouched.
  for (const ACCEL& a : entries)
    if (a.cmd == command) {
      text = Format(a.fVirt, a.key);
      return TRUE;
    }
  return FALSE;
}

// ---- context menus ----

CXTPCommandBarsContextMenus::~CXTPCommandBarsContextMenus() { RemoveAll(); }

// The list holds its own reference, so the caller keeps the one it had. A bar that already belongs
// to some command bars stays with them; only an unattached one is bound to this owner.
void CXTPCommandBarsContextMenus::Add(CXTPCommandBar* bar) {
  if (bar == nullptr) return;
  bar->InternalAddRef();
  if (bar->GetCommandBars() == nullptr) bar->SetCommandBars(m_bars);
  m_bars_.push_back(bar);
}

// Builds the popup from one sub-menu of the resource and returns null, with nothing registered, if
// the resource or the sub-menu is not there.
CXTPPopupBar* CXTPCommandBarsContextMenus::Add(UINT menuId, LPCTSTR caption, int subMenu) {
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return nullptr;
  CMenu* popupMenu = menu.GetSubMenu(subMenu);
  if (popupMenu == nullptr) return nullptr;
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(m_bars);
  popup->SetBarID(menuId);
  popup->SetTitle(caption);
  popup->LoadMenu(popupMenu);
  // No extra reference is taken here: the list keeps the one the popup was created with, and
  // RemoveAll drops it. The returned pointer is therefore borrowed.
  m_bars_.push_back(popup);
  return popup;
}

CXTPCommandBar* CXTPCommandBarsContextMenus::FindCommandBar(UINT id) const {
  for (CXTPCommandBar* bar : m_bars_)
    if (bar->GetBarID() == id) return bar;
  return nullptr;
}

CXTPCommandBar* CXTPCommandBarsContextMenus::GetAt(int i) const {
  return i >= 0 && i < GetCount() ? m_bars_[static_cast<std::size_t>(i)] : nullptr;
}

void CXTPCommandBarsContextMenus::RemoveAll() {
  std::vector<CXTPCommandBar*> bars;
  // The list is emptied before any bar is released, so code that runs during a release sees no
  // half-released entries, and a second call finds nothing to do.
  bars.swap(m_bars_);
  for (CXTPCommandBar* bar : bars) bar->InternalRelease();
}

// ---- command bars ----

CXTPCommandBars::CXTPCommandBars()
    : m_toolTips(std::make_unique<CXTPToolTipContext>()), m_paint(CXTPPaintManager::CreateTheme(xtpThemeOffice2000)) {}

CXTPCommandBars::~CXTPCommandBars() {
  // Context menus and bars go first, while the image manager and the paint manager, a member
  // destroyed after this body, still exist for their windows to use.
  m_contextMenus.RemoveAll();
  RemoveAll();
  if (m_ownImages) delete m_images;
}

// Returns null if the site has no window yet, if runtimeClass does not make a CXTPToolBar, or if
// the window cannot be created. On success m_toolBars keeps the creation reference, so the caller
// gets a borrowed pointer.
CXTPToolBar* CXTPCommandBars::Add(LPCTSTR caption, XTPBarPosition position, CRuntimeClass* runtimeClass) {
  if (m_site == nullptr || m_site->GetSafeHwnd() == nullptr) return nullptr;
  CXTPToolBar* bar = nullptr;
  if (runtimeClass != nullptr) {
    CCmdTarget* made = runtimeClass->CreateObject();
    bar = dynamic_cast<CXTPToolBar*>(made);
    if (bar == nullptr) {
      // An object of the wrong class was never handed to anyone, so it is deleted directly;
      // deleting null is harmless if CreateObject made nothing.
      delete made;
      return nullptr;
    }
  } else {
    bar = new CXTPToolBar;
  }
  bar->SetCommandBars(this);
  bar->SetTitle(caption);
  bar->SetPosition(position);
  if (!bar->CreateToolBar(WS_VISIBLE, m_site, 0)) {
    bar->InternalRelease();
    return nullptr;
  }
  // The bar must be in the list before the layout is recalculated, because Layout places only
  // listed bars.
  m_toolBars.push_back(bar);
  m_site->RecalcLayout();
  return bar;
}

CXTPToolBar* CXTPCommandBars::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_toolBars[static_cast<std::size_t>(index)] : nullptr;
}

CXTPToolBar* CXTPCommandBars::GetToolBar(UINT id) const {
  for (CXTPToolBar* bar : m_toolBars)
    if (bar->GetBarID() == id) return bar;
  return nullptr;
}

// Tool bars are searched first, so a tool bar hides a context menu registered under the same id.
CXTPCommandBar* CXTPCommandBars::FindCommandBar(UINT id) const {
  if (CXTPToolBar* bar = GetToolBar(id)) return bar;
  return const_cast<CXTPCommandBarsContextMenus&>(m_contextMenus).FindCommandBar(id);
}

void CXTPCommandBars::Remove(CXTPToolBar* bar) {
  for (auto it = m_toolBars.begin(); it != m_toolBars.end(); ++it)
    if (*it == bar) {
      // The bar leaves the list before its window is destroyed, so nothing that runs during the
      // destruction can find it there. The release comes last because it may delete the bar. A bar
      // that is not listed is left alone.
      m_toolBars.erase(it);
      if (bar->GetSafeHwnd() != nullptr) bar->DestroyWindow();
      bar->InternalRelease();
      if (m_site != nullptr && m_site->GetSafeHwnd() != nullptr) m_site->RecalcLayout();
      return;
    }
}

void CXTPCommandBars::RemoveAll() {
  // The list is read afresh on each turn and the bar is popped before its window goes, so no
  // iterator has to survive what the destruction sets off. Unlike Remove, this does not
  // recalculate the site's layout.
  while (!m_toolBars.empty()) {
    CXTPToolBar* bar = m_toolBars.back();
    m_toolBars.pop_back();
    if (bar->GetSafeHwnd() != nullptr) bar->DestroyWindow();
    bar->InternalRelease();
  }
}

CXTPRibbonBar* CXTPCommandBars::GetRibbonBar() const {
  for (CXTPToolBar* bar : m_toolBars)
    if (auto* ribbon = dynamic_cast<CXTPRibbonBar*>(bar)) return ribbon;
  return nullptr;
}

// Places bars in list order and skips those that are hidden, have no window or are not at the top.
// With area.top at 10 and two plain tool bars, they land at 10 and 36 and the result is 52.
int CXTPCommandBars::Layout(const CRect& area) {
  int top = area.top;
  for (CXTPToolBar* bar : m_toolBars) {
    if (bar->GetSafeHwnd() == nullptr) continue;
    if (!bar->IsVisible() || bar->GetPosition() != xtpBarTop) continue;
    auto* ribbon = dynamic_cast<CXTPRibbonBar*>(bar);
    // A ribbon reports its own height, which can vary with its state; other bars take a fixed 26.
    const int height = ribbon != nullptr ? ribbon->GetRibbonHeight() : 26;
    bar->MoveWindow(area.left, top, area.Width(), height);
    top += height;
  }
  return top - area.top;
}

CXTPImageManager* CXTPCommandBars::GetImageManager() const { return m_images != nullptr ? m_images : XTPImageManager(); }

void CXTPCommandBars::SetImageManager(CXTPImageManager* manager) {
  // Setting the current manager again must do nothing, since the owned object would otherwise be
  // deleted and then stored.
  if (manager == m_images) return;
  if (m_ownImages) delete m_images;
  m_images = manager;
  m_ownImages = manager != nullptr;
}

// The paint manager stays the same object: windows keep its fonts.
void CXTPCommandBars::SetTheme(XTPPaintTheme theme) { m_paint->SetTheme(theme); }

XTPPaintTheme CXTPCommandBars::GetTheme() const { return m_paint->GetCurrentTheme(); }

void CXTPCommandBars::SetPaintManager(CXTPPaintManager* manager) {
  // Null is ignored, so this call cannot leave the bars without a paint manager. The previous one
  // is deleted, so pointers and fonts obtained from it must no longer be used.
  if (manager != nullptr) m_paint.reset(manager);
}

void CXTPCommandBars::ResetAll() {
  for (CXTPToolBar* bar : m_toolBars) {
    bar->GetControls()->Reset();
    if (auto* ribbon = dynamic_cast<CXTPRibbonBar*>(bar)) ribbon->GetQuickAccessControls()->Reset();
  }
  // Last: the site's handler may rebuild the bars.
  if (m_site != nullptr && m_site->GetSafeHwnd() != nullptr) m_site->SendMessage(WM_XTP_CUSTOMIZATION_RESETTOOLBAR, 0, 0);
}

void CXTPCommandBars::UpdateCommandBars() {
  // Passed on to each bar as its disable choice: the frame's m_bAutoMenuEnable decides, and
  // without a site it is TRUE.
  const BOOL disable = m_site == nullptr || m_site->m_bAutoMenuEnable;
  // Update handlers may add or remove bars. The pass walks a copy of the list and holds a
  // reference to each bar, so one removed midway stays valid until the last loop. Bars added
  // midway wait for the next pass.
  std::vector<CXTPToolBar*> bars = m_toolBars;
  for (CXTPToolBar* bar : bars) bar->InternalAddRef();
  for (CXTPToolBar* bar : bars)
    if (bar->IsVisible()) bar->OnUpdateCmdUI(disable);
  for (CXTPToolBar* bar : bars) bar->InternalRelease();
}

void CXTPCommandBars::RedrawCommandBars() {
  for (CXTPToolBar* bar : m_toolBars)
    if (bar->GetSafeHwnd() != nullptr) bar->Invalidate();
}

UINT CXTPCommandBars::TrackPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner, LPCRECT exclude) {
  if (menu == nullptr) return 0;
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(this);
  popup->LoadMenu(menu);
  const UINT result = TrackPopupMenu(popup, flags, x, y, owner, exclude, nullptr);
  // Drops the creation reference; the popup was needed only while it was being tracked.
  popup->InternalRelease();
  return result;
}

UINT CXTPCommandBars::TrackPopupMenu(UINT menuId, UINT flags, int x, int y, CWnd* owner, LPCRECT exclude) {
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return 0;
  // The local menu has to live until tracking returns. A resource without a first sub-menu passes
  // null on, and the overload answers 0.
  return TrackPopupMenu(menu.GetSubMenu(0), flags, x, y, owner, exclude);
}

UINT CXTPCommandBars::TrackPopupMenu(CXTPPopupBar* popup, UINT flags, int x, int y, CWnd* owner, LPCRECT, CWnd* ownerSite) {
  if (popup == nullptr) return 0;
  if (ownerSite != nullptr) popup->SetOwnerWindow(ownerSite);
  // The extra reference keeps the popup alive while it is open, even if a command it triggers
  // releases the caller's reference.
  popup->InternalAddRef();
  const UINT result = popup->Popup(x, y, flags, owner);
  popup->InternalRelease();
  return result;
}

BOOL CXTPCommandBars::NotifyCreateBar(XTP_COMMANDBARS_CREATEBAR& request) const {
  if (m_site == nullptr || m_site->GetSafeHwnd() == nullptr) return FALSE;
  // SendMessage returns only after the handler has run, so the request can live on the caller's
  // stack and carries the handler's changes back.
  return m_site->SendMessage(WM_XTP_CREATECOMMANDBAR, 0, reinterpret_cast<LPARAM>(&request)) != 0;
}

// ---- the stored layout ----

namespace {

constexpr int kLayoutVersion = 1;
constexpr const char* kLayoutEntry = "Layout";
// A layout names at most this many bars and Quick Access controls: a
// damaged value does not make a huge bar.
constexpr int kMostEntries = 1024;

std::string Escape(const CString& text) { return markup::Escaped(text.str(), markup::Quotes::Double); }

// The present flag tells a missing attribute from an empty one, as both return empty text. libxml
// allocates the value, so it is copied and then freed with xmlFree.
std::string Attribute(xmlNode* node, const char* name, bool& present) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  present = value != nullptr;
  std::string text = present ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// A whole decimal number within [low, high]; false otherwise.
bool Number(xmlNode* node, const char* name, long low, long high, long& out) {
  bool present = false;
  const std::string text = Attribute(node, name, present);
  // Eleven characters are enough for 4294967295, the largest id, and bound the text before it is
  // converted.
  if (!present || text.empty() || text.size() > 11) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The end pointer must reach the terminator, so "12x" is refused rather than read as 12.
  if (end == nullptr || *end != '\0' || value < low || value > high) return false;
  out = value;
  return true;
}

bool IsElement(xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

}  // namespace

// Bars are written in list order, which LoadLayoutXml relies on to tell bars with the same id and
// title apart. Only a ribbon gets the minimized attribute and a QuickAccess element; other bars
// are closed at once.
CString CXTPCommandBars::SaveLayoutXml() const {
  std::string xml = "<CommandBars version=\"" + std::to_string(kLayoutVersion) + "\">\n";
  for (CXTPToolBar* bar : m_toolBars) {
    xml += "  <Bar id=\"" + std::to_string(bar->GetBarID()) + "\" title=\"" + Escape(bar->GetTitle()) +
           "\" visible=\"" + (bar->IsVisible() ? "1" : "0") + "\" position=\"" +
           std::to_string(static_cast<int>(bar->GetPosition())) + "\"";
    auto* ribbon = dynamic_cast<CXTPRibbonBar*>(bar);
    if (ribbon == nullptr) {
      xml += "/>\n";
      continue;
    }
    xml += " minimized=\"" + std::string(ribbon->IsRibbonMinimized() ? "1" : "0") + "\">\n";
    xml += "    <QuickAccess visible=\"" + std::string(ribbon->IsQuickAccessVisible() ? "1" : "0") + "\" below=\"" +
           (ribbon->IsQuickAccessBelowRibbon() ? "1" : "0") + "\">\n";
    CXTPControls* quick = ribbon->GetQuickAccessControls();
    for (int i = 0; i < quick->GetCount(); ++i)
      xml += "      <Control id=\"" + std::to_string(quick->GetAt(i)->GetID()) + "\" type=\"" +
             std::to_string(static_cast<int>(quick->GetAt(i)->GetType())) + "\"/>\n";
    xml += "    </QuickAccess>\n  </Bar>\n";
  }
  xml += "</CommandBars>\n";
  return CString(xml.c_str());
}

BOOL CXTPCommandBars::LoadLayoutXml(const CString& xml, CString& error) {
  struct Quick {
    bool present = false;
    bool visible = true, below = false;
    std::vector<std::pair<int, XTPControlType>> controls;
  };
  // One checked Bar element, waiting to be applied. The bar pointer is borrowed from m_toolBars.
  struct BarState {
    CXTPToolBar* bar;
    bool visible;
    XTPBarPosition position;
    bool minimized;
    Quick quick;
  };
  std::vector<BarState> states;
  // Read everything first; apply only when all of it is sound.
  {
    const std::string text = xml.str();
    xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "layout.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
      error = "the text is not well-formed XML";
      return FALSE;
    }
    // Frees the document on every way out of this block, including the many early returns.
    struct Guard {
      xmlDoc* d;
      ~Guard() { xmlFreeDoc(d); }
    } guard{doc};
    // Layouts written by SaveLayoutXml have no DOCTYPE, so one that does is refused before its
    // elements are read.
    if (doc->intSubset != nullptr) {
      error = "a document type is not allowed";
      return FALSE;
    }
    xmlNode* root = xmlDocGetRootElement(doc);
    long version = 0;
    if (root == nullptr || !IsElement(root, "CommandBars")) {
      error = "the root is not CommandBars";
      return FALSE;
    }
    if (!Number(root, "version", 0, 1000000, version) || version != kLayoutVersion) {
      error = "the layout version is not " + CString(std::to_string(kLayoutVersion).c_str());
      return FALSE;
    }
    // Each bar can be matched once. If two bars share id 0 and the title "Tools", the first such
    // element takes the first bar and the second element the next; a third is refused as unknown.
    std::vector<CXTPToolBar*> taken;
    for (xmlNode* node = root->children; node != nullptr; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) continue;
      if (!IsElement(node, "Bar") || static_cast<int>(states.size()) >= kMostEntries) {
        error = "an unexpected element";
        return FALSE;
      }
      long id = 0, visible = 0, position = 0;
      bool present = false;
      const std::string title = Attribute(node, "title", present);
      if (!Number(node, "id", 0, 0xFFFFFFFFL, id) || !Number(node, "visible", 0, 1, visible) ||
          !Number(node, "position", 0, xtpBarNone, position)) {
        error = "a bar with a missing or bad attribute";
        return FALSE;
      }
      CXTPToolBar* match = nullptr;
      for (CXTPToolBar* bar : m_toolBars)
        if (bar->GetBarID() == static_cast<UINT>(id) && bar->GetTitle().str() == title &&
            std::find(taken.begin(), taken.end(), bar) == taken.end()) {
          match = bar;
          break;
        }
      if (match == nullptr) {
        error = CString("an unknown bar \"") + title.c_str() + "\"";
        return FALSE;
      }
      taken.push_back(match);
      BarState state{match, visible != 0, static_cast<XTPBarPosition>(position), false, {}};
      auto* ribbon = dynamic_cast<CXTPRibbonBar*>(match);
      long minimized = 0;
      bool hasMinimized = false;
      // The attribute may be missing, which counts as not minimised, but if it is there it must be
      // 0 or 1.
      Attribute(node, "minimized", hasMinimized);
      if (hasMinimized && !Number(node, "minimized", 0, 1, minimized)) {
        error = "a bad minimized attribute";
        return FALSE;
      }
      state.minimized = minimized != 0;
      for (xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        // A plain tool bar may have no child elements, and a ribbon at most one QuickAccess.
        if (ribbon == nullptr || !IsElement(child, "QuickAccess") || state.quick.present) {
          error = "an unexpected element in a bar";
          return FALSE;
        }
        long qv = 1, below = 0;
        if (!Number(child, "visible", 0, 1, qv) || !Number(child, "below", 0, 1, below)) {
          error = "a bad Quick Access attribute";
          return FALSE;
        }
        state.quick.present = true;
        state.quick.visible = qv != 0;
        state.quick.below = below != 0;
        for (xmlNode* c = child->children; c != nullptr; c = c->next) {
          if (c->type != XML_ELEMENT_NODE) continue;
          long cid = 0, type = 0;
          if (!IsElement(c, "Control") || static_cast<int>(state.quick.controls.size()) >= kMostEntries ||
              !Number(c, "id", 1, 0xFFFF, cid) || !Number(c, "type", xtpControlButton, xtpControlRadioButton, type)) {
            error = "a bad Quick Access control";
            return FALSE;
          }
          state.quick.controls.emplace_back(static_cast<int>(cid), static_cast<XTPControlType>(type));
        }
      }
      states.push_back(std::move(state));
    }
  }
  // No check is left that could refuse the layout, so it is applied in full. Bars the text does
  // not mention keep their state, and the order of m_toolBars does not change.
  for (BarState& state : states) {
    state.bar->SetPosition(state.position);
    state.bar->SetVisible(state.visible);
    auto* ribbon = dynamic_cast<CXTPRibbonBar*>(state.bar);
    if (ribbon == nullptr) continue;
    ribbon->SetMinimized(state.minimized);
    // Without a QuickAccess element the ribbon keeps its present Quick Access controls; an empty
    // element clears them.
    if (!state.quick.present) continue;
    ribbon->ShowQuickAccess(state.quick.visible);
    ribbon->ShowQuickAccessBelowRibbon(state.quick.below);
    CXTPControls* quick = ribbon->GetQuickAccessControls();
    quick->RemoveAll();
    for (const auto& [id, type] : state.quick.controls) quick->Add(type, id);
  }
  // Positions, visibility and ribbon height may all have changed, so the site is laid out once,
  // after the last bar.
  if (m_site != nullptr && m_site->GetSafeHwnd() != nullptr) m_site->RecalcLayout();
  return TRUE;
}

void CXTPCommandBars::SaveCommandBars(LPCTSTR profile) const {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || profile == nullptr) return;
  app->WriteProfileString(profile, kLayoutEntry, SaveLayoutXml());
}

BOOL CXTPCommandBars::LoadCommandBars(LPCTSTR profile) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || profile == nullptr) return FALSE;
  const CString xml = app->GetProfileString(profile, kLayoutEntry, "");
  // A missing value reads as empty and is the normal case before the first save, so it returns
  // FALSE without a log entry.
  if (xml.IsEmpty()) return FALSE;
  CString error;
  if (LoadLayoutXml(xml, error)) return TRUE;
  XTPLogEntry(CString("The command-bar layout \"") + profile + "\" is damaged and was ignored (" + error +
              "); the bars keep their defaults.");
  return FALSE;
}
