#pragma once
// The "Theme" page of the options sheet (dialog 102): the thirteen themes
// in a sorted drop-down list (1203). Choosing one applies and stores it at
// once; the sheet's OK does not wait for it and Cancel does not undo it.
#include "platform/window/BasicControls.h"
#include "platform/window/CPropertySheet.h"

class ThemePage : public CPropertyPage {
public:
  static constexpr UINT kTemplateId = 102;
  static constexpr UINT kThemeListId = 1203;

  ThemePage();
  ~ThemePage() override;

  void OnThemeChanged();

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()

private:
  CComboBox m_themes;
};
