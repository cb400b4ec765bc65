#include "glplot/plots/Plot3DLabels.h"

#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/OvLabel.h"

#include <stdexcept>

namespace OvPlot {

bool Plot3DLabels::LabelsIterator::IsEqual(const LabelIteratorBase& other) {
  auto* o = dynamic_cast<const LabelsIterator*>(&other);
  return o && o->position_ == position_;
}

Plot3DLabels::LabelPtr Plot3DLabels::iterator::operator*() const {
  if (!impl_) throw std::out_of_range("SymbolStyle iterator out of range");
  return impl_->Dereference();
}

bool Plot3DLabels::iterator::operator==(const iterator& o) const {
  if (!impl_ || !o.impl_) return !impl_ && !o.impl_;
  return impl_->IsEqual(*o.impl_);
}

Plot3DLabels::Plot3DLabels() {
  defaultFont_.name = FTHandler::GetDefaultFontName();
  defaultFont_.style = Regular;
  defaultFont_.type = Bitmap;
  defaultFont_.size = 14;
  defaultFont_.billboarded = true;
}

Plot3DLabels::Plot3DLabels(const Plot3DLabels& o) : defaultFont_(o.defaultFont_), nodeName_(o.nodeName_) {
  CopyStyles(o);
  if (o.settings_) settings_ = std::make_unique<ConfigNode>(*o.settings_);
}

Plot3DLabels& Plot3DLabels::operator=(const Plot3DLabels& o) {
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

Plot3DLabels::~Plot3DLabels() = default;

void Plot3DLabels::CopyStyles(const Plot3DLabels& o) {
  for (const Entry& e : o.entries_) entries_.emplace_back(LabelPtr(new OvLabel(*e.first)), e.second);
}

void Plot3DLabels::SetDefaults(OvLabel& style) const {
  style.SetFont(boost::shared_ptr<OvFont>(FTHandler::Instance()->GetFont(defaultFont_, nullptr, 0)));
  style.OvLabelStyle::SetFontInfo(defaultFont_);
  style.SetAttachPoint(AttachEnum::Left);
  style.SetDistance(Vector3D(0.05f, 0, 0));
}

void Plot3DLabels::Init() {
  for (Entry& e : entries_) {
    auto font = e.first->GetFont();
    if (font)
      e.first->SetFont(boost::shared_ptr<OvFont>(FTHandler::Instance()->GetFont(font->GetFontInfo(), nullptr, 0)));
  }
}

unsigned Plot3DLabels::AddLabel(const LabelPtr& style, const std::string& title) {
  entries_.emplace_back(style, title);
  LabelAdded(style);
  return unsigned(entries_.size() - 1);
}

Plot3DLabels::LabelPtr Plot3DLabels::AddLabel(const std::string& name) {
  LabelPtr style(new OvLabel);
  const std::string child = name.empty() ? kDefaultStyleTitle : name;
  const bool held = settings_ && settings_->IsValid() && settings_->HasChild(child);
  std::string title;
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

void Plot3DLabels::RemoveLabel(unsigned index) {
  LabelRemoved(entries_[index].first);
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

void Plot3DLabels::SetNumLabels(unsigned n) {
  if (entries_.size() < n) {
    entries_.reserve(n);
    while (entries_.size() < n) AddLabel(std::string());
    return;
  }
  for (std::size_t i = entries_.size(); i-- > n;) LabelRemoved(entries_[i].first);
  for (auto it = special_.begin(); it != special_.end();) it = it->second >= n ? special_.erase(it) : std::next(it);
  entries_.erase(entries_.begin() + n, entries_.end());
}

const Plot3DLabels::LabelPtr& Plot3DLabels::GetLabelStyle(unsigned point) const {
  if (!special_.empty()) {
    auto it = special_.find(point);
    if (it != special_.end()) return GetLabelStyleIndex(it->second);
  }
  return GetDefaultLabelStyle(point);
}

OvLabel* Plot3DLabels::GetLabelStylePointer(unsigned point) const {
  if (!special_.empty()) {
    auto it = special_.find(point);
    if (it != special_.end()) return GetLabelStyleIndex(it->second).get();
  }
  return GetDefaultLabelStylePointer(point);
}

unsigned Plot3DLabels::AddSpecialLabels(const std::vector<unsigned>& points) {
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
  if (!found || differ) index = AddLabel(LabelPtr(new OvLabel(*GetDefaultLabelStyle(points.at(0)))), "");
  for (unsigned p : points) special_[p] = index;
  return index;
}

void Plot3DLabels::SetConfigNode(const ConfigNode& node) {
  if (!nodeName_.empty() && node.HasChild(nodeName_))
    settings_ = std::make_unique<ConfigNode>(node.GetChild(nodeName_));
  else
    settings_ = std::make_unique<ConfigNode>(node);
  // The font is read from the labels element, where SaveToConfig writes it,
  // so that it survives a save and reload.
  if (settings_->IsValid() && settings_->HasChild("DefaultLabelFont"))
    InitFontInfoFromConfig(settings_->GetChild("DefaultLabelFont"), defaultFont_);
  for (Entry& e : entries_)
    if (!e.second.empty() && settings_->IsValid() && settings_->HasChild(e.second))
      e.first->InitFromConfig(settings_->GetChild(e.second));
}

void Plot3DLabels::SaveToConfig(ConfigNode& node) const {
  ConfigNode labels = GetOrAddChild(node, nodeName_);
  ConfigNode font = GetOrAddChild(labels, "DefaultLabelFont");
  SaveFontInfoToConfig(font, defaultFont_);
  bool defaultWritten = false;
  for (const Entry& e : entries_) {
    if (e.second.empty()) continue;
    if (e.second == kDefaultStyleTitle) {
      if (defaultWritten) continue;
      defaultWritten = true;
    }
    ConfigNode child = GetOrAddChild(labels, e.second);
    e.first->SaveToConfig(child);
  }
}

}  // namespace OvPlot
