#pragma once
// Resizable dialogs, property sheets, pages and form views. A layout
// anchors each control's top-left and bottom-right corners to points of the
// parent's client area given in percent of its width and height (TOP_LEFT
// is 0 %, 0 %; BOTTOM_RIGHT 100 %, 100 %); the distance to the anchor point
// measured when the anchor is added stays when the parent changes size.
// The grip is the triangle in the bottom-right corner; the min-max helper
// answers WM_GETMINMAXINFO with the tracking sizes; the state helper keeps
// the window's placement under a section name between two openings.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/CScrollView.h"
#include "platform/window/GdiObjects.h"

inline const CSize NOANCHOR(-1, -1);
inline const CSize TOP_LEFT(0, 0);
inline const CSize TOP_CENTER(50, 0);
inline const CSize TOP_RIGHT(100, 0);
inline const CSize MIDDLE_LEFT(0, 50);
inline const CSize MIDDLE_CENTER(50, 50);
inline const CSize MIDDLE_RIGHT(100, 50);
inline const CSize BOTTOM_LEFT(0, 100);
inline const CSize BOTTOM_CENTER(50, 100);
inline const CSize BOTTOM_RIGHT(100, 100);

class CResizableLayout {
public:
  virtual ~CResizableLayout() = default;

  // Anchors a child of the resizable window; without a bottom-right anchor
  // the control moves with its top-left anchor and keeps its size. Adding a
  // control again replaces its anchors.
  void AddAnchor(HWND control, CSize topLeft, CSize bottomRight = NOANCHOR);
  void AddAnchor(UINT id, CSize topLeft, CSize bottomRight = NOANCHOR);
  BOOL RemoveAnchor(HWND control);
  BOOL RemoveAnchor(UINT id);
  void RemoveAllAnchors() { m_anchors.clear(); }
  int GetAnchorCount() const { return static_cast<int>(m_anchors.size()); }
  // Places every anchored control for the window's current client size.
  void ArrangeLayout() const;

protected:
  virtual CWnd* GetResizableWnd() const = 0;
  // The area the anchors are measured in: the window's client size.
  virtual CSize GetLayoutSize() const;

private:
  struct Entry {
    HWND control;
    CSize topLeft;
    CSize bottomRight;
    CSize marginTopLeft;
    CSize marginBottomRight;
  };
  std::vector<Entry> m_anchors;
};

class CResizableGrip {
public:
  virtual ~CResizableGrip() = default;
  // Shown by default; a hidden grip draws nothing and takes no clicks.
  void ShowSizeGrip(BOOL show = TRUE);
  void HideSizeGrip() { ShowSizeGrip(FALSE); }
  BOOL IsSizeGripVisible() const { return m_gripVisible; }
  // The grip's rectangle in the window's client coordinates: a scroll bar's
  // width and height at the bottom-right corner.
  CRect GetSizeGripRect() const;
  void UpdateSizeGrip();

protected:
  virtual CWnd* GetResizableWnd() const = 0;
  void DrawSizeGrip(CDC& dc) const;

private:
  BOOL m_gripVisible = TRUE;
};

class CResizableMinMax {
public:
  virtual ~CResizableMinMax() = default;
  void SetMinTrackSize(const CSize& size);
  void ResetMinTrackSize() { m_useMinTrack = false; }
  void SetMaxTrackSize(const CSize& size);
  void ResetMaxTrackSize() { m_useMaxTrack = false; }
  void SetMaximizedRect(const CRect& rect);
  void ResetMaximizedRect() { m_useMaxRect = false; }
  CSize GetMinTrackSize() const { return m_useMinTrack ? m_minTrack : CSize(0, 0); }
  bool HasMinTrackSize() const { return m_useMinTrack; }

protected:
  void MinMaxInfo(MINMAXINFO* info) const;

private:
  bool m_useMinTrack = false;
  bool m_useMaxTrack = false;
  bool m_useMaxRect = false;
  CSize m_minTrack;
  CSize m_maxTrack;
  CRect m_maxRect;
};

// Keeps the window's rectangle (and whether it was shown) as the entry
// "WindowRect" ("l,t,r,b,shown") of a section of the application's profile,
// so a dialog opens at its last size in the next process too. Without an
// application object the placements are kept for the process only
// (ForgetSavedPlacements clears those).
class CResizableState {
public:
  CResizableState();
  virtual ~CResizableState() = default;
  static void ForgetSavedPlacements();

protected:
  virtual CWnd* GetResizableWnd() const = 0;
  BOOL SaveWindowRect(LPCTSTR section, BOOL rectOnly);
  BOOL LoadWindowRect(LPCTSTR section, BOOL rectOnly);
  static bool ReadState(const CString& section, const CString& entry, CString& value);
  static bool WriteState(const CString& section, const CString& entry, const CString& value);
};

class CResizableDialog : public CDialog,
                         public CResizableLayout,
                         public CResizableGrip,
                         public CResizableMinMax,
                         public CResizableState {
public:
  CResizableDialog();
  explicit CResizableDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CResizableDialog(LPCTSTR templateName, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  // Loads the placement kept under section now and saves it when the
  // window goes.
  void EnableSaveRestore(LPCTSTR section, BOOL rectOnly = FALSE);

protected:
  CWnd* GetResizableWnd() const override { return const_cast<CResizableDialog*>(this); }
  void DrawDefault(CDC& dc) override;
  void OnSize(UINT type, int cx, int cy);
  void OnDestroy();
  LRESULT OnGetMinMaxInfo(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  bool m_saveRestore = false;
  BOOL m_rectOnly = FALSE;
  CString m_section;
};

class CResizablePage : public CPropertyPage, public CResizableLayout {
public:
  explicit CResizablePage(UINT templateId, UINT captionId = 0);
  BOOL OnInitDialog() override;

protected:
  CWnd* GetResizableWnd() const override { return const_cast<CResizablePage*>(this); }
  // While the page initialises, its controls stand where its template put
  // them, whatever size the sheet has given the page already: anchors set
  // then are measured in the template's size, and the page is laid out for
  // its own size once its initialisation is over.
  CSize GetLayoutSize() const override;
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnInitDialogMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  CSize m_templateSize{0, 0};  // set while the page initialises
};

class CResizableSheet : public CPropertySheet,
                        public CResizableLayout,
                        public CResizableGrip,
                        public CResizableMinMax,
                        public CResizableState {
public:
  explicit CResizableSheet(LPCTSTR caption = nullptr, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CResizableSheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  void EnableSaveRestore(LPCTSTR section, BOOL rectOnly = FALSE, BOOL withPage = FALSE);
  // The rectangle a page takes for the sheet's current size.
  CRect GetPageRect() const;
  // A page got its window: it takes the page rectangle. The first one also
  // fixes the sheet's initial size (the minimum tracking size) and loads a
  // kept placement.
  void PageCreated(CPropertyPage& page);

protected:
  CWnd* GetResizableWnd() const override { return const_cast<CResizableSheet*>(this); }
  void OnSize(UINT type, int cx, int cy);
  void OnDestroy();
  LRESULT OnGetMinMaxInfo(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  bool m_initialised = false;
  CSize m_initialSize;
  CRect m_initialPage;
  bool m_saveRestore = false;
  BOOL m_rectOnly = FALSE;
  BOOL m_withPage = FALSE;
  CString m_section;
};

class CResizableFormView : public CFormView,
                           public CResizableLayout,
                           public CResizableGrip,
                           public CResizableMinMax {
public:
  explicit CResizableFormView(UINT templateId);
  void OnInitialUpdate() override;

protected:
  CWnd* GetResizableWnd() const override { return const_cast<CResizableFormView*>(this); }
  // The form's controls are placed for its template's size: a view not
  // laid out yet (made with no size, as a tab's page is) or smaller than
  // its form measures its anchors in the form, so that the controls grow
  // with the view from where the form put them, not from a size of 0.
  CSize GetLayoutSize() const override;
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

// A button drawn from up to four bitmaps: released, pressed, focused and
// disabled. Bitmaps by resource name come from the finder the resource
// layer installs (ui::SetBitmapResourceFinder).
class CBitmapButton : public CButton {
public:
  BOOL LoadBitmaps(LPCTSTR up, LPCTSTR down = nullptr, LPCTSTR focus = nullptr, LPCTSTR disabled = nullptr);
  BOOL LoadBitmaps(UINT up, UINT down = 0, UINT focus = 0, UINT disabled = 0);
  // Resizes the button to its released bitmap.
  void SizeToContent();
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  CBitmap m_bitmap;
  CBitmap m_bitmapSel;
  CBitmap m_bitmapFocus;
  CBitmap m_bitmapDisabled;

private:
  BOOL Load(CBitmap& target, const char* name);
};

namespace ui {
// Copies the bitmap resource of name ("#123" for numbers) into target;
// false when there is none.
using BitmapResourceFinder = bool (*)(const char* name, CBitmap& target);
void SetBitmapResourceFinder(BitmapResourceFinder finder);
}  // namespace ui
