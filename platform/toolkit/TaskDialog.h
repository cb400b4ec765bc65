#pragma once
// The toolkit's task dialog: a title, a main instruction, content, buttons
// (common, custom, command links), radio buttons, a verification box and a
// footer with expandable information, laid out and drawn by our own code
// through CDC so that the headless rendering and the screen agree.
//
// DoModal hands the dialog to the modal runner like any dialog (the test
// driver's ScriptModal scripts get it as a CDialog). A runner that returns
// without an answer - no script, no display - leaves the default button as
// the answer: a command line run never waits for a click.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CDialog.h"

class CDC;

// Icons of the main instruction and of the footer.
constexpr UINT TD_WARNING_ICON = 0xFFFF;
constexpr UINT TD_ERROR_ICON = 0xFFFE;
constexpr UINT TD_INFORMATION_ICON = 0xFFFD;
constexpr UINT TD_SHIELD_ICON = 0xFFFC;
constexpr UINT TD_QUESTION_ICON = 32514;  // the system's question icon

// Common buttons (SetCommonButtons flags).
constexpr int TDCBF_OK_BUTTON = 0x01;
constexpr int TDCBF_YES_BUTTON = 0x02;
constexpr int TDCBF_NO_BUTTON = 0x04;
constexpr int TDCBF_CANCEL_BUTTON = 0x08;
constexpr int TDCBF_RETRY_BUTTON = 0x10;
constexpr int TDCBF_CLOSE_BUTTON = 0x20;

// Messages a running task dialog takes.
constexpr UINT TDM_CLICK_BUTTON = 0x0400 + 102;
constexpr UINT TDM_CLICK_RADIO_BUTTON = 0x0400 + 110;
constexpr UINT TDM_ENABLE_BUTTON = 0x0400 + 111;
constexpr UINT TDM_ENABLE_RADIO_BUTTON = 0x0400 + 112;
constexpr UINT TDM_CLICK_VERIFICATION = 0x0400 + 113;

class CXTPTaskDialog : public CDialog {
public:
  explicit CXTPTaskDialog(CWnd* parent = nullptr);
  ~CXTPTaskDialog() override;

  // Texts. Content, footer and expanded information may hold
  // <A HREF="target">text</A> links (shown only with EnableHyperlinks).
  void SetWindowTitle(const CString& title) { m_title = title; }
  void SetMainInstruction(const CString& text) { m_mainInstruction = text; }
  void SetContent(const CString& text) { m_content = text; }
  void SetFooter(const CString& text) { m_footer = text; }
  void SetExpandedInformation(const CString& text) { m_expandedInformation = text; }
  void SetExpandedControlText(const CString& text) { m_expandedControlText = text; }
  void SetCollapsedControlText(const CString& text) { m_collapsedControlText = text; }
  void SetVerificationText(const CString& text) { m_verificationText = text; }
  void SetMainIcon(UINT icon) { m_mainIcon = icon; }
  const CString& GetWindowTitle() const { return m_title; }
  const CString& GetMainInstruction() const { return m_mainInstruction; }
  const CString& GetContent() const { return m_content; }
  UINT GetMainIcon() const { return m_mainIcon; }
  void SetFooterIcon(UINT icon) { m_footerIcon = icon; }

  // Buttons. A command link's text is "title\nnote".
  void SetCommonButtons(int flags) { m_commonButtons = flags; }
  void AddButton(const CString& text, int id);
  void AddRadioButton(const CString& text, int id);
  void SetDefaultButton(int id) { m_defaultButton = id; }
  void SetDefaultRadioButton(int id) { m_defaultRadio = id; }
  void SetVerifyCheckState(BOOL checked) { m_verificationChecked = checked != FALSE; }

  // Options.
  void EnableCommandLinks(BOOL enable = TRUE, BOOL showIcons = TRUE);
  void EnableHyperlinks(BOOL enable = TRUE) { m_hyperlinks = enable != FALSE; }
  void EnableCancellation(BOOL enable = TRUE) { m_cancellable = enable != FALSE; }
  // The expanded information goes to the footer area instead of below the
  // content.
  void ExpandFooterArea(BOOL footer = TRUE) { m_expandInFooter = footer != FALSE; }
  void SetExpanded(BOOL expanded) { m_expanded = expanded != FALSE; }
  // The client width; in dialog units when dialogUnits (a dialog unit is a
  // quarter of the 6-pixel base width).
  void SetWidth(int width, BOOL dialogUnits = FALSE);
  int GetClientWidth() const { return m_width; }

  INT_PTR DoModal() override;
  int GetSelectedButtonId() const { return static_cast<int>(GetResult()); }
  int GetSelectedRadioButtonId() const { return m_selectedRadio; }
  BOOL IsVerificationChecked() const { return m_verificationChecked ? TRUE : FALSE; }
  BOOL IsExpanded() const { return m_expanded ? TRUE : FALSE; }

  // While it runs (a script, or the window's own clicks). A click on a
  // disabled or unknown button does nothing and answers false.
  bool ClickButton(int id);
  bool ClickRadioButton(int id);
  void ClickVerification(bool checked);
  void ToggleExpanded();
  // A click on the link with this target; false when there is none shown.
  bool ClickHyperlink(const CString& target);
  // What a click at point (client coordinates) hits: a button, a radio, a
  // link or the expand control.
  bool ClickAt(CPoint point);
  BOOL IsButtonEnabled(int id) const;

  // The laid-out page, in client coordinates, for the current state.
  struct Layout {
    struct Item {
      int id = 0;
      CRect rect;
      CString text;
    };
    CRect icon, mainInstruction, content, expandedInformation, expando, verification, footerIcon, footer;
    std::vector<Item> commandLinks, buttons, radios, links;
    CSize client;
  };
  Layout ComputeLayout() const;
  // The text a reader sees: links' markup removed.
  static CString PlainText(const CString& text);

protected:
  BOOL OnInitDialog() override;
  virtual void OnHyperlinkClicked(LPCTSTR target);
  // A button was pressed; clearing close keeps the dialog open.
  virtual void OnButtonClicked(int id, BOOL& close);
  virtual void OnRadioButtonClicked(int id);
  virtual void OnVerificationClicked(BOOL checked);
  virtual void OnExpandoButtonClicked(BOOL expanded);
  void OnCancel() override;
  void OnOK() override;
  void DrawDefault(CDC& dc) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  struct Button {
    int id;
    CString text;
    bool enabled = true;
  };
  std::vector<Button> AllButtons() const;
  int DefaultAnswer() const;
  Button* FindButton(int id);
  const Button* FindButton(int id) const;

  CString m_title, m_mainInstruction, m_content, m_footer, m_expandedInformation;
  CString m_expandedControlText = "Hide details", m_collapsedControlText = "See details", m_verificationText;
  UINT m_mainIcon = 0, m_footerIcon = 0;
  int m_commonButtons = 0;
  std::vector<Button> m_custom;
  std::vector<Button> m_common;  // built at DoModal from the flags
  std::vector<Button> m_radios;
  int m_defaultButton = 0, m_defaultRadio = 0, m_selectedRadio = 0;
  bool m_verificationChecked = false, m_commandLinks = false, m_commandLinkIcons = true, m_hyperlinks = false,
       m_cancellable = false, m_expandInFooter = false, m_expanded = false;
  int m_width = 0;
};
