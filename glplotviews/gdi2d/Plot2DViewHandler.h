#pragma once
// What the GDI+ 2D view asks of its plot's root settings handler and of
// the file its plot settings live in. The root handler is the helper the
// settings pages count their changes on and the adder the settings dialog
// shows; this base keeps the plot and offers no settings of its own, so a
// view works (draws, zooms, copies, prints) before a plot's settings tree
// is attached by a handler derived from it.
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

#include "glplotviews/settings/OvSettingsHandler.h"
#include "winframework/dialogs/PropertyPageHelper.h"

namespace OvPlot {

class ConfigNode;
class ConfigObj;
class Plot2D;

class Plot2DViewHandler : public BasePropertyPageHelper, public OvPropertyHandlerAdder {
public:
  explicit Plot2DViewHandler(const boost::shared_ptr<Plot2D>& plot) : BasePropertyPageHelper(0), m_plot(plot) {}
  ~Plot2DViewHandler() override = default;

  const boost::shared_ptr<Plot2D>& GetPlot() const { return m_plot; }
  // Copies the plot back into the working copies of the handlers.
  virtual void UpdatePropertyHandlers() {}
  // The settings-tree node of a plot part (a name Plot2D::GetArea gives).
  virtual std::string GetAreaHandlerString(const std::string& area) const { return area; }
  // The handler of a settings-tree node; none in this base.
  virtual std::shared_ptr<OvSettingsHandler> GetSettingsHandler(const std::string&) const { return nullptr; }

  void AddProperties(OvSettingsDialog*) override {}
  std::string GetPreferredActiveHandler() override { return std::string(); }

private:
  boost::shared_ptr<Plot2D> m_plot;
};

// The file a view's plot settings are loaded from and saved to.
class PlotSettingsFile {
public:
  virtual ~PlotSettingsFile() = default;
  virtual bool Load() = 0;
  virtual bool Save() = 0;
  virtual std::string GetFile() const = 0;
  // Invalid when the document has no root.
  virtual ConfigNode GetRootNode() = 0;
  virtual boost::shared_ptr<ConfigObj> GetConfig() = 0;
};

}  // namespace OvPlot
