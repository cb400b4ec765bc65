/*
 * Fills a combo box with consecutive blocks of project labels and translates between list
 * positions and positions within a block. m_kinds remembers which blocks were asked for and in
 * what order, while m_blocks holds where each one currently lies. A model change rebuilds the list
 * and m_blocks from m_kinds.
 */
#include "app/plottasks/VarObsIdComboBox.h"

#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentDocument.h"
#include "app/project/OzmiraProject.h"
#include "app/taskpane/find/FindArguments.h"

VarObsIdComboBox::VarObsIdComboBox() {
  m_modelConnection = ApplicationSignals::Instance().ModelChanged.connect([this] { RefreshFields(); });
}

// The connected lambda captures this, so the connection must not outlive the box.
VarObsIdComboBox::~VarObsIdComboBox() { m_modelConnection.disconnect(); }

void VarObsIdComboBox::AddFieldKind(int kind) {
  if (GetProjectOfActiveView(nullptr) == nullptr) return;
  AddBlock(kind);
  m_kinds.push_back(kind);
}

void VarObsIdComboBox::AddBlock(int kind) {
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  if (project == nullptr) return;
  std::vector<CString> texts;
  switch (kind) {
    case FindVariableIdRow: texts = project->GetVariableIDLabels(); break;
    case FindObservationIdColumn: texts = project->GetObservationIDLabels(); break;
    case FindVariableValues: texts = project->GetVariableNameList(); break;
    case FindObservationValues: {
      const OzmiraProject::NameRows& names = project->GetObservationNames();
      if (!names.empty()) texts = names.front();
      break;
    }
    default: return;
  }
  const int first = GetCount();
  for (size_t i = 0; i < texts.size(); ++i) AddItem(texts[i], static_cast<DWORD_PTR>(i));
  // With 3 entries present, a block of 4 gets {3, 6}. An empty block gets {3, 2}, a range that no
  // position falls into.
  m_blocks[kind] = {first, GetCount() - 1};
}

int VarObsIdComboBox::GetSelectedField(int& kind) const {
  const int selected = GetCurSel();
  if (selected < 0) return -1;
  for (int k : {FindVariableIdRow, FindObservationIdColumn, FindVariableValues, FindObservationValues}) {
    const auto block = m_blocks.find(k);
    if (block != m_blocks.end() && selected >= block->second.first && selected <= block->second.second) {
      kind = k;
      break;
    }
  }
  return static_cast<int>(GetItemData(selected));
}

int VarObsIdComboBox::GetFieldPosition(int kind, int index) const {
  const auto block = m_blocks.find(kind);
  if (block == m_blocks.end() || index < 1) return -1;
  // In block {3, 6}, index 4 gives position 6, while index 5 gives 7, which is past the end, and
  // so -1.
  const int position = block->second.first + index - 1;
  return position <= block->second.second ? position : -1;
}

void VarObsIdComboBox::RefreshFields() {
  // The kinds stay even while no project is there to fill them: the next
  // model fills them again.
  SetRedraw(FALSE);
  ResetContent();
  m_blocks.clear();
  // AddBlock is called directly because AddFieldKind would append to m_kinds while this loop walks
  // it.
  for (int kind : m_kinds) AddBlock(kind);
  SetRedraw(TRUE);
  if (GetSafeHwnd() != nullptr) Invalidate();
}
