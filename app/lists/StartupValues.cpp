/*
 * Keeps the page extensions in one function-local list, built on the first call and handed out by
 * reference, and answers false to an extension check that is given a null pointer.
 */
#include "app/lists/StartupValues.h"

const std::vector<CString>& TemplatePageExtensions() {
  static const std::vector<CString> extensions{"htm", "html", "oztemplate", "mht", "mhtml"};
  return extensions;
}

bool IsTemplatePageExtension(const char* extension) {
  if (extension == nullptr) return false;
  for (const CString& known : TemplatePageExtensions())
    if (known.CompareNoCase(extension) == 0) return true;
  return false;
}

bool IsSettingsFileExtension(const char* extension) {
  return extension != nullptr && CString("xml").CompareNoCase(extension) == 0;
}

const char* GenericTemplateLabel() { return "[ Generic Template ]"; }

const char* DefaultActionGroupName() { return "Custom Actions"; }
