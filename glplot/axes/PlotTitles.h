#pragma once
// The texts a plot shows around its data: header, footer and one title per
// axis dimension. Plots ask a titles object instead of computing texts.

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <string>
#include <vector>

namespace OvPlot {

class PlotTitles {
public:
  virtual ~PlotTitles() = default;
  virtual PlotTitles* Copy() const = 0;
  virtual std::string GetAxisTitle(int dimension) = 0;
  virtual std::string GetHeader() = 0;
  virtual std::string GetFooter() = 0;

  // A copy starts with no connections.
  boost::signals2::signal<void()> TitlesChanged;

protected:
  PlotTitles() = default;
  PlotTitles(const PlotTitles&) {}
  PlotTitles& operator=(const PlotTitles&) { return *this; }
};

class VectorTitles : public PlotTitles {
public:
  explicit VectorTitles(int dimensions);
  VectorTitles(const VectorTitles& o);
  PlotTitles* Copy() const override { return new VectorTitles(*this); }
  std::string GetAxisTitle(int dimension) override { return axisTitles_[dimension]; }
  std::string GetHeader() override { return header_; }
  std::string GetFooter() override { return footer_; }
  virtual std::string GetAxisLabel(int dimension, int index) { return labels_[dimension][index]; }
  // False for a dimension beyond the titles' own.
  virtual bool HasAxisLabels(int dimension) const;
  virtual int SizeAxisLabels(int dimension) const { return int(labels_[dimension].size()); }

  void SetHeader(const std::string& text);
  void SetFooter(const std::string& text);
  void SetAxisTitle(int dimension, const std::string& text) { axisTitles_[dimension] = text; }
  void SetAxisLabels(int dimension, const std::vector<std::string>& labels) { labels_[dimension] = labels; }

private:
  std::vector<std::string> axisTitles_;
  std::string header_;
  std::string footer_;
  std::vector<std::vector<std::string>> labels_;
};

// Joins the texts of several titles objects, which it shares.
class CompoundPlotTitles : public PlotTitles {
public:
  CompoundPlotTitles() = default;
  CompoundPlotTitles(const CompoundPlotTitles& o) : PlotTitles(o), children_(o.children_) {}
  CompoundPlotTitles& operator=(const CompoundPlotTitles& o) {
    children_ = o.children_;
    return *this;
  }
  PlotTitles* Copy() const override { return new CompoundPlotTitles(*this); }
  std::string GetAxisTitle(int dimension) override;
  std::string GetHeader() override;
  std::string GetFooter() override;
  virtual void AddPlotTitles(boost::shared_ptr<PlotTitles> titles) { children_.push_back(std::move(titles)); }

private:
  std::vector<boost::shared_ptr<PlotTitles>> children_;
};

}  // namespace OvPlot
