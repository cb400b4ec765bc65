#pragma once
// Reading a stored object of an expected class family.
#include <istream>
#include <memory>

#include "streams/persist/ClassCreatorRegistry.h"
#include "streams/persist/UStreamBase.h"

// Reads an object as ReadObjectFromStream does and keeps it when it is a T
// and its record was read whole; null otherwise (the object is freed).
template <class T>
std::unique_ptr<T> ReadObjectFromStreamAs(std::istream& is) {
  std::unique_ptr<UStreamBase> object(ReadObjectFromStream(is));
  T* typed = object && is.good() ? dynamic_cast<T*>(object.get()) : nullptr;
  if (typed == nullptr) return nullptr;
  object.release();
  return std::unique_ptr<T>(typed);
}
