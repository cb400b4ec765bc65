/*
 * Hosts a list as the content of a worksheet window and joins it to the rest of the program. A
 * file-level initialiser installs a callback that hands a new list to AttachList, which takes
 * ownership and replaces any earlier content. Right clicks and editing keys are caught in
 * PreTranslateMessage and become command numbers, which travel through the main window so that
 * menu, tool bar and keyboard reach the same handlers. The data-series calls, refilling, closing
 * and settings are passed on to the attached list, and do nothing or give null while there is
 * none.
 */
#include "app/lists/OzmiraListView.h"

#include <iterator>
#include <memory>

#include "app/core/ApplicationSignals.h"
#include "app/core/MainWindow.h"
#include "app/document/ChildFrames.h"
#include "app/lists/ListFactory.h"
#include "app/lists/ListReportTables.h"
#include "app/lists/OzmiraListInterface.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/CWinApp.h"
#include "platform/window/SystemServices.h"
#include "platform/window/WinDefs.h"
#include "reportgen/PlaceholderItem.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"

IMPLEMENT_DYNCREATE(OzmiraListView, VirtualWorksheet)

namespace {

// The context menu of every list.
void RegisterListPopup() {
  static const OvMenuTemplateItem menu[] = {
      {MF_POPUP | MF_END, 0, "ListPopup"},
      {MF_STRING, 57635, "Cu&t"},
      {MF_STRING, 57634, "&Copy"},
      {MF_STRING, 57637, "Past&e"},
      {MF_STRING, 57632, "&Delete"},
      {MF_SEPARATOR, 0, nullptr},
      {MF_STRING, 57642, "Select a&ll"},
      {MF_SEPARATOR, 0, nullptr},
      {MF_STRING, 32990, "Add to report"},
      {MF_STRING, 33076, "&Update plot in report"},
      {MF_SEPARATOR, 0, nullptr},
      {MF_STRING, 199, "C&reate from selection"},
      {MF_SEPARATOR, 0, nullptr},
      {MF_STRING, 32849, "Loc&k column"},
      {MF_STRING, 32850, "Lock ro&w"},
      {MF_SEPARATOR, 0, nullptr},
      {MF_STRING, 57604, "Save &As"},
      {MF_STRING | MF_END, 57607, "&Print"},
  };
  static const OvResource resources[] = {{RT_MENU, OzmiraListView::kListPopupMenu, nullptr, menu, sizeof menu}};
  // The static's initialiser runs on the first call only, so opening the menu again does not
  // register it twice. The tables are static too, because the registration is handed pointers to
  // them.
  static const bool registered = (OvRegisterResources(nullptr, resources, std::size(resources)), true);
  (void)registered;
}

// The editing keys of a list, as a desktop list has them. They are the
// list's own rather than the frame's, so that edit boxes elsewhere keep
// their Ctrl+C.
struct ListKey {
  unsigned key;
  bool control, shift, alt;
  unsigned command;
};
const ListKey kListKeys[] = {
    {'C', true, false, false, 57634},      {VK_INSERT, true, false, false, 57634},  // copy
    {'X', true, false, false, 57635},      {VK_DELETE, false, true, false, 57635},  // cut
    {'V', true, false, false, 57637},      {VK_INSERT, false, true, false, 57637},  // paste
    {VK_DELETE, false, false, false, 57632},                                         // delete
    {'A', true, false, false, 57642},                                                // select all
    {'Z', true, false, false, 57643},      {VK_BACK, false, false, true, 57643},    // undo
};

// The document's list windows take their lists through this view.
const bool kListViewAttacherInstalled = [] {
  // Ownership of the list passes to this callback: a pane of another class deletes the list and
  // reports false, so the caller must not touch it afterwards.
  InstallListViewAttacher([](CWnd* pane, OzmiraListInterface* list, const char* title) {
    auto* view = dynamic_cast<OzmiraListView*>(pane);
    if (view == nullptr) {
      delete list;
      return false;
    }
    view->AttachList(list);
    view->SetTitle(title);
    return true;
  });
  return true;
}();

}  // namespace

OzmiraListView::OzmiraListView() = default;

OzmiraListView::~OzmiraListView() = default;

BOOL OzmiraListView::PreTranslateMessage(void* message) {
  const auto* msg = static_cast<const MSG*>(message);
  // The window comparison leaves clicks in child windows, such as an open cell editor, to those
  // windows. The message's point is already in screen coordinates, as the menu needs it.
  if (msg != nullptr && msg->message == WM_RBUTTONUP && msg->hwnd != nullptr && msg->hwnd == GetSafeHwnd()) {
    ShowListContextMenu(msg->pt.x, msg->pt.y);
    return TRUE;
  }
  // Keys in an open cell editor are the editor's.
  if (msg != nullptr && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->hwnd != nullptr &&
      msg->hwnd == GetSafeHwnd()) {
    // GetKeyState sets the high bit while a key is held; the low bit is the toggle state and must
    // be masked out.
    const auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    const unsigned command = ListKeyCommand(static_cast<unsigned>(msg->wParam), down(VK_CONTROL), down(VK_SHIFT),
                                            down(VK_MENU));
    if (command != 0) {
      // A key whose command is disabled is still the list's: nothing happens.
      RunListCommand(command);
      return TRUE;
    }
  }
  return VirtualWorksheet::PreTranslateMessage(message);
}

unsigned OzmiraListView::ListKeyCommand(unsigned key, bool control, bool shift, bool alt) {
  // The modifiers must match exactly: Ctrl+C gives 57634, while Ctrl+Shift+C finds no entry, gives
  // 0 and goes on to the base class.
  for (const ListKey& entry : kListKeys)
    if (entry.key == key && entry.control == control && entry.shift == shift && entry.alt == alt) return entry.command;
  return 0;
}

bool OzmiraListView::RunListCommand(unsigned command) {
  // The popup's road: the main window routes to the active view first.
  CWnd* main = AfxGetMainWnd();
  CCmdTarget* target = main != nullptr ? static_cast<CCmdTarget*>(main) : this;
  // The enabled state is asked first, because WM_COMMAND itself would run a handler without that
  // question.
  CCmdUI state;
  state.m_nID = command;
  if (target->OnCmdMsg(command, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr)) {
    if (state.GetEnabledState() == 0) return false;
  } else {
    // No update handler answered. Passing a handler-info structure makes OnCmdMsg look for a
    // command handler without running it, so a command nobody handles is reported as false.
    AFX_CMDHANDLERINFO info;
    if (!target->OnCmdMsg(command, static_cast<int>(CN_COMMAND), &state, &info)) return false;
  }
  CWnd* window = main != nullptr ? main : this;
  // The high word 1 marks the command as coming from an accelerator, and the zero lParam says that
  // no control sent it.
  window->SendMessage(WM_COMMAND, MAKEWPARAM(command, 1), 0);
  return true;
}

void OzmiraListView::ShowListContextMenu(int x, int y) {
  // The main window's mini tool bar with the list's popup bar, whose
  // "Create from selection" opens the kinds of window it can make; without
  // those bars, the list's own menu.
  if (ShowContextMenuBars(kMiniToolBar, kListPopupMenu, x, y)) return;
  RegisterListPopup();
  CMenu menu;
  CMenu* popup = menu.LoadMenu(kListPopupMenu) ? menu.GetSubMenu(0) : nullptr;
  if (popup == nullptr) return;
  CWnd* main = AfxGetMainWnd();
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, main != nullptr ? main : this);
}

void OzmiraListView::OnActivateView(BOOL activate, CView* activated, CView* deactivated) {
  VirtualWorksheet::OnActivateView(activate, activated, deactivated);
  // Losing activation announces null, so listeners stop following this view even when no other
  // view takes over.
  ApplicationSignals::Instance().ViewActivated(activate ? this : nullptr);
}

OzmiraListInterface* OzmiraListView::GetListInterface() const {
  return dynamic_cast<OzmiraListInterface*>(GetInterface());
}

void OzmiraListView::AttachList(OzmiraListInterface* list) {
  if (list == nullptr) return;
  BaseWorksheetInterface* previous = GetInterface();
  // Remembered before the old content is deleted. On a replacement this method attaches the window
  // and sets up the worksheet itself; for a first list it leaves both alone.
  const bool initialised = previous != nullptr;
  if (previous != nullptr && previous != list) {
    // The previous content lets go of the window before it goes, so that
    // its destruction does not reach the new content.
    previous->AttachWindow(nullptr);
    previous->WorksheetClosed();
    if (previous->GetAutoDestruct()) delete previous;
  }
  // Attaching the list that is already the content skips the deletion above, so the pointer passed
  // on here is still valid.
  CreateInterface(GetParent(), list);
  if (initialised) {
    list->AttachWindow(this);
    list->SetupWorksheet(this);
  }
}

void OzmiraListView::SetDataSeries(OzDataSeries* series) {
  if (OzmiraListInterface* list = GetListInterface()) list->SetDataSeries(series);
}

OzDataSeries* OzmiraListView::GetDataSeries() {
  OzmiraListInterface* list = GetListInterface();
  return list != nullptr ? list->GetDataSeries() : nullptr;
}

void OzmiraListView::Refresh() {
  if (OzmiraListInterface* list = GetListInterface()) list->Refill();
  ApplicationSignals::Instance().DataSeriesChanged(this);
}

void OzmiraListView::Close() {
  if (OzmiraListInterface* list = GetListInterface()) list->CloseFrame();
}

bool OzmiraListView::SaveToPlaceholder(PlaceholderItem* item) {
  if (item == nullptr) return false;
  XMLSection document;
  {
    // The inner scope destroys the sub-section object before the document is encoded below.
    std::unique_ptr<ConfigurationSection> list(document.CreateSubSection("List"));
    if (list) WriteXML(*list);
  }
  item->Clear();
  item->SetData(EncodeListPlaceholderData(document));
  return true;
}

void OzmiraListView::GetTitle(CString& title) {
  title = m_title;
  if (title.IsEmpty())
    if (BaseWorksheetInterface* content = GetInterface()) title = content->GetCaption();
}

void OzmiraListView::WriteXML(ConfigurationSection& section) {
  OzDataSeriesHolder::WriteXML(section);
  if (OzmiraListInterface* list = GetListInterface()) list->WriteSettings(section);
}

bool OzmiraListView::ReadXML(ConfigurationSection& section) {
  // The list is built before the present content is touched: when building throws, the view keeps
  // what it had. release() then hands ownership to AttachList.
  std::unique_ptr<OzmiraListInterface> list;
  try {
    list.reset(CreateListFromSettings(section));
  } catch (const Exception&) {
    return false;
  }
  AttachList(list.release());
  return OzDataSeriesHolder::ReadXML(section);
}
