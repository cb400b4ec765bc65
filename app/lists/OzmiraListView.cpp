#include "app/lists/OzmiraListView.h"

#include <iterator>
#include <memory>

#include "app/core/ApplicationSignals.h"
#include "app/document/ChildFrames.h"
#include "app/lists/ListFactory.h"
#include "app/lists/ListReportTables.h"
#include "app/lists/OzmiraListInterface.h"
#include "platform/classlib/CMenu.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/CWinApp.h"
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
      {MF_STRING, 57642, "Select all"},
      {MF_SEPARATOR, 0, nullptr},
      {MF_STRING, 32990, "Add to report"},
      {MF_STRING, 33076, "Update plot in report"},
      {MF_SEPARATOR, 0, nullptr},
      {MF_STRING, 199, "Create from selection"},
      {MF_SEPARATOR, 0, nullptr},
      {MF_STRING, 32849, "Lock column"},
      {MF_STRING, 32850, "Lock row"},
      {MF_SEPARATOR, 0, nullptr},
      {MF_STRING, 57604, "Save As"},
      {MF_STRING | MF_END, 57607, "&Print"},
  };
  static const OvResource resources[] = {{RT_MENU, OzmiraListView::kListPopupMenu, nullptr, menu, sizeof menu}};
  static const bool registered = (OvRegisterResources(nullptr, resources, std::size(resources)), true);
  (void)registered;
}


// The document's list windows take their lists through this view.
const bool kListViewAttacherInstalled = [] {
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
  if (msg != nullptr && msg->message == WM_RBUTTONUP && msg->hwnd != nullptr && msg->hwnd == GetSafeHwnd()) {
    ShowListContextMenu(msg->pt.x, msg->pt.y);
    return TRUE;
  }
  return VirtualWorksheet::PreTranslateMessage(message);
}

void OzmiraListView::ShowListContextMenu(int x, int y) {
  RegisterListPopup();
  CMenu menu;
  CMenu* popup = menu.LoadMenu(kListPopupMenu) ? menu.GetSubMenu(0) : nullptr;
  if (popup == nullptr) return;
  CWnd* main = AfxGetMainWnd();
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, main != nullptr ? main : this);
}

void OzmiraListView::OnActivateView(BOOL activate, CView* activated, CView* deactivated) {
  VirtualWorksheet::OnActivateView(activate, activated, deactivated);
  ApplicationSignals::Instance().ViewActivated(activate ? this : nullptr);
}

OzmiraListInterface* OzmiraListView::GetListInterface() const {
  return dynamic_cast<OzmiraListInterface*>(GetInterface());
}

void OzmiraListView::AttachList(OzmiraListInterface* list) {
  if (list == nullptr) return;
  BaseWorksheetInterface* previous = GetInterface();
  const bool initialised = previous != nullptr;
  if (previous != nullptr && previous != list) {
    // The previous content lets go of the window before it goes, so that
    // its destruction does not reach the new content.
    previous->AttachWindow(nullptr);
    previous->WorksheetClosed();
    if (previous->GetAutoDestruct()) delete previous;
  }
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
  std::unique_ptr<OzmiraListInterface> list;
  try {
    list.reset(CreateListFromSettings(section));
  } catch (const Exception&) {
    return false;
  }
  AttachList(list.release());
  return OzDataSeriesHolder::ReadXML(section);
}
