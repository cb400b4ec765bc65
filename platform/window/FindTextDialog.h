#pragma once
// The HTML editor's Find dialog: the text, match case, whole words and the
// direction. Find Next (IDOK) hands the search to the caller's function and
// stays open, so the user steps through the matches; when nothing more is
// found the user is told so. Cancel closes it.
#include <functional>

#include "platform/window/CDialog.h"

class CFindTextDialog : public CDialog {
public:
  enum : UINT { kTemplateId = 9642, kFindWhat = 1001, kMatchCase = 1002, kWholeWord = 1003, kUp = 1004, kDown = 1005 };
  struct Request {
    CString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool forward = true;
  };
  // find answers whether it found (and selected) the next match.
  explicit CFindTextDialog(std::function<bool(const Request&)> find, CWnd* parent = nullptr);

  CString m_findWhat;
  int m_matchCase = 0;
  int m_wholeWord = 0;
  // 0 up, 1 down.
  int m_direction = 1;
  int GetFoundCount() const { return m_found; }

protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Find Next.
  void OnOK() override;

private:
  std::function<bool(const Request&)> m_find;
  int m_found = 0;
};
