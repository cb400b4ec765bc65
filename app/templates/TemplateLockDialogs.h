#pragma once
// The two password dialogs of a template lock: the lock dialog asks for a
// password twice, the unlock dialog once (and, with other texts, for the
// password of an enciphered project). The dialogs only collect the text;
// the caller compares it with what it keeps and never shows or logs it.
#include "platform/classlib/CString.h"
#include "platform/window/CDialog.h"

class OzmiraLockDlg : public CDialog {
public:
  static constexpr UINT kTemplateId = 112;
  static constexpr UINT kPasswordId = 1032, kConfirmationId = 1033;

  explicit OzmiraLockDlg(CWnd* parent = nullptr);

  // The password typed, after DoModal gave IDOK.
  const CString& GetPassword() const { return m_password; }

  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  void OnPasswordChanged();
  CString m_password;
  DECLARE_MESSAGE_MAP()
};

class OzmiraUnLockDlg : public CDialog {
public:
  static constexpr UINT kTemplateId = 113;
  static constexpr UINT kMessageId = 1082, kPasswordId = 1031;

  explicit OzmiraUnLockDlg(CWnd* parent = nullptr);

  // Shown by the next DoModal.
  CString m_message;
  CString m_title;
  const CString& GetPassword() const { return m_password; }

  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  CString m_password;
};

// The on-screen answer to the project's password question: the unlock
// dialog with the question's text and caption. False for Cancel.
bool AskPasswordWithUnlockDialog(const char* text, const char* caption, CString& password);
