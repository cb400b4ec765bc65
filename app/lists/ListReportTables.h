#pragma once
// How lists travel through reports: a list's settings as the data of a
// report placeholder, and the HTML table a placeholder's data gives, made
// without any window (the report filler runs unattended).
#include "platform/classlib/CString.h"

class ConfigurationSection;
class XMLSection;

// The document's whole text as placeholder data: no XML declaration, no
// line breaks; every apostrophe escaped ("&#39;") before every double quote
// becomes an apostrophe, so that the text sits in a double-quoted HTML
// attribute and still reads back as the same XML.
CString EncodeListPlaceholderData(const XMLSection& document);

// The table of the list that a section at a "List" element describes
// (ListToHtml's table form). Throws Exception with the factory's or the
// list's message when the list cannot be built.
CString ListTableFromSettings(ConfigurationSection& list);
// The same from placeholder data (a "List" element, quoted either way).
// Throws Exception "The list settings cannot be read." when the data is
// not such an element.
CString ListTableFromPlaceholderData(const char* data);
