#pragma once
// A resizable dialog for a longer message as plain text, HTML or rich text,
// with a row of buttons chosen by bits and an optional "Don't show again"
// box: with a key, the button pressed while the box is ticked is stored in
// the profile and later calls answer with it without showing anything.
#include <list>
#include <memory>

#include "guicomponents/html/OvHtmlView.h"
#include "platform/window/BasicControls.h"
#include "platform/window/ResizableLayout.h"
#include "winframework/richedit/OvRichEdit.h"

class InfoDialog : public CResizableDialog {
public:
  enum ETextFormat { PlainText = 0, HTML = 1, RichText = 2 };
  enum EDialogSize { TemplateSize = 0, Small = 1, Large = 2, Double = 3 };
  enum Buttons { Close = 1, OK = 2, Cancel = 4, Yes = 8, No = 16 };

  InfoDialog(const char* caption, CWnd* parent = nullptr);
  InfoDialog(UINT captionId, CWnd* parent = nullptr);
  InfoDialog(UINT captionId, UINT resourceId, ETextFormat format, CWnd* parent = nullptr);
  InfoDialog(const char* caption, UINT resourceId, ETextFormat format, CWnd* parent = nullptr);
  ~InfoDialog() override;

  void EnableDontShowAgain(const char* key) { m_key = key ? key : ""; }
  void SetDefaultSize(EDialogSize size) { m_size = size; }
  void SetButtons(int buttons, Buttons defaultButton) {
    m_buttons = buttons;
    m_defaultButton = defaultButton;
  }
  void SetText(const char* text, ETextFormat format) {
    m_text = text ? text : "";
    m_format = format;
  }
  void SetResource(UINT resourceId, ETextFormat format);
  void SetURL(const char* url);
  static bool WillShow(const char* key);
  INT_PTR DoModal() override;

  ETextFormat GetTextFormat() const { return m_format; }
  const CString& GetText() const { return m_text; }
  OvHtmlCtrl& GetHtmlCtrl() { return m_html; }
  OvRichEdit& GetRichEdit() { return m_rich; }
  CEdit& GetEdit() { return m_edit; }
  // The answer a stored value stands for; 0 for "show".
  static int AnswerOfStored(int stored);

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnYes();
  void OnNo();
  DECLARE_MESSAGE_MAP()

private:
  void Init(CWnd* parent);
  void Store(int bit);
  void LayOutButtons();

  CString m_key;
  CString m_caption;
  CString m_text;
  ETextFormat m_format = HTML;
  UINT m_resourceId = static_cast<UINT>(-1);
  EDialogSize m_size = TemplateSize;
  int m_buttons = Close;
  Buttons m_defaultButton = Close;
  CEdit m_edit;
  OvHtmlCtrl m_html;
  OvRichEdit m_rich;
  std::list<std::shared_ptr<CButton>> m_added;
  bool m_focusSet = false;
};
