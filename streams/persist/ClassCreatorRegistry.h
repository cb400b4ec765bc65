#pragma once
// Polymorphic persistence: an object held through a base pointer is written
// preceded by the stream name of its class (a binary string) and re-created
// from that name when read.
//
// Every class written this way registers once, from its library's start-up
// code:
//   static UStreamBase* CreateScaleSegment() { return new ScaleSegment; }
//   static ClassCreatorRegistrator s_scaleSegment(typeid(ScaleSegment).name(),
//                                                 "ScaleSegment", &CreateScaleSegment);
// The registry is created on first use, so the order in which libraries
// start does not matter.
#include <iosfwd>
#include <memory>

class UStreamBase;

typedef UStreamBase* (*UStreamBaseCreator)();

class ClassCreatorRegistry {
public:
  static ClassCreatorRegistry& Instance();

  // The first registration of a stream name or of a run-time type name stays.
  void Register(const char* runtimeName, const char* streamName, UStreamBaseCreator creator);
  // The creator registered under the stream name (exact, case-sensitive), or null.
  UStreamBaseCreator FindCreator(const char* streamName) const;
  // The stream name registered for the run-time type name, or null.
  const char* FindStreamName(const char* runtimeName) const;

  ClassCreatorRegistry(const ClassCreatorRegistry&) = delete;
  ClassCreatorRegistry& operator=(const ClassCreatorRegistry&) = delete;

private:
  ClassCreatorRegistry();
  ~ClassCreatorRegistry();

  struct Maps;
  std::unique_ptr<Maps> m_maps;
};

class ClassCreatorRegistrator {
public:
  ClassCreatorRegistrator(const char* runtimeName, const char* streamName,
                          UStreamBaseCreator creator);
};

// Writes the object's stream name, then the object. An object whose exact
// dynamic class is not registered gives false and badbit, writing nothing.
bool WriteObjectToStream(const UStreamBase* object, std::ostream& os);
// Reads a stream name and a new object of the class registered under it,
// owned by the caller. Null when the name cannot be read or is unknown (the
// stream then stands behind the name, its state unchanged). The object is
// returned even when its record could not be read: the stream then carries
// badbit and the caller discards it.
UStreamBase* ReadObjectFromStream(std::istream& is);
// A new object of the same class with a copy of the persistent state, owned
// by the caller; null when the class is not registered or the object could
// not be written or read back whole.
UStreamBase* DuplicateObject(const UStreamBase& object);
