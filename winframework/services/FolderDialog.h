#pragma once
// The shell's folder browser for computers, file-system folders or
// printers. This desktop has no network neighbourhood and no printers
// folder, so those two kinds find no root and answer 0.
#include "platform/classlib/CString.h"
#include "platform/window/CWnd.h"

class CFolderDialog : public CWnd {
public:
  enum BrowseType { Computers = 0, Folders = 1, Printers = 2 };
  CFolderDialog(CWnd* parent, CString title, BrowseType type);
  // 1 when an item was chosen, 0 when cancelled or the root is missing.
  int DoModal();
  CString GetFolderName() const { return m_result; }

private:
  CWnd* m_parent;
  CString m_title;
  BrowseType m_type;
  CString m_result;
};
