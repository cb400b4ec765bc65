/*
 * Picks the list class by the stored type name and returns it loaded, with the caller as owner.
 * Each branch keeps a raw pointer while loading, so a failure deletes the half-built list before
 * the exception passes on.
 */
#include "app/lists/ListFactory.h"

#include "app/lists/ClassificationListInterface.h"
#include "app/lists/DatasetListInterface.h"
#include "app/lists/DescriptiveStatisticsListInterface.h"
#include "app/lists/OzmiraGeneralListInterface.h"
#include "app/lists/PredictionsetListInterface.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"

OzmiraListInterface* CreateListFromSettings(ConfigurationSection& section) {
  CString type;
  if (!section.ReadKey("Type", type)) type = "";
  // This constructor reads the settings itself; if it throws, the new expression frees the memory,
  // so no catch is needed.
  if (type == "List") return new OzmiraGeneralListInterface(section);
  if (type == "Dataset") {
    auto* list = new DatasetListInterface(true, false);
    // Self-destruction stays off until both loading steps have succeeded, so the delete in the
    // catch below runs with it off.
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
  if (type == "PredictionList") {
    auto* list = new PredictionsetListInterface(false);
    try {
      list->ReadSettings(section);
      list->Fill(0);
    } catch (...) {
      delete list;
      throw;
    }
    return list;
  }
  if (type == "UnivariateList") {
    auto* list = new DescriptiveStatisticsListInterface;
    try {
      // No Fill follows here, because this ReadSettings ends by refilling the list.
      list->ReadSettings(section);
    } catch (...) {
      delete list;
      throw;
    }
    return list;
  }
  CString message;
  message.Format("'%s' has not been implemented.", static_cast<const char*>(type));
  throw Exception(message);
}
