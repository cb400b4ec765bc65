#pragma once
// The toolkit's folder browser: the shell's folder browse dialog opened on
// a start folder (SetSelPath), answering the chosen folder (GetSelPath).
#include "platform/window/FolderBrowseDialog.h"

class CXTPBrowseDialog : public CFolderBrowseDialog {
public:
  explicit CXTPBrowseDialog(CWnd* parent = nullptr, LPCTSTR title = nullptr);
  // The folder the browser opens on.
  void SetSelPath(LPCTSTR path) { m_start = path; }
  // After IDOK the chosen folder; before, the start folder.
  CString GetSelPath() const;
  INT_PTR DoModal() override;

private:
  static int OnBrowse(HWND window, UINT message, LPARAM lParam, LPARAM data);
  CString m_start;
  bool m_chosen = false;
};
