#include <memory>

#include "app/core/CurrentDocument.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/lists/OzmiraListView.h"
#include "app/report/OzmiraReportHelper.h"
#include "app/report/ReportView.h"
#include "reportgen/PlaceholderItem.h"

bool OzmiraReportHelper::AddActiveViewToReport() {
  OzDataSeriesHolder* holder = GetActiveDataSeriesHolder();
  if (holder == nullptr) return false;
  PlaceholderItem item;
  if (!holder->SaveToPlaceholder(&item)) return false;
  // The picture (or the list table) is made from the stored definition, by
  // the same road a report generation takes, so that the report shows what
  // a later update of it would show.
  item.SetContents(Instance()->OnUpdatePlaceholder(item));
  const bool list = dynamic_cast<OzmiraListView*>(holder) != nullptr;
  if (auto* report = dynamic_cast<ReportView*>(ShowReportPage())) {
    if (list) report->BeginInsertList(item);
    else report->BeginInsertPlot(item);
  }
  holder->SetReportState(2);
  return true;
}
