#pragma once
// Two push buttons: the small "..." or arrow button at the right end of an
// edit field (its buddy), and a button with an image and a drop-down arrow
// whose menu chooses the button's command.
#include <memory>

#include "platform/window/BasicControls.h"
#include "platform/window/CImageList.h"
#include "platform/window/GdiObjects.h"

class CCJMenu;

enum BROWSE_TYPE { BROWSE_FOLDER = 1, BROWSE_FILE = 2, BROWSE_MENU = 3, BROWSE_NOTIFY = 4 };

// Sent to the parent by a notify-kind browse button: wParam the buddy's handle.
constexpr UINT WM_OV_BROWSE_NOTIFY = WM_APP + 700;

// What the folder and file kinds ask their dialogs for. A button of its own
// asks for nothing (an open dialog without file name, extension, flags or
// filter); a browse control gives its button its own settings.
struct OvBrowseDialogSettings {
  CString fileName;
  CString defaultExt;
  DWORD flags = 0;
  CString filter;       // "description|patterns|...|"
  CString folderTitle;  // the folder browser's title
};

class OvBrowseButton : public CButton {
public:
  OvBrowseButton();
  ~OvBrowseButton() override;

  virtual int Create(CWnd* buddy, BROWSE_TYPE type, unsigned menuId = 0, unsigned subMenu = 0);
  virtual void UpdateFont();
  virtual UINT GetNextID(CWnd* parent) const;
  CWnd* GetBuddyWnd() const { return m_buddy; }
  BROWSE_TYPE GetBrowseType() const { return m_type; }
  void SetDialogSettings(const OvBrowseDialogSettings& settings) { m_dialog = settings; }
  const OvBrowseDialogSettings& GetDialogSettings() const { return m_dialog; }

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnClicked();
  void DrawDefault(CDC& dc) override;

private:
  CWnd* m_buddy = nullptr;
  CWnd* m_parent = nullptr;
  BROWSE_TYPE m_type = BROWSE_FOLDER;
  unsigned m_menuId = 0;
  unsigned m_subMenu = 0;
  OvBrowseDialogSettings m_dialog;
  CFont m_font;
};

class OvMultiButton : public CButton {
public:
  OvMultiButton();
  ~OvMultiButton() override;

  void SetMenu(CCJMenu* menu);
  void SetCtrlID(unsigned long command);
  void SetID(unsigned long command, const char* text, CBitmap* bitmap);
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  unsigned GetCommand() const { return m_command; }
  const CString& GetText() const { return m_text; }
  bool IsSingleCommand() const { return m_single; }
  CRect GetArrowRect() const { return m_arrow; }
  int GetImageIndex() const { return m_image; }
  CImageList* GetImageList() const { return m_images; }

protected:
  void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

private:
  void TakeFromMenu();
  void ReleaseImages();
  void Apply();

  unsigned m_command = 0;
  CCJMenu* m_menu = nullptr;
  bool m_single = false;
  CString m_text;
  CImageList* m_images = nullptr;
  std::unique_ptr<CImageList> m_owned;
  int m_image = -1;
  CRect m_arrow;
};
