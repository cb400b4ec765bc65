#pragma once
// The label styles of a plot's point labels, one design for the 2D and the
// 3D plots: which style each point's label takes (the data's default per
// point, or a special style given to a group of points, such as the marked
// ones), the default label font, and their settings. The style type and the
// few things that differ between the two come from the derived class.

#include "glplot/fonts/FontInfo.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OvPlot {

class ConfigNode;

template <class Style>
class PointLabels {
public:
  using LabelPtr = boost::shared_ptr<Style>;
  using Entry = std::pair<LabelPtr, std::string>;
  using Entries = std::vector<Entry>;

  class LabelIteratorBase {
  public:
    virtual ~LabelIteratorBase() = default;
    virtual LabelIteratorBase* Clone() const = 0;
    virtual bool Increment() = 0;
    virtual bool Decrement() = 0;
    virtual LabelPtr Dereference() = 0;
    virtual bool IsEqual(const LabelIteratorBase& other) = 0;
  };

  class LabelsIterator : public LabelIteratorBase {
  public:
    LabelsIterator(const Entries* entries, std::size_t position) : entries_(entries), position_(position) {}
    LabelIteratorBase* Clone() const override { return new LabelsIterator(*this); }
    bool Increment() override {
      ++position_;
      return true;
    }
    bool Decrement() override {
      --position_;
      return true;
    }
    LabelPtr Dereference() override { return (*entries_)[position_].first; }
    bool IsEqual(const LabelIteratorBase& other) override;

  private:
    const Entries* entries_;
    std::size_t position_;
  };

  class iterator {
  public:
    iterator() = default;
    explicit iterator(LabelIteratorBase* impl) : impl_(impl) {}
    iterator(const iterator& o) : impl_(o.impl_ ? o.impl_->Clone() : nullptr) {}
    iterator& operator=(const iterator& o) {
      if (this != &o) impl_.reset(o.impl_ ? o.impl_->Clone() : nullptr);
      return *this;
    }
    iterator& operator++() {
      impl_->Increment();
      return *this;
    }
    iterator& operator--() {
      impl_->Decrement();
      return *this;
    }
    iterator operator++(int) {
      iterator before(*this);
      impl_->Increment();
      return before;
    }
    iterator operator--(int) {
      iterator before(*this);
      impl_->Decrement();
      return before;
    }
    // Throws std::out_of_range on an iterator without implementation.
    LabelPtr operator*() const;
    bool operator==(const iterator& o) const;
    bool operator!=(const iterator& o) const { return !(*this == o); }

  private:
    std::unique_ptr<LabelIteratorBase> impl_;
  };

  static constexpr const char* kDefaultStyleTitle = "DefaultLabelStyle";

  PointLabels(const PointLabels& o);
  PointLabels& operator=(const PointLabels& o);
  virtual ~PointLabels();

  virtual void Init() {}
  virtual void SetNumLabels(unsigned n);
  virtual unsigned AddLabel(const LabelPtr& style, const std::string& title);
  virtual LabelPtr AddLabel(const std::string& name);
  virtual void RemoveLabel(unsigned index);
  virtual const LabelPtr& GetLabelStyleIndex(unsigned index) const { return entries_[index].first; }
  virtual unsigned SizeLabels() const { return unsigned(entries_.size()); }
  virtual const LabelPtr& GetDefaultLabelStyle(unsigned point) const = 0;
  virtual Style* GetDefaultLabelStylePointer(unsigned point) const = 0;

  const std::string& GetConfigNodeName() const { return nodeName_; }
  const std::string& GetTitle(unsigned index) const { return entries_[index].second; }
  const FontInfo& GetDefaultLabelFont() const { return defaultFont_; }
  void SetDefaultLabelFont(const FontInfo& f) { defaultFont_ = f; }
  void SetConfigNode(const ConfigNode& node);
  void SaveToConfig(ConfigNode& node) const;

  const LabelPtr& GetLabelStyle(unsigned point) const;
  Style* GetLabelStylePointer(unsigned point) const;
  unsigned AddSpecialLabels(const std::vector<unsigned>& points);
  void ClearSpecialLabels() { special_.clear(); }
  iterator begin() { return iterator(GetLabelBegin()); }
  iterator end() { return iterator(GetLabelEnd()); }

  boost::signals2::signal<void(LabelPtr)> LabelAdded;
  boost::signals2::signal<void(LabelPtr)> LabelRemoved;

protected:
  explicit PointLabels(const char* nodeName);
  virtual LabelIteratorBase* GetLabelBegin() { return new LabelsIterator(&entries_, 0); }
  virtual LabelIteratorBase* GetLabelEnd() { return new LabelsIterator(&entries_, entries_.size()); }
  // The look of a style that the settings do not hold.
  virtual void SetDefaults(Style& style) const = 0;
  // Only the 3D labels read their default font back from the settings.
  virtual bool ReadsDefaultFont() const { return false; }
  Entries& LabelEntries() { return entries_; }

private:
  void CopyStyles(const PointLabels& o);

  Entries entries_;
  FontInfo defaultFont_;
  std::unique_ptr<ConfigNode> settings_;
  std::string nodeName_;
  std::map<unsigned, unsigned> special_;
};

}  // namespace OvPlot
