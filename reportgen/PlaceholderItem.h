#pragma once
// One report placeholder: a marked spot of a report or template whose
// contents the program fills in when the report is updated (the
// application's name, a date, a plot, a table, a sub-template ...).
#include "platform/classlib/CString.h"

class ConfigurationSection;

// The numbers are compared and stored.
enum EPlaceholderType {
  Standard = 0,     // the helper produces the contents from the placeholder id
  TextHtml = 1,     // the data is an HTML fragment inserted as it is
  Comment = 2,      // an editor's comment: updating and resetting show its data
  Conditional = 3,  // a conditional section: its contents are the HTML inside it
  Template = 4,     // a sub-template: updating replaces the whole element
};

class PlaceholderItem {
public:
  PlaceholderItem();
  PlaceholderItem(const char* name, const char* description, const char* placeholderId, const char* data);
  PlaceholderItem(const PlaceholderItem& other);
  PlaceholderItem& operator=(const PlaceholderItem& other);
  virtual ~PlaceholderItem();

  // Empties the placeholder id and the data only.
  void Clear();

  CString GetName() const { return m_name; }
  CString GetDescription() const { return m_description; }
  CString GetPlaceholderID() const { return m_placeholderId; }
  CString GetData() const { return m_data; }
  CString GetDataDescription() const { return m_dataDescription; }
  CString GetPropertiesString() const { return m_properties; }
  CString GetContents() const { return m_contents; }
  EPlaceholderType GetType() const { return m_type; }
  bool HasProperties() const { return m_hasProperties; }
  void HasProperties(bool has) { m_hasProperties = has; }

  void SetName(const char* text) { m_name = text ? text : ""; }
  void SetDescription(const char* text) { m_description = text ? text : ""; }
  void SetPlaceholderID(const char* text) { m_placeholderId = text ? text : ""; }
  void SetData(const char* text) { m_data = text ? text : ""; }
  void SetProperties(const char* text) { m_properties = text ? text : ""; }
  void SetContents(const char* text) { m_contents = text ? text : ""; }
  void SetType(EPlaceholderType type) { m_type = type; }

  // The plot properties as a section positioned at the "GenerateReport"
  // element (the caller deletes it): the properties string parsed, or when
  // it is empty the profile's defaults. Null for a properties string that is
  // not well-formed XML.
  ConfigurationSection* GetProperties() const;

protected:
  // The catalogue loader fills the data description, which has no setter.
  friend class PlaceholderContainer;

  EPlaceholderType m_type = Standard;
  CString m_name;
  CString m_description;
  CString m_placeholderId;
  CString m_data;
  CString m_dataDescription;
  CString m_properties;
  bool m_hasProperties = false;
  CString m_contents;
};

// An HTML fragment inserted as it is.
class HtmlPlaceholderItem : public PlaceholderItem {
public:
  explicit HtmlPlaceholderItem(const char* html);
};

// A user's favourite: placeholder id "OvFavourite", the data the XML that
// describes it.
class XMLPlaceholderItem : public PlaceholderItem {
public:
  XMLPlaceholderItem(const char* name, const char* description, const char* xml);
};
