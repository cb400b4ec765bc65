/*
 * Holds the data of one placeholder and turns its properties string into a section that callers
 * can read. The two derived classes only preset the base fields: one for a plain HTML fragment,
 * the other for a favourite whose XML is first normalised.
 */
#include "reportgen/PlaceholderItem.h"

#include "reportgen/ReportProfile.h"
#include "utilities/config/XMLSection.h"

PlaceholderItem::PlaceholderItem() = default;

PlaceholderItem::PlaceholderItem(const char* name, const char* description, const char* placeholderId,
                                 const char* data)
    : m_name(name ? name : ""),
      m_description(description ? description : ""),
      m_placeholderId(placeholderId ? placeholderId : ""),
      m_data(data ? data : "") {}

PlaceholderItem::PlaceholderItem(const PlaceholderItem& other) = default;

// Lists the members by hand, while the copy constructor is defaulted: a new member must be added
// here too, or assignment leaves its old value. GetPlaceholderFromElement assigns catalogue items
// this way.
PlaceholderItem& PlaceholderItem::operator=(const PlaceholderItem& other) {
  if (this != &other) {
    m_type = other.m_type;
    m_name = other.m_name;
    m_description = other.m_description;
    m_placeholderId = other.m_placeholderId;
    m_data = other.m_data;
    m_dataDescription = other.m_dataDescription;
    m_properties = other.m_properties;
    m_hasProperties = other.m_hasProperties;
    m_contents = other.m_contents;
  }
  return *this;
}

PlaceholderItem::~PlaceholderItem() = default;

void PlaceholderItem::Clear() {
  m_placeholderId.Empty();
  m_data.Empty();
}

// The defaults are read from the profile on each call and not stored in the item, so m_properties
// stays empty and a later profile change shows in the next call.
ConfigurationSection* PlaceholderItem::GetProperties() const {
  if (m_properties.IsEmpty()) {
    const ReportProfile& profile = ReportProfile::Get();
    auto* section = new XMLSection();
    ConfigurationSection* element = section->CreateSubSection("GenerateReport");
    delete section;
    element->WriteKey("PlotWidth", std::to_string(profile.ReadInt("ReportGenerator", "PlotWidth", 600)).c_str());
    element->WriteKey("PlotHeight", std::to_string(profile.ReadInt("ReportGenerator", "PlotHeight", 480)).c_str());
    element->WriteKey("PlotExtension", profile.ReadString("ReportGenerator", "PlotExtension", "png"));
    element->WriteKey("NumSubPlots", std::to_string(profile.ReadInt("ReportGenerator", "NumSubPlots", 1)).c_str());
    // Stored as a flag: a profile value of 5 is written as "1".
    element->WriteKey("AllResponses", profile.ReadInt("ReportGenerator", "AllResponses", 0) != 0 ? "1" : "0");
    return element;
  }
  XMLSection* section = XMLSection::CreateXMLSectionFromString(m_properties);
  if (section) section->ChangeSubSection("GenerateReport");
  return section;
}

// The placeholder id stays empty; the type alone makes ToHTML return the data without a SPAN
// around it.
HtmlPlaceholderItem::HtmlPlaceholderItem(const char* html) {
  m_data = html ? html : "";
  m_type = TextHtml;
}

// The base gets no data at first, since the XML is cleaned below before it is stored. The type
// stays Standard.
XMLPlaceholderItem::XMLPlaceholderItem(const char* name, const char* description, const char* xml)
    : PlaceholderItem(name, description, "OvFavourite", nullptr) {
  CString text(xml ? xml : "");
  text.Trim();
  // Drops a leading XML declaration; the 2 steps over "?>". A declaration that never closes leaves
  // empty data. Quotes are swapped only in this branch: after a declaration, a="1" is stored as
  // a='1', while text without one is just trimmed.
  if (text.Left(2) == "<?") {
    const int end = text.Find("?>");
    text = end < 0 ? CString() : text.Mid(end + 2);
    text.TrimLeft();
    // Double quotes become single ones so that the text can stand in a
    // double-quoted attribute of older readers; a text that holds an
    // apostrophe keeps its quotes, since the swap would make it ill-formed.
    if (text.Find('\'') < 0) text.Replace('"', '\'');
  }
  m_data = text;
}
