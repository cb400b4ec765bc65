/* A reader plug-in for the tests: one format named "Text File" that answers
 * every file with a 1 x 1 table holding "from plug-in". Built a second time
 * without OvImportOpen. */
#include <stdint.h>
#include <stdlib.h>

#include "plugin-interfaces/OvImportPlugin.h"

static const OvImportFileFormatInfo kTestFormat = {
    "Text File", "Plug-in Text Files (*.txt)", 0, 1, ".txt\0", 0, 1, 0, 1, 0, 0};

int OvImportSizeFileFormatsSupported(void) { return 1; }

const OvImportFileFormatInfo* OvImportGetFileFormatInfo(int format) { return format == 1 ? &kTestFormat : 0; }

char OvImportIsCorrectFileType(int format, const char* path) {
  (void)format;
  (void)path;
  return 1;
}

#ifndef IMPORT_TEST_PLUGIN_WITHOUT_OPEN
char OvImportOpen(int format, const char* path, char read, long* handle, OvImportOpenOptions* options) {
  (void)format;
  (void)path;
  (void)options;
  *handle = 1;
  return read != 0;
}
#endif

char OvImportEstablishSize(int format, long handle, int* rows, int* columns) {
  (void)format;
  (void)handle;
  *rows = 1;
  *columns = 1;
  return 1;
}

char OvImportRead(int format, long handle, OvImportReadData* data) {
  (void)format;
  (void)handle;
  data->SetSize(data, 1, 1);
  if (data->NextRow(data, 0) == 1) data->SetText(data, 1, 1, "from plug-in");
  return 1;
}

void OvImportClose(int format, long handle) {
  (void)format;
  (void)handle;
}

const char* OvImportGetLastError(int format, long handle) {
  (void)format;
  (void)handle;
  return "The plug-in failed.";
}
