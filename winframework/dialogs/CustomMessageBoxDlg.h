#pragma once
// The dialog behind every stock message box: an icon, the text, a centred
// row of buttons chosen by the message-box type, an optional check box,
// other texts for the Yes and No buttons and a Help button; it sizes itself
// to its text and can be resized.
#include <utility>
#include <vector>

#include "platform/classlib/CString.h"
#include "winframework/dialogs/OvDialog.h"
#include "winframework/dialogs/StockIconStatic.h"

class CustomMessageBoxDlg : public OvDialog {
public:
  CustomMessageBoxDlg(unsigned int type, unsigned int helpTopicId, CWnd* parent);

  // A null text adds nothing.
  void SetButtonText(int id, const char* text);
  void ShowCheckBox(bool checked) {
    m_showCheckBox = true;
    m_checkState = checked ? 1 : 0;
  }
  bool IsChecked() const { return m_checkState != 0; }

  // The id of the button that closed the box (IDOK, IDCANCEL, IDYES,
  // IDNO). With information messages muted, a plain OK box answers IDOK
  // without being shown.
  INT_PTR DoModal() override;
  // Escape and the Cancel key end the box with IDCANCEL, except a Yes/No
  // box, which swallows them.
  BOOL PreTranslateMessage(void* msg) override;

  CString m_message;
  int m_checkState = 0;
  CString m_caption;
  CString m_checkBoxText;
  unsigned int m_style;
  unsigned int m_helpTopic;
  bool m_showCheckBox = false;
  std::vector<std::pair<int, CString>> m_buttonTexts;

  // The icon the style selects: 0x10 error, 0x20 question, 0x40
  // information, anything else warning (0x30).
  unsigned int GetIconKind() const;
  unsigned int ButtonType() const { return m_style & 0x0F; }
  StockIconStatic& IconControl() { return m_icon; }

  static constexpr UINT kIconId = 13074;
  static constexpr UINT kMessageId = 13080;
  static constexpr UINT kCheckBoxId = 13038;
  static constexpr UINT kAnchorId = 13351;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnYes();
  void OnNo();
  DECLARE_MESSAGE_MAP()

private:
  // True when key was Escape or Cancel and has been dealt with.
  bool HandleCancelKey(UINT key);
  int m_gap = -1;
  int m_marginX = -1;
  int m_marginY = -1;
  StockIconStatic m_icon;
};
