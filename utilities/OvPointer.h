#pragma once
// Shared owning pointer with a deleter policy. The count is a plain integer:
// a group of pointers sharing one object is used by one thread at a time.

template <class T>
struct StandardDeleter {
  static void Dispose(T* object) { delete object; }
};

// The object decides itself when to free its storage.
template <class T>
struct MemberFuncDeleter {
  static void Dispose(T* object) { object->DecrementUseCount(); }
};

// GCC 12 cannot see that a count block shared by copies outlives each
// release, and warns about a use after free that cannot happen.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif

template <class T, class Deleter = StandardDeleter<T>>
class OvPointer {
public:
  OvPointer() : m_count(new long(1)), m_object(nullptr) {}
  explicit OvPointer(T* object) : m_count(new long(1)), m_object(object) {}
  OvPointer(const OvPointer& other) : m_count(other.m_count), m_object(other.m_object) { ++*m_count; }
  ~OvPointer() { Release(); }

  OvPointer& operator=(const OvPointer& other) {
    if (this != &other && m_count != other.m_count) {
      Release();
      m_count = other.m_count;
      m_object = other.m_object;
      ++*m_count;
    }
    return *this;
  }

  void Reset(T* object = nullptr) {
    // Handing back the object already held would dispose of it and keep
    // the pointer to it: keep it as it is.
    if (object != nullptr && object == m_object) return;
    if (*m_count == 1) {
      if (m_object) Deleter::Dispose(m_object);
    } else {
      --*m_count;
      m_count = new long(1);
    }
    m_object = object;
  }

  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }

  // The number of pointers sharing this object (diagnostics and tests).
  long UseCount() const { return *m_count; }

private:
  void Release() {
    if (*m_count == 1) {
      if (m_object) Deleter::Dispose(m_object);
      delete m_count;
    } else {
      --*m_count;
    }
  }

  long* m_count;
  T* m_object;
};

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
