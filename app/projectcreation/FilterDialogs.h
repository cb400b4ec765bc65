#pragma once
// The dialogs that edit spectral filter steps: the chain of steps
// ("Chained Filters"), the options of a derivative and of Savitzky-Golay
// smoothing, and the EWMA weight. Each changes the caller's record only on
// OK.
#include <vector>

#include "app/templates/ProjectSettings.h"
#include "platform/window/CListCtrl.h"
#include "winframework/controls/OvListCtrl.h"
#include "winframework/dialogs/OvDialog.h"

class CCmdUI;
struct NMHDR;

// The "Settings" text of a step in the chained dialog.
CString GetFilterStepSettingsText(const SpectralFilter& step);

class DerivativesDlg : public OvDialog {
public:
  static constexpr UINT kTemplateId = 124;
  static constexpr UINT kFirstId = 1059, kSecondId = 1060, kThirdId = 1061;
  static constexpr UINT kQuadraticId = 1057, kCubicId = 1058, kPointsId = 1035;

  explicit DerivativesDlg(SpectralFilter& step, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

protected:
  void OnUpdatePolynomial(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

private:
  SpectralFilter& m_step;
};

class SavitzkyGolayDlg : public CDialog {
public:
  static constexpr UINT kTemplateId = 125;
  static constexpr UINT kQuadraticId = 1057, kCubicId = 1058, kPointsId = 1035;

  explicit SavitzkyGolayDlg(SpectralFilter& step, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  SpectralFilter& m_step;
};

// 1 when the lambda was changed, 2 when not (Cancel or a refused value).
int EditEWMASettings(SpectralFilter& step);

// Asks the settings of a new or listed step: OK true (and the step
// changed); steps without settings answer true at once.
bool EditFilterStepSettings(SpectralFilter& step, CWnd* parent);

class ChainedFilterDlg : public OvDialog {
public:
  static constexpr UINT kTemplateId = 123;
  static constexpr UINT kAvailableId = 1041, kSelectedId = 1043, kAddId = 1010, kRemoveId = 1014;

  explicit ChainedFilterDlg(FilterSettings& settings, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  OvListCtrl& GetAvailableList() { return m_available; }
  OvListCtrl& GetSelectedList() { return m_selected; }
  const std::vector<SpectralFilter>& GetWorkingList() const { return m_steps; }

protected:
  void OnAdd();
  void OnRemove();
  void OnDoubleClickSelected(NMHDR* header, LRESULT* result);
  void OnUpdateOK(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

private:
  void Redraw();
  int SelectedRow(CListCtrl& list) const;

  FilterSettings& m_settings;
  std::vector<SpectralFilter> m_steps;
  OvListCtrl m_available;
  OvListCtrl m_selected;
};
