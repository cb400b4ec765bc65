#pragma once
// Push buttons that drop down a pop-up menu; the chosen command goes to the
// menu's owner as an ordinary WM_COMMAND.
// OvDropDownMenuButton: an owner-drawn split button (face with an optional
// image and a caption; a 16-pixel arrow part at the right edge, present
// once the menu has items, opens the menu). OvMenuButton: the whole button
// opens the menu; its face is the caption and a triangle pointing down, or
// up while the menu is open.
#include <cstdint>

#include "platform/classlib/CMenu.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CImageList.h"
#include "platform/window/GdiObjects.h"

class OvDropDownMenuButton : public CButton {
public:
  static constexpr int kArrowWidth = 16;
  OvDropDownMenuButton();
  ~OvDropDownMenuButton() override;

  BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL SetButtonImage(UINT bitmapId, COLORREF mask);
  BOOL AddMenuItem(UINT id, const char* text, UINT flags = 0);
  BOOL SetMenu(CMenu* menu);
  void ClearMenu();
  void SetNoPushDown(bool noPushDown) { m_noPushDown = noPushDown; }
  void AlignMenuRight(bool right) { m_alignMenuRight = right; }
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  bool HasMenu() const { return m_hasMenu != FALSE; }
  bool IsMenuShowing() const { return m_menuShowing != FALSE; }
  bool IsPressed() const { return m_pressed != FALSE; }
  bool IsDefaultButton() const { return m_defaultButton; }
  int GetMenuOpenCount() const { return m_menusOpened; }
  // Where the last menu was tracked (screen) and with which flags.
  CPoint GetLastMenuPoint() const { return m_lastMenuPoint; }
  UINT GetLastMenuFlags() const { return m_lastMenuFlags; }

protected:
  void PreSubclassWindow() override;
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnSetFocus(CWnd* old);
  void OnKillFocus(CWnd* next);
  DECLARE_MESSAGE_MAP()

private:
  bool OnArrow(CPoint clientPoint) const;
  void TrackMenu();

  CMenu m_ownMenu;
  CMenu* m_menu;
  CBitmap m_image;
  CImageList m_imageList;
  BOOL m_pressed = FALSE;
  BOOL m_menuShowing = FALSE;
  BOOL m_hasMenu = FALSE;
  BOOL m_hasImage = FALSE;
  BITMAP m_imageSize{};
  COLORREF m_mask = 0;
  CBitmap m_disabledImage;
  bool m_defaultButton = false;
  bool m_noPushDown = false;
  bool m_alignMenuRight = false;
  std::uint64_t m_lastCloseTime = 0;
  bool m_downDefault = false;
  int m_menusOpened = 0;
  CPoint m_lastMenuPoint;
  UINT m_lastMenuFlags = 0;
};

class OvMenuButton : public CButton {
public:
  OvMenuButton() = default;
  OvMenuButton(const char* caption, CMenu* menu, CWnd* owner) { Init(caption, menu, owner); }
  ~OvMenuButton() override;

  void Init(const char* caption, CMenu* menu, CWnd* owner);
  void SetMenu(CMenu* menu, CWnd* owner);
  void SetWindowText(const CString& text);
  int GetMenuOpenCount() const { return m_menusOpened; }
  // The face now shown: 0 normal, 1 open, 2 disabled.
  int GetShownFace() const { return m_shown; }
  CBitmap* GetFace(int which) const { return which == 0 ? m_normal : which == 1 ? m_open : m_disabled; }

protected:
  void PreSubclassWindow() override;
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point) { (void)flags, (void)point; }
  void OnClicked();
  LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  void OnEnable(BOOL enable);
  void OnPaint();
  DECLARE_MESSAGE_MAP()

private:
  void MakeFaces(CFont* font);
  void DeleteFaces();
  CBitmap* MakeFace(CFont* font, bool up, COLORREF colour);
  void Open();
  void ClickOpen();

  CMenu* m_menu = nullptr;  // not owned
  char* m_caption = nullptr;
  CBitmap* m_normal = nullptr;
  CBitmap* m_open = nullptr;
  CBitmap* m_disabled = nullptr;
  CWnd* m_owner = nullptr;
  int m_shown = 0;
  int m_menusOpened = 0;
};
