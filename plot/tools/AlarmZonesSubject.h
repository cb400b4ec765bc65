#pragma once
// Who hears about alarm zones drawn, moved or deleted with the mouse. The
// subject and its listeners each keep a list of the other, so either side
// may go first without leaving the other a dangling pointer.
#include <vector>

class AlarmZonesListener;

class AlarmZonesSubject {
public:
  AlarmZonesSubject() = default;
  AlarmZonesSubject(const AlarmZonesSubject& other);
  AlarmZonesSubject& operator=(const AlarmZonesSubject& other);
  virtual ~AlarmZonesSubject();

  // A listener added twice is listed, and told, once.
  virtual void AddListener(AlarmZonesListener* listener);
  virtual void RemoveListener(AlarmZonesListener* listener);
  virtual void AlarmZoneAdded(int zone);
  virtual void AlarmZoneUpdated(int zone);
  virtual void AlarmZoneRemoved(int zone);

  int ListenerCount() const { return static_cast<int>(m_listeners.size()); }

private:
  std::vector<AlarmZonesListener*> m_listeners;
};

class AlarmZonesListener {
public:
  AlarmZonesListener() = default;
  AlarmZonesListener(const AlarmZonesListener& other);
  AlarmZonesListener& operator=(const AlarmZonesListener& other);
  virtual ~AlarmZonesListener();

  virtual void AlarmZoneAdded(int zone) = 0;
  virtual void AlarmZoneUpdated(int zone) = 0;
  virtual void AlarmZoneRemoved(int zone) = 0;

protected:
  friend class AlarmZonesSubject;
  void Connect(AlarmZonesSubject* subject);
  void Disconnect(AlarmZonesSubject* subject);

private:
  std::vector<AlarmZonesSubject*> m_subjects;
};
