/*
 * Keeps a list of styles with their titles and, in special_, a map from point numbers to positions
 * in that list. A style lookup asks special_ first and falls back to the default that the derived
 * class gives for the point. New styles take their look from settings_ when it has a child of
 * their name, otherwise from the derived SetDefaults. Since special_ holds positions, code that
 * shortens or replaces the list has to adjust the map as well.
 */
#include "glplot/plots/PointLabels.h"

#include "glplot/fonts/FTHandler.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/OvLabel.h"
#include "glplot/styles/OvLabel2D.h"

#include <stdexcept>

namespace OvPlot {

template <class Style>
bool PointLabels<Style>::LabelsIterator::IsEqual(const LabelIteratorBase& other) {
  // Only positions are compared, so both iterators must come from the same list.
  auto* o = dynamic_cast<const LabelsIterator*>(&other);
  return o && o->position_ == position_;
}

template <class Style>
typename PointLabels<Style>::LabelPtr PointLabels<Style>::iterator::operator*() const {
  if (!impl_) throw std::out_of_range("SymbolStyle iterator out of range");
  return impl_->Dereference();
}

template <class Style>
bool PointLabels<Style>::iterator::operator==(const iterator& o) const {
  if (!impl_ || !o.impl_) return !impl_ && !o.impl_;
  return impl_->IsEqual(*o.impl_);
}

template <class Style>
PointLabels<Style>::PointLabels(const char* nodeName) : nodeName_(nodeName) {
  defaultFont_.name = FTHandler::GetDefaultFontName();
  defaultFont_.style = Regular;
  defaultFont_.type = Bitmap;
  defaultFont_.size = 14;
  defaultFont_.billboarded = true;
}

template <class Style>
PointLabels<Style>::PointLabels(const PointLabels& o) : defaultFont_(o.defaultFont_), nodeName_(o.nodeName_) {
  // Each style is cloned, so editing the copy leaves o's styles alone. The assignments in special_
  // are not taken over.
  CopyStyles(o);
  if (o.settings_) settings_ = std::make_unique<ConfigNode>(*o.settings_);
}

template <class Style>
PointLabels<Style>& PointLabels<Style>::operator=(const PointLabels& o) {
  if (this == &o) return *this;
  nodeName_ = o.nodeName_;
  defaultFont_ = o.defaultFont_;
  entries_.clear();
  CopyStyles(o);
  settings_ = o.settings_ ? std::make_unique<ConfigNode>(*o.settings_) : nullptr;
  // No entry may point past the new list.
  for (auto it = special_.begin(); it != special_.end();)
    it = it->second >= entries_.size() ? special_.erase(it) : std::next(it);
  return *this;
}

template <class Style>
PointLabels<Style>::~PointLabels() = default;

template <class Style>
void PointLabels<Style>::CopyStyles(const PointLabels& o) {
  for (const Entry& e : o.entries_) entries_.emplace_back(LabelPtr(new Style(*e.first)), e.second);
}

template <class Style>
unsigned PointLabels<Style>::AddLabel(const LabelPtr& style, const std::string& title) {
  entries_.emplace_back(style, title);
  // Sent after the append, so a listener already finds the style in the list.
  LabelAdded(style);
  return unsigned(entries_.size() - 1);
}

template <class Style>
typename PointLabels<Style>::LabelPtr PointLabels<Style>::AddLabel(const std::string& name) {
  LabelPtr style(new Style);
  const std::string child = name.empty() ? kDefaultStyleTitle : name;
  const bool held = settings_ && settings_->IsValid() && settings_->HasChild(child);
  std::string title;
  // With "Marked" held by the settings, the style is read from that child and titled "Marked"; if
  // it is not held, the style gets the default look and the default title.
  if (!held) {
    SetDefaults(*style);
    title = kDefaultStyleTitle;
  } else {
    title = name;
    ConfigNode node = settings_->GetChild(child);
    if (node.IsValid())
      style->InitFromConfig(node);
    else
      SetDefaults(*style);
  }
  AddLabel(style, title);
  return style;
}

template <class Style>
void PointLabels<Style>::RemoveLabel(unsigned index) {
  LabelRemoved(entries_[index].first);
  // Points using the removed style fall back to their default, and higher positions move down:
  // after removing 2, a point mapped to 3 is mapped to 2.
  for (auto it = special_.begin(); it != special_.end();) {
    if (it->second == index) {
      it = special_.erase(it);
      continue;
    }
    if (it->second > index) --it->second;
    ++it;
  }
  entries_.erase(entries_.begin() + index);
}

template <class Style>
void PointLabels<Style>::SetNumLabels(unsigned n) {
  if (entries_.size() < n) {
    entries_.reserve(n);
    while (entries_.size() < n) AddLabel(std::string());
    return;
  }
  // Testing before decrementing lets the unsigned loop run down to n = 0. Going from 5 styles to
  // 3, it announces 4, then 3, while both are still in the list.
  for (std::size_t i = entries_.size(); i-- > n;) LabelRemoved(entries_[i].first);
  for (auto it = special_.begin(); it != special_.end();) it = it->second >= n ? special_.erase(it) : std::next(it);
  entries_.erase(entries_.begin() + n, entries_.end());
}

template <class Style>
const typename PointLabels<Style>::LabelPtr& PointLabels<Style>::GetLabelStyle(unsigned point) const {
  if (!special_.empty()) {
    auto it = special_.find(point);
    if (it != special_.end()) return GetLabelStyleIndex(it->second);
  }
  return GetDefaultLabelStyle(point);
}

template <class Style>
Style* PointLabels<Style>::GetLabelStylePointer(unsigned point) const {
  if (!special_.empty()) {
    auto it = special_.find(point);
    if (it != special_.end()) return GetLabelStyleIndex(it->second).get();
  }
  return GetDefaultLabelStylePointer(point);
}

// Points of the group that already share one special style pass it on to the rest: with point 4 at
// style 2, {3, 4} maps both to 2. If they disagree or none is special, the first point's default
// is copied into a new entry. points must not be empty, as at(0) then throws std::out_of_range.
template <class Style>
unsigned PointLabels<Style>::AddSpecialLabels(const std::vector<unsigned>& points) {
  bool found = false, differ = false;
  unsigned index = 0;
  for (unsigned p : points) {
    auto it = special_.find(p);
    if (it == special_.end()) continue;
    if (!found) {
      found = true;
      index = it->second;
    } else if (it->second != index) {
      differ = true;
      break;
    }
  }
  if (!found || differ) index = AddLabel(LabelPtr(new Style(*GetDefaultLabelStyle(points.at(0)))), "");
  for (unsigned p : points) special_[p] = index;
  return index;
}

template <class Style>
void PointLabels<Style>::SetConfigNode(const ConfigNode& node) {
  // node may be the parent of the labels element or that element itself.
  if (!nodeName_.empty() && node.HasChild(nodeName_))
    settings_ = std::make_unique<ConfigNode>(node.GetChild(nodeName_));
  else
    settings_ = std::make_unique<ConfigNode>(node);
  // The font is read from the labels element, where SaveToConfig writes it,
  // so that it survives a save and reload.
  if (ReadsDefaultFont() && settings_->IsValid() && settings_->HasChild("DefaultLabelFont"))
    InitFontInfoFromConfig(settings_->GetChild("DefaultLabelFont"), defaultFont_);
  for (Entry& e : entries_)
    if (!e.second.empty() && settings_->IsValid() && settings_->HasChild(e.second))
      e.first->InitFromConfig(settings_->GetChild(e.second));
}

template <class Style>
void PointLabels<Style>::SaveToConfig(ConfigNode& node) const {
  ConfigNode labels = GetOrAddChild(node, nodeName_);
  ConfigNode font = GetOrAddChild(labels, "DefaultLabelFont");
  SaveFontInfoToConfig(font, defaultFont_);
  bool defaultWritten = false;
  for (const Entry& e : entries_) {
    // Untitled styles, such as those AddSpecialLabels creates, have no element name to be stored
    // under.
    if (e.second.empty()) continue;
    // Several entries can bear the default title but share one element, so only the first is
    // written.
    if (e.second == kDefaultStyleTitle) {
      if (defaultWritten) continue;
      defaultWritten = true;
    }
    ConfigNode child = GetOrAddChild(labels, e.second);
    e.first->SaveToConfig(child);
  }
}

// The member templates are defined in this .cpp, so a further style type needs its own line here
// to link.
template class PointLabels<OvLabel>;
template class PointLabels<OvLabel2D>;

}  // namespace OvPlot
