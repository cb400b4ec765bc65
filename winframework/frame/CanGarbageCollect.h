#pragma once
// Base of objects that hold memory they can give back when the system runs
// low: each registers with the application's MDI frame while it lives, and
// the frame calls FreeMemoryNow on low memory.
class CanGarbageCollect {
public:
  CanGarbageCollect();
  CanGarbageCollect(const CanGarbageCollect&);
  CanGarbageCollect& operator=(const CanGarbageCollect&) { return *this; }
  virtual ~CanGarbageCollect();
  virtual void FreeMemoryNow() {}
};
