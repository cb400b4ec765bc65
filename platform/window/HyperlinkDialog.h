#pragma once
// The HTML editor's hyperlink dialog: the kind of link and its address.
// Choosing a kind puts its prefix in front of the address; OK with an empty
// address keeps the dialog open.
#include <vector>

#include "platform/window/CDialog.h"

class CHyperlinkDialog : public CDialog {
public:
  enum : UINT { kTemplateId = 9640, kTypeBox = 1001, kUrlEdit = 1002 };
  explicit CHyperlinkDialog(const CString& url = CString(), CWnd* parent = nullptr);

  // The address, in and out.
  CString m_url;
  // The kinds the type box lists, as their prefixes; the last, "(other)", has none.
  static const std::vector<CString>& Prefixes();

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnTypeChange();
  DECLARE_MESSAGE_MAP()
};
