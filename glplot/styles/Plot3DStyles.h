/*
 * Holds styles as ordered pairs of shared style and entry name, addressed by position, and lets
 * callers loop over them without knowing the container. begin() and end() wrap the raw iterators
 * made by the virtual GetSymbolBegin() and GetSymbolEnd(), so a derived collection can offer
 * another kind of walk through the same public loop. Series3DStyleIterator is one such walk, by
 * index into an entry vector. Each signal passes on the style concerned.
 */
#pragma once
// The ordered symbol styles of a 3D plot (its series, or its regions). New
// styles come from the plot settings when they hold one, else from the
// default style table in turn. Listeners hear of additions, removals and
// retitling.

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>
#include <boost/signals2/trackable.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OvPlot {

class ConfigNode;
class SymbolStyle;
struct DefaultStyles;

class Plot3DStyles : public boost::signals2::trackable {
public:
  using StylePtr = boost::shared_ptr<SymbolStyle>;
  using Entry = std::pair<StylePtr, std::string>;
  using Entries = std::vector<Entry>;

  // Polymorphic half of the iterator. Clone() hands out a raw pointer that the iterator receiving
  // it owns and deletes.
  class SymbolIteratorBase {
  public:
    virtual ~SymbolIteratorBase() = default;
    virtual SymbolIteratorBase* Clone() const = 0;
    virtual void Increment() = 0;
    virtual void Decrement() = 0;
    virtual StylePtr Dereference() const = 0;
    virtual bool IsEqual(const SymbolIteratorBase& other) const = 0;
  };

  class iterator {
  public:
    iterator() = default;
    explicit iterator(SymbolIteratorBase* impl) : impl_(impl) {}
    // Deep copy, so stepping one iterator leaves its copies where they are. An iterator without
    // implementation copies as another empty one.
    iterator(const iterator& o) : impl_(o.impl_ ? o.impl_->Clone() : nullptr) {}
    iterator& operator=(const iterator& o);
    ~iterator() = default;
    iterator& operator++();
    iterator& operator--();
    iterator operator++(int);
    iterator operator--(int);
    // Throws std::out_of_range on an iterator without implementation.
    StylePtr operator*() const;
    bool operator==(const iterator& o) const;
    bool operator!=(const iterator& o) const { return !(*this == o); }

  private:
    std::unique_ptr<SymbolIteratorBase> impl_;
  };

  static constexpr const char* kDefaultEntryName = "DefaultSymbolStyle";

  Plot3DStyles();
  // Declared by hand because neither the signals nor the unique_ptr member can be copied, which
  // rules out a defaulted copy.
  Plot3DStyles(const Plot3DStyles& o);
  Plot3DStyles& operator=(const Plot3DStyles& o);
  // Not defined here: ConfigNode is only declared at this point, and settings_ needs the complete
  // type to delete it.
  virtual ~Plot3DStyles();

  virtual SymbolIteratorBase* GetSymbolBegin() const;
  virtual SymbolIteratorBase* GetSymbolEnd() const;

  unsigned size() const { return unsigned(entries_.size()); }
  // No bounds check: index must be below size(). The result shares ownership, so a style fetched
  // here stays alive after its entry is erased.
  StylePtr GetStyleIndex(unsigned index) const { return entries_[index].first; }
  const std::string& GetEntryName(unsigned index) const { return entries_[index].second; }
  iterator begin() const { return iterator(GetSymbolBegin()); }
  iterator end() const { return iterator(GetSymbolEnd()); }

  void SetConfigNodeName(const std::string& name) { nodeName_ = name; }
  const std::string& GetConfigNodeName() const { return nodeName_; }
  void SetDefaultScale(float scale) { defaultScale_ = scale; }
  float GetDefaultScale() const { return defaultScale_; }
  void SetDetails(int details) { details_ = details; }
  int GetLastStyleIndex() const { return lastStyleIndex_; }

  void SetConfigNode(const ConfigNode& node);
  unsigned AddStyle(const StylePtr& style, const std::string& name);
  StylePtr AddStyleFromDefaultStyle(const std::string& title, const DefaultStyles& defaults, const std::string& name);
  StylePtr AddStyle(const std::string& title, const std::string& name);
  void SetStyleTitle(unsigned index, const std::string& title);
  void erase(unsigned index);
  void clear();
  void resize(unsigned count);
  void SaveToConfig(ConfigNode& node) const;
  void ClearStyleCache() const;

  boost::signals2::signal<void(StylePtr)> SymbolChangedSignal;
  boost::signals2::signal<void(StylePtr)> SymbolAddedSignal;
  boost::signals2::signal<void(StylePtr)> SymbolRemovedSignal;

protected:
  const Entries& GetEntries() const { return entries_; }

private:
  void UpdateLastStyleIndex();
  void CopyEntries(const Plot3DStyles& o);

  Entries entries_;
  std::unique_ptr<ConfigNode> settings_;
  float defaultScale_ = 0.06f;
  int lastStyleIndex_ = 1;
  std::string nodeName_ = "DefaultSymbolStyles";
  int details_ = 15;
};

// Walks an entry vector by position.
class Series3DStyleIterator : public Plot3DStyles::SymbolIteratorBase {
public:
  // Keeps the vector's address, not a copy, so the vector must outlive the iterator. As an index
  // the position survives a reallocation, but erasing an entry at or before it makes it refer to
  // the following one.
  Series3DStyleIterator(const Plot3DStyles::Entries& entries, std::size_t position)
      : entries_(&entries), position_(position) {}
  SymbolIteratorBase* Clone() const override { return new Series3DStyleIterator(*this); }
  void Increment() override { ++position_; }
  // The position is unsigned, so stepping back from 0 would wrap to the largest size_t: call this
  // only from a later position.
  void Decrement() override { --position_; }
  Plot3DStyles::StylePtr Dereference() const override;
  bool IsEqual(const SymbolIteratorBase& other) const override;

private:
  const Plot3DStyles::Entries* entries_;
  std::size_t position_;
};

}  // namespace OvPlot
