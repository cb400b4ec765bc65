/*
 * Separates the caching of holders from the choice of a row's ordinary style. StyleToStyleMapper
 * deals with special rows itself and asks the derived class for the rest through
 * GetDefaultStylesHolder(). SeriesToStyleMapper answers that from its data, which SetData() must
 * supply before a row is looked up.
 */
#pragma once
// Mappers that draw each row with a symbol style it already owns in the
// plot's style collection, recoloured when marked, haloed when highlighted.
// SeriesToStyleMapper takes the style of the row's data series.

#include "glplot/styles/DataToStyleMapper.h"

#include <unordered_map>
#include <vector>

namespace OvPlot {

class Series3DData;

class StyleToStyleMapper : public DataToStyleMapper {
public:
  StyleToStyleMapper() = default;
  StyleToStyleMapper(const StyleToStyleMapper& o);
  StyleToStyleMapper& operator=(const StyleToStyleMapper& o);
  ~StyleToStyleMapper() override;

  void ClearStyles(int types) override;
  unsigned GetObjectColor(unsigned row) const override;
  StylesHolder& GetStylesHolder(unsigned row) const override;

protected:
  virtual StylesHolder& GetDefaultStylesHolder(unsigned row) const = 0;
  StylesHolder& GetSeriesStylesHolder(unsigned styleIndex) const;
  const GLObject& GetSeriesGLObject(StyleType type, unsigned styleIndex, int markedIndex, bool useDefaultSize,
                                    float size) const;

private:
  void StyleUpdated(const SymbolStyle* style) const;

  // Mutable because const lookups fill both containers on demand; const calls from several threads
  // therefore need outside locking.
  mutable std::unordered_map<const SymbolStyle*, StylesHolder> seriesHolders_;
  mutable std::vector<StylesHolder> specialHolders_;
};

class SeriesToStyleMapper : public StyleToStyleMapper {
public:
  SeriesToStyleMapper() = default;
  // The copy points to the same data object as its source, not to a duplicate.
  SeriesToStyleMapper(const SeriesToStyleMapper& o) = default;
  SeriesToStyleMapper& operator=(const SeriesToStyleMapper& o) = default;
  ~SeriesToStyleMapper() override;

  const GLObject& GetGLObject(unsigned row) const override;
  StylePtr GetDefaultStyle(unsigned row) const override;
  void SetLegend(const boost::shared_ptr<OvLegend>& legend) override;

  // Just swaps the pointer: no holder is cleared and no legend refilled here.
  void SetData(const boost::shared_ptr<Series3DData>& data) { data_ = data; }
  const boost::shared_ptr<Series3DData>& GetData() const { return data_; }

protected:
  StylesHolder& GetDefaultStylesHolder(unsigned row) const override;

private:
  boost::shared_ptr<Series3DData> data_;
};

}  // namespace OvPlot
