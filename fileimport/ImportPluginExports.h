#pragma once
// This library's own export of the reader plug-in interface, over the
// formats it registers: a host that loads the library finds them here like
// the formats of any plug-in.
#include "plugin-interfaces/OvImportPlugin.h"

extern "C" {
void OvImportInitPackage(void);
void OvImportReleasePackage(void);
int OvImportSizeFileFormatsSupported(void);
const OvImportFileFormatInfo* OvImportGetFileFormatInfo(int format);
char OvImportIsCorrectFileType(int format, const char* path);
char OvImportOpen(int format, const char* path, char read, long* handle, OvImportOpenOptions* options);
char OvImportEstablishSize(int format, long handle, int* rows, int* columns);
char OvImportRead(int format, long handle, OvImportReadData* data);
char OvImportWrite(int format, long handle, OvImportWriteData* data);
void OvImportClose(int format, long handle);
const char* OvImportGetLastError(int format, long handle);
const char* OvImportGetWarning(int format, long handle);
}
