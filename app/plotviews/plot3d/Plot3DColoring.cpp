// Mappers, colour data and categorizers of the 3D plot window.
#include "app/plotviews/plot3d/Plot3DColoring.h"

#include "app/core/CurrentObjects.h"
#include "app/dataseries/ColorObservationData.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/plot3d/DataSeriesPlot3DData.h"
#include "app/project/OzmiraProject.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/SymbolStyleLegendItem.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/window/SystemServices.h"
#include "project/seriestables/ProjectData.h"

namespace {

// Marks a point without a colour value. HasMissing compares with it exactly, so the colour table
// and the returned values must use the very same number.
constexpr float kMissingColorValue = -99.0f;

}  // namespace

unsigned EngineColor(unsigned long c) {
  // Only the low 32 bits count where unsigned long is wider, so a sign-extended -1 still matches
  // the test below.
  c &= 0xFFFFFFFFul;
  // These two values are no ordinary colours here. Both become 0xFFFFFFFF before the swap could
  // cut off their top byte.
  if (c == 0xFF000000ul || c == 0xFFFFFFFFul) return 0xFFFFFFFFu;
  // Exchanges the lowest and third bytes and drops the top one: 0x00112233 becomes 0x00332211.
  return static_cast<unsigned>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

// ---- one style per series ---------------------------------------------------------

ProjectDataStyleMapper::ProjectDataStyleMapper(const boost::shared_ptr<DataSeriesPlot3DData>& data) : data_(data) {}

unsigned ProjectDataStyleMapper::SeriesOfRow(unsigned row) const {
  const int k = data_ ? data_->Columns() : 0;
  // Points run through one Z series after another: with K = 10, row 23 belongs to series 2,
  // counted from 0. Without columns the answer is 0, not a division by zero.
  return k > 0 ? row / static_cast<unsigned>(k) : 0;
}

const OvPlot::GLObject& ProjectDataStyleMapper::GetGLObject(unsigned row) const {
  const unsigned special = GetSpecialStyleIndex(row);
  // A special style index other than 0 takes precedence over the style of the point's series.
  const unsigned index = special != 0 ? special : SeriesOfRow(row);
  int markedIndex = -1;
  const StyleType type = GetStyleType(row, markedIndex);
  if (auto sizes = GetSizeMapper()) return GetSeriesGLObject(type, index, markedIndex, false, sizes->GetSize(row));
  return GetSeriesGLObject(type, index, markedIndex, true, 1.0f);
}

OvPlot::DataToStyleMapper::StylePtr ProjectDataStyleMapper::GetDefaultStyle(unsigned row) const {
  const unsigned index = SeriesOfRow(row);
  // A series without a style gives an empty pointer, so callers must test the result.
  return GetStyles() && index < GetStyles()->size() ? GetStyles()->GetStyleIndex(index) : StylePtr();
}

void ProjectDataStyleMapper::SetLegend(const boost::shared_ptr<OvPlot::OvLegend>& legend) {
  if (!legend) return;
  // The legend is emptied first, or each new colouring would add its entries to the old ones.
  legend->clear();
  legend->SetLegendTitle("");
  const boost::shared_ptr<OvPlot::Plot3DStyles>& styles = GetStyles();
  for (unsigned k = 0; styles && k < styles->size(); ++k) {
    boost::shared_ptr<OvPlot::SymbolStyleLegendItem> item(new OvPlot::SymbolStyleLegendItem(styles->GetStyleIndex(k)));
    // Styles count from 0 and table rows from 1, so style 0 gets the name of row 1, the first Z
    // series.
    item->SetText(data_->VectorName(static_cast<int>(k) + 1).GetString());
    legend->AddLegendItem(item);
  }
  AddRegionStyleInformation(legend);
}

OvPlot::DataToStyleMapper::StylesHolder& ProjectDataStyleMapper::GetDefaultStylesHolder(unsigned row) const {
  return GetSeriesStylesHolder(SeriesOfRow(row));
}

unsigned ProjectDataStyleMapper::GetHighlightColor() const { return EngineColor(GetSysColor(COLOR_HIGHLIGHT)); }

// ---- colour-by values -------------------------------------------------------------

ProjectDataColorData::ProjectDataColorData(ProjectData* plotted, std::unique_ptr<ProjectData> colors)
    : plotted_(plotted), colors_(std::move(colors)) {
  if (colors_ && plotted_ != nullptr) {
    // The colour table's own column positions, whatever its order.
    ColumnIDs ids(colors_->GetColumnIDs());
    if (std::unique_ptr<std::map<int, int>> map = ids.FindIndexMap(plotted_->GetColumnIDs(), true)) columns_ = *map;
  }
  // A plotted column without a partner in the colour table counts as missing, even if the colour
  // table itself has no gaps.
  unmatched_ = plotted_ != nullptr && static_cast<int>(columns_.size()) < plotted_->SizeColumns();
}

ProjectDataColorData::~ProjectDataColorData() = default;

std::string ProjectDataColorData::GetColorName() {
  if (!colors_ || colors_->SizeRows() < 1) return std::string();
  CString name = colors_->GetRowName(1, 1);
  OzmiraProject* project = GetCurrentProject();
  if (project != nullptr) {
    CString prefix;
    // The prefix of the active model is dropped: with model 3, "M3.t[1]" is shown as "t[1]". Names
    // from other models keep theirs, which tells them apart.
    prefix.Format("M%d.", project->GetActiveModelNumber());
    name.Replace(prefix, "");
  }
  return name.GetString();
}

unsigned ProjectDataColorData::SizeColorData() const {
  // This is the number of items, not of points. GetColorValue wraps a point's number to its
  // column, so all Z series share these values.
  return plotted_ != nullptr ? static_cast<unsigned>(plotted_->SizeColumns()) : 0u;
}

float ProjectDataColorData::GetColorValue(unsigned row) const {
  const int k = plotted_ != nullptr ? plotted_->SizeColumns() : 0;
  if (k <= 0 || !colors_ || colors_->SizeRows() < 1) return kMissingColorValue;
  // With K = 10, point 23 looks up plotted column 4, and the map gives the matching column of the
  // colour table, which may be in another order. A column without a match gets the missing value.
  const auto found = columns_.find(static_cast<int>(row % static_cast<unsigned>(k)) + 1);
  if (found == columns_.end() || found->second < 1 || found->second > colors_->SizeColumns()) return kMissingColorValue;
  return colors_->GetData(1, found->second);
}

void ProjectDataColorData::GetMinMaxValue(float& minimum, float& maximum) const {
  // Both limits start at the missing value and keep it if there is no colour row.
  minimum = maximum = kMissingColorValue;
  if (colors_ && colors_->SizeRows() >= 1) colors_->GetMatrix()[1].GetMinMax(minimum, maximum);
}

bool ProjectDataColorData::HasMissing() const {
  if (unmatched_) return true;
  if (!colors_ || colors_->SizeRows() < 1) return true;
  for (int j = 1; j <= colors_->SizeColumns(); ++j)
    if (colors_->GetData(1, j) == kMissingColorValue) return true;
  return false;
}

// ---- colour classes ---------------------------------------------------------------

unsigned ProjectDataCategorizer::NumberOfCategories() {
  return coloring_ != nullptr ? static_cast<unsigned>(coloring_->GetNumberOfCategories()) : 0u;
}

unsigned ProjectDataCategorizer::GetCategory(unsigned row) {
  const int k = plotted_ != nullptr ? plotted_->SizeColumns() : 0;
  if (k <= 0) return 0;
  // PointClasses counts from 0, so no 1 is added here: with K = 10, point 23 reads entry 3.
  // Columns past the end of the list and negative classes fall into category 0.
  const std::size_t column = row % static_cast<unsigned>(k);
  const int c = column < record_.PointClasses.size() ? record_.PointClasses[column] : 0;
  return c >= 0 ? static_cast<unsigned>(c) : 0u;
}

std::string ProjectDataCategorizer::GetCategoryName(unsigned category) {
  return category < record_.ClassNames.size() ? std::string(record_.ClassNames[category].GetString()) : std::string();
}

unsigned ProjectDataCategorizer::GetCategoryColor(unsigned category) {
  // An unknown category gets 0xFFFFFFFF, the same value EngineColor gives for its two special
  // inputs.
  if (coloring_ == nullptr || category >= coloring_->Categories().size()) return 0xFFFFFFFFu;
  return EngineColor(coloring_->Categories()[category].colour);
}

bool ProjectDataCategorizer::HasDataValues(unsigned category) const {
  return category < record_.ClassCounts.size() && record_.ClassCounts[category] > 0;
}

ProjectDataCategoriesMapper::ProjectDataCategoriesMapper(const ColorByClasses& record, ColorObservationData* coloring,
                                                         ProjectData* plotted, OzDataSeries* series)
    : record_(record), plotted_(plotted), series_(series) {
  SetCategorizer(boost::shared_ptr<OvPlot::DataCategorizer>(new ProjectDataCategorizer(record, coloring, plotted)));
}

unsigned ProjectDataCategoriesMapper::GetStyleIndex(unsigned row) const {
  const int k = plotted_ != nullptr ? plotted_->SizeColumns() : 0;
  // The symbol depends on the Z series while the colour comes from the column's class, so an item
  // keeps its colour across all series.
  return k > 0 ? row / static_cast<unsigned>(k) : 0u;
}

// ---- X and Y variables ------------------------------------------------------------

unsigned IntervalCategorizer::GetCategory(unsigned row) {
  if (record_->categories.empty()) return 0;
  // The number wraps at the length of the list itself, not at the table's K. The empty list is
  // ruled out above, as a remainder by 0 is undefined.
  const int c = record_->categories[row % record_->categories.size()];
  return c >= 0 ? static_cast<unsigned>(c) : 0u;
}

std::string IntervalCategorizer::GetCategoryName(unsigned category) {
  return category < record_->names.size() ? record_->names[category] : std::string();
}

unsigned IntervalCategorizer::GetCategoryColor(unsigned category) {
  return category < record_->colors.size() ? record_->colors[category] : 0xFFFFFFFFu;
}

bool IntervalCategorizer::HasDataValues(unsigned category) const {
  return category < record_->counts.size() && record_->counts[category] > 0;
}

// The categorizer works on the address of record_ in this mapper, so it must not be used after the
// mapper is gone.
IntervalCategoriesMapper::IntervalCategoriesMapper(const XYVariableCategories& record)
    : categorizer_(new IntervalCategorizer(&record_)), record_(record) {
  SetCategorizer(categorizer_);
}

unsigned IntervalCategoriesMapper::GetStyleIndex(unsigned) const {
  // The row is ignored and index 0 is always asked for, so the Z series are not told apart by
  // symbol.
  return ColorByCategoriesStyleMapper::GetStyleIndex(0);
}

boost::shared_ptr<IntervalCategoriesMapper> CreateIntervalCategoriesMapper(const OzDataSeries& series,
                                                                           const ProjectData& table) {
  IntervalClasses classes;
  // A null result means the series has no variable blocks, and SetupColoring then falls back to
  // one style per Z series.
  if (!series.GetVariableBlockClasses(table, classes)) return nullptr;
  XYVariableCategories record;
  for (const CString& name : classes.ClassNames) record.names.emplace_back(name.GetString());
  record.categories = classes.PointClasses;
  record.counts = classes.ClassCounts;
  // The colours are taken over bit for bit, without EngineColor, and GetCategoryColor returns them
  // unchanged.
  for (int color : classes.Colors) record.colors.push_back(static_cast<unsigned>(color));
  return boost::shared_ptr<IntervalCategoriesMapper>(new IntervalCategoriesMapper(record));
}
