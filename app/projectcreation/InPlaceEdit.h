#pragma once
// The edit laid over a tab of the main window's tab bar to rename the
// prediction set whose list the tab shows. Tab, Enter and Escape end the
// edit and keep the text, as leaving the edit does; the name is taken
// without trailing asterisks and blanks (the tab's mark of a changed
// list). The control deletes itself when its window goes.
#include "platform/window/BasicControls.h"

class CXTPTabClientWnd;
class CXTPTabManagerItem;

class InPlaceEdit : public CEdit {
public:
  // Shows an edit over the tab (the selected one when item is null);
  // null when there is no tab to rename.
  static InPlaceEdit* StartTabRename(CXTPTabManagerItem* item, CXTPTabClientWnd* client);

  BOOL PreTranslateMessage(void* msg) override;
  void OnKillFocus(CWnd* newWnd);

  // The name typed: trimmed, then without trailing "*" and blanks.
  static CString CleanName(const CString& text);

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

private:
  InPlaceEdit(CXTPTabManagerItem* item, CXTPTabClientWnd* client) : m_item(item), m_client(client) {}
  // True for the keys that end the edit.
  bool EndsEdit(UINT message, WPARAM key);
  void Finish();

  CXTPTabManagerItem* m_item;
  CXTPTabClientWnd* m_client;
  bool m_finished = false;
};
