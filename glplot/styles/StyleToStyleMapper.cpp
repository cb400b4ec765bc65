/*
 * Finds the drawable object for a row through cached holders, one per style for ordinary rows and
 * one per special index for the others. In the series mapper the row's series number selects both
 * the style and its holder, and BuildObject() gets the two together with marking and size. Holders
 * are made on first use inside const calls, and a style's change signal clears the holder of that
 * style.
 */
#include "glplot/styles/StyleToStyleMapper.h"

#include "glplot/plots/Plot3DData.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/Plot3DStyles.h"
#include "glplot/styles/SymbolStyle.h"
#include "glplot/styles/SymbolStyleLegendItem.h"

namespace OvPlot {

StyleToStyleMapper::StyleToStyleMapper(const StyleToStyleMapper& o)
    : DataToStyleMapper(o), seriesHolders_(o.seriesHolders_), specialHolders_(o.specialHolders_) {}

StyleToStyleMapper& StyleToStyleMapper::operator=(const StyleToStyleMapper& o) {
  if (this != &o) {
    DataToStyleMapper::operator=(o);
    seriesHolders_ = o.seriesHolders_;
    specialHolders_ = o.specialHolders_;
  }
  return *this;
}

StyleToStyleMapper::~StyleToStyleMapper() = default;

// Clears inside the holders without removing them, so references already handed out stay valid.
void StyleToStyleMapper::ClearStyles(int types) {
  for (StylesHolder& h : specialHolders_) h.ClearStyles(types);
  for (auto& [style, h] : seriesHolders_) h.ClearStyles(types);
}

unsigned StyleToStyleMapper::GetObjectColor(unsigned row) const { return GetStyle(row)->GetColor(); }

DataToStyleMapper::StylesHolder& StyleToStyleMapper::GetStylesHolder(unsigned row) const {
  // Index 0 stands for a row without special style, so slot 0 of the vector is not handed out
  // here. Index 3 on a shorter vector resizes it to 4. Growing can move the elements, so do not
  // keep a reference from here across a call for another row.
  const unsigned s = GetSpecialStyleIndex(row);
  if (s == 0) return GetDefaultStylesHolder(row);
  if (specialHolders_.size() <= s) specialHolders_.resize(s + 1);
  return specialHolders_[s];
}

DataToStyleMapper::StylesHolder& StyleToStyleMapper::GetSeriesStylesHolder(unsigned styleIndex) const {
  const StylePtr style = GetStyles()->GetStyleIndex(styleIndex);
  // Keyed by the style's address, not its index, so the holder stays with its style when an
  // earlier entry is erased.
  auto it = seriesHolders_.find(style.get());
  if (it != seriesHolders_.end()) return it->second;
  // Creating and connecting happen together, so a later request finds the holder and does not
  // connect again. The slot captures this, so the connection must not outlive the mapper.
  StylesHolder& holder = seriesHolders_[style.get()];
  holder.SetChangeConnection(
      style->ChangedSignal.connect([this](SymbolStyle* changed) { StyleUpdated(changed); }));
  return holder;
}

void StyleToStyleMapper::StyleUpdated(const SymbolStyle* style) const {
  auto it = seriesHolders_.find(style);
  if (it != seriesHolders_.end()) it->second.ClearStyles(7);
}

const GLObject& StyleToStyleMapper::GetSeriesGLObject(StyleType type, unsigned styleIndex, int markedIndex,
                                                      bool useDefaultSize, float size) const {
  StylesHolder& holder = GetSeriesStylesHolder(styleIndex);
  const StylePtr style = GetStyles()->GetStyleIndex(styleIndex);
  // False just for an explicit size of exactly -99.
  const bool sizeShown = useDefaultSize || size != -99.0f;
  return BuildObject(holder, *style, type, markedIndex, useDefaultSize, size, 0xFFFFFFFF, sizeShown);
}

SeriesToStyleMapper::~SeriesToStyleMapper() = default;

DataToStyleMapper::StylePtr SeriesToStyleMapper::GetDefaultStyle(unsigned row) const {
  // The series number doubles as style index, so the collection needs a style for each series.
  return GetStyles()->GetStyleIndex(data_->GetRealIndex(row).first);
}

DataToStyleMapper::StylesHolder& SeriesToStyleMapper::GetDefaultStylesHolder(unsigned row) const {
  return GetSeriesStylesHolder(data_->GetRealIndex(row).first);
}

const GLObject& SeriesToStyleMapper::GetGLObject(unsigned row) const {
  // GetStyleType() can set markedIndex, so it has to run before the object is requested.
  int markedIndex = -1;
  const StyleType type = GetStyleType(row, markedIndex);
  const unsigned series = data_->GetRealIndex(row).first;
  if (auto sizes = GetSizeMapper()) return GetSeriesGLObject(type, series, markedIndex, false, sizes->GetSize(row));
  return GetSeriesGLObject(type, series, markedIndex, true, 1.0f);
}

void SeriesToStyleMapper::SetLegend(const boost::shared_ptr<OvLegend>& legend) {
  // Emptied first, so a repeated call rebuilds the legend instead of adding its items twice.
  legend->clear();
  legend->SetLegendTitle("");
  const boost::shared_ptr<Plot3DStyles>& styles = GetStyles();
  for (unsigned i = 0; i < styles->size(); ++i) {
    boost::shared_ptr<SymbolStyleLegendItem> item(new SymbolStyleLegendItem(styles->GetStyleIndex(i)));
    // Styles appended for special rows have no series: they keep their title.
    if (i < data_->GetNumSeries()) item->SetText(data_->GetSeriesName(i));
    legend->AddLegendItem(item);
  }
}

}  // namespace OvPlot
