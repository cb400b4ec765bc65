#pragma once
// The root settings handler of a 2D plot: the "Axis", "Header", "Footer",
// "Legend" and (with a label set) "Labels" nodes of the settings tree. The
// view base keeps the plot and is the helper the children count on.
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

#include "glplotviews/gdi2d/Plot2DViewHandler.h"

namespace OvPlot {

class Axis2DParentHandler;
class Label2DStyleParentHandler;
class LegendHandler;
class Plot2D;
class TitleHandler;

class Plot2DPropertiesHandler : public Plot2DViewHandler {
public:
  explicit Plot2DPropertiesHandler(const boost::shared_ptr<Plot2D>& plot);
  ~Plot2DPropertiesHandler() override;

  void CreatePropertyHandlers();
  void AddProperties(OvSettingsDialog* dialog) override;
  std::string GetPreferredActiveHandler() override { return "Axis"; }
  void UpdatePropertyHandlers() override;
  std::string GetAreaHandlerString(const std::string& part) const override;
  // "Axis", "Header", "Footer", "Labels"; empty for every other text.
  std::shared_ptr<OvSettingsHandler> GetSettingsHandler(const std::string& node) const;

private:
  std::shared_ptr<Axis2DParentHandler> m_axis;
  std::shared_ptr<TitleHandler> m_footer;
  std::shared_ptr<TitleHandler> m_header;
  // Empty while the plot has no label set.
  std::shared_ptr<Label2DStyleParentHandler> m_labels;
  std::shared_ptr<LegendHandler> m_legend;
};

}  // namespace OvPlot
