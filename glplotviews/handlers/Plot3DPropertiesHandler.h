#pragma once
// The root settings handler of a 3D plot: one child handler per editable
// part of the plot (cube, axes, titles, legend, symbol styles, region
// styles, labels, colours), registered with the settings dialog as the
// top-level nodes of its tree. It is the property-page helper on which its
// children count their pending changes; the view listens to it.
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "glplot/plots/PlotPartEnum.h"
#include "glplotviews/settings/OvSettingsHandler.h"
#include "winframework/dialogs/PropertyPageHelper.h"

namespace OvPlot {

class AxisParentHandler;
class ColorHandler;
class Cube3DHandler;
class DataToStyleMapper;
class LabelStyleParentHandler;
class LegendHandler;
class Plot3D;
class RegionStyleParentHandler;
class SymbolStyleParentHandler;
class TitleHandler;

class Plot3DPropertiesHandler : public OvPropertyHandlerAdder, public BasePropertyPageHelper {
public:
  Plot3DPropertiesHandler();
  explicit Plot3DPropertiesHandler(const boost::shared_ptr<Plot3D>& plot);
  ~Plot3DPropertiesHandler() override;

  void AddProperties(OvSettingsDialog* dialog) override;
  std::string GetPreferredActiveHandler() override { return "Cube"; }
  // Follows the plot and builds a fresh set of child handlers.
  virtual void SetPlot(const boost::shared_ptr<Plot3D>& plot);
  virtual boost::shared_ptr<Plot3D> GetPlot() const { return m_plot; }

  // Copies the plot back into the children's working copies.
  void UpdatePropertyHandlers();
  // The tree node of a part of the plot; the preferred node for Nothing.
  std::string GetAreaHandlerString(PlotPartEnum::Part part) const;
  // The handler behind a top-level node; empty for others (and "Colors").
  std::shared_ptr<OvSettingsHandler> GetSettingsHandler(const std::string& node) const;

  // The tree node of a part in a 3D or 2D plot's tree; preferred for a
  // part that tree has no node for.
  static std::string NodeOfPart(PlotPartEnum::Part part, bool threeD, const std::string& preferred);

  // The top-level nodes in the order they are registered.
  static const char* const kNodeOrder[9];

private:
  void CreatePropertyHandlers();
  void OnUpdatedStyleMapper(const boost::shared_ptr<DataToStyleMapper>& mapper);
  void CreateAxisHandler();
  void UpdateAxisHandler();
  std::shared_ptr<OvSettingsHandler> AxisHandler() const;
  void CreateLabelsHandler();
  void UpdateLabelsHandler();
  std::shared_ptr<OvSettingsHandler> LabelsHandler() const;

  boost::shared_ptr<Plot3D> m_plot;
  std::shared_ptr<Cube3DHandler> m_cube;
  std::shared_ptr<AxisParentHandler> m_axis;
  std::shared_ptr<TitleHandler> m_header;
  std::shared_ptr<TitleHandler> m_footer;
  std::shared_ptr<LegendHandler> m_legend;
  std::shared_ptr<SymbolStyleParentHandler> m_symbols;
  std::shared_ptr<RegionStyleParentHandler> m_regions;
  std::shared_ptr<LabelStyleParentHandler> m_labels;
  std::shared_ptr<ColorHandler> m_colors;
  boost::signals2::scoped_connection m_mapperConnection;
};

}  // namespace OvPlot
