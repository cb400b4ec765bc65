#pragma once
// The catalogue of placeholders the user can insert: a container of
// categories, each holding items. Both own what they hold and are not
// copied (a copy would free the items twice).
#include <vector>

#include "platform/classlib/CString.h"
#include "reportgen/PlaceholderItem.h"

class PlaceholderCategory {
public:
  PlaceholderCategory(const char* name, const char* description);
  PlaceholderCategory(const PlaceholderCategory&) = delete;
  PlaceholderCategory& operator=(const PlaceholderCategory&) = delete;
  ~PlaceholderCategory();

  // Appends item; the category takes ownership.
  void AddPlaceholderItem(PlaceholderItem* item);
  const std::vector<PlaceholderItem*>& GetItems() const { return m_items; }
  CString GetName() const { return m_name; }
  CString GetDescription() const { return m_description; }

private:
  CString m_name;
  CString m_description;
  std::vector<PlaceholderItem*> m_items;
};

class PlaceholderContainer {
public:
  PlaceholderContainer();
  PlaceholderContainer(const PlaceholderContainer&) = delete;
  PlaceholderContainer& operator=(const PlaceholderContainer&) = delete;
  ~PlaceholderContainer();

  PlaceholderCategory* AddPlaceholderCategory(const char* name, const char* description);
  const std::vector<PlaceholderCategory*>& GetCategories() const { return m_categories; }
  // The first item, by categories then items in order, whose placeholder id
  // is id (exact); null when there is none or id is null.
  PlaceholderItem* GetPlaceholderItem(const char* id) const;
  // Deletes every category with its items; name and description stay.
  void Clear();
  // Appends the categories and items of the catalogue in the HTML resource
  // (an XML document "GenerateReportPlaceholders"); a missing resource or
  // element adds nothing.
  void LoadFromXMLResource(unsigned int resourceId);

  CString GetName() const { return m_name; }
  void SetName(const char* name) { m_name = name ? name : ""; }
  CString GetDescription() const { return m_description; }

private:
  CString m_name;
  CString m_description;
  std::vector<PlaceholderCategory*> m_categories;
};
