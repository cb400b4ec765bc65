/*
 * Puts plain C functions over the reader classes, so a host works with a number instead of an
 * object. OvImportOpen has the format's factory make a reader and hands out its address as the
 * handle. The size, read, write and message calls turn the handle back into that reader, and
 * OvImportClose deletes it. After the open the handle alone decides; the format number is ignored.
 */
#include "fileimport/ImportPluginExports.h"

#include "fileimport/DLLSpreadSheetData.h"

#include <string>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetData.h"
#include "fileimport/SpreadsheetFile.h"

namespace {

SpreadsheetFile* ReaderOfHandle(long handle) { return reinterpret_cast<SpreadsheetFile*>(handle); }

// One string shared by all handles: it keeps the text alive after OvImportGetLastError returns,
// until the next call overwrites it, whichever handle that call is for.
std::string& LastErrorText() {
  static std::string text;
  return text;
}

}  // namespace

extern "C" {

void OvImportInitPackage(void) {}

void OvImportReleasePackage(void) {}

int OvImportSizeFileFormatsSupported(void) { return SprFileFactory::GetFormatCount(); }

const OvImportFileFormatInfo* OvImportGetFileFormatInfo(int format) { return SprFileFactory::GetFormatInfo(format); }

char OvImportIsCorrectFileType(int format, const char* path) {
  SprFileFactory* factory = SprFileFactory::GetFactory(format);
  if (!factory) return 0;
  switch (factory->IsMyKindOfFile(path)) {
    case SprFileFactory::Certainly: return 2;
    case SprFileFactory::Likely:
    // A format that cannot tell counts as a maybe, so it stays a candidate.
    case SprFileFactory::CannotTell: return 1;
    default: return 0;
  }
}

char OvImportOpen(int format, const char* path, char read, long* handle, OvImportOpenOptions* options) {
  SprFileFactory* factory = SprFileFactory::GetFactory(format);
  if (!factory || !handle) return 0;
  SpreadsheetFile* reader = factory->NewSpreadsheetFile();
  *handle = reinterpret_cast<long>(reader);
  // The handle is set even when the open fails, so the caller can still ask it for the error text
  // and must pass it to OvImportClose to free the reader.
  return reader && reader->Open(read != 0, path, options) == 0;
}

char OvImportEstablishSize(int, long handle, int* rows, int* columns) {
  SpreadsheetFile* reader = ReaderOfHandle(handle);
  if (!reader || !rows || !columns) return 0;
  *rows = reader->GetNumRows();
  *columns = reader->GetNumCols();
  return *rows >= 0 && *columns >= 0;
}

char OvImportRead(int, long handle, OvImportReadData* data) {
  SpreadsheetFile* reader = ReaderOfHandle(handle);
  if (!reader || !data) return 0;
  DLLReadSpreadSheetData adapter(data);
  return reader->Read(&adapter) == 0;
}

char OvImportWrite(int, long handle, OvImportWriteData* data) {
  SpreadsheetFile* reader = ReaderOfHandle(handle);
  if (!reader || !data) return 0;
  DLLWriteSpreadSheetData adapter(data);
  return reader->Write(&adapter) == 0;
}

void OvImportClose(int, long handle) {
  SpreadsheetFile* reader = ReaderOfHandle(handle);
  if (!reader) return;
  reader->Close();
  delete reader;
}

const char* OvImportGetLastError(int, long handle) {
  SpreadsheetFile* reader = ReaderOfHandle(handle);
  char buffer[255];
  buffer[0] = '\0';
  if (reader) reader->GetErrorMessage(buffer, sizeof buffer);
  LastErrorText() = buffer;
  return LastErrorText().c_str();
}

const char* OvImportGetWarning(int, long handle) {
  SpreadsheetFile* reader = ReaderOfHandle(handle);
  return reader ? reader->GetWarningMessage() : nullptr;
}

}  // extern "C"
