// The 3D plot window's points from its data series.
#include "app/plotviews/plot3d/DataSeriesPlot3DData.h"

#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/plot3d/Plot3DTitles.h"
#include "app/projectdata/OzProjectData.h"
#include "numeric/containers/NCDataVector.h"
#include "project/seriesselection/ProjectDataUtilities.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"

namespace {

constexpr float kMissing3D = -99.0f;

}  // namespace

bool GetSeriesModelPrefix(const OzDataSeries& series, CString& prefix) { return series.GetModelName(prefix); }

// Sets the view type before Refresh, which asks the series for its table. This changes the
// caller's series, as it is shared and not copied. Throws for a null series or one without a
// table, so a finished object starts out with a table.
DataSeriesPlot3DData::DataSeriesPlot3DData(const std::shared_ptr<OzDataSeries>& series) : series_(series) {
  if (!series_) throw Exception("Unable to create data.");
  series_->ViewType = OzDataSeries::Scatter3D;
  Refresh();
}

DataSeriesPlot3DData::~DataSeriesPlot3DData() = default;

// The copy gets its own series object and builds its own table, so this can throw like the
// constructor. The caller owns the result.
OvPlot::Plot3DData* DataSeriesPlot3DData::copy() const {
  return new DataSeriesPlot3DData(std::make_shared<OzDataSeries>(*series_));
}

int DataSeriesPlot3DData::Columns() const { return table_ ? table_->SizeColumns() : 0; }

// The last two rows hold x and y, and each row before them is one plotted series. Two rows or
// fewer give 0, never a negative count.
int DataSeriesPlot3DData::ZSeriesCount() const { return table_ && table_->SizeRows() > 2 ? table_->SizeRows() - 2 : 0; }

// Points are numbered series by series: 4 rows of 5 columns make 2 series and 10 points, 0 to 4 in
// row 1 and 5 to 9 in row 2.
unsigned DataSeriesPlot3DData::size() const { return static_cast<unsigned>(ZSeriesCount() * Columns()); }

// Point numbers start at 0, table rows and columns at 1. With 5 columns, point 7 reads column 7 %
// 5 + 1 = 3. The test of k comes first because it also covers a missing table and keeps the
// remainder from dividing by zero.
float DataSeriesPlot3DData::Value(int row, unsigned i) const {
  const int k = Columns();
  if (k <= 0 || i >= size() || row < 1 || row > table_->SizeRows()) return kMissing3D;
  return table_->GetData(row, static_cast<int>(i % k) + 1);
}

// The row is the same for all series, so with 5 columns points 2 and 7 share their x, and likewise
// their y.
float DataSeriesPlot3DData::GetXVal(unsigned i) const { return Value(xRow_, i); }

float DataSeriesPlot3DData::GetYVal(unsigned i) const { return Value(yRow_, i); }

float DataSeriesPlot3DData::GetZVal(unsigned i) const {
  const int k = Columns();
  // With 5 columns, point 7 lies in row 1 + 7 / 5 = 2.
  return k > 0 ? Value(firstZRow_ + static_cast<int>(i / k), i) : kMissing3D;
}

// Writes all three values even when it returns false; a missing one then holds the missing value.
bool DataSeriesPlot3DData::GetValue(unsigned i, float& x, float& y, float& z) const {
  x = GetXVal(i);
  y = GetYVal(i);
  z = GetZVal(i);
  return x != kMissing3D && y != kMissing3D && z != kMissing3D;
}

std::string DataSeriesPlot3DData::GetValueTitle(unsigned i) {
  const int k = Columns();
  if (k <= 0 || i >= size()) return std::string();
  return table_->GetRowName(firstZRow_ + static_cast<int>(i / k), 1).GetString();
}

// Kind 1 wins when the series has both kinds. It selects the observation labels and kind 2 the
// variable labels; 0 means no labels.
int DataSeriesPlot3DData::SeriesKind() const {
  if (series_->HasSeriesOfKind(1)) return 1;
  if (series_->HasSeriesOfKind(2)) return 2;
  return 0;
}

int DataSeriesPlot3DData::FirstSource() const {
  return series_->Predictions.empty() ? 0 : series_->Predictions.front();
}

bool DataSeriesPlot3DData::HasAnyLabels() const {
  const int kind = SeriesKind();
  return kind != 0 && series_->GetLabelColumn(kind == 1) > 0;
}

bool DataSeriesPlot3DData::HasLabel(unsigned i) const {
  const int k = Columns();
  if (k <= 0 || i >= size()) return false;
  const int kind = SeriesKind();
  int column = kind != 0 ? series_->GetLabelColumn(kind == 1) : -1;
  return series_->IsPointInSelection(static_cast<int>(i % k) + 1, FirstSource(), 0, kind == 2, column);
}

std::string DataSeriesPlot3DData::GetLabel(unsigned i) {
  const int k = Columns();
  const int kind = SeriesKind();
  if (k <= 0 || i >= size() || kind == 0) return std::string();
  int column = series_->GetLabelColumn(kind == 1);
  const LabelChoice& limit = kind == 1 ? series_->ObservationLabelChoice : series_->VariableLabelChoice;
  const int c = static_cast<int>(i % k) + 1;
  // The answer is not used, so a point outside the selection can still get a text here. HasLabel
  // is what tells whether to show it.
  series_->IsPointInSelection(c, FirstSource(), 0, kind == 2, column);
  if (column <= 0 || column > table_->SizeColumnAliases()) return std::string();
  const CString text = series_->GetTitleText(table_->GetColumnName(c, column));
  return ApplyLabelLimit(text, limit).GetString();
}

// Gives x, y and z in that order, with z spanning all plotted rows: 2 to 5 and -1 to 3 give -1 to
// 5. Rows without values are passed over, as their missing value would otherwise pull the minimum
// down to -99. Without a table the list is empty.
std::vector<OvPlot::Interval> DataSeriesPlot3DData::GetBoundingRange() const {
  std::vector<OvPlot::Interval> out;
  if (!table_ || table_->SizeRows() < 1) return out;
  const auto rowRange = [this](int row) {
    float low = kMissing3D, high = kMissing3D;
    if (row >= 1 && row <= table_->SizeRows()) table_->GetMatrix()[row].GetMinMax(low, high);
    return OvPlot::Interval(low, high);
  };
  out.push_back(rowRange(xRow_));
  out.push_back(rowRange(yRow_));
  float low = kMissing3D, high = kMissing3D;
  for (int row = firstZRow_; row < firstZRow_ + ZSeriesCount(); ++row) {
    const OvPlot::Interval r = rowRange(row);
    if (r.min != kMissing3D && (low == kMissing3D || r.min < low)) low = r.min;
    if (r.max != kMissing3D && (high == kMissing3D || r.max > high)) high = r.max;
  }
  out.emplace_back(low, high);
  return out;
}

// Each point uses style 0, the single label style that Refresh sets up.
const OvPlot::Plot3DLabels::LabelPtr& DataSeriesPlot3DData::GetDefaultLabelStyle(unsigned) const {
  return GetLabelStyleIndex(0);
}

OvPlot::OvLabel* DataSeriesPlot3DData::GetDefaultLabelStylePointer(unsigned point) const {
  return GetDefaultLabelStyle(point).get();
}

const NCProject* DataSeriesPlot3DData::GetProject() const { return table_ ? table_->GetProject() : nullptr; }

// Takes ownership of the series. The points stay those of the former table until Refresh runs.
void DataSeriesPlot3DData::SetDataSeries(OzDataSeries* series) { series_.reset(series); }

void DataSeriesPlot3DData::Refresh() {
  std::shared_ptr<ProjectData> table;
  series_->GetGroupData(table, 0, 0, false, true);
  // Thrown before any member changes, so a failed refresh keeps the former table.
  if (!table) throw Exception("Unable to create data.");
  table_ = table;
  xRow_ = table_->SizeRows();
  yRow_ = table_->SizeRows() - 1;
  firstZRow_ = 1;
  SetNumLabels(1);
  // The titles get plain pointers to the table and the series, so they are made anew whenever the
  // table is replaced.
  SetTitles(boost::shared_ptr<OvPlot::PlotTitles>(new DataSeriesPlot3DTitles(table_.get(), series_.get())));
  UpdateBoundingRange();
}

CString DataSeriesPlot3DData::VectorName(int row) const {
  if (!table_ || row < 1 || row > table_->SizeRows()) return CString();
  CString prefix;
  const bool strip = GetSeriesModelPrefix(*series_, prefix);
  return ProjectDataUtilities::GetProjectVectorName(table_.get(), strip, prefix, row, 1);
}

void DataSeriesPlot3DData::UpdateStyles() {
  const unsigned m = static_cast<unsigned>(ZSeriesCount());
  // Read once, before styles are added, because the last loop needs the former count. With 1 style
  // and 3 series, rows 2 and 3 get new styles already titled, and only style 0 is retitled from
  // row 1. With 5 styles and 3 series, two are dropped and three retitled.
  const unsigned n = Plot3DStyles::size();
  if (n >= m) {
    resize(m);
  } else {
    for (unsigned k = n + 1; k <= m; ++k) AddStyle(VectorName(static_cast<int>(k)).GetString(), "");
  }
  for (unsigned k = 1; k <= m && k <= n; ++k) SetStyleTitle(k - 1, VectorName(static_cast<int>(k)).GetString());
}
