#include "fileimport/SprFileFactory.h"

#include <iterator>
#include <list>

#include "fileimport/FormatList.h"

namespace {

// A list, so that records already handed out keep their address while
// others are added or taken out.
std::list<OvImportFileFormatInfo>& FormatRecords() {
  static std::list<OvImportFileFormatInfo> records;
  return records;
}

// Set on the thread that builds the format table while it does.
thread_local bool buildingTable = false;

const std::list<OvImportFileFormatInfo>& RegisteredFormats() {
  static const bool registered = [] {
    buildingTable = true;
    RegisterFileImportFormats();
    buildingTable = false;
    return true;
  }();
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
  // The table's formats first: positions are what the plug-in interface and
  // the stored default file type mean.
  if (!buildingTable) RegisteredFormats();
  FormatRecords().push_back(record);
}

SprFileFactory::~SprFileFactory() {
  FormatRecords().remove_if([this](const OvImportFileFormatInfo& record) { return record.factory == this; });
}

int SprFileFactory::GetFormatCount() { return static_cast<int>(RegisteredFormats().size()); }

const OvImportFileFormatInfo* SprFileFactory::GetFormatInfo(int position) {
  const auto& formats = RegisteredFormats();
  if (position < 1 || position > static_cast<int>(formats.size())) return nullptr;
  return &*std::next(formats.begin(), position - 1);
}

SprFileFactory* SprFileFactory::GetFactory(int position) {
  const OvImportFileFormatInfo* info = GetFormatInfo(position);
  return info ? static_cast<SprFileFactory*>(info->factory) : nullptr;
}
