/*
 * Turns a data row and its state into a cached OpenGL object. GetStyleType reads marking and
 * highlighting from handler_, derived mappers supply the StylesHolder, and BuildObject fills the
 * matching slot on first use and returns it unchanged afterwards. Colour, size and halo are
 * compiled into the slot, so a change to them shows only once the slot has been cleared. A
 * separate map sends chosen rows to special styles in styles_; it stores indices, so it is emptied
 * when a symbol is removed.
 */
#include "glplot/styles/DataToStyleMapper.h"

#include "glplot/base/OvRGB.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/Plot3DStyles.h"
#include "glplot/styles/SymbolStyle.h"
#include "glplot/styles/SymbolStyleLegendItem.h"
#include "glplot/tools/MarkingDataHandler.h"

#include <GL/gl.h>

#include <memory>
#include <string>

namespace OvPlot {

namespace {

unsigned MarkingOrange() { return OvRGB::GetRGB(OvRGB::Orange); }

const DefaultStyles& HighlightDefaults() {
  // Built once, on the first call, and shared by all later ones.
  static const DefaultStyles record = [] {
    DefaultStyles d;
    d.color = 0xFFA500;
    d.lineStyle = LineStyleEnum::Solid;
    d.fillStyle = FillStyleEnum::SolidFill;
    d.shape = SymbolStyleFactory::Sphere;
    d.drawStyle = SymbolDrawStyleEnum::Fill;
    d.size = 1.0f;
    d.transparency = 0.5f;
    return d;
  }();
  return record;
}

}  // namespace

// ---- cached object sets and holders

void DataToStyleMapper::CachedObjectSet::Clear(int types) {
  // The argument is a mask of StyleType bits: 5 clears normal and highlighted and leaves the
  // marked list alone. Single objects stay in place and lose their cache, while the marked list
  // loses its elements and grows again on request.
  if (types & Normal) normal.ClearCache();
  if (types & Marked) marked.clear();
  if (types & Highlighted) highlighted.ClearCache();
  if (types == 7) highlightedMarked.clear();
}

// The signal connection is left out because a scoped connection cannot be copied. The new holder
// has none until SetChangeConnection is called, and assignment likewise keeps the target's own
// connection.
DataToStyleMapper::StylesHolder::StylesHolder(const StylesHolder& o)
    : defaultSize_(o.defaultSize_), sized_(o.sized_) {}

DataToStyleMapper::StylesHolder& DataToStyleMapper::StylesHolder::operator=(const StylesHolder& o) {
  if (this != &o) {
    defaultSize_ = o.defaultSize_;
    sized_ = o.sized_;
  }
  return *this;
}

DataToStyleMapper::StylesHolder::~StylesHolder() = default;

void DataToStyleMapper::StylesHolder::SetChangeConnection(const boost::signals2::connection& c) { change_ = c; }

// Finds the slot for a look and creates it if needed. Sizes are map keys compared exactly, so two
// sizes that differ in the last bit get separate sets.
GLCachedObject& DataToStyleMapper::StylesHolder::GetCachedObject(StyleType type, int markedIndex,
                                                                 bool useDefaultSize, float size) {
  CachedObjectSet& set = useDefaultSize ? defaultSize_ : sized_[size];
  if (type & Marked) {
    std::vector<GLCachedObject>& list = (type & Highlighted) ? set.highlightedMarked : set.marked;
    const std::size_t index = markedIndex < 0 ? 0 : std::size_t(markedIndex);
    // The list grows to reach the index: group 2 on an empty list makes three slots. Growing may
    // move the elements, so a reference obtained earlier from this list must not be used
    // afterwards.
    if (list.size() <= index) list.resize(index + 1);
    return list[index];
  }
  return (type & Highlighted) ? set.highlighted : set.normal;
}

void DataToStyleMapper::StylesHolder::ClearStyles(int types) {
  defaultSize_.Clear(types);
  for (auto& [size, set] : sized_) set.Clear(types);
}

// ---- mapper

void DataToStyleMapper::ApplyDefaultHighlightStyle(SymbolStyle& style) {
  style.SetStyleFromDefaultStyle(HighlightDefaults());
}

DataToStyleMapper::DataToStyleMapper()
    : handler_(new MarkingDataHandler), markedColors_(1, MarkingOrange()), highlightStyle_(new SymbolStyle) {
  ApplyDefaultHighlightStyle(*highlightStyle_);
}

// A copy gets its own highlight style and a fresh marking handler. Styles, region styles, size
// mapper and special rows are not taken over, so the owner has to set them again.
DataToStyleMapper::DataToStyleMapper(const DataToStyleMapper& o)
    : handler_(new MarkingDataHandler), markedColors_(o.markedColors_),
      highlightStyle_(new SymbolStyle(*o.highlightStyle_)) {}

// Assigns into the existing highlight style instead of replacing the pointer, so anyone holding
// GetHighlightStyle sees the new values. Handler and styles of the target stay.
DataToStyleMapper& DataToStyleMapper::operator=(const DataToStyleMapper& o) {
  if (this != &o) {
    *highlightStyle_ = *o.highlightStyle_;
    markedColors_ = o.markedColors_;
  }
  return *this;
}

DataToStyleMapper::~DataToStyleMapper() = default;

unsigned DataToStyleMapper::GetMarkedColor(int group) const {
  // The unsigned cast turns a negative group into a huge number, so one comparison rejects both
  // ends of the range.
  if (unsigned(group) < markedColors_.size()) return markedColors_[unsigned(group)];
  markedColors_.push_back(MarkingOrange());
  return MarkingOrange();
}

// All looks are dropped first because marked ones have the old colour compiled in. With one colour
// stored, setting group 3 pads the list to four and then overwrites the last.
void DataToStyleMapper::SetMarkedColor(int group, unsigned color) {
  ClearStyles(7);
  if (group < 0) return;
  // A group past the end pads with the default colour so that every
  // earlier group keeps a defined colour.
  while (unsigned(group) >= markedColors_.size()) markedColors_.push_back(MarkingOrange());
  markedColors_[unsigned(group)] = color;
}

DataToStyleMapper::StyleType DataToStyleMapper::GetStyleType(unsigned row, int& markedIndex) const {
  markedIndex = handler_->GetMarkedIndex(row);
  // The result combines bits: a plain row gives 1, a highlighted one 1 + 4 = 5, and a marked and
  // highlighted one 2 + 4 = 6. Test it with &, not with ==.
  int type = markedIndex <= -1 ? Normal : Marked;
  if (handler_->IsHighlighted(row)) type |= Highlighted;
  return StyleType(type);
}

DataToStyleMapper::StylePtr DataToStyleMapper::GetStyle(unsigned row) const {
  if (!specialStyles_.empty()) {
    auto it = specialStyles_.find(row);
    // Special rows need styles_ to be set, since it is used here without a check.
    if (it != specialStyles_.end()) return styles_->GetStyleIndex(it->second);
  }
  return GetDefaultStyle(row);
}

// Returns 0 for a row without a special style, so 0 cannot serve as the index of one.
unsigned DataToStyleMapper::GetSpecialStyleIndex(unsigned row) const {
  if (specialStyles_.empty()) return 0;
  auto it = specialStyles_.find(row);
  return it == specialStyles_.end() ? 0 : it->second;
}

// Gives the rows one common special style and returns its index, or 0 for an empty list. Rows
// without a special style do not count as different: indices 0, 3, 3 reuse 3 for all, while 3, 5
// lead to a new style copied from the default of the first row. SetStyles must have supplied a
// collection before.
unsigned DataToStyleMapper::AddSpecialStyles(const std::vector<unsigned>& rows) {
  if (rows.empty()) return 0;
  unsigned found = 0;
  bool differ = false;
  for (unsigned r : rows) {
    const unsigned s = GetSpecialStyleIndex(r);
    if (!s) continue;
    if (!found)
      found = s;
    else if (s != found) {
      differ = true;
      break;
    }
  }
  unsigned result = found;
  if (!found || differ) {
    StylePtr style(new SymbolStyle(*GetDefaultStyle(rows[0])));
    const std::string base = style->GetTitle() + " : Marked ";
    std::string title;
    // Tries titles until one is free. For a default titled "A" the first try is "A : Marked ",
    // then "A : Marked [1]", "A : Marked [2]" and so on.
    for (unsigned i = 0;; ++i) {
      title = i ? base + "[" + std::to_string(i) + "]" : base;
      bool taken = false;
      for (auto it = styles_->begin(); it != styles_->end(); ++it)
        if ((*it)->GetTitle() == title) {
          taken = true;
          break;
        }
      if (!taken) break;
    }
    style->SetTitle(title);
    result = styles_->AddStyle(style, "");
  }
  for (unsigned r : rows) specialStyles_[r] = result;
  return result;
}

void DataToStyleMapper::ClearSpecialStyles() {
  specialStyles_.clear();
  // clear() may keep the bucket array, so the map is asked to choose its size anew for no
  // elements.
  specialStyles_.rehash(0);
}

void DataToStyleMapper::SetStyles(const boost::shared_ptr<Plot3DStyles>& styles) {
  // Needed for a null argument too, where no new connection replaces the old one. The slot
  // captures this, and the scoped connection ends it when the mapper is destroyed.
  removed_.disconnect();
  styles_ = styles;
  if (styles_) removed_ = styles_->SymbolRemovedSignal.connect([this](StylePtr s) { OnSymbolRemoved(s); });
}

// Removing one symbol can shift the indices of others, so the whole map goes, not just the rows of
// that symbol.
void DataToStyleMapper::OnSymbolRemoved(StylePtr) { ClearSpecialStyles(); }

void DataToStyleMapper::SetLegend(const boost::shared_ptr<OvLegend>& legend) { legend->clear(); }

void DataToStyleMapper::AddRegionStyleInformation(const boost::shared_ptr<OvLegend>& legend) const {
  if (!regionStyles_) return;
  for (unsigned i = 0; i < regionStyles_->size(); ++i) {
    const StylePtr& style = regionStyles_->GetStyleIndex(i);
    if (style->IsVisible()) legend->AddLegendItem(OvLegend::ItemPtr(new SymbolStyleLegendItem(style)));
  }
}

void DataToStyleMapper::HighlightObject(const SymbolStyle& style, GLCachedObject& object) const {
  object.BeginCache();
  // The matrix is saved around each of the two drawings, so a transform made by the symbol does
  // not carry over to the halo.
  glPushMatrix();
  style.DrawToCache();
  glPopMatrix();
  if (highlightStyle_->IsVisible()) {
    SymbolStyle halo(*highlightStyle_);
    // Replaces the default halo size: a symbol of size 1.5 gets a halo of 3. The scale is copied
    // as well, so both grow together.
    halo.SetSize(2.0f * style.GetSize());
    halo.SetScale(style.GetScale());
    glPushMatrix();
    halo.DrawToCache();
    glPopMatrix();
  }
  object.EndCache();
}

const GLObject& DataToStyleMapper::BuildObject(StylesHolder& holder, const SymbolStyle& style, StyleType type,
                                               int markedIndex, bool useDefaultSize, float size,
                                               unsigned unmarkedColor, bool extraVisible) const {
  GLCachedObject& object = holder.GetCachedObject(type, markedIndex, useDefaultSize, size);
  if (object.IsCached()) return object;
  // Works on a copy, so mapped size and colour never reach the shared style.
  std::unique_ptr<SymbolStyle> copy(style.Copy());
  if (copy->IsVisible() && extraVisible) {
    object.SetVisible(true);
    // Must come before HighlightObject, which derives the halo from the size of this copy: a
    // mapped size of 4 gives a halo of 8.
    if (!useDefaultSize) copy->SetSize(size);
    // The marking colour wins over the mapped one, and the mapped one over the style's own.
    if (type & Marked)
      copy->SetColor(GetMarkedColor(markedIndex));
    else if (unmarkedColor != 0xFFFFFFFF)
      copy->SetColor(unmarkedColor);
    if (type & Highlighted) {
      HighlightObject(*copy, object);
    } else {
      object.BeginCache();
      copy->DrawToCache();
      object.EndCache();
    }
    // Picking finds the symbol itself, not its halo.
    object.SetPickShape(std::shared_ptr<const GLObject>(std::move(copy)));
  } else {
    object.SetVisible(false);
    // An empty list is recorded for an invisible style, so the slot counts as built and later
    // calls return early.
    object.BeginCache();
    object.EndCache();
  }
  return object;
}

void DataToStyleMapper::InitFromConfig(const ConfigNode& node) {
  // Reading stops at the first missing number, so with MarkedColor0 and MarkedColor2 just the
  // first is read. Colours beyond the ones read keep their values.
  for (unsigned i = 0;; ++i) {
    const std::string key = "MarkedColor" + std::to_string(i);
    if (!node.HasAttribute(key)) break;
    const unsigned c = GetAttributeColor(node, key);
    if (i < markedColors_.size())
      markedColors_[i] = c;
    else
      markedColors_.push_back(c);
  }
  if (node.HasChild("HighlightStyle")) highlightStyle_->InitFromConfig(node.GetChild("HighlightStyle"));
}

void DataToStyleMapper::SaveToConfig(ConfigNode& node) const {
  // Numbers run from 0 without gaps, as the loop in InitFromConfig requires.
  for (unsigned k = 0; k < markedColors_.size(); ++k)
    SetAttributeColor(node, "MarkedColor" + std::to_string(k), markedColors_[k]);
  ConfigNode h = GetOrAddChild(node, "HighlightStyle");
  highlightStyle_->SaveToConfig(h);
}

}  // namespace OvPlot
