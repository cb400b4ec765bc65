#pragma once
// The object that commits the settings several property pages edit
// together: pages count their changes on it, and it applies the settings
// once, when the last changed page is applied. Windows that show the same
// settings listen to it and are told after each apply.
#include <vector>

class PropertyPageListener;

class BasePropertyPageHelper {
public:
  explicit BasePropertyPageHelper(unsigned long identifier = 0);
  virtual ~BasePropertyPageHelper();
  BasePropertyPageHelper(const BasePropertyPageHelper&) = delete;
  BasePropertyPageHelper& operator=(const BasePropertyPageHelper&) = delete;

  void AddUpdate() { ++m_changed; }
  void RemoveUpdate() {
    if (m_changed > 0) --m_changed;
  }
  int Connected() const { return m_changed; }
  virtual bool IsChanged() const { return m_changed > 0; }
  // Commits; the base only tells the listeners. False refuses the apply.
  virtual bool Update();
  void UpdateListeners();
  unsigned long GetIdentifier() const { return m_identifier; }
  int ListenerCount() const { return static_cast<int>(m_listeners.size()); }

private:
  friend class PropertyPageListener;
  void ConnectListener(PropertyPageListener* listener);
  void DisconnectListener(PropertyPageListener* listener);
  unsigned long m_identifier;
  int m_changed = 0;
  std::vector<PropertyPageListener*> m_listeners;
};

class PropertyPageListener {
public:
  PropertyPageListener() = default;
  virtual ~PropertyPageListener();
  PropertyPageListener(const PropertyPageListener&) = delete;
  PropertyPageListener& operator=(const PropertyPageListener&) = delete;

  virtual void OnDisconnect() {}
  virtual bool IsIgnoreListenerUpdates() const { return false; }
  virtual void ListenerUpdate() {}

  void Connect(BasePropertyPageHelper* helper);
  // helperGone: the helper is being destroyed and is not told.
  void Disconnect(bool helperGone = false);
  bool IsConnected() const { return m_helper != nullptr; }
  BasePropertyPageHelper* GetHelper() const { return m_helper; }
  // Runs the helper's Update without being told about its own change.
  void UpdateHelper();

private:
  friend class BasePropertyPageHelper;
  BasePropertyPageHelper* m_helper = nullptr;
};
