#pragma once
// Settings kept in an XML document: a section is an element, its keys are
// the element's attributes and its sub-sections the child elements. Every
// section object on one document shares it; the document goes with the last.
#include <iosfwd>

#include <xercesc/util/XercesDefs.hpp>

#include "utilities/config/ConfigurationSection.h"

XERCES_CPP_NAMESPACE_BEGIN
class DOMNode;
XERCES_CPP_NAMESPACE_END

class XMLInputStream;
struct SharedXMLDocument;

// The node a section stands on: the document node or an element.
struct CurrentNode {
  xercesc::DOMNode* node = nullptr;
};

class XMLSection : public ConfigurationSection {
public:
  // An empty document (no root element).
  XMLSection();
  // Parses the file at path when it can be opened, else starts empty; Flush()
  // writes to path. Outside XML is parsed without loading external DTDs or
  // entities whatever loadExternalDTD asks.
  XMLSection(const char* path, bool loadExternalDTD = true);
  XMLSection(std::istream& stream, bool loadExternalDTD = true);
  XMLSection(XMLInputStream* stream, bool loadExternalDTD = true);
  // Parses the HTML resource resourceId of the program.
  XMLSection(unsigned int resourceId, bool loadExternalDTD = true);
  XMLSection(const XMLSection& other);
  ~XMLSection() override;

  // Null when the text is not a well-formed settings document.
  static XMLSection* CreateXMLSectionFromString(const char* text);
  // The same; when the text does not parse, failure (when given) tells where
  // (1-based line and column of the text, 0 when the parser named none) and
  // why.
  struct ParseFailure {
    long line = 0;
    long column = 0;
    CString message;
  };
  static XMLSection* CreateXMLSectionFromString(const char* text, ParseFailure* failure);
  static const char* NordveilXMLExtension();
  // Counted initialisation of the XML library for code that uses it without a
  // section; sections initialise it themselves once per process.
  static void Initialize();
  static void Terminate();

  ConfigurationSection* Copy() const override;
  void ChangeSection(const char* name) override;
  bool ChangeSubSection(const char* name, int index) override;
  bool ChangeSubSection(const char* name) override;
  ConfigurationSection* CreateSubSection(const char* name, int index) const override;
  ConfigurationSection* CreateSubSection(const char* name) const override;
  ConfigurationSectionVector* GetAllSubSections(const char* name) const override;
  int NumSubSections(const char* name) const override;
  bool SupportsSubSections() const override { return true; }
  bool DeleteKey(const char* key) override;
  bool DeleteSection() override;
  // Writes the document to a new file beside path, makes it durable and
  // renames it over path (over a link's target when path is a link): on
  // failure the old file is left whole and the result is false.
  bool Flush() const override;
  bool IsEmpty() const override;
  bool HasSection(const char* name, int index) const override;
  bool HasKey(const char* key) const override;
  bool ReadInt(const char* key, int& value) const override;
  bool ReadKey(const char* key, char* buffer, unsigned int size) const override;
  bool ReadKey(const char* key, std::string& value) const override;
  bool ReadKey(const char* key, CString& value) const override;
  bool WriteInt(const char* key, int value) override;
  bool WriteKey(const char* key, const char* value) override;
  using ConfigurationSection::WriteKey;
  bool WriteToSection(ConfigurationSection* target) const override;

  // The whole document, pretty printed.
  bool Flush(std::ostream& stream) const;
  // Appends the current node (currentOnly) or the whole document to text;
  // without keepLineFeeds every line feed of text is removed afterwards.
  bool Flush(CString& text, bool currentOnly, bool keepLineFeeds) const;

protected:
  CurrentNode* GetCurrentSection() const;
  void SetCurrentSection(CurrentNode* node);

private:
  XMLSection(SharedXMLDocument* document, xercesc::DOMNode* node);
  XMLSection& operator=(const XMLSection& other);

  SharedXMLDocument* m_document;
  mutable CurrentNode m_current;
};
