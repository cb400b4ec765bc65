/*
 * Lists HTML editors as popup items and opens a copy of the report in the chosen one.
 * EditWithPopup owns the items, and each item owns the copies it saved, so rebuilding the list
 * also deletes the copies of the old items.
 */
#include "reportgen/editor/EditWith.h"

#include <cstdio>
#include <memory>

#include "platform/win/MessageBox.h"
#include "reportgen/ReportPaths.h"
#include "reportgen/editor/GenerateReportView.h"
#include "reportgen/editor/ReportDesktop.h"

EditWithControl::EditWithControl(const CString& editorId, const CString& caption, UINT id)
    : m_editor(editorId), m_caption(caption), m_id(id) {}

EditWithControl::~EditWithControl() {
  for (const CString& path : m_tempFiles)
    if (!path.IsEmpty() && ReportPaths::FileExists(path)) std::remove(path.GetString());
}

void EditWithControl::OnExecute(GenerateReportView* view) {
  if (!view) {
    ReportPaths::ReportMessageBox("This command is not available in the active window.", MB_OK | MB_ICONINFORMATION);
    return;
  }
  const CString path = view->GetTempFileNameA();
  if (path.IsEmpty()) return;
  // Noted before saving, so the destructor also removes a file that a failed SaveCopy left behind.
  m_tempFiles.push_back(path);
  // A copy for the editor: the report itself stays as modified as it was.
  if (!view->SaveCopy(path)) return;
  if (!ReportDesktop::LaunchEditor(m_editor, path)) ReportPaths::ReportMessageBox("The application failed to start.", MB_OK);
}

EditWithPopup::EditWithPopup() {
  for (const ReportDesktop::HtmlEditor& editor : ReportDesktop::GetHtmlEditors()) {
    // The difference is 127, so the list stops at 128 editors and the last gets id 1251.
    if (m_names.size() > kLastId - kFirstId) break;
    m_names.push_back(editor.name);
    m_ids.push_back(editor.id);
  }
}

const std::vector<EditWithControl*> EditWithPopup::OnCalcDynamicSize(GenerateReportView* activeView) {
  // Pointers returned by the previous call become invalid here.
  m_items.clear();
  std::vector<EditWithControl*> items;
  if (!activeView) return items;
  for (std::size_t i = 0; i < m_names.size(); ++i) {
    m_items.push_back(std::make_unique<EditWithControl>(m_ids[i], CString("Edit with ") + m_names[i],
                                                        kFirstId + static_cast<UINT>(i)));
    items.push_back(m_items.back().get());
  }
  return items;
}
