#pragma once
// The editor of a template's colour-by record: default colouring, one
// column of the dataset, a custom list of column names (the first that a
// project has is used) or no colour. The dialog edits the record it is
// given only on OK.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/toolkit/ResizeDialog.h"

struct ColorBySettings;

class ColorByTemplateDialog : public CXTPResizeDialog {
public:
  static constexpr UINT kTemplateId = 108;
  static constexpr UINT kColumnListId = 1022, kCustomTextId = 1204;
  static constexpr UINT kDefaultId = 1052, kByColumnId = 1053, kCustomId = 1054, kNoColorId = 1055;

  ColorByTemplateDialog(std::vector<CString> columns, ColorBySettings& settings, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  void OnDefault();
  void OnByColumn();
  void OnCustom();
  void OnNoColor();
  void CheckType(UINT button);
  void EnableFields(bool columnList, bool customText);

  std::vector<CString> m_columns;
  ColorBySettings& m_settings;
  DECLARE_MESSAGE_MAP()
};
