#pragma once
// "Edit with": the popup placeholder that lists the desktop's HTML editors
// as items, and the item that saves a copy of the report and starts one
// editor on it. The copies are deleted with the item.
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"

class GenerateReportView;

class EditWithControl {
public:
  EditWithControl() = default;
  EditWithControl(const CString& editorId, const CString& caption, UINT id);
  EditWithControl(const EditWithControl&) = delete;
  EditWithControl& operator=(const EditWithControl&) = delete;
  ~EditWithControl();

  const CString& GetEditorId() const { return m_editor; }
  const CString& GetCaption() const { return m_caption; }
  UINT GetID() const { return m_id; }
  const std::vector<CString>& GetTempFiles() const { return m_tempFiles; }
  // Saves a copy of the active report view's page and starts the editor on
  // it; activeView is null when the active window is no report view.
  void OnExecute(GenerateReportView* activeView);

private:
  CString m_editor, m_caption;
  UINT m_id = 0;
  std::vector<CString> m_tempFiles;
};

class EditWithPopup {
public:
  static constexpr UINT kFirstId = 1124, kLastId = 1251;
  static constexpr UINT kPlaceholderId = 29384;
  // Gathers the editors once.
  EditWithPopup();
  const std::vector<CString>& GetNames() const { return m_names; }
  const std::vector<CString>& GetEditorIds() const { return m_ids; }
  // The popup opens: the items of the last opening are dropped and one item
  // per editor made, numbered from kFirstId (at most one block of ids).
  // None when the active view is no report view.
  const std::vector<EditWithControl*> OnCalcDynamicSize(GenerateReportView* activeView);
  std::size_t ItemCount() const { return m_items.size(); }

private:
  std::vector<CString> m_names, m_ids;
  std::vector<std::unique_ptr<EditWithControl>> m_items;
};
