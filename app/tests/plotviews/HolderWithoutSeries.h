#pragma once
// A view that marks observations but holds no series of its own, as the
// dataset list does: what it says of a marking change names no kind.
#include "app/dataseries/OzDataSeriesHolder.h"

namespace plotviewstest {

class HolderWithoutSeries : public OzDataSeriesHolder {
public:
  void SetDataSeries(OzDataSeries*) override {}
  OzDataSeries* GetDataSeries() override { return nullptr; }
  void Refresh() override {}
  void Close() override {}
  bool SaveToPlaceholder(PlaceholderItem*) override { return true; }
  void SetReportState(int) override {}
  int GetReportState() override { return 0; }
  void SetTitle(const char*) override {}
  void GetTitle(CString&) override {}
};

}  // namespace plotviewstest
