#pragma once
// The "Group Differences" dialog: the observations marked red (and blue)
// in a plot are to be compared. It collects the name of the identifier
// column that will hold each observation's group, the names of the marked
// groups and of the unmarked observations, whether the unmarked ones take
// part, and whether an OPLS-DA model and a new model under a title are
// made. It changes no data: the command that runs it reads the members.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CDialog.h"

class OzmiraModel;

class GroupDiffDialog : public CDialog {
public:
  static constexpr UINT kTemplateId = 114;
  static constexpr UINT kColumnNameId = 1027;
  static constexpr UINT kFirstNameId = 1026;
  static constexpr UINT kFirstMarkId = 1069;
  static constexpr UINT kFirstCountId = 1070;
  static constexpr UINT kSecondLabelId = 1200;
  static constexpr UINT kSecondNameId = 1036;
  static constexpr UINT kSecondMarkId = 1076;
  static constexpr UINT kSecondCountId = 1077;
  static constexpr UINT kUnmarkedLabelId = 1199;
  static constexpr UINT kUnmarkedNameId = 1028;
  static constexpr UINT kUnmarkedCountId = 1071;
  static constexpr UINT kIncludeId = 1198;
  static constexpr UINT kOplsdaId = 1018;
  static constexpr UINT kCreateNewId = 1194;
  static constexpr UINT kTitleId = 1196;

  explicit GroupDiffDialog(OzmiraModel* model, CWnd* parent = nullptr);

  int firstCount = 0;
  int secondCount = 0;
  int unmarkedCount = 0;
  bool createOPLSDA = true;
  bool createNew = true;
  bool reuseColumn = false;
  CString firstName;
  CString secondName;
  CString unmarkedName;
  CString title;
  CString columnName;
  CString detectedColumn;
  CString suggestedNames[3];
  OzmiraModel* model;

  CString SuggestTitle() const;

protected:
  // The distinct labels of the red and of the blue set in the active plot
  // and the identifier column they were found in; false when the active
  // view has no observation-wise series to ask.
  virtual bool GetMarkedGroupLabels(std::vector<CString>& red, std::vector<CString>& blue, CString& column);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnOPLSDAClicked();
  void OnCreateNewClicked();
  void OnIncludeClicked();
  void OnNameChanged();
  DECLARE_MESSAGE_MAP()

private:
  bool HasSecondGroup() const { return m_hasSecond; }
  bool IsChecked(UINT id) const;
  bool IsEnabled(UINT id) const;
  void Enable(UINT id, bool enable);
  void ReadNames();

  bool m_hasSecond = false;
  bool m_exchanging = false;
};
