#include "app/projectcreation/CreateDatasetView.h"

#include <iterator>

#include "app/core/CurrentDocument.h"
#include "app/document/OzmiraDoc.h"
#include "app/lists/DatasetListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/project/SpreadsheetLayout.h"
#include "app/projectcreation/CreateProjectView.h"
#include "app/projectcreation/ObjectiveSelection.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateSettingsFromData.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/CDC.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/SystemServices.h"
#include "platform/window/WinDefs.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace {

void RegisterEditorPopup() {
  static const OvMenuTemplateItem menu[] = {
      {MF_POPUP | MF_END, 0, "Popup"},
      {MF_STRING, 57635, "Cu&t"},
      {MF_STRING, 57634, "&Copy"},
      {MF_STRING, 57637, "&Paste"},
      {MF_SEPARATOR, 0, nullptr},
      {MF_STRING, 57642, "Select &All"},
      {MF_SEPARATOR, 0, nullptr},
      {MF_STRING, 57604, "Save &As..."},
      {MF_STRING | MF_END, 57607, "&Print..."},
  };
  static const OvResource resources[] = {{RT_MENU, CreateDatasetView::kContextMenu, nullptr, menu, sizeof menu}};
  static const bool registered = (OvRegisterResources(nullptr, resources, std::size(resources)), true);
  (void)registered;
}

}  // namespace

IMPLEMENT_DYNCREATE(CreateDatasetView, CView)

BEGIN_MESSAGE_MAP(CreateDatasetView, CXTPResizeFormView)
  ON_BN_CLICKED(CreateDatasetView::kDoneId, &CreateDatasetView::OnDoneButton)
  ON_BN_CLICKED(CreateDatasetView::kCancelId, &CreateDatasetView::OnCancelEdit)
  ON_COMMAND(CreateDatasetView::kCloseEditorCommand, &CreateDatasetView::OnCloseEditor)
END_MESSAGE_MAP()

void CreateDatasetView::RegisterTemplate() {
  static const bool registered = [] {
    ui::DialogTemplate form;
    form.id = kTemplateId;
    form.rect = CRect(0, 0, 313, 164);
    form.style = WS_CHILD;
    ui::ControlTemplate placeholder;
    placeholder.kind = ui::WidgetKind::Static;
    placeholder.id = kPlaceholderId;
    placeholder.text = "Static";
    placeholder.rect = CRect(0, 0, 313, 163);
    form.controls.push_back(placeholder);
    // The buttons are hidden: the commands of the list and the page end
    // the editing.
    ui::ControlTemplate done;
    done.kind = ui::WidgetKind::Button;
    done.id = kDoneId;
    done.text = "Done";
    done.rect = CRect(204, 144, 254, 158);
    done.style = WS_CHILD | WS_TABSTOP;
    form.controls.push_back(done);
    ui::ControlTemplate cancel = done;
    cancel.id = kCancelId;
    cancel.text = "Cancel";
    cancel.rect = CRect(258, 144, 308, 158);
    form.controls.push_back(cancel);
    ui::DialogTemplates::Register(form);
    return true;
  }();
  (void)registered;
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&CreateDatasetView::RegisterTemplate);

CreateDatasetView::CreateDatasetView()
    : CXTPResizeFormView(kTemplateId), m_content(std::make_unique<DatasetListInterface>(false, false)) {
  RegisterTemplate();
  // The view owns its content; the worksheet window only shows it.
  m_content->SetAutoDestruct(false);
}

CreateDatasetView::~CreateDatasetView() {
  // The worksheet window uses the content; it goes first.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  m_background.DeleteObject();
}

void CreateDatasetView::OnInitialUpdate() {
  CXTPResizeFormView::OnInitialUpdate();
  if (!m_created) m_created = VirtualWorksheet::CreateFromStatic(kPlaceholderId, m_content.get(), this);
  // The placeholder fills the form. The view is already as large as its
  // (maximised) frame when it is set up, so the worksheet takes the whole
  // view now and its anchors keep it so, rather than keeping the form's
  // size at the top left.
  if (CWnd* worksheet = GetDlgItem(static_cast<int>(kPlaceholderId))) {
    CRect client;
    GetClientRect(&client);
    if (client.Width() > 0 && client.Height() > 0) worksheet->MoveWindow(&client);
  }
  SetResize(kPlaceholderId, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
  SetResize(kDoneId, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
  SetResize(kCancelId, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
  if (m_background.GetSafeHandle() == nullptr) m_background.CreateSolidBrush(RGB(255, 255, 255));
  if (CreateProjectView* page = FindPage()) {
    m_objectiveAtOpening = page->m_templateConfig.GetObjectiveName();
    m_objectiveRecorded = true;
  }
  m_content->SetLockedCols(0);
  m_content->SetLockedRows(0);
  if (CWnd* worksheet = GetDlgItem(static_cast<int>(kPlaceholderId))) worksheet->SetFocus();
}

CreateProjectView* CreateDatasetView::FindPage() const {
  if (m_page != nullptr) return m_page;
  CDocument* document = GetDocument();
  if (document == nullptr) return nullptr;
  POSITION position = document->GetFirstViewPosition();
  while (position != nullptr)
    if (auto* page = dynamic_cast<CreateProjectView*>(document->GetNextView(position))) return page;
  return nullptr;
}

void CreateDatasetView::SetInput(InputSlot& slot, CreateProjectView* page) {
  if (page != nullptr) m_page = page;
  m_source = slot.sheet;
  // The editor works on a copy: the slot changes only on Done.
  m_content->SetSheet(m_source ? new OzmiraSpreadSheet(*m_source) : nullptr);
  m_content->SetLockedCols(0);
  m_content->SetLockedRows(0);
  if (!m_objectiveRecorded)
    if (CreateProjectView* found = FindPage()) {
      m_objectiveAtOpening = found->m_templateConfig.GetObjectiveName();
      m_objectiveRecorded = true;
    }
}

BOOL CreateDatasetView::PreTranslateMessage(void* message) {
  const auto* msg = static_cast<const MSG*>(message);
  // The release of the right button shows the menu; the press and the
  // menu key go on as usual.
  if (msg != nullptr && msg->message == WM_RBUTTONUP) {
    OnContextMenu(CWnd::FromHandle(msg->hwnd), CPoint(msg->pt.x, msg->pt.y));
    return TRUE;
  }
  // The editing keys of a list (Ctrl+V, Ctrl+C, Ctrl+A, Delete, ...)
  // pressed in the worksheet run its menu's commands, as in the project's
  // lists; keys in an open cell editor stay the editor's.
  CWnd* worksheet = GetDlgItem(static_cast<int>(kPlaceholderId));
  if (msg != nullptr && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && worksheet != nullptr &&
      msg->hwnd == worksheet->GetSafeHwnd()) {
    const auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    const unsigned command = OzmiraListView::ListKeyCommand(static_cast<unsigned>(msg->wParam), down(VK_CONTROL),
                                                            down(VK_SHIFT), down(VK_MENU));
    if (command != 0) {
      CCmdUI state;
      state.m_nID = command;
      // A command whose update disables it does nothing; the key is the
      // worksheet's all the same.
      const bool updated = worksheet->OnCmdMsg(command, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr) != FALSE;
      if (!updated || state.GetEnabledState() != 0) worksheet->SendMessage(WM_COMMAND, MAKEWPARAM(command, 1), 0);
      return TRUE;
    }
  }
  return CXTPResizeFormView::PreTranslateMessage(message);
}

void CreateDatasetView::OnContextMenu(CWnd* window, CPoint point) {
  CWnd* worksheet = GetDlgItem(static_cast<int>(kPlaceholderId));
  if (window == nullptr || worksheet == nullptr || window != worksheet) return;
  RegisterEditorPopup();
  CMenu menu;
  CMenu* popup = menu.LoadMenu(kContextMenu) ? menu.GetSubMenu(0) : nullptr;
  if (popup != nullptr) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, worksheet);
}

BOOL CreateDatasetView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
  if (m_content && m_content->OnCmdMsg(id, code, extra, info)) return TRUE;
  return CXTPResizeFormView::OnCmdMsg(id, code, extra, info);
}

bool CreateDatasetView::OnDone() {
  m_content->FormatTypedSheet();
  OzmiraSpreadSheet& edited = m_content->GetSheet();
  if (!ValidateSpreadsheetIDs(edited, true)) return false;
  m_content->ClearModified();
  if (m_source) *m_source = edited;
  if (CreateProjectView* page = FindPage()) {
    TemplateConfiguration& configuration = page->m_templateConfig;
    bool stays = false;
    if (m_objectiveRecorded) {
      configuration.ClearVariableRoles();
      ReadVariableRolesFromSheet(edited, configuration);
      // A template chosen by the user stays as long as the edits leave its
      // objective as it was.
      stays = configuration.path.IsEmpty() || configuration.GetObjectiveName() == m_objectiveAtOpening;
    }
    if (!m_source) page->SetFirstSheet(edited);
    if (!stays) {
      configuration = TemplateConfiguration();
      ApplyTemplateRolesToColumns(configuration, page->GetFirstLoadedSheetPtr());
    }
    for (int slot = 0; slot < static_cast<int>(page->m_inputs.size()); ++slot)
      if (page->m_inputs[static_cast<std::size_t>(slot)].sheet) page->RefreshImportSummary(slot);
  }
  if (CDocument* document = GetDocument()) document->UpdateAllViews(this);
  ReturnToPage();
  return true;
}

void CreateDatasetView::ReturnToPage() {
  ShowCreateProjectPage();
  if (CWnd* frame = GetParent()) frame->PostMessage(WM_CLOSE);
}

void CreateDatasetView::OnCancelEdit() {
  m_content->ClearModified();
  ReturnToPage();
}

void CreateDatasetView::OnCloseEditor() {
  if (m_content->IsModified()) {
    const int answer = OvMessageBox(this, "The dataset has been changed. Do you want to save the changes?", nullptr,
                                    MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      OnDone();
      return;
    }
  }
  OnCancelEdit();
}

HBRUSH CreateDatasetView::OnCtlColor(CDC*, CWnd*, UINT) {
  if (m_background.GetSafeHandle() == nullptr) m_background.CreateSolidBrush(RGB(255, 255, 255));
  return static_cast<HBRUSH>(m_background);
}
