#pragma once
// The spreadsheet editor of the create-project page: a form (dialog
// template 109) whose worksheet shows a copy of the data of one of the
// page's slots in the dataset list's format mode, so that the user can
// type or paste data and say which rows and columns hold names, which are
// categorical or left out. "Done" writes the edited copy back into the
// slot, derives the page's variable roles from it again and returns to the
// page; "Cancel" and closing without saving leave the page as it was.
#include <memory>

#include "platform/toolkit/ResizeDialog.h"
#include "platform/window/GdiObjects.h"

class CDC;
class CreateProjectView;
class DatasetListInterface;
class OzmiraSpreadSheet;
struct InputSlot;

class CreateDatasetView : public CXTPResizeFormView {
  DECLARE_DYNCREATE(CreateDatasetView)

public:
  // The form and its controls.
  static constexpr UINT kTemplateId = 109;
  static constexpr UINT kPlaceholderId = 1079;
  static constexpr UINT kDoneId = 1012;
  static constexpr UINT kCancelId = 1011;
  // "Close Format Spreadsheet View".
  static constexpr UINT kCloseEditorCommand = 33088;
  // The worksheet's context menu.
  static constexpr UINT kContextMenu = 170;

  CreateDatasetView();
  ~CreateDatasetView() override;

  void OnInitialUpdate() override;
  // The slot to edit; the page is the one the slot belongs to (null: the
  // document's create-project page).
  void SetInput(InputSlot& slot, CreateProjectView* page = nullptr);
  DatasetListInterface& GetContent() { return *m_content; }
  // A right-button release shows the context menu of the window under it.
  BOOL PreTranslateMessage(void* message) override;
  // Menu 170 at the screen point, over the worksheet only.
  void OnContextMenu(CWnd* window, CPoint point);
  // Commands go to the worksheet's content first.
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

  // False when the edited data failed the identifier check (the editor
  // stays open with the edits).
  bool OnDone();
  void OnCancelEdit();
  void OnCloseEditor();
  // Every child control is drawn on white.
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);

  // Registers dialog template 109 (once).
  static void RegisterTemplate();

protected:
  DECLARE_MESSAGE_MAP()

private:
  CreateProjectView* FindPage() const;
  void ReturnToPage();
  void OnDoneButton() { OnDone(); }

  std::shared_ptr<OzmiraSpreadSheet> m_source;
  std::unique_ptr<DatasetListInterface> m_content;
  CBrush m_background;
  CString m_objectiveAtOpening;
  bool m_objectiveRecorded = false;
  CreateProjectView* m_page = nullptr;
  bool m_created = false;
};
