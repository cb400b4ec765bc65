/*
 * Resolves the templates folder and the program's temporary folder on each call, creating them
 * when missing, with one process-wide override for the former.
 */
#include "app/templates/TemplatesFolder.h"

#include <cstdlib>

#include "app/core/AppFolders.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Shell.h"
#include "utilities/files/OvPath.h"

namespace {

CString& TemplatesFolderOverride() {
  static CString folder;
  return folder;
}

CString DefaultTemplatesFolder() { return ProgramTemplatesFolderPath(); }

}  // namespace

CString GetTemplatesFolder() {
  const CString folder = TemplatesFolderOverride().IsEmpty() ? DefaultTemplatesFolder() : TemplatesFolderOverride();
  // Creation is tried just when the folder is not found, so the message box appears only after a
  // failed attempt.
  if (FileExist(folder) == 1 || CreateFolder(folder)) return folder;
  OvMessageBox(nullptr, "Internal Error: Unable to create the templates folder.", "Ozmira", MB_OK | MB_ICONERROR);
  return CString();
}

void SetTemplatesFolder(const char* folder) { TemplatesFolderOverride() = folder ? folder : ""; }

CString GetTempFolder() {
  const CString folder = OvPathAppend(OvGetTempFolder(), "Ozmira");
  CreateFolder(folder);
  return folder;
}
