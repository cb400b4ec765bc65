#pragma once
// An edit control of any edit class with its browse button beside it: the
// button is made when the edit is created or subclassed, and follows the
// edit when the edit is enabled, disabled, shown or hidden. The control
// keeps the button's kind and menu and, for the folder and file kinds, what
// their dialogs ask for (file name "*.*", the open dialog's flags, the
// filter and the folder title from the program's strings).
#include <utility>

#include "guicomponents/BrowseButtons.h"
#include "platform/window/CFileDialog.h"

namespace OvBrowseCtrlTexts {
constexpr UINT kFilter = 16106;       // "All Files (*.*)|*.*||"
constexpr UINT kFolderTitle = 16107;  // "Select Folder"
// The string of id; empty when there is none.
CString Load(UINT id);
}  // namespace OvBrowseCtrlTexts

template <class TEdit>
class OvBrowseCtrl : public TEdit {
public:
  template <typename... Args>
  explicit OvBrowseCtrl(Args&&... args) : TEdit(std::forward<Args>(args)...) {
    m_dialog.fileName = "*.*";
    m_dialog.flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    m_dialog.filter = OvBrowseCtrlTexts::Load(OvBrowseCtrlTexts::kFilter);
    m_dialog.folderTitle = OvBrowseCtrlTexts::Load(OvBrowseCtrlTexts::kFolderTitle);
  }

  // The button's kind, menu and submenu; they take effect when the edit is
  // created or subclassed.
  void SetBrowseType(BROWSE_TYPE type) { m_type = type; }
  BROWSE_TYPE GetBrowseType() const { return m_type; }
  void SetResourceID(int id) { m_resourceId = id; }
  int GetResourceID() const { return m_resourceId; }
  void SetSubMenu(unsigned index) { m_subMenu = index; }
  unsigned GetSubMenu() const { return m_subMenu; }

  void SetDefaultFileName(const char* name) { Apply(m_dialog.fileName, name); }
  void SetDefaultFileName(UINT id) { Apply(m_dialog.fileName, OvBrowseCtrlTexts::Load(id)); }
  void SetDefaultExt(const char* extension) { Apply(m_dialog.defaultExt, extension); }
  void SetDefaultExt(UINT id) { Apply(m_dialog.defaultExt, OvBrowseCtrlTexts::Load(id)); }
  void SetFilter(const char* filter) { Apply(m_dialog.filter, filter); }
  void SetFilter(UINT id) { Apply(m_dialog.filter, OvBrowseCtrlTexts::Load(id)); }
  void SetFolderTitle(const char* title) { Apply(m_dialog.folderTitle, title); }
  void SetFolderTitle(UINT id) { Apply(m_dialog.folderTitle, OvBrowseCtrlTexts::Load(id)); }
  void SetFileFlags(DWORD flags) {
    m_dialog.flags = flags;
    m_button.SetDialogSettings(m_dialog);
  }
  const OvBrowseDialogSettings& GetDialogSettings() const { return m_dialog; }

  OvBrowseButton& GetBrowseButton() { return m_button; }

  // Makes the button beside the edit (once); 1 when it is there.
  int CreateBrowseButton() {
    if (m_button.GetSafeHwnd() != nullptr) return 1;
    if (this->GetSafeHwnd() == nullptr) return 0;
    const unsigned menu = m_resourceId < 0 ? 0u : static_cast<unsigned>(m_resourceId);
    if (!m_button.Create(this, m_type, menu, m_subMenu)) return 0;
    m_button.SetDialogSettings(m_dialog);
    m_button.ShowWindow((this->GetStyle() & WS_VISIBLE) != 0 ? SW_SHOW : SW_HIDE);
    return 1;
  }

protected:
  void PreSubclassWindow() override {
    TEdit::PreSubclassWindow();
    CreateBrowseButton();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = TEdit::WindowProc(message, wParam, lParam);
    if (m_button.GetSafeHwnd() != nullptr) {
      if (message == WM_ENABLE) m_button.EnableWindow(wParam != 0);
      if (message == WM_SHOWWINDOW) m_button.ShowWindow(wParam != 0 ? SW_SHOW : SW_HIDE);
    }
    return result;
  }

private:
  void Apply(CString& field, const char* text) {
    field = text != nullptr ? text : "";
    m_button.SetDialogSettings(m_dialog);
  }

  BROWSE_TYPE m_type = BROWSE_NOTIFY;
  int m_resourceId = -1;
  unsigned m_subMenu = 0;
  OvBrowseDialogSettings m_dialog;
  OvBrowseButton m_button;
};
