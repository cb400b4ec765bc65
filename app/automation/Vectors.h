#pragma once
// The small carriers of lists and tables between a client and the program:
// strings, 32-bit floats, 32-bit integers and a rectangle of strings, all
// with 1-based positions. An object made through its class factory has no
// storage until a creating method initialises it. What a storage holds is
// weighed in bytes against the bounds of one object and of its client
// before it is made or grows (E_OUTOFMEMORY beyond them).
#include <optional>
#include <string>
#include <vector>

#include "app/automation/AutomationFrame.h"

namespace OzCOM {

class StringVector : public AutomationObject {
public:
  static constexpr ObjectKind kKind = ObjectKind::StringVector;
  StringVector();
  // E_FAIL (and no storage) for a negative size.
  HRESULT Init(long size);
  HRESULT GetSize(long* size);
  HRESULT GetData(long pos, BSTR* data);
  HRESULT SetData(long pos, BSTR data);
  // The storage, for the objects that read and fill it; null without one.
  const std::vector<std::string>* Storage() const { return m_data ? &*m_data : nullptr; }
  // False, leaving the object without storage, beyond the memory bounds.
  bool SetStorage(std::vector<std::string> data);

protected:
  HRESULT InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) override;

private:
  std::optional<std::vector<std::string>> m_data;
};

// Keeps the count of missing values (-99) as the values change.
class FloatVector : public AutomationObject {
public:
  static constexpr ObjectKind kKind = ObjectKind::FloatVector;
  static constexpr float kMissing = -99.0f;
  FloatVector();
  HRESULT Init(long size);
  HRESULT GetSize(long* size);
  HRESULT GetData(long pos, float* data);
  HRESULT SetData(long pos, float data);
  std::size_t MissingCount() const { return m_missing; }
  const std::vector<float>* Storage() const { return m_data ? &*m_data : nullptr; }
  // False, leaving the object without storage, beyond the memory bounds.
  bool SetStorage(std::vector<float> data);

protected:
  HRESULT InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) override;

private:
  std::optional<std::vector<float>> m_data;
  std::size_t m_missing = 0;
};

// Runs outside the method frame: it leaves the last-error record alone.
class IntVector : public AutomationObject {
public:
  static constexpr ObjectKind kKind = ObjectKind::IntVector;
  IntVector();
  HRESULT Init(long size);
  HRESULT GetSize(long* size);
  HRESULT GetData(long pos, long* data);
  HRESULT SetData(long pos, long data);
  const std::vector<int>* Storage() const { return m_data ? &*m_data : nullptr; }

protected:
  HRESULT InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) override;

private:
  std::optional<std::vector<int>> m_data;
};

class StringMatrix : public AutomationObject {
public:
  static constexpr ObjectKind kKind = ObjectKind::StringMatrix;
  StringMatrix();
  // E_FAIL (and no storage) unless both counts are above 0; E_OUTOFMEMORY,
  // before anything is allocated, for more bytes than an object may hold.
  HRESULT Init(long rows, long columns);
  HRESULT GetNumberOfRows(long* rows);
  HRESULT GetNumberOfColumns(long* columns);
  HRESULT GetData(long row, long column, BSTR* data);
  HRESULT SetData(long row, long column, BSTR data);
  const std::vector<std::vector<std::string>>* Storage() const { return m_data ? &*m_data : nullptr; }

protected:
  HRESULT InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) override;

private:
  std::optional<std::vector<std::vector<std::string>>> m_data;
};

}  // namespace OzCOM
