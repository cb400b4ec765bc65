#pragma once
// "Individual Transformations and Lags": the transformation of each of the
// active model's variables (log, negative log, logit, exponential, power or
// linear, with its constants C1, C2 and C3) and the lags of each variable
// (lagged copies in the X block). Rows are chosen in the list, the controls
// below set what "Set" gives the chosen rows; nothing changes until OK,
// which refits the model with the individual transformations and the lags.
// Cancel leaves the model as it was.
#include <map>
#include <vector>

#include "numeric/scaling/TransformStruct.h"
#include "winframework/controls/OvListCtrl.h"
#include "winframework/dialogs/OvDialog.h"

class CComboBox;
class OzmiraModel;

class IndividualTransformDialog : public OvDialog {
public:
  static constexpr UINT kTemplateId = 126;
  static constexpr UINT kListId = 1300;
  static constexpr UINT kTransformId = 1301;
  static constexpr UINT kC1Id = 1302;
  static constexpr UINT kC2Id = 1303;
  static constexpr UINT kC3Id = 1304;
  static constexpr UINT kLagsId = 1305;
  static constexpr UINT kSetId = 1306;

  // One row: a variable of the model, its transformation and its lags.
  struct Row {
    CString name;
    int variable = 0;  // 1-based number in the primary dataset
    TransformStruct transform;
    std::vector<int> lags;
  };

  explicit IndividualTransformDialog(OzmiraModel* model, CWnd* parent = nullptr);

  OvListCtrl& GetList() { return m_list; }
  const std::vector<Row>& GetRows() const { return m_rows; }

  // The text of a lag list ("1, 2"), and its reading: whole numbers above 0
  // and below maximum, separated by commas or blanks, each once; false with
  // the list untouched otherwise.
  static CString FormatLags(const std::vector<int>& lags);
  static bool ParseLags(const char* text, int maximum, std::vector<int>& lags);
  // The entries of the transformation list, in TransformE order from
  // TransformNone.
  static const std::vector<CString>& TransformNames();

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnSet();
  void OnTransformChosen();
  void OnListSelectionChanged(NMHDR* header, LRESULT* result);
  void OnUpdateSet(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

private:
  void ShowRow(int row);
  void LoadControls(int row);
  // Enables the constant fields the formula of type uses, greys the others.
  void EnableConstants(TransformE::Transform type);
  void Refuse(const char* message, UINT focus);
  bool ReadConstant(UINT id, float& value);

  OzmiraModel* m_model;  // not owned
  OvListCtrl m_list;
  std::vector<Row> m_rows;
  int m_observations = 0;
};
