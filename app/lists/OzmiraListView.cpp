#include "app/lists/OzmiraListView.h"

#include <memory>

#include "app/lists/ListFactory.h"
#include "app/lists/ListReportTables.h"
#include "app/lists/OzmiraListInterface.h"
#include "app/project/ApplicationSignals.h"
#include "reportgen/PlaceholderItem.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"

IMPLEMENT_DYNCREATE(OzmiraListView, VirtualWorksheet)

OzmiraListView::OzmiraListView() = default;

OzmiraListView::~OzmiraListView() = default;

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
