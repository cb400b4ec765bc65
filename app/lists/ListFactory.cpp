#include "app/lists/ListFactory.h"

#include "app/lists/OzmiraGeneralListInterface.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"

OzmiraListInterface* CreateListFromSettings(ConfigurationSection& section) {
  CString type;
  if (!section.ReadKey("Type", type)) type = "";
  if (type == "List") return new OzmiraGeneralListInterface(section);
  // The dataset, prediction-set, classification and statistics lists are
  // rebuilt here once they exist; until then they are unknown kinds.
  CString message;
  message.Format("'%s' has not been implemented.", static_cast<const char*>(type));
  throw Exception(message);
}
