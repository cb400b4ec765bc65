#include "fileimport/SprFileFactory.h"

#include <deque>

#include "fileimport/FormatList.h"

namespace {

// A deque, so that records already handed out keep their address.
std::deque<OvImportFileFormatInfo>& FormatRecords() {
  static std::deque<OvImportFileFormatInfo> records;
  return records;
}

const std::deque<OvImportFileFormatInfo>& RegisteredFormats() {
  static const bool registered = (RegisterFileImportFormats(), true);
  (void)registered;
  return FormatRecords();
}

}  // namespace

SprFileFactory::SprFileFactory(const char* name, const char* readFilter, const char* writeFilter,
                               int extensionCount, const char* extensions, bool canWrite, bool canRead,
                               bool multipleFiles, bool rowWise, bool fifthFlag) {
  OvImportFileFormatInfo record{};
  record.name = name;
  record.readFilter = readFilter;
  record.writeFilter = writeFilter;
  record.extensionCount = extensionCount;
  record.extensions = extensions;
  record.canWrite = canWrite;
  record.canRead = canRead;
  record.multipleFiles = multipleFiles;
  record.rowWise = rowWise;
  record.fifthFlag = fifthFlag;
  record.factory = this;
  FormatRecords().push_back(record);
}

int SprFileFactory::GetFormatCount() { return static_cast<int>(RegisteredFormats().size()); }

const OvImportFileFormatInfo* SprFileFactory::GetFormatInfo(int position) {
  const auto& formats = RegisteredFormats();
  if (position < 1 || position > static_cast<int>(formats.size())) return nullptr;
  return &formats[static_cast<std::size_t>(position - 1)];
}

SprFileFactory* SprFileFactory::GetFactory(int position) {
  const OvImportFileFormatInfo* info = GetFormatInfo(position);
  return info ? static_cast<SprFileFactory*>(info->factory) : nullptr;
}
