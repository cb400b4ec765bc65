#pragma once
// How objects below the application record events without knowing whether a
// trail is attached: the wrapper shares the trail events go to (or none, and
// then recording does nothing) and a stack of sub-trails. A sub-trail
// collects the events of one compound operation; when it is popped its
// events become one event of the enclosing trail, nested inside it.
#include <deque>

#include "utilities/OvPointer.h"
#include "utilities/audit/AuditTrail.h"

class ConfigurationSection;

typedef OvPointer<AuditTrail, StandardDeleter<AuditTrail>> AuditTrailPtr;

class AuditTrailWrapper {
public:
  AuditTrailWrapper() = default;
  explicit AuditTrailWrapper(const AuditTrailPtr& trail);
  // Copies share the trail and every open sub-trail.
  AuditTrailWrapper(const AuditTrailWrapper& other) = default;
  AuditTrailWrapper& operator=(const AuditTrailWrapper& other) = default;
  // Releases every sub-trail, then the trail.
  ~AuditTrailWrapper();

  AuditTrailPtr GetTrail() const { return m_trail; }
  // The stack of sub-trails is left as it is.
  void SetTrail(const AuditTrailPtr& trail) { m_trail = trail; }
  bool IsTrailing() const { return m_trail.Get() != nullptr; }

  // A new trail without storage (event logging on) on the section (owned
  // by the trail), held alone in place of the previous one, with a session
  // begun on it.
  void CreateNewTrail(ConfigurationSection* section);
  void DiscardTrail();

  // Opens a sub-trail with a session of its own; later events go to it.
  void PushSubTrail();
  // Closes the innermost sub-trail: its events become one event (text,
  // details) of the sub-trail now innermost, or of the trail. Without an open
  // sub-trail the event is added to the trail plainly. Without a trail the
  // sub-trail is discarded and nothing is recorded.
  void PopSubTrail(const char* text, const char* details);
  // Nothing without a trail; otherwise the event goes to the innermost
  // sub-trail, or to the trail when none is open.
  void AddEvent(const char* text, const char* details, AuditTrail* subTrail);

  // The number of open sub-trails.
  int GetSubTrailDepth() const { return static_cast<int>(m_subTrails.size()); }

private:
  AuditTrailPtr m_trail;
  std::deque<AuditTrailPtr> m_subTrails;
};
