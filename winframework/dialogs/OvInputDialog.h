#pragma once
// Asks for one value: a line of text (optionally numbers only, with bounds,
// or checked by a validator), a text with a choice from a list of options,
// or only a choice from a drop-down list. The message is wrapped to lines
// of at most 70 characters and the dialog grows to show it.
#include <climits>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/BasicControls.h"
#include "winframework/dialogs/OvDialog.h"

class NordveFilterValidator;

class OvInputDialog : public OvDialog {
public:
  OvInputDialog(CWnd* parent, const char* title, const char* message, const char* label, CString& text,
                int maxLength = -1, NordveFilterValidator* validator = nullptr,
                const std::vector<CString>* options = nullptr);
  OvInputDialog(const char* title, const char* message, const char* label, CString& text, int maxLength = -1,
                NordveFilterValidator* validator = nullptr, const std::vector<CString>* options = nullptr);
  // A choice only.
  OvInputDialog(const char* title, const char* message, const char* label, const std::vector<CString>& options,
                int selected, CWnd* parent = nullptr);

  // Digits only; INT_MIN and INT_MAX mean no bound.
  void SetNumberOnly(int minimum = INT_MIN, int maximum = INT_MAX);
  int GetComboCurSel() const { return m_selected; }
  int GetMode() const { return m_mode; }
  // The message as wrapped for the dialog.
  const CString& GetWrappedMessage() const { return m_wrapped; }

  static constexpr UINT kMessageId = 13370;
  static constexpr UINT kLabelId = 13369;
  static constexpr UINT kEditId = 13371;
  static constexpr UINT kOptionsLabelId = 13368;
  static constexpr UINT kOptionsId = 13367;

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  void Layout();
  CString m_title;
  CString m_message;
  CString m_label;
  CString& m_result;
  CString m_ownResult;
  int m_maxLength;
  std::vector<CString> m_options;
  NordveFilterValidator* m_validator;
  bool m_numbersOnly = false;
  int m_minimum = INT_MIN;
  int m_maximum = INT_MAX;
  int m_mode;
  int m_selected = 0;
  CString m_wrapped;
  CComboBox m_choiceList;  // the drop-down list of a choice only
};
