/*
 * Keeps the block-format list in step with the report view and tells a command bar which special
 * control to build for a command id. Update pulls the names and the current format from the view,
 * and OnExecute turns the selection back into a command id for the callback. The two share the
 * selection index, where -1 means that no entry is current.
 */
#include "reportgen/editor/ReportCommandBars.h"

#include "reportgen/editor/EditWith.h"
#include "reportgen/editor/GenerateReportView.h"

void FormatComboBox::Update(GenerateReportView& view) {
  // A refresh while the list has the focus could replace a choice the user is making.
  if (m_focus) return;
  const std::vector<CString> before = m_formats;
  m_formats = GenerateReportView::BlockFormatNames();
  CString current;
  const bool haveCurrent = view.GetBlockFormat(current);
  // Searches m_entries as they are at the call, so after a refill the index belongs to the new
  // list. Among equal names the last one wins.
  auto lastEqual = [&]() {
    int found = -1;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
      if (haveCurrent && m_entries[i] == current) found = static_cast<int>(i);
    return found;
  };
  bool known = false;
  for (const CString& name : m_formats) known = known || (haveCurrent && name == current);
  if (m_formats.size() == before.size() && !m_formats.empty() && known && m_entries == m_formats) {
    m_selection = lastEqual();
    return;
  }
  m_entries = m_formats;
  m_selection = lastEqual();
}

void FormatComboBox::OnExecute(const std::function<void(UINT)>& send) const {
  // Index 2 sends FirstBlockFormat + 2; without a selection nothing is sent.
  if (m_selection >= 0 && send) send(ReportCommand::FirstBlockFormat + static_cast<UINT>(m_selection));
}

namespace GenerateReportCommandBars {

CreatedControl OnCreateControl(UINT id, bool onToolbar, bool barIsToolbar) {
  CreatedControl control;
  if (onToolbar) {
    if (!barIsToolbar) return control;
    switch (id) {
      case ReportCommand::FormatBox:
        control.kind = ControlKind::FormatCombo;
        control.width = 100;
        return control;
      case ReportCommand::FontNameBox: control.kind = ControlKind::FontNameCombo; return control;
      case ReportCommand::FontSizeBox:
        control.kind = ControlKind::FontSizeCombo;
        control.width = 40;
        for (const char* size : {"1", "2", "3", "4", "5", "6", "7"}) control.entries.emplace_back(size);
        return control;
      case ReportCommand::ColorButton:
        control.kind = ControlKind::ColorPopup;
        control.popupIds = {ReportCommand::AutomaticColor, ReportCommand::ColorSelector, ReportCommand::MoreColors};
        control.caption = "Text Color";
        return control;
      case 29337: control.kind = ControlKind::SplitButtonPopup; return control;
      default: break;
    }
  }
  // Menus and the toolbar ids not handled above both get here.
  if (id == 29383) control.kind = ControlKind::ButtonPopup;
  if (id == EditWithPopup::kPlaceholderId) control.kind = ControlKind::EditWithPopup;
  return control;
}

}  // namespace GenerateReportCommandBars
