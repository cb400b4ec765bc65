#pragma once
// Asks for the date/time format with which a date text is to be read: the
// text that failed, an edit for the format and, on request, the list of
// format codes.
#include <string>

#include "platform/classlib/CString.h"
#include "winframework/dialogs/OvDialog.h"

class CCmdUI;

class SpecifyDateFormat : public OvDialog {
public:
  SpecifyDateFormat(const std::string& explanation, const std::string& example, const std::string& format,
                    CWnd* parent = nullptr);
  CString GetDateFormat() const { return m_format; }
  // Empties the "Date:" label and the example; after the window exists.
  void SetNoDate();
  bool DetailsHidden() const { return m_detailsHidden; }
  // The list of format codes as shown (LF line ends).
  static CString FormatCodeList();

  static constexpr UINT kExplanationId = 13406;
  static constexpr UINT kDateLabelId = 13402;
  static constexpr UINT kExampleId = 13403;
  static constexpr UINT kFormatId = 13400;
  static constexpr UINT kDetailsButtonId = 13401;
  static constexpr UINT kDetailsId = 13405;

protected:
  BOOL OnInitDialog() override;
  void OnBnClickedOk();
  void OnBnClickedDetails();
  void OnUpdateOkButton(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

private:
  CString m_explanation;
  CString m_example;
  CString m_format;
  bool m_detailsHidden = false;
  CRect m_withDetails;
  CRect m_withoutDetails;
};

namespace OvTimeUtl {
// Shows SpecifyDateFormat until a valid format is entered (true, in out) or
// the user cancels (false; out keeps the last entered format).
bool GetUserFormatString(const std::string& first, const std::string& second, const std::string& initialFormat,
                         CString& out);
}  // namespace OvTimeUtl
