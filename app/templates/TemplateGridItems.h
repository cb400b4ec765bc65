#pragma once
// Items of the template settings grid that the stock items cannot be: a
// list of columns chosen in a selection dialog, the group-by column, the
// colour-by setting, the scaling choice, an automatic-or-manual constant, a
// terminology term with its singular, plural and keep-case children (the
// folder item lives with the options dialog). The record items edit the view's configuration in place; they do
// not own the records.
#include <functional>
#include <map>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/toolkit/PropertyGrid.h"

struct ColorBySettings;
struct GroupBySettings;
struct GroupingColumn;
struct ScalingSettings;

// The dialogs behind the items' "..." buttons that the program may replace
// (tests script the stock ones instead). Each edits the record it is given
// and answers true for OK.
struct TemplateGridDialogs {
  // Default: the colour-by dialog over the offered columns.
  std::function<bool(const std::vector<CString>& names, ColorBySettings& settings)> colorBy;
  // Default: the percent of the mean typed in an input dialog.
  std::function<bool(ScalingSettings& settings)> percentOfMean;
};
TemplateGridDialogs& GetTemplateGridDialogs();

// The group-by item's dialog: the variable selection dialog, which app/
// dialogs installs when the program loads (without it the button does
// nothing). It edits settings among the offered columns and answers true
// for OK.
using GroupByDialog = bool (*)(GroupBySettings& settings, const std::map<CString, GroupingColumn>& columns);
void InstallGroupByDialog(GroupByDialog dialog);
// The installed dialog, or null.
GroupByDialog InstalledGroupByDialog();

class PropertyGridItemColumns : public CXTPPropertyGridItem {
public:
  PropertyGridItemColumns(const char* caption, std::vector<CString> available, std::vector<CString> selected);

  std::vector<CString> GetSelection() const { return m_selected; }
  // Replaces the selection; the shown text changes without a notification.
  void SetSelection(const std::vector<CString>& names);

  // The "..." button (id 100): the multi-selection dialog.
  void OnInplaceButtonDown(CXTPPropertyGridInplaceButton* button) override;

  // "a, b and c".
  static CString JoinNames(const std::vector<CString>& names);

private:
  std::vector<CString> m_available;
  std::vector<CString> m_selected;
};

class PropertyGridItemLingo : public CXTPPropertyGridItem {
public:
  class PropertyGridItemLingoSingular;
  class PropertyGridItemLingoPlural;
  class PropertyGridItemLingoKeepCase;

  // entry: "singular;plural" (or one text for both) and the keep-case flag.
  PropertyGridItemLingo(const char* caption, const char* term, const char* entry, bool keepCase);

  CString GetTerm() const { return m_term; }
  CString GetSingular() const { return m_singular; }
  CString GetPlural() const { return m_plural; }
  bool GetKeepCase() const { return m_keepCase; }

  // A typed or composed value: the two forms trimmed and joined by ";",
  // the children and the program-wide term follow.
  void OnValueChanged(CString value) override;
  void OnAddChildItem() override;

private:
  friend class PropertyGridItemLingoSingular;
  friend class PropertyGridItemLingoPlural;
  friend class PropertyGridItemLingoKeepCase;
  void ChildrenFromForms();

  CXTPPropertyGridItem* m_singularItem = nullptr;
  CXTPPropertyGridItem* m_pluralItem = nullptr;
  CXTPPropertyGridItemBool* m_keepCaseItem = nullptr;
  CString m_term;
  CString m_singular;
  CString m_plural;
  bool m_keepCase = false;
};

// The group-by column, chosen in the group selection dialog over the
// columns that can define groups.
class PropertyGridItemGroupID : public CXTPPropertyGridItem {
public:
  PropertyGridItemGroupID(const std::map<CString, int>* columnKinds, GroupBySettings* settings);
  void OnInplaceButtonDown(CXTPPropertyGridInplaceButton* button) override;

private:
  GroupBySettings* m_settings;
  const std::map<CString, int>* m_columnKinds;
};

class PropertyGridItemColorBy : public CXTPPropertyGridItem {
public:
  PropertyGridItemColorBy(std::vector<CString> names, ColorBySettings* settings);
  void OnInplaceButtonDown(CXTPPropertyGridInplaceButton* button) override;

private:
  ColorBySettings* m_settings;
  std::vector<CString> m_names;
};

class PropertyGridItemScalingEnum : public CXTPPropertyGridItemEnum {
public:
  explicit PropertyGridItemScalingEnum(ScalingSettings* settings);
  void OnValueChanged(CString value) override;
  // "..." (shown once percent of mean was chosen): the percentage.
  void OnInplaceButtonDown(CXTPPropertyGridInplaceButton* button) override;

private:
  ScalingSettings* m_settings;
};

class PropertyGridItemAutoManual : public CXTPPropertyGridItemEnum {
public:
  class PropertyGridItemManual;

  PropertyGridItemAutoManual();
  void SetManualValue(const CString& value);
  CString GetManualValue() const;
  // The current values of the item and its child become their defaults.
  void AcceptValues();
  bool IsAutomatic() const { return m_automatic; }
  CXTPPropertyGridItem* GetManualItem() const { return m_manual; }

  void OnValueChanged(CString value) override;
  void OnAddChildItem() override;
  BOOL IsValueChanged() const override;

private:
  CXTPPropertyGridItem* m_manual = nullptr;
  bool m_automatic = true;
};
