#pragma once
// How each data row of a 3D plot looks: its symbol style, its colour and the
// cached display list that draws it in its state (normal, marked with one of
// the marking colours, highlighted with a halo). Also fills the legend.

#include "glplot/draw/GLObject.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <unordered_map>
#include <vector>

namespace OvPlot {

class ConfigNode;
class MarkingDataHandler;
class OvLegend;
class Plot3DStyles;
class SymbolStyle;

// A symbol size per row.
class DataToSizeMapper {
public:
  DataToSizeMapper() = default;
  DataToSizeMapper(const DataToSizeMapper&) {}
  DataToSizeMapper& operator=(const DataToSizeMapper&) { return *this; }
  virtual ~DataToSizeMapper() = default;
  virtual float GetSize(unsigned row) const = 0;
};

class DataToStyleMapper {
public:
  enum StyleType { Normal = 1, Marked = 2, Highlighted = 4 };

  // The cached looks of one style at one size.
  struct CachedObjectSet {
    GLCachedObject normal;
    std::vector<GLCachedObject> marked;
    GLCachedObject highlighted;
    std::vector<GLCachedObject> highlightedMarked;
    void Clear(int types);
  };

  // Every look one symbol style takes, at its own size and at mapped sizes.
  class StylesHolder {
  public:
    StylesHolder() = default;
    StylesHolder(const StylesHolder& o);
    StylesHolder& operator=(const StylesHolder& o);
    ~StylesHolder();
    GLCachedObject& GetCachedObject(StyleType type, int markedIndex, bool useDefaultSize, float size);
    void ClearStyles(int types);
    void SetChangeConnection(const boost::signals2::connection& c);

  private:
    boost::signals2::scoped_connection change_;
    CachedObjectSet defaultSize_;
    std::unordered_map<float, CachedObjectSet> sized_;
  };

  using StylePtr = boost::shared_ptr<SymbolStyle>;

  DataToStyleMapper();
  virtual ~DataToStyleMapper();

  virtual unsigned GetMarkedColor(int group) const;
  virtual StyleType GetStyleType(unsigned row, int& markedIndex) const;
  virtual void ClearStyles(int types) = 0;
  virtual unsigned GetObjectColor(unsigned row) const = 0;
  virtual const GLObject& GetGLObject(unsigned row) const = 0;
  virtual StylePtr GetDefaultStyle(unsigned row) const = 0;
  virtual void SetLegend(const boost::shared_ptr<OvLegend>& legend);
  virtual void InitFromConfig(const ConfigNode& node);
  virtual void SaveToConfig(ConfigNode& node) const;
  virtual StylesHolder& GetStylesHolder(unsigned row) const = 0;

  StylePtr GetStyle(unsigned row) const;
  unsigned AddSpecialStyles(const std::vector<unsigned>& rows);
  void ClearSpecialStyles();
  unsigned NumberOfMarkingColors() const { return unsigned(markedColors_.size()); }
  void SetMarkedColor(int group, unsigned color);
  void SetStyles(const boost::shared_ptr<Plot3DStyles>& styles);
  const boost::shared_ptr<Plot3DStyles>& GetStyles() const { return styles_; }
  void SetRegionStyles(const boost::shared_ptr<Plot3DStyles>& styles) { regionStyles_ = styles; }
  const boost::shared_ptr<Plot3DStyles>& GetRegionStyles() const { return regionStyles_; }
  void SetSizeMapper(const boost::shared_ptr<DataToSizeMapper>& m) { sizeMapper_ = m; }
  boost::shared_ptr<DataToSizeMapper> GetSizeMapper() const { return sizeMapper_; }
  void SetMarkingHandler(const boost::shared_ptr<MarkingDataHandler>& h) { handler_ = h; }
  const boost::shared_ptr<MarkingDataHandler>& GetMarkingHandler() const { return handler_; }
  const StylePtr& GetHighlightStyle() const { return highlightStyle_; }

  // The look every default highlight halo starts from.
  static void ApplyDefaultHighlightStyle(SymbolStyle& style);

protected:
  DataToStyleMapper(const DataToStyleMapper& o);
  DataToStyleMapper& operator=(const DataToStyleMapper& o);

  unsigned GetSpecialStyleIndex(unsigned row) const;
  // Compiles the style plus the highlight halo into the object.
  void HighlightObject(const SymbolStyle& style, GLCachedObject& object) const;
  void AddRegionStyleInformation(const boost::shared_ptr<OvLegend>& legend) const;
  void OnSymbolRemoved(StylePtr removed);
  // The cached-object procedure every concrete mapper follows; a colour of
  // 0xFFFFFFFF keeps the copy's own for unmarked types.
  const GLObject& BuildObject(StylesHolder& holder, const SymbolStyle& style, StyleType type, int markedIndex,
                              bool useDefaultSize, float size, unsigned unmarkedColor, bool extraVisible) const;

private:
  boost::shared_ptr<MarkingDataHandler> handler_;
  mutable std::vector<unsigned> markedColors_;
  boost::shared_ptr<Plot3DStyles> styles_;
  boost::shared_ptr<Plot3DStyles> regionStyles_;
  std::unordered_map<unsigned, unsigned> specialStyles_;
  boost::signals2::scoped_connection removed_;
  boost::shared_ptr<DataToSizeMapper> sizeMapper_;
  StylePtr highlightStyle_;
};

}  // namespace OvPlot
