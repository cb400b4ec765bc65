/*
 * Passes events on to the held wrapper, which drops them while it has no trail.
 */
#include "utilities/audit/AuditTrailAble.h"

void AuditTrailAble::SetAuditTrailWrapper(const AuditTrailWrapper& wrapper) { m_wrapper = wrapper; }

void AuditTrailAble::AddEvent(const char* text, const char* details, AuditTrail* subTrail) {
  m_wrapper.AddEvent(text, details, subTrail);
}
