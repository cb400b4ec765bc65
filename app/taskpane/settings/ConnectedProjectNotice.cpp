#include "app/taskpane/settings/ConnectedProjectNotice.h"

#include "utilities/strings/OvString.h"

CString EscapeTaskDialogMarkup(const char* text) {
  CString escaped;
  for (const char* p = text ? text : ""; *p; ++p) {
    switch (*p) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += *p;
    }
  }
  return escaped;
}

CString MakeConnectedProjectNotice(const char* path) {
  return OvString::Format(
      "It is assumed that the raw data is found in a file called <A HREF=\"\">%s</A>. If it exists but under "
      "another name or in a different folder, please rename or move it.",
      EscapeTaskDialogMarkup(path).GetString());
}
