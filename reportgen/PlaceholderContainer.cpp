/*
 * Builds the placeholder catalogue from an XML resource and answers look-ups by placeholder id.
 * Loading creates each category in the container first and then hands it its items, so ownership
 * runs from container to category to item. Pointers given out stay usable until Clear or the
 * destructor frees the whole tree.
 */
#include "reportgen/PlaceholderContainer.h"

#include <cstring>
#include <memory>

#include "platform/win/HtmlResources.h"
#include "utilities/config/XMLSection.h"

PlaceholderCategory::PlaceholderCategory(const char* name, const char* description)
    : m_name(name ? name : ""), m_description(description ? description : "") {}

// Items are deleted through the base pointer, which PlaceholderItem's virtual destructor allows
// for derived items. An item must therefore come from new and be added once only, to one category.
PlaceholderCategory::~PlaceholderCategory() {
  for (PlaceholderItem* item : m_items) delete item;
}

void PlaceholderCategory::AddPlaceholderItem(PlaceholderItem* item) {
  if (item) m_items.push_back(item);
}

PlaceholderContainer::PlaceholderContainer() = default;

PlaceholderContainer::~PlaceholderContainer() { Clear(); }

// Names are not checked for duplicates: a second call with the same name makes a second category.
// The container keeps ownership of the returned pointer.
PlaceholderCategory* PlaceholderContainer::AddPlaceholderCategory(const char* name, const char* description) {
  m_categories.push_back(new PlaceholderCategory(name, description));
  return m_categories.back();
}

PlaceholderItem* PlaceholderContainer::GetPlaceholderItem(const char* id) const {
  if (!id) return nullptr;
  for (PlaceholderCategory* category : m_categories)
    for (PlaceholderItem* item : category->GetItems())
      if (item->GetPlaceholderID() == id) return item;
  return nullptr;
}

// The list is emptied after the deletes, so a later Clear or the destructor does not free a
// category twice.
void PlaceholderContainer::Clear() {
  for (PlaceholderCategory* category : m_categories) delete category;
  m_categories.clear();
}

// Loading twice appends the categories again, while name and description are replaced only by keys
// that are present.
void PlaceholderContainer::LoadFromXMLResource(unsigned int resourceId) {
  const void* data = nullptr;
  std::size_t size = 0;
  if (!OvFindHtmlResource(resourceId, data, size)) return;
  // Copied by its size, since the parser is given a text that ends at a null character.
  const std::string text(static_cast<const char*>(data), size);
  std::unique_ptr<XMLSection> root(XMLSection::CreateXMLSectionFromString(text.c_str()));
  if (!root || !root->ChangeSubSection("GenerateReportPlaceholders")) return;
  CString value;
  if (root->ReadKey("name", value)) m_name = value;
  if (root->ReadKey("description", value)) m_description = value;
  const int categories = root->NumSubSections("PlaceholderCategory");
  // Sub-sections are counted from 1, hence the bounds of both loops.
  for (int c = 1; c <= categories; ++c) {
    // ChangeSubSection moves the section it is called on, so each turn steps down in a copy and
    // root stays where the next category is found.
    std::unique_ptr<ConfigurationSection> categorySection(root->Copy());
    if (!categorySection->ChangeSubSection("PlaceholderCategory", c)) continue;
    CString name, description;
    categorySection->ReadKey("name", name);
    categorySection->ReadKey("description", description);
    PlaceholderCategory* category = AddPlaceholderCategory(name, description);
    const int items = categorySection->NumSubSections("PlaceholderItem");
    for (int i = 1; i <= items; ++i) {
      std::unique_ptr<ConfigurationSection> itemSection(categorySection->Copy());
      if (!itemSection->ChangeSubSection("PlaceholderItem", i)) continue;
      auto* item = new PlaceholderItem();
      if (itemSection->ReadKey("name", value)) item->SetName(value);
      if (itemSection->ReadKey("description", value)) item->SetDescription(value);
      if (itemSection->ReadKey("placeholderid", value)) item->SetPlaceholderID(value);
      if (itemSection->ReadKey("data", value)) item->SetData(value);
      // Only "0" means no properties; another value, even an empty one, sets the flag.
      if (itemSection->ReadKey("hasproperties", value)) item->HasProperties(value != "0");
      if (itemSection->ReadKey("datadescription", value)) item->m_dataDescription = value;
      // An unlisted type leaves the item Standard.
      if (itemSection->ReadKey("type", value)) {
        if (value == "Text/HTML") item->SetType(TextHtml);
        else if (value == "Comment") item->SetType(Comment);
        else if (value == "Template") item->SetType(Template);
      }
      category->AddPlaceholderItem(item);
    }
  }
}
