/*
 * Declares four modal dialogs that report the pressed button in different ways. YesNoCancelAll
 * keeps its answer in m_result, read through GetResult after the dialog closes. YesNoDialog
 * answers with plain IDOK or IDCANCEL, and YesNoToAll ends with a code of its own that depends on
 * the mode given at construction. YesYesToAllCancelDialog combines an end code with two flags,
 * which the caller queries afterwards.
 */
#pragma once
// Small modal question dialogs for what the system's message box cannot
// ask: a long explanation in a scrolling field, answers that hold for all
// following items, or a third, caller-named answer.
#include "platform/classlib/CString.h"
#include "winframework/dialogs/OvDialog.h"

class YesNoCancelAll : public OvDialog {
public:
  enum ButtonPressed { Yes = 0, No = 1, YesToAll = 2, NoToAll = 3, Cancel = 4, None = 5 };
  YesNoCancelAll();
  YesNoCancelAll(const char* question, const char* details, const char* caption, ButtonPressed defaultButton,
                 CWnd* parent, bool showYes = true, bool showYesToAll = true, bool showNo = true,
                 bool showNoToAll = true, bool showCancel = true);

  void SetYesButton(bool show) { m_show[0] = show; }
  void SetYesToAllButton(bool show) { m_show[1] = show; }
  void SetNoButton(bool show) { m_show[2] = show; }
  void SetNoToAllButton(bool show) { m_show[3] = show; }
  void SetCancelButton(bool show) { m_show[4] = show; }

  using OvDialog::DoModal;
  // The using-declaration before this keeps the inherited DoModal callable; this overload would
  // otherwise hide it.
  virtual INT_PTR DoModal(const char* question, const char* details, const char* caption,
                          ButtonPressed defaultButton);
  ButtonPressed GetResult() const { return m_result; }
  ButtonPressed GetDefaultButton() const { return m_default; }

  static constexpr UINT kDetailsId = 13091;
  static constexpr UINT kQuestionId = 13094;
  static constexpr UINT kYesId = 13095;
  static constexpr UINT kYesToAllId = 13096;
  static constexpr UINT kNoId = 13092;
  static constexpr UINT kNoToAllId = 13093;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnYes() { Answer(Yes); }
  void OnNo() { Answer(No); }
  void OnYesToAll() { Answer(YesToAll); }
  void OnNoToAll() { Answer(NoToAll); }
  DECLARE_MESSAGE_MAP()

private:
  void Answer(ButtonPressed answer);
  CString m_question;
  CString m_details;
  CString m_caption;
  ButtonPressed m_default = None;
  // Indexed Yes, Yes to all, No, No to all, Cancel, which is not the numbering of ButtonPressed:
  // m_show[1] is Yes to all, while the answer code 1 is No. Do not index it with an answer code.
  bool m_show[5] = {true, true, true, true, true};
  // Starts as Cancel, so GetResult reads as a cancel until another answer is stored.
  ButtonPressed m_result = Cancel;
};

class YesNoDialog : public OvDialog {
public:
  // defaultAnswer in the answer codes of user communication: 1 Yes, 3 No.
  YesNoDialog(const char* question, const char* details, const char* caption, int defaultAnswer, CWnd* parent);
  // IDOK for Yes; IDCANCEL for No, Esc and the close box.
  INT_PTR DoModal() override { return OvDialog::DoModal(); }
  const CString& GetQuestion() const { return m_question; }
  const CString& GetDetails() const { return m_details; }

  static constexpr UINT kDetailsId = 10001;
  static constexpr UINT kQuestionId = 10004;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

private:
  CString m_details;
  CString m_question;
  CString m_caption;
  int m_defaultAnswer;
};

class YesNoToAll : public OvDialog {
public:
  // The codes start at 101, clear of IDOK (1) and IDCANCEL (2), so a cancelled dialog cannot be
  // mistaken for an answer.
  enum Result { ResultYes = 101, ResultYesToAll = 102, ResultNo = 103, ResultNoToAll = 104 };
  YesNoToAll(CWnd* parent, bool yesMode);
  INT_PTR NewDoModal(const char* text, const char* caption);
  INT_PTR DoModal() override { return OvDialog::DoModal(); }

  static constexpr UINT kTextId = 13072;
  static constexpr UINT kAllId = 13029;
  static constexpr UINT kThirdId = 13027;

protected:
  BOOL OnInitDialog() override;
  void OnFirst() { EndDialog(m_yesMode ? ResultYes : ResultNo); }
  void OnAll() { EndDialog(m_yesMode ? ResultYesToAll : ResultNoToAll); }
  // The third button gives the opposite single answer: 103 (No) in yes mode, 101 (Yes) otherwise.
  void OnThird() { EndDialog(m_yesMode ? ResultNo : ResultYes); }
  // Enter counts as the first button, so it ends with 101 or 103 instead of IDOK.
  void OnOK() override { OnFirst(); }
  DECLARE_MESSAGE_MAP()

private:
  // Plain pointers without ownership: the strings must stay alive for as long as the dialog reads
  // them.
  const char* m_text = nullptr;
  const char* m_caption = nullptr;
  bool m_yesMode;
};

class YesYesToAllCancelDialog : public OvDialog {
public:
  explicit YesYesToAllCancelDialog(CWnd* parent);
  // IDOK for Yes and Yes to all, 13027 for the special button, IDCANCEL.
  INT_PTR NewDoModal(const char* text, const char* caption, const char* specialText);
  bool YesToAllClicked() const { return m_yesToAll; }
  bool SpecialClicked() const { return m_special; }

protected:
  BOOL OnInitDialog() override;
  void OnYesToAll() {
    // Set before OnOK closes the dialog; the end code is IDOK for Yes as well, so this flag alone
    // tells the two apart.
    m_yesToAll = true;
    OnOK();
  }
  void OnSpecial() {
    m_special = true;
    EndDialog(YesNoToAll::kThirdId);
  }
  DECLARE_MESSAGE_MAP()

private:
  const char* m_text = nullptr;
  const char* m_caption = nullptr;
  const char* m_specialText = nullptr;
  bool m_yesToAll = false;
  bool m_special = false;
};
