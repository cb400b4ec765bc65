#pragma once
// Colouring each row of a 3D plot by a numeric value: the sources of the
// values and the mapper that turns a value into its place on a colour scale.

#include "glplot/axes/ScaleEngine.h"
#include "glplot/styles/DataToStyleMapper.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OvPlot {

class ColorData {
public:
  ColorData() = default;
  ColorData(const ColorData&) = default;
  ColorData& operator=(const ColorData&) = default;
  virtual ~ColorData() = default;
  virtual std::string GetColorName() = 0;
  virtual unsigned SizeColorData() const = 0;
  virtual float GetColorValue(unsigned row) const = 0;
  virtual void GetMinMaxValue(float& minimum, float& maximum) const;
  virtual bool HasMissing() const = 0;
};

class VectorColorData : public ColorData {
public:
  VectorColorData(const std::string& name, const std::vector<float>& values) : name_(name), values_(values) {}
  std::string GetColorName() override { return name_; }
  unsigned SizeColorData() const override { return unsigned(values_.size()); }
  // Rows beyond the values repeat them; no values give the missing value.
  float GetColorValue(unsigned row) const override;
  void GetMinMaxValue(float& minimum, float& maximum) const override;
  bool HasMissing() const override;
  void SetData(unsigned index, float value);

private:
  std::string name_;
  std::vector<float> values_;
};

class ColorByDataStyleMapper : public DataToStyleMapper {
public:
  // Orders bins by style, then by fraction with a tolerance of half the
  // percent range.
  struct CompareWithRange {
    double range = 0.01;
    bool operator()(const std::pair<float, unsigned>& a, const std::pair<float, unsigned>& b) const {
      if (a.second != b.second) return a.second < b.second;
      return a.first < b.first - range / 2;
    }
  };
  using ColorStyleMap = std::map<std::pair<float, unsigned>, StylesHolder, CompareWithRange>;

  ColorByDataStyleMapper();
  ColorByDataStyleMapper(const ColorByDataStyleMapper& o);
  ColorByDataStyleMapper& operator=(const ColorByDataStyleMapper&) = delete;
  ~ColorByDataStyleMapper() override;

  void SetColorData(const boost::shared_ptr<ColorData>& data);
  const boost::shared_ptr<ColorData>& GetColorData() const { return data_; }
  unsigned GetBeginColor() const { return begin_; }
  void SetBeginColor(unsigned c) { begin_ = c; }
  unsigned GetEndColor() const { return end_; }
  void SetEndColor(unsigned c) { end_ = c; }
  unsigned GetMissingColor() const { return missing_; }
  void SetMissingColor(unsigned c) { missing_ = c; }
  void SetPercentRange(double r) { percentRange_ = r; }
  void Initialised() { initialised_ = true; }
  void Reset() { initialised_ = false; }
  float GetScaleMin() const { return scaleMin_; }
  float GetScaleMax() const { return scaleMax_; }
  float GetScaleStep() const { return scaleStep_; }
  const ScaleDivision& GetScaleDivision() const { return *division_; }

  void ClearStyles(int types) override;
  unsigned GetObjectColor(unsigned row) const override;
  const GLObject& GetGLObject(unsigned row) const override;
  StylePtr GetDefaultStyle(unsigned row) const override;
  void SetLegend(const boost::shared_ptr<OvLegend>& legend) override;
  void InitFromConfig(const ConfigNode& node) override;
  void SaveToConfig(ConfigNode& node) const override;
  StylesHolder& GetStylesHolder(unsigned row) const override;
  virtual unsigned GetStyleIndex(unsigned row) const;

protected:
  virtual GLCachedObject& GetGLCachedObject(StyleType type, unsigned row, int markedIndex, float size,
                                            bool useDefaultSize) const;

private:
  ColorStyleMap& GetColorStyleMap(unsigned row) const;
  float Fraction(float v) const;

  boost::shared_ptr<ColorData> data_;
  unsigned begin_ = 0x0000FF;
  unsigned end_ = 0xFF0000;
  unsigned missing_ = 0xBEBEBE;
  double percentRange_ = 0.01;
  mutable std::vector<ColorStyleMap> maps_;
  float scaleMin_ = -99.0f;
  float scaleMax_ = -99.0f;
  float scaleStep_ = 0.0f;
  int divisions_ = 6;
  std::unique_ptr<ScaleEngine> engine_;
  std::unique_ptr<ScaleDivision> division_;
  bool initialised_ = false;
};

}  // namespace OvPlot
