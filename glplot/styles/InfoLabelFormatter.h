#pragma once
// The texts of info labels (tool tips and descriptions of data points):
// lines are collected first and then written as plain text or HTML, in a
// brief or a full form.

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <string>
#include <utility>
#include <vector>

namespace OvPlot {

class ColorData;
class Plot2D;
class Plot3D;

class InfoLabelFormatter {
public:
  class InfoLabelData {
  public:
    virtual ~InfoLabelData() = default;
    virtual std::string FormatData(bool full) const;
    // Names come from the data: they are escaped, the markup is fixed.
    virtual std::string FormatHTMLData(bool full) const;

    void AddData(const std::string& text, bool brief) { entries_.emplace_back(text, brief); }
    void AddSeparator(bool brief) { entries_.emplace_back(std::string(), brief); }
    bool IsSeparator(const std::string& text) const { return text.empty(); }
    void MergeData(const InfoLabelData& other);
    void Clear() { entries_.clear(); }
    const std::vector<std::pair<std::string, bool>>& Entries() const { return entries_; }

  private:
    std::vector<std::pair<std::string, bool>> entries_;
  };

  InfoLabelFormatter();
  InfoLabelFormatter(const InfoLabelFormatter&) = delete;
  InfoLabelFormatter& operator=(const InfoLabelFormatter&) = delete;
  virtual ~InfoLabelFormatter();

  virtual void AddIndexVectorData(const Plot2D& plot, const std::vector<unsigned>& indices);
  virtual void AddIndexVectorData(const Plot3D& plot, const std::vector<unsigned>& indices);
  virtual void AddInfoLabelData(const Plot2D& plot, unsigned index, bool brief, bool notify);
  virtual void AddInfoLabelData(const Plot3D& plot, unsigned index, bool brief, bool notify);
  virtual void AddAxisInfoLabelData(const Plot3D& plot, int dimension, unsigned index, bool brief);
  virtual std::string Format(const Plot2D& plot, unsigned index);
  virtual std::string Format(const Plot3D& plot, unsigned index);
  virtual std::string FormatIndexVector(const Plot2D& plot, const std::vector<unsigned>& indices);
  virtual std::string FormatIndexVector(const Plot3D& plot, const std::vector<unsigned>& indices);
  virtual void SetInfoLabelData(const boost::shared_ptr<InfoLabelData>& data) { data_ = data; }

  void Clear() { data_->Clear(); }
  const boost::shared_ptr<InfoLabelData>& GetInfoLabelData() const { return data_; }
  int NumberOfBriefItems() const { return briefItems_; }
  void SetNumberOfBriefItems(int n) { briefItems_ = n; }

  boost::signals2::signal<void(const InfoLabelData&)> InfoLabelDataChanged;

protected:
  template <class Plot>
  void AddIndexVector(const Plot& plot, const std::vector<unsigned>& indices);

private:
  boost::shared_ptr<InfoLabelData> data_;
  int briefItems_ = 1;
};

// Several formatters writing into one label.
class CompoundInfoLabelFormatter : public InfoLabelFormatter {
public:
  void AddFormatter(const boost::shared_ptr<InfoLabelFormatter>& part);
  void AddInfoLabelData(const Plot2D& plot, unsigned index, bool brief, bool notify) override;
  void AddInfoLabelData(const Plot3D& plot, unsigned index, bool brief, bool notify) override;
  void SetInfoLabelData(const boost::shared_ptr<InfoLabelData>& data) override;

private:
  std::vector<boost::shared_ptr<InfoLabelFormatter>> parts_;
};

// Adds the value a 3D point is coloured by.
class ColorDataInfoLabelFormatter : public InfoLabelFormatter {
public:
  explicit ColorDataInfoLabelFormatter(const boost::shared_ptr<ColorData>& colors) : colors_(colors) {}
  using InfoLabelFormatter::AddInfoLabelData;
  void AddInfoLabelData(const Plot3D& plot, unsigned index, bool brief, bool notify) override;

private:
  boost::shared_ptr<ColorData> colors_;
};

// A float as the default output stream writes it, in the classic locale.
std::string InfoNumber(float v);

// The tooltip line naming what a point is coloured by and its value there.
std::string ColoringInfoLine(ColorData& colors, unsigned index);

}  // namespace OvPlot
