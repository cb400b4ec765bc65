/*
 * Keeps an ordered list of named symbol styles and tells listeners about additions, title changes
 * and removals. A new style takes its look from the stored settings if they hold a matching entry,
 * otherwise from a row of default styles. Unnamed styles all share kDefaultEntryName and are told
 * apart by their order, which lastStyleIndex_ tracks from one addition to the next. SaveToConfig
 * writes them back in that same order. The iterators wrap a cloneable implementation that works by
 * position.
 */
#include "glplot/styles/Plot3DStyles.h"

#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/SymbolStyle.h"

#include <stdexcept>

namespace OvPlot {

// ---- iterator --------------------------------------------------------------------

Plot3DStyles::iterator& Plot3DStyles::iterator::operator=(const iterator& o) {
  // Cloning gives each iterator its own position, so stepping one does not move the other.
  if (this != &o) impl_.reset(o.impl_ ? o.impl_->Clone() : nullptr);
  return *this;
}

// An empty iterator ignores the step; only dereferencing it throws.
Plot3DStyles::iterator& Plot3DStyles::iterator::operator++() {
  if (impl_) impl_->Increment();
  return *this;
}

Plot3DStyles::iterator& Plot3DStyles::iterator::operator--() {
  if (impl_) impl_->Decrement();
  return *this;
}

Plot3DStyles::iterator Plot3DStyles::iterator::operator++(int) {
  iterator before(*this);
  ++*this;
  return before;
}

Plot3DStyles::iterator Plot3DStyles::iterator::operator--(int) {
  iterator before(*this);
  --*this;
  return before;
}

Plot3DStyles::StylePtr Plot3DStyles::iterator::operator*() const {
  if (!impl_) throw std::out_of_range("SymbolStyle iterator out of range");
  return impl_->Dereference();
}

// Two empty iterators are equal, and an empty one differs from any other.
bool Plot3DStyles::iterator::operator==(const iterator& o) const {
  if (!impl_ || !o.impl_) return !impl_ && !o.impl_;
  return impl_->IsEqual(*o.impl_);
}

Plot3DStyles::StylePtr Series3DStyleIterator::Dereference() const {
  // Past either end there is nothing to give; an exception beats a stray read.
  if (position_ >= entries_->size()) throw std::out_of_range("SymbolStyle iterator out of range");
  return (*entries_)[position_].first;
}

// Only kind and position are compared, not the list behind them, so compare iterators of the same
// collection.
bool Series3DStyleIterator::IsEqual(const SymbolIteratorBase& other) const {
  const auto* o = dynamic_cast<const Series3DStyleIterator*>(&other);
  return o && o->position_ == position_;
}

// ---- collection ------------------------------------------------------------------

Plot3DStyles::Plot3DStyles() = default;

// Styles are copied one by one, so later changes stay separate. The settings node is not taken
// over; until SetConfigNode is called, new styles in the copy come from the defaults.
Plot3DStyles::Plot3DStyles(const Plot3DStyles& o)
    : boost::signals2::trackable(),
      defaultScale_(o.defaultScale_),
      lastStyleIndex_(o.lastStyleIndex_),
      nodeName_(o.nodeName_),
      details_(o.details_) {
  CopyEntries(o);
}

Plot3DStyles& Plot3DStyles::operator=(const Plot3DStyles& o) {
  // Without this test, clearing entries_ would empty the source before it is copied.
  if (this == &o) return *this;
  defaultScale_ = o.defaultScale_;
  lastStyleIndex_ = o.lastStyleIndex_;
  nodeName_ = o.nodeName_;
  details_ = o.details_;
  entries_.clear();
  CopyEntries(o);
  return *this;
}

Plot3DStyles::~Plot3DStyles() = default;

void Plot3DStyles::CopyEntries(const Plot3DStyles& o) {
  entries_.reserve(o.entries_.size());
  // A null style stays null and keeps its name.
  for (const auto& e : o.entries_) entries_.emplace_back(StylePtr(e.first ? e.first->Copy() : nullptr), e.second);
}

Plot3DStyles::SymbolIteratorBase* Plot3DStyles::GetSymbolBegin() const {
  return new Series3DStyleIterator(entries_, 0);
}

// The end is the position equal to the entry count, which Dereference refuses with an exception.
Plot3DStyles::SymbolIteratorBase* Plot3DStyles::GetSymbolEnd() const {
  return new Series3DStyleIterator(entries_, entries_.size());
}

// Narrows to the child called nodeName_ when there is one, otherwise keeps the node itself. The
// name therefore has to be set before this call.
void Plot3DStyles::SetConfigNode(const ConfigNode& node) {
  if (!nodeName_.empty() && node.HasChild(nodeName_))
    settings_ = std::make_unique<ConfigNode>(node.GetChild(nodeName_));
  else
    settings_ = std::make_unique<ConfigNode>(node);
}

// The style must not be null, and it takes on the collection's default scale. The signal follows
// the insertion, so listeners already find the style in the list. Names are not checked for
// duplicates.
unsigned Plot3DStyles::AddStyle(const StylePtr& style, const std::string& name) {
  style->SetScale(defaultScale_);
  entries_.emplace_back(style, name);
  SymbolAddedSignal(style);
  return unsigned(entries_.size() - 1);
}

Plot3DStyles::StylePtr Plot3DStyles::AddStyleFromDefaultStyle(const std::string& title,
                                                              const DefaultStyles& defaults,
                                                              const std::string& name) {
  StylePtr style(new SymbolStyle);
  style->SetDetails(details_);
  style->SetTitle(title);
  const bool haveSettings = settings_ && settings_->IsValid();
  bool stored = false;
  if (haveSettings) stored = settings_->HasChild(name.empty() ? kDefaultEntryName : name);
  std::string entryName = name.empty() ? kDefaultEntryName : name;
  if (!stored) {
    style->SetStyleFromDefaultStyle(defaults);
  } else if (!name.empty()) {
    style->InitFromConfig(settings_->GetChild(name));
  } else {
    // Finds the stored default entry whose place, counted from 1, equals lastStyleIndex_. With
    // three such entries and an index of 2 the second is read and the index becomes 3; at index 4
    // none matches and the default style is used.
    int count = 0;
    bool found = false;
    for (auto it = settings_->BeginNodes(); it != settings_->EndNodes(); ++it) {
      if (it->GetName() != kDefaultEntryName) continue;
      if (++count == lastStyleIndex_) {
        style->InitFromConfig(*it);
        ++lastStyleIndex_;
        found = true;
        break;
      }
    }
    if (!found) style->SetStyleFromDefaultStyle(defaults);
  }
  AddStyle(style, entryName);
  return style;
}

Plot3DStyles::StylePtr Plot3DStyles::AddStyle(const std::string& title, const std::string& name) {
  // Starts again at the first row once every row of the table has been used.
  return AddStyleFromDefaultStyle(title, DefaultStyleTable[size() % kDefaultStyleCount], name);
}

void Plot3DStyles::SetStyleTitle(unsigned index, const std::string& title) {
  if (index >= size()) return;
  entries_[index].first->SetTitle(title);
  SymbolChangedSignal(entries_[index].first);
}

void Plot3DStyles::erase(unsigned index) {
  if (index >= size()) return;
  // Worked out before the removal, which changes size().
  const bool last = index + 1 == size();
  // Sent while the style is still in the list.
  SymbolRemovedSignal(entries_[index].first);
  entries_.erase(entries_.begin() + index);
  if (last) UpdateLastStyleIndex();
}

void Plot3DStyles::clear() {
  // Listeners must not add or remove styles here, as that would invalidate the running loop.
  for (const auto& e : entries_) SymbolRemovedSignal(e.first);
  entries_.clear();
  // The next unnamed style reads the first stored default entry again.
  lastStyleIndex_ = 1;
}

void Plot3DStyles::resize(unsigned count) {
  while (size() < count) AddStyle(std::string(), std::string());
  if (size() > count) {
    // Announces removals from the end backwards: going from 5 to 3 reports index 4, then 3. The
    // entries are cut only afterwards.
    for (unsigned i = size(); i-- > count;) SymbolRemovedSignal(entries_[i].first);
    entries_.resize(count);
    UpdateLastStyleIndex();
  }
}

void Plot3DStyles::SaveToConfig(ConfigNode& node) const {
  ConfigNode own = GetOrAddChild(node, nodeName_);
  // The default entries share one name, so they are gathered first and matched by order. With two
  // present and three such styles, the first two are reused and a third is added.
  std::vector<ConfigNode> defaults;
  for (auto it = own.BeginNodes(); it != own.EndNodes(); ++it)
    if (it->GetName() == kDefaultEntryName) defaults.push_back(*it);
  std::size_t used = 0;
  for (const auto& e : entries_) {
    // An entry without a name has no node to go to and is not saved.
    if (e.second.empty() || !e.first) continue;
    ConfigNode target;
    if (e.second == kDefaultEntryName)
      target = used < defaults.size() ? defaults[used++] : own.AddChild(kDefaultEntryName);
    else
      target = GetOrAddChild(own, e.second);
    e.first->SaveToConfig(target);
  }
}

void Plot3DStyles::ClearStyleCache() const {
  for (const auto& e : entries_)
    if (e.first) e.first->ClearCache();
}

// The index counts from 1, so it is one more than the number of default entries in the list: two
// of them make the third stored entry the next to be read.
void Plot3DStyles::UpdateLastStyleIndex() {
  int n = 0;
  for (const auto& e : entries_)
    if (e.second == kDefaultEntryName) ++n;
  lastStyleIndex_ = 1 + n;
}

}  // namespace OvPlot
