/*
 * Puts an import options record in force for the whole process on construction and clears it on
 * destruction, unless Release was called first.
 */
#include "app/projectcreation/ImportOptionsSetter.h"

#include <memory>

#include "app/project/SpreadsheetLayout.h"
#include "fileimport/SpreadsheetOpenOptions.h"
#include "fileimport/TextFile.h"
#include "plugin-interfaces/OvImportPlugin.h"

namespace {

// The options record carries bytes of its own that only the reader's
// helper frees.
void ReplaceOptions(OvImportOpenOptions* options) {
  // The old record is taken out of its holder before it is freed, so the reset below finds the
  // holder empty and frees nothing itself.
  SpreadsheetOpenOptions::DeleteOpenOptions(ProcessImportOpenOptions().release());
  ProcessImportOpenOptions().reset(options);
}

}  // namespace

ImportOptionsSetter::ImportOptionsSetter(OvImportOpenOptions* options) {
  ReplaceOptions(options);
  m_installed = true;
}

ImportOptionsSetter::~ImportOptionsSetter() {
  if (m_installed) ReplaceOptions(nullptr);
}

OvImportOpenOptions* ImportOptionsSetter::TabSeparatedOptions() { return TextFile::GetImportOptions("\t", false); }
