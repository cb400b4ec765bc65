/*
 * Routes events to the innermost open sub-trail, or to the trail when none is open. Pushes and
 * pops must pair up, since each pop folds one level into the level around it.
 */
#include "utilities/audit/AuditTrailWrapper.h"

AuditTrailWrapper::AuditTrailWrapper(const AuditTrailPtr& trail) : m_trail(trail) {}

AuditTrailWrapper::~AuditTrailWrapper() {
  // Innermost first, then the trail.
  while (!m_subTrails.empty()) m_subTrails.pop_back();
}

void AuditTrailWrapper::CreateNewTrail(ConfigurationSection* section) {
  m_trail = AuditTrailPtr(new AuditTrail(section));
  m_trail->BeginSession();
}

void AuditTrailWrapper::DiscardTrail() { m_trail = AuditTrailPtr(); }

void AuditTrailWrapper::PushSubTrail() {
  AuditTrailPtr subTrail(new AuditTrail());
  // A session must be open, because the events are later copied from it.
  subTrail->BeginSession();
  m_subTrails.push_back(subTrail);
}

void AuditTrailWrapper::PopSubTrail(const char* text, const char* details) {
  if (m_subTrails.empty()) {
    if (m_trail.Get()) m_trail->AddEvent(text, details, nullptr);
    return;
  }
  // This reference keeps the sub-trail alive after it leaves the stack, until its events are
  // copied.
  AuditTrailPtr popped = m_subTrails.back();
  m_subTrails.pop_back();
  // Tested after the pop, so the depth falls even without a trail.
  if (!m_trail.Get()) return;
  AuditTrail* target = m_subTrails.empty() ? m_trail.Get() : m_subTrails.back().Get();
  target->AddEvent(text, details, popped.Get());
}

void AuditTrailWrapper::AddEvent(const char* text, const char* details, AuditTrail* subTrail) {
  if (!m_trail.Get()) return;
  AuditTrail* target = m_subTrails.empty() ? m_trail.Get() : m_subTrails.back().Get();
  target->AddEvent(text, details, subTrail);
}
