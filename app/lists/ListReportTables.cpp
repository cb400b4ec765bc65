/*
 * Turns list settings into text that fits an HTML attribute, and such text back into an HTML table
 * by way of the list factory.
 */
#include "app/lists/ListReportTables.h"

#include <memory>
#include <string>

#include "app/lists/ListFactory.h"
#include "app/lists/OzmiraListInterface.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"
#include "worksheet/html/ListToHtml.h"

namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
std::string ReplaceAllInTable(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

CString EncodeListPlaceholderData(const XMLSection& document) {
  CString flushed;
  if (!document.Flush(flushed, false, true)) return CString();
  std::string text(static_cast<const char*>(flushed));
  if (text.compare(0, 5, "<?xml") == 0) {
    // A declaration without its closing mark takes the whole text with it.
    const std::size_t end = text.find("?>");
    text.erase(0, end == std::string::npos ? text.size() : end + 2);
  }
  // Indentation is what follows a line break; values keep their blanks.
  std::string compact;
  compact.reserve(text.size());
  bool indent = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      indent = true;
      continue;
    }
    if (indent && (c == ' ' || c == '\t')) continue;
    indent = false;
    compact += c;
  }
  // Apostrophes go first: title="it's" becomes title='it&#39;s'. In the other order the new
  // delimiters would be escaped too.
  compact = ReplaceAllInTable(compact, "'", "&#39;");
  compact = ReplaceAllInTable(compact, "\"", "'");
  return CString(compact.c_str());
}

CString ListTableFromSettings(ConfigurationSection& list) {
  std::unique_ptr<OzmiraListInterface> content(CreateListFromSettings(list));
  // The writer works on the list through a plain pointer, so the list is declared first and
  // outlives it.
  ListToHtml writer(content.get());
  return writer.SaveAsHtml(true);
}

CString ListTableFromPlaceholderData(const char* data) {
  std::unique_ptr<XMLSection> document(XMLSection::CreateXMLSectionFromString(data != nullptr ? data : ""));
  if (!document) throw Exception(CString("The list settings cannot be read."));
  // Moves the section to the List element, where the factory looks for the type.
  if (!document->ChangeSubSection("List")) throw Exception(CString("The list settings cannot be read."));
  return ListTableFromSettings(*document);
}
