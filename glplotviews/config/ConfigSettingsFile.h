#pragma once
// The per-user plot settings file as the settings file of the GDI+ 2D view.
#include <string>

#include <boost/shared_ptr.hpp>

#include "glplotviews/config/ConfigHandler.h"
#include "glplotviews/gdi2d/Plot2DViewHandler.h"

namespace OvPlot {

class ConfigSettingsFile : public PlotSettingsFile {
public:
  ConfigSettingsFile() = default;
  explicit ConfigSettingsFile(const ConfigHandler& handler) : m_handler(handler) {}
  bool Load() override { return m_handler.Load(); }
  bool Save() override { return m_handler.Save(); }
  std::string GetFile() const override { return m_handler.GetFile(); }
  ConfigNode GetRootNode() override;
  boost::shared_ptr<ConfigObj> GetConfig() override { return m_handler.GetConfig(); }
  ConfigHandler& GetHandler() { return m_handler; }

private:
  ConfigHandler m_handler;
};

}  // namespace OvPlot
