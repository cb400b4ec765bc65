/*
 * Returns the handler's root node by value, or a default-constructed node when there is none.
 */
#include "glplotviews/config/ConfigSettingsFile.h"

#include "glplot/settings/ConfigObj.h"

namespace OvPlot {

ConfigNode ConfigSettingsFile::GetRootNode() {
  const boost::shared_ptr<ConfigNode> root = m_handler.GetRootNode();
  return root ? *root : ConfigNode();
}

}  // namespace OvPlot
