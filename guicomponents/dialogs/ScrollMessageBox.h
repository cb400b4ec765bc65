#pragma once
// A resizable message box for long texts: the text in a read-only field
// that scrolls both ways, a "<more ...>" hint while text follows below, and
// buttons and icon from the usual message-box type flags.
#include <memory>

#include "platform/classlib/CString.h"
#include "platform/window/BasicControls.h"
#include "platform/window/ResizableLayout.h"

int OvScrollMessageBox(const char* text, unsigned type, const char* caption = nullptr);
int OvScrollMessageBox(unsigned textId, unsigned type, const char* caption = nullptr);

class ScrollMessageBox : public CResizableDialog {
public:
  enum Icon { NoIcon = 0, Hand = 1, Exclamation = 2, Asterisk = 3 };

  ScrollMessageBox(const char* text, unsigned type, CWnd* parent, const char* caption = nullptr);
  ~ScrollMessageBox() override;

  Icon GetIcon() const { return m_icon; }
  bool IsScrollBarShown() const { return m_scrollBarShown; }
  bool IsMoreHintShown() const;
  const CString& GetText() const { return m_text; }
  // The scroll bar of the text after a change of size or text.
  void UpdateScrollBar();
  // What an idle pass of the modal loop does.
  void UpdateMoreHint();

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnYes() { EndDialog(IDYES); }
  void OnNo() { EndDialog(IDNO); }
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

private:
  CString m_text;
  unsigned m_type;
  std::unique_ptr<CString> m_caption;
  Icon m_icon = NoIcon;
  CStatic m_iconStatic;
  bool m_scrollBarShown = false;
};
