#include "app/templates/TemplateGridItems.h"

#include <algorithm>
#include <string>

#include "app/shell/Lingo.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "utilities/strings/OvString.h"

namespace {

CString GridItemTrim(const CString& text) {
  std::string s = text.GetString();
  const std::size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return CString();
  const std::size_t last = s.find_last_not_of(" \t\r\n");
  return CString(s.substr(first, last - first + 1).c_str());
}

}  // namespace

// ------------------------------------------------------------- columns

PropertyGridItemColumns::PropertyGridItemColumns(const char* caption, std::vector<CString> available,
                                                 std::vector<CString> selected)
    : CXTPPropertyGridItem(caption), m_available(std::move(available)), m_selected(std::move(selected)) {
  SetFlags(2);
  SetValue(JoinNames(m_selected));
}

CString PropertyGridItemColumns::JoinNames(const std::vector<CString>& names) {
  return OvString::FormatStringVector(names);
}

void PropertyGridItemColumns::SetSelection(const std::vector<CString>& names) {
  m_selected = names;
  const CString text = JoinNames(m_selected);
  if (text.CompareNoCase(GetValue()) != 0) SetValue(text);
}

void PropertyGridItemColumns::OnInplaceButtonDown(CXTPPropertyGridInplaceButton* button) {
  if (button && button->GetID() != 100) return;
  std::vector<std::string> items;
  for (const CString& name : m_available) items.push_back(name.GetString());
  std::vector<int> checked;
  for (const CString& name : m_selected) {
    auto it = std::find(m_available.begin(), m_available.end(), name);
    if (it != m_available.end()) checked.push_back(static_cast<int>(it - m_available.begin()));
  }
  const CString caption = GetCaption();
  const char* title = "";
  const char* prompt = "";
  bool allowEmpty = true;
  if (caption.CompareNoCase("Y Variables") == 0) {
    title = "Select Y Variables";
    prompt = "Select the column(s) to set as Y.";
    allowEmpty = false;
  } else if (caption.CompareNoCase("Exclude") == 0) {
    title = "Select Excluded Variables";
    prompt = "Select the column(s) to set as excluded.";
  }
  if (OvMultiSelectItemDialog(title, prompt, "Available Columns", items, &checked, allowEmpty) == IDOK) {
    std::vector<CString> chosen;
    for (int i : checked)
      if (i >= 0 && i < static_cast<int>(m_available.size())) chosen.push_back(m_available[static_cast<std::size_t>(i)]);
    m_selected = chosen;
    const CString text = JoinNames(m_selected);
    if (text.CompareNoCase(GetValue()) != 0) OnValueChanged(text);
  }
  RedrawItem();
}

// --------------------------------------------------------- terminology

class PropertyGridItemLingo::PropertyGridItemLingoSingular : public CXTPPropertyGridItem {
public:
  explicit PropertyGridItemLingoSingular(PropertyGridItemLingo& parent) : CXTPPropertyGridItem("Singular"), m_parent(parent) {}
  void OnValueChanged(CString value) override {
    SetValue(value);
    m_parent.OnValueChanged(value + ";" + m_parent.m_plural);
  }

private:
  PropertyGridItemLingo& m_parent;
};

class PropertyGridItemLingo::PropertyGridItemLingoPlural : public CXTPPropertyGridItem {
public:
  explicit PropertyGridItemLingoPlural(PropertyGridItemLingo& parent) : CXTPPropertyGridItem("Plural"), m_parent(parent) {}
  void OnValueChanged(CString value) override {
    SetValue(value);
    m_parent.OnValueChanged(m_parent.m_singular + ";" + value);
  }

private:
  PropertyGridItemLingo& m_parent;
};

class PropertyGridItemLingo::PropertyGridItemLingoKeepCase : public CXTPPropertyGridItemBool {
public:
  explicit PropertyGridItemLingoKeepCase(PropertyGridItemLingo& parent)
      : CXTPPropertyGridItemBool("Use case as entered"), m_parent(parent) {
    SetDescription(
        "Preserves upper and lower case letters as entered. If false, it will be formatted as appropriate in a "
        "sentence.");
  }
  void OnValueChanged(CString value) override {
    SetValue(value);
    m_parent.m_keepCase = value.CompareNoCase("true") == 0;
    m_parent.OnValueChanged(m_parent.m_singular + ";" + m_parent.m_plural);
  }

private:
  PropertyGridItemLingo& m_parent;
};

PropertyGridItemLingo::PropertyGridItemLingo(const char* caption, const char* term, const char* entry, bool keepCase)
    : CXTPPropertyGridItem(caption, entry), m_term(term ? term : ""), m_keepCase(keepCase) {
  const std::string text = entry ? entry : "";
  SetDefaultValue(text.c_str());
  const std::size_t split = text.find(';');
  m_singular = split == std::string::npos ? CString(text.c_str()) : CString(text.substr(0, split).c_str());
  m_plural = split == std::string::npos ? CString(text.c_str()) : CString(text.substr(split + 1).c_str());
}

void PropertyGridItemLingo::OnAddChildItem() {
  m_singularItem = AddChildItem(new PropertyGridItemLingoSingular(*this));
  m_pluralItem = AddChildItem(new PropertyGridItemLingoPlural(*this));
  m_keepCaseItem = static_cast<CXTPPropertyGridItemBool*>(AddChildItem(new PropertyGridItemLingoKeepCase(*this)));
  ChildrenFromForms();
  for (CXTPPropertyGridItem* child : {static_cast<CXTPPropertyGridItem*>(m_singularItem), m_pluralItem,
                                      static_cast<CXTPPropertyGridItem*>(m_keepCaseItem)})
    if (child) child->SetDefaultValue(child->GetValue());
}

void PropertyGridItemLingo::ChildrenFromForms() {
  if (m_singularItem) m_singularItem->SetValue(m_singular);
  if (m_pluralItem) m_pluralItem->SetValue(m_plural);
  if (m_keepCaseItem) m_keepCaseItem->SetBool(m_keepCase ? TRUE : FALSE);
}

void PropertyGridItemLingo::OnValueChanged(CString value) {
  const std::string text = value.GetString();
  const std::size_t split = text.find(';');
  m_singular = GridItemTrim(CString(text.substr(0, split).c_str()));
  m_plural = split == std::string::npos ? CString() : GridItemTrim(CString(text.substr(split + 1).c_str()));
  const CString joined = m_singular + ";" + m_plural;
  ChildrenFromForms();
  SetLingoTerm(m_term, joined, m_keepCase);
  CXTPPropertyGridItem::OnValueChanged(joined);
}
