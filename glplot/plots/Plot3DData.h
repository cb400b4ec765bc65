#pragma once
// The points of a 3D plot: a flat list numbered from 0, each with x, y, z,
// an optional label and a value title, plus the plot's titles. Series3DData
// keeps them in named series and is at once their symbol styles (one per
// series) and their point labels.

#include "glplot/base/Interval.h"
#include "glplot/plots/Plot3DLabels.h"
#include "glplot/styles/Plot3DStyles.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace OvPlot {

class PlotTitles;
class SymbolStyle;
class VectorTitles;

class Plot3DData {
public:
  Plot3DData() = default;
  Plot3DData(const Plot3DData&) = delete;
  Plot3DData& operator=(const Plot3DData&) = delete;
  virtual ~Plot3DData();

  virtual Plot3DData* copy() const = 0;
  virtual unsigned size() const = 0;
  virtual float GetXVal(unsigned i) const = 0;
  virtual float GetYVal(unsigned i) const = 0;
  virtual float GetZVal(unsigned i) const = 0;
  virtual std::string GetValueTitle(unsigned i) = 0;
  virtual void SetTitles(const boost::shared_ptr<PlotTitles>& titles);
  virtual bool HasAnyLabels() const = 0;
  virtual bool HasLabel(unsigned i) const = 0;
  virtual std::string GetLabel(unsigned i) = 0;
  // False when any coordinate is missing (-99); all three are filled.
  virtual bool GetValue(unsigned i, float& x, float& y, float& z) const;
  // x, y and z ranges; a bound never set stays -99; empty without points.
  virtual std::vector<Interval> GetBoundingRange() const;

  bool empty() const { return size() == 0; }
  void UpdateBoundingRange() const { BoundingRangeChanged(GetBoundingRange()); }
  const boost::shared_ptr<PlotTitles>& GetTitles() const { return titles_; }

  boost::signals2::signal<void(const std::vector<Interval>&)> BoundingRangeChanged;
  boost::signals2::signal<void()> TitlesReplaced;

private:
  boost::shared_ptr<PlotTitles> titles_;
};

class Series3DData : public Plot3DData, public Plot3DStyles, public Plot3DLabels {
public:
  Series3DData();
  // The copy starts without label texts.
  Series3DData(const Series3DData& o);
  Series3DData& operator=(const Series3DData&) = delete;
  ~Series3DData() override;

  Plot3DData* copy() const override { return new Series3DData(*this); }
  unsigned size() const override;
  float GetXVal(unsigned i) const override { return Flat(x_, i); }
  float GetYVal(unsigned i) const override { return Flat(y_, i); }
  float GetZVal(unsigned i) const override { return Flat(z_, i); }
  std::string GetValueTitle(unsigned i) override { return names_[GetRealIndex(i).first]; }
  bool HasAnyLabels() const override { return !labels_.empty(); }
  bool HasLabel(unsigned i) const override;
  std::string GetLabel(unsigned i) override;
  std::vector<Interval> GetBoundingRange() const override;
  virtual boost::shared_ptr<SymbolStyle> GetStyle(unsigned i);
  virtual SymbolStyle* GetStylePointer(unsigned i) const;

  const LabelPtr& GetDefaultLabelStyle(unsigned point) const override;
  OvLabel* GetDefaultLabelStylePointer(unsigned point) const override;

  unsigned GetNumSeries() const { return unsigned(z_.size()); }
  unsigned GetNumPoints(unsigned s) const { return s < z_.size() ? unsigned(z_[s].size()) : 0; }
  void AddSeries(const std::string& name);
  void SetNumSeries(unsigned n);
  void RemoveSeries(unsigned s);
  void SetNumPoints(unsigned s, unsigned n);
  void SetValue(unsigned s, unsigned k, double x, double y, double z);
  void GetValue(unsigned s, unsigned k, double& x, double& y, double& z) const;
  using Plot3DData::GetValue;
  void BeginUpdate() { notify_ = false; }
  void EndUpdate();
  void SetSeriesName(unsigned s, const std::string& name);
  const std::string& GetSeriesName(unsigned s) const { return names_[s]; }
  void SetLabel(unsigned s, unsigned k, const std::string& text) { labels_[{s, k}] = text; }
  void RemoveLabel(unsigned s, unsigned k) { labels_.erase({s, k}); }
  using Plot3DLabels::RemoveLabel;
  std::string GetLabel(unsigned s, unsigned k) const;
  // (series, point within it); (number of series, 0) past the end.
  std::pair<unsigned, unsigned> GetRealIndex(unsigned i) const;
  const boost::shared_ptr<VectorTitles>& GetSeriesTitles() const { return seriesTitles_; }
  Plot3DLabels::iterator label_begin() { return Plot3DLabels::begin(); }
  Plot3DLabels::iterator label_end() { return Plot3DLabels::end(); }
  // Disambiguation: the data's own size and iterators are the points'.
  using Plot3DStyles::begin;
  using Plot3DStyles::end;

private:
  using Lists = std::vector<std::vector<float>>;
  float Flat(const Lists& lists, unsigned i) const;
  void Changed();

  std::vector<std::string> names_;
  Lists x_, y_, z_;
  std::map<std::pair<unsigned, unsigned>, std::string> labels_;
  bool notify_ = true;
  bool changedWhileSuspended_ = false;
  boost::shared_ptr<VectorTitles> seriesTitles_;
};

}  // namespace OvPlot
