#pragma once
// Base of objects that record events in whatever audit trail their owner
// attaches through a wrapper; without one, recording does nothing.
#include "utilities/audit/AuditTrailWrapper.h"

class AuditTrailAble {
public:
  AuditTrailAble() = default;
  // Copies share the trail and sub-trails of the wrapper.
  AuditTrailAble(const AuditTrailAble& other) = default;
  AuditTrailAble& operator=(const AuditTrailAble& other) = default;
  ~AuditTrailAble() = default;

  // The held wrapper now shares the given wrapper's trail and sub-trails.
  void SetAuditTrailWrapper(const AuditTrailWrapper& wrapper);
  AuditTrailWrapper* GetAuditTrailWrapper() { return &m_wrapper; }

protected:
  bool IsTrailing() const { return m_wrapper.IsTrailing(); }
  void AddEvent(const char* text, const char* details, AuditTrail* subTrail);

private:
  AuditTrailWrapper m_wrapper;
};
