/*
 * Declares the legend, the interface its entries implement and a plain text entry. The legend asks
 * each visible item for its size, lays the items out and then calls the matching draw method with
 * the rectangle meant for that item, passing itself along so the item can take font, colour and
 * adjustment from it. Label and border properties come from the two base classes. Items are held
 * by shared pointers, and the font is a cache that const methods may fill.
 */
#pragma once
// The box of explanations a plot draws over its area: an optional title and
// a list of items, stacked or side by side, in window units (y down).

#include "glplot/styles/OvBorderStyle.h"
#include "glplot/styles/OvLabelStyle.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OvPlot {

class Camera;
class ConfigNode;
class GLContext;
class OvFont;

class OvLegend : public OvLabelStyle, public OvBorderStyle {
public:
  enum Orientation { Vertical = 0, Horisontal = 1 };

  // An entry measures and draws itself but does not choose its place. Each task comes in two
  // forms, one for plain OpenGL with a font and one for a GLContext, and the two should agree on
  // the layout.
  class OvLegendItem {
  public:
    virtual ~OvLegendItem() = default;
    // Returns a new object through a raw pointer, so the caller has to take ownership. Copying a
    // legend does not go through here.
    virtual OvLegendItem* Copy() const = 0;
    virtual void GetSize(const GLContext& context, Orientation o, float& width, float& height) const = 0;
    virtual void GetSize(OvFont& font, Orientation o, float& width, float& height) const = 0;
    // The rectangle is in window units with y down. In a vertical legend it is as wide as the
    // whole content, so it can be wider than the size the item reported.
    virtual void Draw(Orientation o, const OvRectF& rect, const OvLegend& legend, const Camera* camera) const = 0;
    virtual void DrawToGLContext(GLContext& context, Orientation o, const OvRectF& rect,
                                 const OvLegend& legend) const = 0;
    virtual void InitFromConfig(const ConfigNode& node) = 0;
    virtual void SaveToConfig(ConfigNode& node) const = 0;
    // A hidden item is neither measured nor drawn. The answer must stay the same from measuring to
    // drawing.
    virtual bool IsVisible() const { return true; }
    // Asked only under default visibility, when there are too few items for the legend to show by
    // count.
    virtual bool IsAlwaysVisible() const { return false; }
  };
  using ItemPtr = boost::shared_ptr<OvLegendItem>;
  using Sizes = std::vector<std::pair<float, float>>;

  OvLegend();
  // Items are shared with the source; no settings node, no font.
  OvLegend(const OvLegend& o);
  OvLegend& operator=(const OvLegend& o);
  ~OvLegend() override;

  void SetFontInfo(const FontInfo& info) override;
  void InitFromConfig(const ConfigNode& node) override;
  void SaveToConfig(ConfigNode& node) const override;
  // Drops the cached font, so the next GetFont makes a new one.
  virtual void Init() { font_.reset(); }
  virtual void InitGLContext(GLContext&) {}
  virtual void Draw(const Vector3D& position, float scale, const Camera* camera) const;
  virtual void DrawToGLContext(GLContext& context, const Vector3D& position, float scale) const;

  // Reads the item's settings from "LegendItem" of the settings node first.
  void AddLegendItem(const ItemPtr& item);
  // Drops this legend's references only; an item held elsewhere, by a copied legend for instance,
  // lives on.
  void clear() { items_.clear(); }
  bool empty() const { return items_.empty(); }
  unsigned size() const { return unsigned(items_.size()); }
  // The index is not checked and must be below size().
  const ItemPtr& GetItem(unsigned i) const { return items_[i]; }

  Orientation GetOrientation() const { return orientation_; }
  void SetOrientation(Orientation o) { orientation_ = o; }
  float GetItemDistance() const { return itemDistance_; }
  void SetItemDistance(float d) { itemDistance_ = d; }
  bool IsUseDefaultVisibility() const { return useDefaultVisibility_; }
  void SetUseDefaultVisibility(bool v) { useDefaultVisibility_ = v; }
  unsigned GetMinVisible() const { return minVisible_; }
  void SetMinVisible(unsigned v) { minVisible_ = v; }
  unsigned GetMaxVisible() const { return maxVisible_; }
  void SetMaxVisible(unsigned v) { maxVisible_ = v; }
  std::string GetLegendTitle() const { return title_; }
  void SetLegendTitle(const std::string& t) { title_ = t; }
  void SetConfigNode(const ConfigNode& node);

  boost::shared_ptr<OvFont> GetFont(const GLContext* context) const;
  // The pointer is borrowed from the cache, so it must not be deleted or kept past a font change.
  // It is null when no font could be made.
  OvFont* GetFontPointer() const { return GetFont(nullptr).get(); }
  // The given font is used as it is until the cache is dropped; the style's font description does
  // not follow it.
  void SetFont(boost::shared_ptr<OvFont> font) { font_ = std::move(font); }

  bool IsLegendVisible() const;
  void GetRect(OvRectF& out, const OvRectF& area) const;
  void GetRect(GLContext& context, OvRectF& out, const OvRectF& area) const;

  // Content size and the sizes of the visible items, in list order.
  void GetSize(OvFont& font, float& width, float& height, Sizes& sizes) const;
  void GetSize(GLContext& context, float& width, float& height, Sizes& sizes) const;

private:
  void GetBlockSize(const GLContext* context, OvFont* font, float d, float& width, float& height,
                    Sizes& sizes) const;
  void AdjustRasterPos(float& x, float& y, float width, float height, float margin) const;
  float DrawLegendTitle(float x, float y, float width) const;
  float DrawLegendTitleToGLContext(GLContext& context, float x, float y, float width) const;

  std::vector<ItemPtr> items_;
  Orientation orientation_ = Vertical;
  // Gap between neighbouring items and below the title. In a GLContext it is converted to device
  // units first.
  float itemDistance_ = 4.0f;
  std::string title_;
  // Own copy of the node given to SetConfigNode, read by AddLegendItem; null until then.
  std::unique_ptr<ConfigNode> settings_;
  bool useDefaultVisibility_ = true;
  // Both limits are exclusive: the defaults of 1 and 7 show legends of 2 to 6 items.
  unsigned minVisible_ = 1;
  unsigned maxVisible_ = 7;
  // Mutable because the const GetFont fills it on demand.
  mutable boost::shared_ptr<OvFont> font_;
};

// An entry that is one line of text in the legend's border colour.
class OvLegendTextItem : public OvLegend::OvLegendItem {
public:
  OvLegendTextItem() = default;
  explicit OvLegendTextItem(std::string text) : text_(std::move(text)) {}
  OvLegendItem* Copy() const override { return new OvLegendTextItem(*this); }
  void GetSize(const GLContext& context, OvLegend::Orientation o, float& width, float& height) const override;
  void GetSize(OvFont& font, OvLegend::Orientation o, float& width, float& height) const override;
  void Draw(OvLegend::Orientation o, const OvRectF& rect, const OvLegend& legend,
            const Camera* camera) const override;
  void DrawToGLContext(GLContext& context, OvLegend::Orientation o, const OvRectF& rect,
                       const OvLegend& legend) const override;
  // The text is set by code, so there is nothing to read or save.
  void InitFromConfig(const ConfigNode&) override {}
  void SaveToConfig(ConfigNode&) const override {}

  std::string GetText() const { return text_; }
  void SetText(const std::string& t) { text_ = t; }

private:
  std::string text_;
};

}  // namespace OvPlot
