#include "glplot/styles/ColorByCategoriesStyleMapper.h"

#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/ColorLegendItems.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/Plot3DStyles.h"
#include "glplot/styles/SymbolStyle.h"

namespace OvPlot {

unsigned ColorByCategoriesStyleMapper::GetStyleIndex(unsigned row) const { return categorizer_->GetCategory(row); }

ColorByCategoriesStyleMapper::ColorByCategoriesStyleMapper(const ColorByCategoriesStyleMapper& o)
    : DataToStyleMapper(o), categorizer_(o.categorizer_) {
  for (const auto& [key, list] : o.holders_) holders_[key].resize(list.size());
}

ColorByCategoriesStyleMapper& ColorByCategoriesStyleMapper::operator=(const ColorByCategoriesStyleMapper& o) {
  if (this == &o) return *this;
  DataToStyleMapper::operator=(o);
  categorizer_ = o.categorizer_;
  holders_.clear();
  changes_.clear();
  for (const auto& [key, list] : o.holders_) holders_[key].resize(list.size());
  return *this;
}

ColorByCategoriesStyleMapper::~ColorByCategoriesStyleMapper() = default;

float ColorByCategoriesStyleMapper::RowSize(unsigned row) const {
  if (auto sizes = GetSizeMapper()) return sizes->GetSize(row);
  return 1.0f;
}

DataToStyleMapper::StylePtr ColorByCategoriesStyleMapper::GetDefaultStyle(unsigned row) const {
  const boost::shared_ptr<Plot3DStyles>& styles = GetStyles();
  const unsigned index = GetStyleIndex(row);
  if (!styles || index >= styles->size()) return StylePtr();
  return styles->GetStyleIndex(index);
}

unsigned ColorByCategoriesStyleMapper::GetObjectColor(unsigned row) const {
  return categorizer_->GetCategoryColor(categorizer_->GetCategory(row));
}

DataToStyleMapper::StylesHolder& ColorByCategoriesStyleMapper::GetCategoryStylesHolder(unsigned styleIndex,
                                                                                      unsigned category,
                                                                                      float size) const {
  const boost::shared_ptr<Plot3DStyles>& styles = GetStyles();
  SymbolStyle* style = styles && styleIndex < styles->size() ? styles->GetStyleIndex(styleIndex).get() : nullptr;
  const Key key(style, size);
  auto it = holders_.find(key);
  if (it == holders_.end()) {
    it = holders_.emplace(key, std::vector<StylesHolder>(categorizer_->NumberOfCategories() + 1)).first;
    if (style && !changes_.count(style))
      changes_[style] = style->ChangedSignal.connect([this](SymbolStyle* s) { StyleUpdated(s); });
  }
  // The categorizer may have grown since the list was made.
  if (it->second.size() <= category) it->second.resize(size_t(category) + 1);
  return it->second[category];
}

DataToStyleMapper::StylesHolder& ColorByCategoriesStyleMapper::GetStylesHolder(unsigned row) const {
  const unsigned category = categorizer_->GetCategory(row);
  unsigned s = GetSpecialStyleIndex(row);
  if (s == 0) s = GetStyleIndex(row);
  return GetCategoryStylesHolder(s, category, RowSize(row));
}

const GLObject& ColorByCategoriesStyleMapper::GetGLObject(unsigned row) const {
  int markedIndex = -1;
  const StyleType type = GetStyleType(row, markedIndex);
  const unsigned category = categorizer_->GetCategory(row);
  const bool useDefaultSize = !GetSizeMapper();
  const float size = RowSize(row);
  StylesHolder& holder = GetStylesHolder(row);
  const StylePtr style = GetStyle(row);
  if (!style) return holder.GetCachedObject(type, markedIndex, useDefaultSize, size);
  return BuildObject(holder, *style, type, markedIndex, useDefaultSize, size, categorizer_->GetCategoryColor(category),
                     true);
}

void ColorByCategoriesStyleMapper::ClearStyles(int types) {
  for (auto& entry : holders_)
    for (StylesHolder& h : entry.second) h.ClearStyles(types);
}

void ColorByCategoriesStyleMapper::StyleUpdated(const SymbolStyle* style) const {
  for (auto& entry : holders_)
    if (entry.first.first == style)
      for (StylesHolder& h : entry.second) h.ClearStyles(7);
}

void ColorByCategoriesStyleMapper::SetLegend(const boost::shared_ptr<OvLegend>& legend) {
  if (!legend || !categorizer_) return;
  const unsigned n = categorizer_->NumberOfCategories();
  legend->clear();
  legend->SetLegendTitle(categorizer_->GetLegendTitle());
  for (unsigned i = 0; i < n; ++i) {
    if (!categorizer_->HasDataValues(i)) continue;
    auto item = boost::shared_ptr<ColorLegendItem>(new ColorLegendItem);
    legend->AddLegendItem(item);
    item->SetText(categorizer_->GetCategoryName(i));
    item->SetItemColor(categorizer_->GetCategoryColor(i));
  }
  AddRegionStyleInformation(legend);
}

void ColorByCategoriesStyleMapper::InitFromConfig(const ConfigNode& node) {
  DataToStyleMapper::InitFromConfig(node);
  if (categorizer_ && node.HasChild("Categorizer")) categorizer_->InitFromConfig(node.GetChild("Categorizer"));
}

void ColorByCategoriesStyleMapper::SaveToConfig(ConfigNode& node) const {
  DataToStyleMapper::SaveToConfig(node);
  if (!categorizer_) return;
  ConfigNode child = GetOrAddChild(node, "Categorizer");
  categorizer_->SaveToConfig(child);
}

}  // namespace OvPlot
