/*
 * Keeps a two-way link between subjects and listeners: adding or removing a listener on the
 * subject updates the lists on both sides, and UpdateListeners passes the subject to its
 * listeners. Link and unlink through the subject, because Connect and Disconnect alter just the
 * listener's half. Both destructors walk a snapshot of their list and unhook from the other side.
 */
#include "plot/plots/ScalingSubject.h"

#include <algorithm>

ScalingSubject& ScalingSubject::operator=(const ScalingSubject& other) {
  if (this != &other) m_listeners = other.m_listeners;
  return *this;
}

ScalingSubject::~ScalingSubject() {
  // Walk a snapshot: a listener's Disconnect never calls back into this list,
  // but a derived listener might.
  const std::vector<ScalingListener*> listeners = m_listeners;
  for (ScalingListener* listener : listeners) listener->Disconnect(this);
  m_listeners.clear();
}

// Adding twice keeps one entry; Connect runs again but skips a subject it already holds.
void ScalingSubject::AddListener(ScalingListener* listener) {
  if (!listener) return;
  if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
    m_listeners.push_back(listener);
  listener->Connect(this);
}

void ScalingSubject::RemoveListener(ScalingListener* listener) {
  auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (found == m_listeners.end()) return;
  // Erased first, so the listener is already out of this list when Disconnect runs.
  m_listeners.erase(found);
  listener->Disconnect(this);
}

void ScalingSubject::UpdateListeners() {
  // A snapshot, so that a listener that unhooks itself does not upset the walk.
  const std::vector<ScalingListener*> listeners = m_listeners;
  for (ScalingListener* listener : listeners) listener->ScaleUpdated(this);
}

ScalingListener& ScalingListener::operator=(const ScalingListener& other) {
  if (this != &other) {
    m_subjects = other.m_subjects;
    m_destroying = other.m_destroying;
  }
  return *this;
}

ScalingListener::~ScalingListener() {
  // RemoveListener calls back into Disconnect, which returns at once while this flag is set and
  // leaves m_subjects to the clear below.
  m_destroying = true;
  const std::vector<ScalingSubject*> subjects = m_subjects;
  for (ScalingSubject* subject : subjects) subject->RemoveListener(this);
  m_subjects.clear();
}

void ScalingListener::Connect(ScalingSubject* subject) {
  if (std::find(m_subjects.begin(), m_subjects.end(), subject) == m_subjects.end()) m_subjects.push_back(subject);
}

void ScalingListener::Disconnect(ScalingSubject* subject) {
  if (m_destroying) return;
  auto found = std::find(m_subjects.begin(), m_subjects.end(), subject);
  if (found != m_subjects.end()) m_subjects.erase(found);
}
