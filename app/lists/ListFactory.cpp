#include "app/lists/ListFactory.h"

#include "app/lists/ClassificationListInterface.h"
#include "app/lists/DatasetListInterface.h"
#include "app/lists/OzmiraGeneralListInterface.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"

OzmiraListInterface* CreateListFromSettings(ConfigurationSection& section) {
  CString type;
  if (!section.ReadKey("Type", type)) type = "";
  if (type == "List") return new OzmiraGeneralListInterface(section);
  if (type == "Dataset") {
    auto* list = new DatasetListInterface(true, false);
    list->SetAutoDestruct(false);
    try {
      list->ReadSettings(section);
      list->Fill();
    } catch (...) {
      delete list;
      throw;
    }
    list->SetAutoDestruct(true);
    return list;
  }
  if (type == "ClassificationList") {
    auto* list = new ClassificationListInterface(1, true);
    try {
      list->ReadSettings(section);
      list->Fill();
    } catch (...) {
      delete list;
      throw;
    }
    return list;
  }
  // The prediction-set and statistics lists are rebuilt
  // here once they exist; until then they are unknown kinds.
  CString message;
  message.Format("'%s' has not been implemented.", static_cast<const char*>(type));
  throw Exception(message);
}
