/*
 * Holds what a dataset row adds to its identifiers, a class number and a batch, and moves both to
 * and from storage in two ways. The stream methods write the tag, then the base layers through
 * VarObsInfo, then a two-entry directory. AppendStoredBytes and FromStoredBytes handle the same
 * layout directly in memory, so a change of layout has to be made in both pairs. During a stream
 * pass m_started lets this layer run once, until UStreamableReset clears it.
 */
#include "dataset/descriptors/ObservationInfo.h"

#include <istream>
#include <typeinfo>
#include <ostream>

#include "dataset/descriptors/DescriptorBlocks.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/DirectoryEntries.h"
#include "streams/persist/ClassCreatorRegistry.h"
#include "streams/persist/RecordCursor.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

OV_DEFINE_USTREAMABLE_DATA(ObservationInfo, 1, "OI")

namespace {

constexpr char kObservationStreamName[] = "ObservationInfo";

UStreamBase* CreateObservationInfo() { return new ObservationInfo; }

// The registry, FromStoredBytes and AppendStoredBytes share one name constant; changing it would
// stop already stored observations from being recognised.
const ClassCreatorRegistrator kRegisterObservationInfo(typeid(ObservationInfo).name(), kObservationStreamName,
                                                       &CreateObservationInfo);

}  // namespace

ObservationInfo::ObservationInfo() : m_batch(NCNoUniqueID) {}

ObservationInfo::ObservationInfo(const CString& primaryID) : VarObsInfo(primaryID), m_batch(NCNoUniqueID) {}

ObservationInfo::ObservationInfo(const std::vector<CString>& ids) : VarObsInfo(ids), m_batch(NCNoUniqueID) {}

// UStreamBase is a virtual base, so this class constructs it itself. m_started is not copied: the
// copy begins with false and can be written even while the source is in a pass.
ObservationInfo::ObservationInfo(const ObservationInfo& other)
    : UStreamBase(), VarObsInfo(other), m_defaultClass(other.m_defaultClass), m_batch(other.m_batch) {}

ObservationInfo& ObservationInfo::operator=(const ObservationInfo& other) {
  if (this != &other) {
    VarObsInfo::operator=(other);
    m_defaultClass = other.m_defaultClass;
    m_batch = other.m_batch;
  }
  return *this;
}

ObservationInfo::~ObservationInfo() = default;

void* ObservationInfo::operator new(std::size_t size) {
  // Stops the build if a new member needs a stricter alignment than the blocks promise.
  static_assert(alignof(ObservationInfo) <= DescriptorBlocks::kAlignment);
  return DescriptorBlocks::Allocate(size);
}

// The destructor is virtual, so deleting through a VarObsInfo pointer also ends here and the room
// goes back to where it came from.
void ObservationInfo::operator delete(void* room) noexcept { DescriptorBlocks::Release(room); }

bool ObservationInfo::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool ObservationInfo::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  // Taken before the tag check consumes anything, so that the same bytes can be read a second time
  // as a plain "VOI" record.
  const std::istream::pos_type begin = TellGet(is);
  if (MyStreamableData.Check(is)) return UStreamableRead(is);
  // Observations of older files were written as plain descriptors.
  if (begin == std::istream::pos_type(-1)) return false;
  // A failed check can leave the fail bit set, and seekg does nothing on a failed stream; hence
  // the clear comes first.
  is.clear();
  if (!is.seekg(begin)) return false;
  // The older record holds neither value, so whatever the object held before is replaced by the
  // defaults.
  m_defaultClass = 0;
  m_batch = NCNoUniqueID;
  return VarObsInfo::UStreamableStartRead(is);
}

void ObservationInfo::UStreamableReset() {
  m_started = false;
  VarObsInfo::UStreamableReset();
}

bool ObservationInfo::UStreamableWriteBases(std::ostream& os) { return VarObsInfo::UStreamableStartWrite(os); }

bool ObservationInfo::UStreamableReadBases(std::istream& is) { return VarObsInfo::UStreamableStartRead(is); }

bool ObservationInfo::UStreamableWrite(std::ostream& os) {
  OutputStreamDirectory dir(os, 2);
  WriteFourBytes(&m_defaultClass, 1, dir.GetOutput(0));
  WriteFourBytes(&m_batch, 1, dir.GetOutput(1));
  dir.Close();
  return os.good();
}

bool ObservationInfo::UStreamableRead(std::istream& is) {
  // The base layers stand before this directory in the stream, so they must be read first.
  if (!UStreamableReadBases(is)) return false;
  if (GetUStreamVersionNumber() != 1) return false;
  try {
    InputStreamDirectory dir(is);
    ReadDirEntryInt32(m_defaultClass, dir, 0, true);
    ReadDirEntryUInt32(m_batch, dir, 1, true);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}

std::unique_ptr<ObservationInfo> ObservationInfo::FromStoredBytes(const char* data, std::size_t size,
                                                                  std::uint64_t position, std::size_t& used) {
  RecordCursor cursor(data, size, position);
  if (!cursor.Text(kObservationStreamName) || !cursor.Tag(MyStreamableData.GetMagicString(), 1)) return nullptr;
  auto info = std::make_unique<ObservationInfo>();
  if (!info->TakeStoredLayers(cursor)) return nullptr;
  std::uint32_t starts[2] = {};
  std::uint32_t end = 0;
  if (!cursor.Directory(2, starts, end)) return nullptr;
  const std::int32_t defaultClass = static_cast<std::int32_t>(cursor.U32());
  // The class number has to end exactly where entry 1 begins; otherwise the result is null and the
  // registry's reader takes over.
  if (!cursor.At(starts[1])) return nullptr;
  const std::uint32_t batch = cursor.U32();
  if (!cursor.At(end)) return nullptr;
  info->m_defaultClass = defaultClass;
  info->m_batch = batch;
  // Set on success alone; a caller that gets null must not use it.
  used = cursor.Used(data);
  return info;
}

bool ObservationInfo::AppendStoredBytes(std::string& out, std::uint64_t position) const {
  // Remembered so that a failure halfway can cut off the bytes already appended.
  const std::size_t size = out.size();
  RecordForm form(out, position);
  form.Text(kObservationStreamName, sizeof(kObservationStreamName) - 1);
  form.Tag(MyStreamableData.GetMagicString(), MyStreamableData.GetMyUStreamVersionNumber());
  bool formed = FormStoredLayers(form);
  if (formed) {
    form.BeginDirectory(2);
    form.Entry();
    // The cast keeps the bit pattern: class -1 goes out as 4294967295, and FromStoredBytes casts
    // it back to -1.
    form.U32(static_cast<std::uint32_t>(m_defaultClass));
    form.Entry();
    form.U32(m_batch);
    form.EndDirectory();
    formed = form.Fits();
  }
  if (!formed) out.resize(size);
  return formed;
}
