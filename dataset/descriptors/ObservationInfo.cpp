#include "dataset/descriptors/ObservationInfo.h"

#include <istream>
#include <typeinfo>
#include <ostream>

#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/DirectoryEntries.h"
#include "streams/persist/ClassCreatorRegistry.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

OV_DEFINE_USTREAMABLE_DATA(ObservationInfo, 1, "OI")

namespace {

UStreamBase* CreateObservationInfo() { return new ObservationInfo; }

const ClassCreatorRegistrator kRegisterObservationInfo(typeid(ObservationInfo).name(), "ObservationInfo", &CreateObservationInfo);

}  // namespace

ObservationInfo::ObservationInfo() : m_batch(NCNoUniqueID) {}

ObservationInfo::ObservationInfo(const CString& primaryID) : VarObsInfo(primaryID), m_batch(NCNoUniqueID) {}

ObservationInfo::ObservationInfo(const std::vector<CString>& ids) : VarObsInfo(ids), m_batch(NCNoUniqueID) {}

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

bool ObservationInfo::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool ObservationInfo::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  const std::istream::pos_type begin = TellGet(is);
  if (MyStreamableData.Check(is)) return UStreamableRead(is);
  // Observations of older files were written as plain descriptors.
  if (begin == std::istream::pos_type(-1)) return false;
  is.clear();
  if (!is.seekg(begin)) return false;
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
