#pragma once
// A long error or information text (an exception chain, many lines) in a
// scrolling, resizable box.
#include "platform/classlib/CString.h"
#include "winframework/dialogs/OvDialog.h"
#include "winframework/dialogs/StockIconStatic.h"

class FatalErrorDialog : public OvDialog {
public:
  // Line feeds become CR-LF for the edit field; hideIcon shows the text as
  // information rather than as an error.
  FatalErrorDialog(const char* message, const char* caption, CWnd* parent, bool hideIcon);
  INT_PTR DoModal() override { return OvDialog::DoModal(); }

  CString m_message;
  CString m_caption;
  bool m_hideIcon;

  static constexpr UINT kTextId = 10001;
  static constexpr UINT kIconId = 10000;
  StockIconStatic& IconControl() { return m_icon; }

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

private:
  StockIconStatic m_icon;
};
