#include "winframework/dialogs/PropertyPageHelper.h"

#include <algorithm>

BasePropertyPageHelper::BasePropertyPageHelper(unsigned long identifier) : m_identifier(identifier) {}

BasePropertyPageHelper::~BasePropertyPageHelper() {
  const std::vector<PropertyPageListener*> listeners = m_listeners;
  m_listeners.clear();
  for (PropertyPageListener* listener : listeners) {
    listener->m_helper = nullptr;
    listener->OnDisconnect();
  }
}

bool BasePropertyPageHelper::Update() {
  UpdateListeners();
  return true;
}

void BasePropertyPageHelper::UpdateListeners() {
  const std::vector<PropertyPageListener*> walk = m_listeners;
  for (PropertyPageListener* listener : walk)
    if (!listener->IsIgnoreListenerUpdates()) listener->ListenerUpdate();
}

void BasePropertyPageHelper::ConnectListener(PropertyPageListener* listener) {
  if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
    m_listeners.push_back(listener);
}

void BasePropertyPageHelper::DisconnectListener(PropertyPageListener* listener) {
  auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (found != m_listeners.end()) m_listeners.erase(found);
}

PropertyPageListener::~PropertyPageListener() { Disconnect(false); }

void PropertyPageListener::Connect(BasePropertyPageHelper* helper) {
  if (helper == nullptr) return;
  if (m_helper != nullptr) m_helper->DisconnectListener(this);
  m_helper = helper;
  helper->ConnectListener(this);
}

void PropertyPageListener::Disconnect(bool helperGone) {
  if (!helperGone && m_helper != nullptr) m_helper->DisconnectListener(this);
  m_helper = nullptr;
}

void PropertyPageListener::UpdateHelper() {
  BasePropertyPageHelper* helper = m_helper;
  if (helper == nullptr) return;
  helper->DisconnectListener(this);
  helper->Update();
  // The helper may have gone away with the update only if it disconnected us.
  if (m_helper == helper) helper->ConnectListener(this);
}
