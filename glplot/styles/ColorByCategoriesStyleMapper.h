#pragma once
// Colouring each row of a 3D plot by the category a categorizer puts it in:
// the row keeps the shape and size of its symbol style and takes the colour
// of its category.

#include "glplot/styles/DataToStyleMapper.h"

#include <boost/signals2/connection.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace OvPlot {

class DataCategorizer {
public:
  DataCategorizer() = default;
  DataCategorizer(const DataCategorizer&) = default;
  DataCategorizer& operator=(const DataCategorizer&) = default;
  virtual ~DataCategorizer() = default;
  virtual std::string GetDescription() = 0;
  virtual std::string GetLegendTitle() = 0;
  virtual unsigned NumberOfCategories() = 0;
  virtual unsigned GetCategory(unsigned row) = 0;
  virtual std::string GetCategoryName(unsigned category) = 0;
  virtual unsigned GetCategoryColor(unsigned category) = 0;
  virtual std::string GetItemInfo(unsigned) const { return std::string(); }
  virtual bool HasDataValues(unsigned) const { return true; }
  virtual void InitFromConfig(const ConfigNode& node) = 0;
  virtual void SaveToConfig(ConfigNode& node) = 0;
};

class ColorByCategoriesStyleMapper : public DataToStyleMapper {
public:
  ColorByCategoriesStyleMapper() = default;
  ColorByCategoriesStyleMapper(const ColorByCategoriesStyleMapper& o);
  ColorByCategoriesStyleMapper& operator=(const ColorByCategoriesStyleMapper& o);
  ~ColorByCategoriesStyleMapper() override;

  void SetCategorizer(const boost::shared_ptr<DataCategorizer>& c) { categorizer_ = c; }
  boost::shared_ptr<DataCategorizer> GetCategorizer() const { return categorizer_; }

  void ClearStyles(int types) override;
  unsigned GetObjectColor(unsigned row) const override;
  const GLObject& GetGLObject(unsigned row) const override;
  StylePtr GetDefaultStyle(unsigned row) const override;
  void SetLegend(const boost::shared_ptr<OvLegend>& legend) override;
  void InitFromConfig(const ConfigNode& node) override;
  void SaveToConfig(ConfigNode& node) const override;
  StylesHolder& GetStylesHolder(unsigned row) const override;
  // The style a row uses; by default its category.
  virtual unsigned GetStyleIndex(unsigned row) const = 0;

private:
  using Key = std::pair<const SymbolStyle*, float>;
  StylesHolder& GetCategoryStylesHolder(unsigned styleIndex, unsigned category, float size) const;
  void StyleUpdated(const SymbolStyle* style) const;
  float RowSize(unsigned row) const;

  boost::shared_ptr<DataCategorizer> categorizer_;
  mutable std::map<Key, std::vector<StylesHolder>> holders_;
  // One connection per style watched, so every key's style clears its looks.
  mutable std::map<const SymbolStyle*, boost::signals2::scoped_connection> changes_;
};

}  // namespace OvPlot
