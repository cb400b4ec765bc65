#pragma once
// Objects with scales (axes, plots) and the objects that follow their
// changes. The link is kept on both sides so that whichever side goes first
// leaves no dangling pointer behind.
#include <vector>

class ScalingListener;

class ScalingSubject {
public:
  ScalingSubject() = default;
  // A copy gets the same listeners without telling them.
  ScalingSubject(const ScalingSubject& other) = default;
  ScalingSubject& operator=(const ScalingSubject& other);
  virtual ~ScalingSubject();

  virtual void AddListener(ScalingListener* listener);
  virtual void RemoveListener(ScalingListener* listener);
  virtual void UpdateListeners();

  const std::vector<ScalingListener*>& GetListeners() const { return m_listeners; }

private:
  std::vector<ScalingListener*> m_listeners;
};

class ScalingListener {
public:
  ScalingListener() = default;
  ScalingListener(const ScalingListener& other) = default;
  ScalingListener& operator=(const ScalingListener& other);
  virtual ~ScalingListener();

  virtual void ScaleUpdated(ScalingSubject* subject) = 0;

  const std::vector<ScalingSubject*>& GetSubjects() const { return m_subjects; }

protected:
  virtual void Disconnect(ScalingSubject* subject);
  virtual void Connect(ScalingSubject* subject);

private:
  friend class ScalingSubject;
  std::vector<ScalingSubject*> m_subjects;
  bool m_destroying = false;
};
