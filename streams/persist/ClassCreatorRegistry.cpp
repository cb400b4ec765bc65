#include "streams/persist/ClassCreatorRegistry.h"

#include <istream>
#include <ostream>
#include <memory>
#include <sstream>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "streams/persist/UStreamBase.h"
#include "utilities/bytestream/ByteStream.h"

namespace {

// Looked up by the caller's text without a string made of it: the name of
// every object of a list is looked up as the list is written.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

}  // namespace

struct ClassCreatorRegistry::Maps {
  std::unordered_map<std::string, UStreamBaseCreator, TextHash, std::equal_to<>> creators;  // by stream name
  std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> streamNames;      // by run-time type name
};

ClassCreatorRegistry::ClassCreatorRegistry() : m_maps(std::make_unique<Maps>()) {}

ClassCreatorRegistry::~ClassCreatorRegistry() = default;

ClassCreatorRegistry& ClassCreatorRegistry::Instance() {
  static ClassCreatorRegistry registry;
  return registry;
}

void ClassCreatorRegistry::Register(const char* runtimeName, const char* streamName,
                                    UStreamBaseCreator creator) {
  if (!runtimeName || !streamName || !creator) return;
  m_maps->creators.emplace(streamName, creator);
  m_maps->streamNames.emplace(runtimeName, streamName);
}

UStreamBaseCreator ClassCreatorRegistry::FindCreator(const char* streamName) const {
  if (!streamName) return nullptr;
  auto found = m_maps->creators.find(std::string_view(streamName));
  return found == m_maps->creators.end() ? nullptr : found->second;
}

const char* ClassCreatorRegistry::FindStreamName(const char* runtimeName) const {
  if (!runtimeName) return nullptr;
  auto found = m_maps->streamNames.find(std::string_view(runtimeName));
  return found == m_maps->streamNames.end() ? nullptr : found->second.c_str();
}

ClassCreatorRegistrator::ClassCreatorRegistrator(const char* runtimeName, const char* streamName,
                                                 UStreamBaseCreator creator) {
  ClassCreatorRegistry::Instance().Register(runtimeName, streamName, creator);
}

bool WriteObjectToStream(const UStreamBase* object, std::ostream& os) {
  // The objects of a list are mostly of one class: the last one's name is
  // kept (the registry's names stay where they are once registered).
  thread_local const std::type_info* lastType = nullptr;
  thread_local const char* lastName = nullptr;
  const char* streamName = nullptr;
  if (object != nullptr) {
    const std::type_info& type = typeid(*object);
    if (lastType != nullptr && type == *lastType) {
      streamName = lastName;
    } else {
      streamName = ClassCreatorRegistry::Instance().FindStreamName(type.name());
      if (streamName != nullptr) {
        lastType = &type;
        lastName = streamName;
      }
    }
  }
  if (!streamName) {
    os.setstate(std::ios::badbit);
    return false;
  }
  WriteBinaryString(streamName, os);
  os << *object;
  return os.good();
}

UStreamBase* ReadObjectFromStream(std::istream& is) {
  std::string streamName;
  if (!ReadBinaryString(streamName, is)) return nullptr;
  UStreamBaseCreator creator = ClassCreatorRegistry::Instance().FindCreator(streamName.c_str());
  // A name with a zero byte inside is no registered name.
  if (!creator || streamName.find('\0') != std::string::npos) return nullptr;
  // An object whose read raises is freed before the exception passes on.
  std::unique_ptr<UStreamBase> object(creator());
  if (object) is >> *object;
  return object.release();
}

UStreamBase* DuplicateObject(const UStreamBase& object) {
  std::stringstream buffer(std::ios::in | std::ios::out | std::ios::binary);
  // The caller never sees this stream, so a copy that could not be written
  // or read back whole is reported as no copy rather than a partial one.
  if (!WriteObjectToStream(&object, buffer)) return nullptr;
  buffer.clear();
  buffer.seekg(0);
  UStreamBase* copy = ReadObjectFromStream(buffer);
  if (copy && buffer.bad()) {
    delete copy;
    return nullptr;
  }
  return copy;
}
