#pragma once
// Locks one of a fixed table of named resources for the lifetime of a
// scoped object. A resource's rank is its position in the table; a thread
// may lock a resource only while every resource it holds ranks no higher,
// unless it holds the requested one already. A lock that breaks this order
// is refused before it blocks, logged, and thrown as DeadlockException.
#include <string>
#include <vector>

#include "utilities/sync/DeadlockException.h"

class OvAutoLock {
public:
  // Appends one resource per name, ranked by its position in the table.
  // Called once at start-up, before the first lock.
  static void Initialize(const std::vector<std::string>& names);
  // The number of resources in the table.
  static unsigned GetResourceCount();

  // Locks the resource at index for the calling thread, waiting while
  // another thread holds it. Throws DeadlockException when the lock would
  // break the order, InvalidArgument for an index outside the table.
  explicit OvAutoLock(unsigned index);
  // Releases the calling thread's most recent lock: locks must end in the
  // reverse order of their creation, as automatic objects do.
  ~OvAutoLock();
  OvAutoLock(const OvAutoLock&) = delete;
  OvAutoLock& operator=(const OvAutoLock&) = delete;

  unsigned GetIndex() const { return index; }

private:
  unsigned index;
};
