#pragma once
// The command bars of a frame: its bars in order (the ribbon, tool bars),
// the image manager, the shortcut manager (fed from an accelerator table),
// the paint manager and its theme, keyboard cues, the registered context
// menus, popup tracking, customisation, and the bar layout in the profile.
//
// The stored layout is this kit's own XML in one profile value
// ("<profile>"/"Layout"): version 1, each tool bar's id, visibility and
// position, and the ribbon's Quick Access controls, visibility and
// minimised state. A value that does not parse, has another version or
// names a bar the frame does not have is ignored whole (the bars keep
// their defaults) and leaves an entry in the kit's log.
#include <memory>
#include <vector>

#include "platform/toolkit/commandbars/XTPCommandBarsDefs.h"
#include "platform/window/CCmdTarget.h"

struct OvAcceleratorTable;
typedef OvAcceleratorTable* HACCEL;
class CFrameWnd;
class CXTPImageManager;
class CXTPPaintManager;
class CXTPPopupBar;
class CXTPRibbonBar;
class CXTPToolBar;
class CXTPToolTipContext;

// The kit's log of what it refused (damaged layouts): each entry is also
// written to stderr.
void XTPLogEntry(const CString& text);
const std::vector<CString>& XTPGetLog();
void XTPClearLog();

class CXTPShortcutManager {
public:
  CXTPShortcutManager();
  ~CXTPShortcutManager();
  // The accelerator table resource id (false when it cannot be loaded).
  BOOL SetAccelerators(UINT id);
  void SetDefaultAccelerator(HACCEL table);
  HACCEL GetDefaultAccelerator() const { return m_table; }
  // The key text of the first accelerator of command ("Ctrl+S"); false when
  // the command has none.
  BOOL FindDefaultAccelerator(int command, CString& text) const;
  // Text of a key with its modifiers (fVirt bits of ACCEL).
  static CString Format(BYTE virt, WORD key);

private:
  HACCEL m_table = nullptr;
  bool m_owned = false;
};

struct CXTPCommandBarsOptions {
  BOOL bShowExpandButtonAlways = FALSE;
  BOOL bLargeIcons = FALSE;
  BOOL bShowFullAfterDelay = TRUE;
  BOOL bAlwaysShowFullMenus = TRUE;
  BOOL bShowPopupBarToolTips = TRUE;
  XTPKeyboardCuesShow keyboardCuesShow = xtpKeyboardCuesShowWindowsDefault;
  void ShowKeyboardCues(XTPKeyboardCuesShow show) { keyboardCuesShow = show; }
  void SetDPIScallingOptions(BOOL, BOOL = TRUE) {}
};

// The context menus the site opens by id (menu resources or bars).
class CXTPCommandBarsContextMenus {
public:
  explicit CXTPCommandBarsContextMenus(CXTPCommandBars* bars) : m_bars(bars) {}
  ~CXTPCommandBarsContextMenus();
  // Takes a reference to bar; the bar's id (GetBarID) finds it.
  void Add(CXTPCommandBar* bar);
  // A popup bar of the sub-menu of menu resource id (the first by default),
  // under that id and caption.
  CXTPPopupBar* Add(UINT menuId, LPCTSTR caption, int subMenu = 0);
  CXTPCommandBar* FindCommandBar(UINT id) const;
  int GetCount() const { return static_cast<int>(m_bars_.size()); }
  CXTPCommandBar* GetAt(int i) const;
  void RemoveAll();

private:
  CXTPCommandBars* m_bars;
  std::vector<CXTPCommandBar*> m_bars_;
};

class CXTPCommandBars : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPCommandBars)

public:
  CXTPCommandBars();
  ~CXTPCommandBars() override;
  static CXTPCommandBars* CreateCommandBars() { return new CXTPCommandBars; }

  void SetSite(CFrameWnd* site) { m_site = site; }
  CFrameWnd* GetSite() const { return m_site; }

  // A tool bar (or, with a run-time class, a bar of that class, e.g. the
  // ribbon) named caption at position, made as a window on the site.
  CXTPToolBar* Add(LPCTSTR caption, XTPBarPosition position, CRuntimeClass* runtimeClass = nullptr);
  int GetCount() const { return static_cast<int>(m_toolBars.size()); }
  CXTPToolBar* GetAt(int index) const;
  CXTPToolBar* GetToolBar(UINT id) const;
  CXTPCommandBar* FindCommandBar(UINT id) const;
  void Remove(CXTPToolBar* bar);
  void RemoveAll();
  CXTPRibbonBar* GetRibbonBar() const;
  // The bars laid out on the site: visible top bars stacked from the top
  // of area; returns the height they take.
  int Layout(const CRect& area);

  CXTPImageManager* GetImageManager() const;
  // Takes over manager (null: the process-wide one of XTPImageManager()).
  void SetImageManager(CXTPImageManager* manager);
  CXTPShortcutManager* GetShortcutManager() { return &m_shortcuts; }
  CXTPCommandBarsOptions* GetCommandBarsOptions() { return &m_options; }
  CXTPCommandBarsContextMenus* GetContextMenus() { return &m_contextMenus; }
  CXTPToolTipContext* GetToolTipContext() const { return m_toolTips.get(); }

  // Themes 0-6 (others count as 0). The paint manager stays the same
  // object, so fonts handed out from it stay valid.
  void SetTheme(XTPPaintTheme theme);
  XTPPaintTheme GetTheme() const;
  CXTPPaintManager* GetPaintManager() const { return m_paint.get(); }
  // Takes over a paint manager the caller made.
  void SetPaintManager(CXTPPaintManager* manager);

  void EnableCustomization(BOOL enable) { m_customization = enable; }
  BOOL IsCustomizationEnabled() const { return m_customization; }
  // What the customisation sheet's reset does: each tool bar's controls go
  // back to their recorded set, the ribbon's Quick Access too, and the site
  // hears WM_XTP_CUSTOMIZATION_RESETTOOLBAR.
  void ResetAll();

  // The update pass of every visible bar.
  void UpdateCommandBars();
  void RedrawCommandBars();
  // Hides a context menu or popup being tracked (nothing headless).
  void ClosePopups() {}

  // Tracks menu's popup at (x, y) for owner (null: the site), as a popup
  // bar whose items pass through the create-control request. Returns the
  // chosen command with TPM_RETURNCMD; otherwise the command is executed
  // and TRUE returned when one was chosen.
  UINT TrackPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner = nullptr, LPCRECT exclude = nullptr);
  UINT TrackPopupMenu(UINT menuId, UINT flags, int x, int y, CWnd* owner = nullptr, LPCRECT exclude = nullptr);
  static UINT TrackPopupMenu(CXTPPopupBar* popup, UINT flags, int x, int y, CWnd* owner = nullptr,
                             LPCRECT exclude = nullptr, CWnd* ownerSite = nullptr);

  // The layout under profile (a section of the application's profile).
  void SaveCommandBars(LPCTSTR profile) const;
  // False (and a log entry when a value was there) when nothing was applied.
  BOOL LoadCommandBars(LPCTSTR profile);
  // The layout as the profile keeps it, and from such a text.
  CString SaveLayoutXml() const;
  // False with error set (and nothing changed) when the text is refused.
  BOOL LoadLayoutXml(const CString& xml, CString& error);

  // Asks the site for a bar (WM_XTP_CREATECOMMANDBAR); true when it took it.
  BOOL NotifyCreateBar(XTP_COMMANDBARS_CREATEBAR& request) const;

private:
  CFrameWnd* m_site = nullptr;
  std::vector<CXTPToolBar*> m_toolBars;
  CXTPImageManager* m_images = nullptr;
  bool m_ownImages = false;
  CXTPShortcutManager m_shortcuts;
  CXTPCommandBarsOptions m_options;
  CXTPCommandBarsContextMenus m_contextMenus{this};
  std::unique_ptr<CXTPToolTipContext> m_toolTips;
  std::unique_ptr<CXTPPaintManager> m_paint;
  BOOL m_customization = FALSE;
};
