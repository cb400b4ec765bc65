/*
 * Links property grid items to the settings they show. A constructor gives an item its first text,
 * and a "..." button opens a dialog that edits the item's selection or settings record.
 * OnValueChanged then carries an accepted choice to the base class, and some overrides first
 * update a record, a program-wide term or child items. Dialogs are reached through replaceable
 * hooks: a plain function pointer for group-by, and the shared TemplateGridDialogs object for
 * colour-by and percentage. The record items keep raw pointers to their settings, so a record must
 * outlive its item; a null record leaves the item inert.
 */
#include "app/templates/TemplateGridItems.h"

#include <algorithm>
#include <string>

#include "app/core/Lingo.h"
#include "app/project/OzmiraProject.h"
#include "app/templates/ColorByTemplateDialog.h"
#include "app/templates/DisplaySettings.h"
#include "app/templates/ModelSettings.h"
#include "app/templates/SelectScalingDialog.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "utilities/strings/OvString.h"

namespace {

// Strips spaces, tabs, carriage returns and newlines from both ends and keeps those inside, so " a
// b \n" becomes "a b". Text of nothing but whitespace has to return early, because substr throws
// when its start is npos.
CString GridItemTrim(const CString& text) {
  std::string s = text.GetString();
  const std::size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return CString();
  const std::size_t last = s.find_last_not_of(" \t\r\n");
  return CString(s.substr(first, last - first + 1).c_str());
}

// Used when the colorBy hook is empty; an answer other than OK counts as cancelled.
bool GridItemChooseColorBy(const std::vector<CString>& names, ColorBySettings& settings) {
  ColorByTemplateDialog dialog(names, settings);
  return dialog.DoModal() == IDOK;
}

bool GridItemChoosePercent(ScalingSettings& settings) {
  SelectScalingDialog dialog(settings);
  return dialog.DoModal() == IDOK;
}

}  // namespace

namespace {
// Null until InstallGroupByDialog runs. The null is a constant initializer, set before any
// start-up code, so a dialog installed during static initialization is not overwritten later.
GroupByDialog gGroupByDialog = nullptr;
}  // namespace

void InstallGroupByDialog(GroupByDialog dialog) { gGroupByDialog = dialog; }

GroupByDialog InstalledGroupByDialog() { return gGroupByDialog; }

// One shared object, built on the first call and returned by reference so that callers can assign
// its hooks. An empty hook means the stock dialog is used.
TemplateGridDialogs& GetTemplateGridDialogs() {
  static TemplateGridDialogs dialogs;
  return dialogs;
}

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

// The selection is replaced even when the joined text stays the same; only the cell update is
// skipped then.
void PropertyGridItemColumns::SetSelection(const std::vector<CString>& names) {
  m_selected = names;
  const CString text = JoinNames(m_selected);
  if (text.CompareNoCase(GetValue()) != 0) SetValue(text);
}

// Turns the selected names into indexes for the dialog and the checked indexes back into names. A
// null button is accepted like button 100. Cancelling leaves the selection as it was.
void PropertyGridItemColumns::OnInplaceButtonDown(CXTPPropertyGridInplaceButton* button) {
  if (button && button->GetID() != 100) return;
  std::vector<std::string> items;
  for (const CString& name : m_available) items.push_back(name.GetString());
  std::vector<int> checked;
  for (const CString& name : m_selected) {
    // A selected name that is not on offer has no index and is left out: with A, B, C available
    // and C, X selected, checked becomes {2}. After OK the selection is rebuilt from checked
    // alone, so X is gone.
    auto it = std::find(m_available.begin(), m_available.end(), name);
    if (it != m_available.end()) checked.push_back(static_cast<int>(it - m_available.begin()));
  }
  const CString caption = GetCaption();
  const char* title = "";
  const char* prompt = "";
  bool allowEmpty = true;
  // The caption picks the dialog's wording and whether an empty choice is allowed, so renaming the
  // "Y Variables" item would also lift its ban on an empty selection.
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
    // The selection is stored before the notification, so a handler that calls GetSelection gets
    // the new names.
    m_selected = chosen;
    const CString text = JoinNames(m_selected);
    if (text.CompareNoCase(GetValue()) != 0) OnValueChanged(text);
  }
  RedrawItem();
}

// --------------------------------------------------------- terminology

class PropertyGridItemLingo::PropertyGridItemLingoSingular : public CXTPPropertyGridItem {
public:
  // Pairs the typed singular with the plural held by the parent and sends the parent the whole
  // text. With "batch;batches" held, typing "lot" sends "lot;batches".
  explicit PropertyGridItemLingoSingular(PropertyGridItemLingo& parent) : CXTPPropertyGridItem("Singular"), m_parent(parent) {}
  void OnValueChanged(CString value) override {
    SetValue(value);
    m_parent.OnValueChanged(value + ";" + m_parent.m_plural);
  }

private:
  PropertyGridItemLingo& m_parent;
};

// The mirror of the singular child: the parent's singular stays and the typed text becomes the
// part after the semicolon.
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
    // The flag must be set before the parent is called, since the parent hands m_keepCase to
    // SetLingoTerm and writes it back into this child. The two forms are sent unchanged.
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
  // The first semicolon divides the entry: "batch;batches" gives "batch" and "batches". Without
  // one, as in "sheep", both forms take the whole text.
  const std::size_t split = text.find(';');
  m_singular = split == std::string::npos ? CString(text.c_str()) : CString(text.substr(0, split).c_str());
  m_plural = split == std::string::npos ? CString(text.c_str()) : CString(text.substr(split + 1).c_str());
}

// The children start from the parent's forms, and those values then become their defaults, so the
// defaults must be set after ChildrenFromForms.
void PropertyGridItemLingo::OnAddChildItem() {
  m_singularItem = AddChildItem(new PropertyGridItemLingoSingular(*this));
  m_pluralItem = AddChildItem(new PropertyGridItemLingoPlural(*this));
  m_keepCaseItem = static_cast<CXTPPropertyGridItemBool*>(AddChildItem(new PropertyGridItemLingoKeepCase(*this)));
  ChildrenFromForms();
  for (CXTPPropertyGridItem* child : {static_cast<CXTPPropertyGridItem*>(m_singularItem), m_pluralItem,
                                      static_cast<CXTPPropertyGridItem*>(m_keepCaseItem)})
    if (child) child->SetDefaultValue(child->GetValue());
}

// Uses SetValue and SetBool rather than the children's OnValueChanged, which would call the parent
// again and recurse. Before the children exist it does nothing.
void PropertyGridItemLingo::ChildrenFromForms() {
  if (m_singularItem) m_singularItem->SetValue(m_singular);
  if (m_pluralItem) m_pluralItem->SetValue(m_plural);
  if (m_keepCaseItem) m_keepCaseItem->SetBool(m_keepCase ? TRUE : FALSE);
}

// Both typed text and edits from the children arrive here. " lot ; lots " is stored and shown as
// "lot;lots". Text without a semicolon becomes the singular and leaves the plural empty, unlike in
// the constructor, which uses it for both.
void PropertyGridItemLingo::OnValueChanged(CString value) {
  const std::string text = value.GetString();
  const std::size_t split = text.find(';');
  m_singular = GridItemTrim(CString(text.substr(0, split).c_str()));
  m_plural = split == std::string::npos ? CString() : GridItemTrim(CString(text.substr(split + 1).c_str()));
  const CString joined = m_singular + ";" + m_plural;
  ChildrenFromForms();
  // The term is updated before the base class is told, so whatever reacts to the change already
  // finds the new wording.
  SetLingoTerm(m_term, joined, m_keepCase);
  CXTPPropertyGridItem::OnValueChanged(joined);
}

// ------------------------------------------------------------ group by

PropertyGridItemGroupID::PropertyGridItemGroupID(const std::map<CString, int>* columnKinds, GroupBySettings* settings)
    : CXTPPropertyGridItem("Group by"), m_settings(settings), m_columnKinds(columnKinds) {
  SetID(1125);
  SetFlags(2);
  if (m_settings) SetValue(m_settings->GetDescription());
}

void PropertyGridItemGroupID::OnInplaceButtonDown(CXTPPropertyGridInplaceButton* button) {
  if ((button && button->GetID() != 100) || !m_settings) return;
  // The dialog groups by the columns the table offers, by their kinds.
  std::map<CString, GroupingColumn> columns;
  if (m_columnKinds)
    for (const auto& [name, kind] : *m_columnKinds) {
      GroupingColumn column;
      column.kind = kind;
      columns[name] = column;
    }
  // The dialog works on a copy, so cancelling, or pressing OK without a change, leaves the record
  // untouched and sends no notification. Otherwise the five fields below are copied back before
  // OnValueChanged.
  GroupBySettings copy = *m_settings;
  if (gGroupByDialog != nullptr && gGroupByDialog(copy, columns) && !(copy == *m_settings)) {
    m_settings->column = copy.column;
    m_settings->start = copy.start;
    m_settings->length = copy.length;
    m_settings->defaultGroup = copy.defaultGroup;
    m_settings->groups = copy.groups;
    OnValueChanged(m_settings->GetDescription());
  }
  RedrawItem();
}

// ------------------------------------------------------------ colour by

PropertyGridItemColorBy::PropertyGridItemColorBy(std::vector<CString> names, ColorBySettings* settings)
    : CXTPPropertyGridItem("Color By\nSelect the default observation name or variable to color plots by."),
      m_settings(settings),
      m_names(std::move(names)) {
  SetID(32909);
  SetFlags(2);
  if (m_settings) SetValue(m_settings->GetDescription());
}

void PropertyGridItemColorBy::OnInplaceButtonDown(CXTPPropertyGridInplaceButton* button) {
  if ((button && button->GetID() != 100) || !m_settings) return;
  const auto& chooser = GetTemplateGridDialogs().colorBy;
  const bool ok = chooser ? chooser(m_names, *m_settings) : GridItemChooseColorBy(m_names, *m_settings);
  if (ok) {
    // The chooser edits the record itself, so the new description is compared with the text still
    // in the cell to decide whether to notify.
    const CString text = m_settings->GetDescription();
    if (text.CompareNoCase(GetValue()) != 0) OnValueChanged(text);
  }
  RedrawItem();
}

// -------------------------------------------------------------- scaling

PropertyGridItemScalingEnum::PropertyGridItemScalingEnum(ScalingSettings* settings)
    : CXTPPropertyGridItemEnum("X-variable scaling\nSelect the scaling to use for all the X variables (Y variables "
                               "are always UV scaled)."),
      m_settings(settings) {
  SetID(32910);
  const int kind = m_settings ? m_settings->kind : 0;
  const float percent = m_settings ? m_settings->percent : 5.0f;
  for (int k = 0; k <= 4; ++k) GetConstraints()->AddConstraint(ScalingSettings::GetKindName(k, false, percent), k);
  // Individual scaling is listed only if the record already has it, so it can be shown here but
  // not newly picked. Each entry carries its kind as data, which OnValueChanged reads back.
  if (kind == ScalingSettings::Individual)
    GetConstraints()->AddConstraint(ScalingSettings::GetKindName(5, false, percent), 5);
  SetEnum(kind);
  SetDefaultValue(GetValue());
}

// Finds the entry by its text, then takes the kind from the entry's data rather than from its
// position. Unknown text or a null record returns before the base class is told.
void PropertyGridItemScalingEnum::OnValueChanged(CString value) {
  const int index = GetConstraints()->FindConstraint(value);
  if (index < 0 || !m_settings) return;
  const int kind = static_cast<int>(GetConstraints()->GetConstraintAt(index)->m_dwData);
  // The two values differ by 2, the flag that the other items with a dialog button set in their
  // constructors.
  SetFlags(kind == ScalingSettings::PercentOfMean ? 7 : 5);
  m_settings->kind = kind;
  switch (kind) {
    case 0: m_settings->defaultScaling = ScaleStruct(1, 2, 1.0f, 0, 0, -99.0f); break;
    // The only case that takes the percentage from the record; the other cases pass 1.0.
    case 1: m_settings->defaultScaling = ScaleStruct(5, 2, m_settings->percent, 0, 0, -99.0f); break;
    case 2: m_settings->defaultScaling = ScaleStruct(0, 2, 1.0f, 0, 0, -99.0f); break;
    case 3: m_settings->defaultScaling = ScaleStruct(2, 2, 1.0f, 0, 0, -99.0f); break;
    case 4: m_settings->defaultScaling = ScaleStruct(0, 0, 1.0f, 0, 0, -99.0f); break;
    default: break;  // individual scaling keeps its default
  }
  CXTPPropertyGridItemEnum::OnValueChanged(value);
}

void PropertyGridItemScalingEnum::OnInplaceButtonDown(CXTPPropertyGridInplaceButton* button) {
  if (!button || button->GetID() != 100 || !m_settings) return CXTPPropertyGridItemEnum::OnInplaceButtonDown(button);
  const auto& chooser = GetTemplateGridDialogs().percentOfMean;
  if (!(chooser ? chooser(*m_settings) : GridItemChoosePercent(*m_settings))) return;
  const int index = GetConstraints()->FindConstraint(static_cast<DWORD_PTR>(ScalingSettings::PercentOfMean));
  if (index >= 0) {
    // The entry's text includes the percentage, so it is renamed before SetEnum selects it. The
    // base handler is called directly, so this class's OnValueChanged does not run and
    // defaultScaling stays as the chooser left it.
    GetConstraints()->GetConstraintAt(index)->m_strConstraint = m_settings->GetDescription(false);
    SetEnum(ScalingSettings::PercentOfMean);
    // The view is told, so a new percentage alone counts as a change.
    CXTPPropertyGridItemEnum::OnValueChanged(m_settings->GetDescription(false));
  }
  RedrawItem();
}

// ---------------------------------------------------- automatic or manual

class PropertyGridItemAutoManual::PropertyGridItemManual : public CXTPPropertyGridItem {
public:
  PropertyGridItemManual() : CXTPPropertyGridItem("Manual setting") {}
};

PropertyGridItemAutoManual::PropertyGridItemAutoManual()
    : CXTPPropertyGridItemEnum("Transformation constant C2\nTransformation constant C2 in the Log(C1*x + C2) "
                               "transform.") {
  SetID(32914);
  GetConstraints()->AddConstraint("Automatic", 1);
  GetConstraints()->AddConstraint("Manual", 2);
  SetEnum(1);
}

void PropertyGridItemAutoManual::OnAddChildItem() { m_manual = AddChildItem(new PropertyGridItemManual); }

// Has no effect until OnAddChildItem has created the child; until then GetManualValue returns an
// empty string.
void PropertyGridItemAutoManual::SetManualValue(const CString& value) {
  if (m_manual) m_manual->SetValue(value);
}

CString PropertyGridItemAutoManual::GetManualValue() const { return m_manual ? m_manual->GetValue() : CString(); }

void PropertyGridItemAutoManual::AcceptValues() {
  SetDefaultValue(GetValue());
  if (m_manual) m_manual->SetDefaultValue(m_manual->GetValue());
}

// An edit to the child alone also counts as a change of this item. AcceptValues resets both
// defaults, so the two methods must cover the same pair.
BOOL PropertyGridItemAutoManual::IsValueChanged() const {
  return CXTPPropertyGridItemEnum::IsValueChanged() || (m_manual && m_manual->IsValueChanged()) ? TRUE : FALSE;
}

void PropertyGridItemAutoManual::OnValueChanged(CString value) {
  // Only the exact text "Automatic" selects automatic mode, which folds the child away and locks
  // it. Any other text selects manual mode, which opens the child for typing.
  m_automatic = value == "Automatic";
  if (m_automatic) {
    SetEnum(1);
    Collapse();
    if (m_manual) m_manual->SetReadOnly(TRUE);
  } else {
    SetEnum(2);
    Expand();
    if (m_manual) m_manual->SetReadOnly(FALSE);
  }
  CXTPPropertyGridItemEnum::OnValueChanged(value);
}
