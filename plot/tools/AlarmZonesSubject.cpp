/*
 * Links subjects and listeners many to many, each side holding plain pointers that it does not
 * own. Links are made and cut through the subject, whose AddListener and RemoveListener also call
 * Connect and Disconnect on the listener, so that both lists change together.
 */
#include "plot/tools/AlarmZonesSubject.h"

#include <algorithm>

AlarmZonesSubject::AlarmZonesSubject(const AlarmZonesSubject& other) {
  // The vector is not copied directly, since each listener must also record this new subject.
  for (AlarmZonesListener* l : other.m_listeners) AddListener(l);
}

AlarmZonesSubject& AlarmZonesSubject::operator=(const AlarmZonesSubject& other) {
  if (this != &other)
    for (AlarmZonesListener* l : other.m_listeners) AddListener(l);
  return *this;
}

AlarmZonesSubject::~AlarmZonesSubject() {
  // Disconnect changes just the listener's own list, so nothing calls back into this
  // half-destroyed subject.
  const std::vector<AlarmZonesListener*> listeners = m_listeners;
  m_listeners.clear();
  for (AlarmZonesListener* l : listeners) l->Disconnect(this);
}

void AlarmZonesSubject::AddListener(AlarmZonesListener* listener) {
  if (!listener) return;
  if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
    m_listeners.push_back(listener);
  // Runs for a listener already listed too; Connect ignores a subject it knows, so the two lists
  // still match.
  listener->Connect(this);
}

void AlarmZonesSubject::RemoveListener(AlarmZonesListener* listener) {
  if (!listener) return;
  // Removing a listener that is not listed changes nothing, here or in Disconnect.
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
  listener->Disconnect(this);
}

// Copies of the list: a reaction that removes its own listener must not
// invalidate the loop.
void AlarmZonesSubject::AlarmZoneAdded(int zone) {
  const auto listeners = m_listeners;
  for (AlarmZonesListener* l : listeners) l->AlarmZoneAdded(zone);
}

void AlarmZonesSubject::AlarmZoneUpdated(int zone) {
  const auto listeners = m_listeners;
  for (AlarmZonesListener* l : listeners) l->AlarmZoneUpdated(zone);
}

void AlarmZonesSubject::AlarmZoneRemoved(int zone) {
  const auto listeners = m_listeners;
  for (AlarmZonesListener* l : listeners) l->AlarmZoneRemoved(zone);
}

AlarmZonesListener::AlarmZonesListener(const AlarmZonesListener& other) : m_subjects() {
  for (AlarmZonesSubject* s : other.m_subjects) s->AddListener(this);
}

AlarmZonesListener& AlarmZonesListener::operator=(const AlarmZonesListener& other) {
  if (this != &other)
    for (AlarmZonesSubject* s : other.m_subjects) s->AddListener(this);
  return *this;
}

AlarmZonesListener::~AlarmZonesListener() {
  // RemoveListener shortens m_subjects through Disconnect, so each round takes the front afresh
  // instead of holding an iterator.
  while (!m_subjects.empty()) {
    AlarmZonesSubject* s = m_subjects.front();
    s->RemoveListener(this);
    // RemoveListener calls Disconnect; guard against a subject that did not.
    if (!m_subjects.empty() && m_subjects.front() == s) m_subjects.erase(m_subjects.begin());
  }
}

void AlarmZonesListener::Connect(AlarmZonesSubject* subject) {
  if (std::find(m_subjects.begin(), m_subjects.end(), subject) == m_subjects.end()) m_subjects.push_back(subject);
}

void AlarmZonesListener::Disconnect(AlarmZonesSubject* subject) {
  m_subjects.erase(std::remove(m_subjects.begin(), m_subjects.end(), subject), m_subjects.end());
}
