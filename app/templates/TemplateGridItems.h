#pragma once
// Items of the template settings grid that the stock items cannot be: a
// list of columns chosen in a selection dialog, and a terminology term with
// its singular, plural and keep-case children.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/toolkit/PropertyGrid.h"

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
