#pragma once
// The toolkit's resizable dialogs, form views, property sheets and pages,
// over the window layer's resizable layouts. The toolkit names anchor
// points as fractions of the parent's growth (0 to 1 across and down):
// SetResize(id, top-left point, bottom-right point); they become the
// layout's percentages. A minimum size is the minimum tracking size, and
// AutoLoadPlacement keeps the placement under a profile section.
#include "platform/window/ResizableLayout.h"

struct XTP_RESIZEPOINT {
  constexpr XTP_RESIZEPOINT(float cx = 0, float cy = 0) : x(cx), y(cy) {}
  float x;
  float y;
};

inline constexpr XTP_RESIZEPOINT SZ_TOP_LEFT(0, 0);
inline constexpr XTP_RESIZEPOINT SZ_TOP_CENTER(0.5f, 0);
inline constexpr XTP_RESIZEPOINT SZ_TOP_RIGHT(1, 0);
inline constexpr XTP_RESIZEPOINT SZ_MIDDLE_LEFT(0, 0.5f);
inline constexpr XTP_RESIZEPOINT SZ_MIDDLE_CENTER(0.5f, 0.5f);
inline constexpr XTP_RESIZEPOINT SZ_MIDDLE_RIGHT(1, 0.5f);
inline constexpr XTP_RESIZEPOINT SZ_BOTTOM_LEFT(0, 1);
inline constexpr XTP_RESIZEPOINT SZ_BOTTOM_CENTER(0.5f, 1);
inline constexpr XTP_RESIZEPOINT SZ_BOTTOM_RIGHT(1, 1);

// Flags of SetFlag.
constexpr UINT xtpResizeNoSizeIcon = 0x01;
constexpr UINT xtpResizeNoHorizontal = 0x02;
constexpr UINT xtpResizeNoVertical = 0x04;
constexpr UINT xtpResizeNoMinsize = 0x08;

class CXTPResize {
public:
  virtual ~CXTPResize() = default;
  // Anchors control id; points outside 0..1 are clamped. False when the
  // window has no such control.
  BOOL SetResize(UINT id, XTP_RESIZEPOINT topLeft, XTP_RESIZEPOINT bottomRight);
  BOOL SetResize(HWND control, XTP_RESIZEPOINT topLeft, XTP_RESIZEPOINT bottomRight);
  void RemoveResize(UINT id);
  void SetMinSize(CSize size);
  void SetMaxSize(CSize size);
  void SetFlag(UINT flags);
  UINT GetFlags() const { return m_flags; }
  // Placement under the section, loaded now and saved when the window goes.
  virtual void AutoLoadPlacement(LPCTSTR section) = 0;

protected:
  CXTPResize(CResizableLayout& layout, CResizableMinMax* minMax, CResizableGrip* grip)
      : m_layout(layout), m_minMax(minMax), m_grip(grip) {}
  virtual CWnd* GetResizeWnd() = 0;

private:
  CResizableLayout& m_layout;
  CResizableMinMax* m_minMax;
  CResizableGrip* m_grip;
  UINT m_flags = 0;
};

class CXTPResizeDialog : public CResizableDialog, public CXTPResize {
public:
  CXTPResizeDialog();
  explicit CXTPResizeDialog(UINT templateId, CWnd* parent = nullptr, UINT flags = 0);
  void AutoLoadPlacement(LPCTSTR section) override { EnableSaveRestore(section); }

protected:
  CWnd* GetResizeWnd() override { return this; }
};

class CXTPResizeFormView : public CResizableFormView, public CXTPResize {
public:
  explicit CXTPResizeFormView(UINT templateId, UINT flags = 0);
  // A form view lives in its frame: it keeps no placement of its own.
  void AutoLoadPlacement(LPCTSTR) override {}

protected:
  CWnd* GetResizeWnd() override { return this; }
};

class CXTPPropertyPage : public CResizablePage, public CXTPResize {
public:
  explicit CXTPPropertyPage(UINT templateId, UINT captionId = 0);
  void AutoLoadPlacement(LPCTSTR) override {}

protected:
  CWnd* GetResizeWnd() override { return this; }
};

// How a sheet lets the user move between pages: tabs (the default) or a
// list on the left.
class CXTPPropertyPageNavigator {
public:
  virtual ~CXTPPropertyPageNavigator() = default;
  virtual bool IsList() const { return false; }
  // The page captions, in page order, as the navigator shows them.
  std::vector<CString> GetEntries(const CPropertySheet& sheet) const;
};
class CXTPPropertyPageTabNavigator : public CXTPPropertyPageNavigator {};
class CXTPPropertyPageListNavigator : public CXTPPropertyPageNavigator {
public:
  bool IsList() const override { return true; }
};

class CXTPPropertySheet : public CResizableSheet {
public:
  // Pages keep the order they are added in; the sheet has no Apply button.
  explicit CXTPPropertySheet(LPCTSTR caption = nullptr, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CXTPPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CXTPPropertySheet() override;
  // Takes ownership; null goes back to tabs.
  void SetNavigator(CXTPPropertyPageNavigator* navigator);
  CXTPPropertyPageNavigator* GetNavigator() const { return m_navigator.get(); }
  void SetResizable(BOOL resizable = TRUE) { m_resizable = resizable != FALSE; }
  BOOL IsResizable() const { return m_resizable ? TRUE : FALSE; }
  // The placement (and the active page) under the section.
  void AutoLoadPlacement(LPCTSTR section) { EnableSaveRestore(section, FALSE, TRUE); }

private:
  std::unique_ptr<CXTPPropertyPageNavigator> m_navigator;
  bool m_resizable = false;
};
