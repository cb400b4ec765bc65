#pragma once
// The two password dialogs of a template lock: the lock dialog asks for a
// password twice, the unlock dialog once (and, with other texts, for the
// password of an enciphered project). The dialogs only collect the text;
// the caller compares it with what it keeps and never shows or logs it.
#include "platform/classlib/CString.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"

// The padlock beside the dialogs' texts: a body with a keyhole under its
// shackle, drawn to the control's size.
class TemplateLockIcon : public CStatic {
public:
  static constexpr COLORREF kBodyColour = RGB(214, 164, 32);
  static constexpr COLORREF kShackleColour = RGB(112, 112, 120);
  // The body's and the shackle's parts of a control of that size.
  static CRect BodyRect(const CRect& control);
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
};

class OzmiraLockDlg : public CDialog {
public:
  static constexpr UINT kTemplateId = 112;
  static constexpr UINT kPasswordId = 1032, kConfirmationId = 1033;
  static constexpr UINT kIconId = 1099;

  explicit OzmiraLockDlg(CWnd* parent = nullptr);

  // The password typed, after DoModal gave IDOK.
  const CString& GetPassword() const { return m_password; }

  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  void OnPasswordChanged();
  CString m_password;
  TemplateLockIcon m_icon;
  DECLARE_MESSAGE_MAP()
};

class OzmiraUnLockDlg : public CDialog {
public:
  static constexpr UINT kTemplateId = 113;
  static constexpr UINT kMessageId = 1082, kPasswordId = 1031;
  static constexpr UINT kIconId = 1099;

  explicit OzmiraUnLockDlg(CWnd* parent = nullptr);

  // Shown by the next DoModal.
  CString m_message;
  CString m_title;
  const CString& GetPassword() const { return m_password; }

  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  CString m_password;
  TemplateLockIcon m_icon;
};

// The on-screen answer to the project's password question: the unlock
// dialog with the question's text and caption. False for Cancel.
bool AskPasswordWithUnlockDialog(const char* text, const char* caption, CString& password);
