/*
 * Builds the dialog text around a project path, which is escaped before it is set between the link
 * tags.
 */
#include "app/taskpane/settings/ConnectedProjectNotice.h"

#include "platform/classlib/MarkupEscape.h"
#include "utilities/strings/OvString.h"

// Null is treated as empty text. Escape only once: a second pass would escape the "&" of the
// references.
CString EscapeTaskDialogMarkup(const char* text) {
  return CString(markup::Escaped(text ? text : "", markup::Quotes::DoubleAndSingle).c_str());
}

CString MakeConnectedProjectNotice(const char* path) {
  return OvString::Format(
      "It is assumed that the raw data is found in a file called <A HREF=\"\">%s</A>. If it exists but under "
      "another name or in a different folder, please rename or move it.",
      EscapeTaskDialogMarkup(path).GetString());
}
