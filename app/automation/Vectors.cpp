/*
 * Implements the vectors and the string matrix in which client and server pass data to each other.
 * Their storage is optional: it exists only after a successful Init, or SetStorage where the
 * server fills one, and until then the getters and setters answer with an error. Both ways of
 * filling drop the old data and its memory charge first, then ask HoldBytes for the new amount
 * before storing. Clients count positions from 1, and InvokeMember maps member numbers to the
 * methods and packs their results into a VARIANT.
 */
#include "app/automation/Vectors.h"

#include "app/automation/AutomationTypes.h"

namespace OzCOM {

namespace {

using AutomationMemory::Product;
using AutomationMemory::Sum;

// The lower bound is needed because 0 would pass the size test and then index element -1. With
// size 3, positions 1 to 3 are accepted.
bool VectorPositionOk(long pos, std::size_t size) { return pos >= 1 && static_cast<std::size_t>(pos) <= size; }

// VT_I4 holds 32 bits while long is wider on some platforms, hence the cast.
void PutLong(VARIANT* result, long value) { result->vt = VT_I4, result->lVal = std::int32_t(value); }

void PutText(VARIANT* result, BSTR text) { result->vt = VT_BSTR, result->bstrVal = text; }

// The size of a vector; notMade answers a vector not made yet.
template <class Data>
HRESULT SizeOfVector(const Data& data, long* size, HRESULT notMade) {
  // A null pointer is reported before missing storage. notMade exists because IntVector answers
  // E_FAIL where the string and float vectors answer E_INTERNAL_UNKNOWN.
  if (size == nullptr) return E_NULL_POINTER;
  if (!data) return notMade;
  *size = long(data->size());
  return S_OK;
}

}  // namespace

// String vector.

StringVector::StringVector() : AutomationObject(StringVectorType(), kKind) {}

HRESULT StringVector::Init(long size) {
  // Dropped before the size is checked, so a failed Init leaves the vector not made instead of
  // holding its earlier content.
  m_data.reset();
  HoldBytes(0);
  if (size < 0) return E_FAIL;
  // Charged before the allocation, so a size beyond the bounds is refused without trying to
  // allocate it. Each element starts as an empty text, hence TextBytes(0). Size 0 is allowed and
  // gives a made vector with no elements.
  if (!HoldBytes(Sum(sizeof(std::vector<std::string>), Product(std::size_t(size), TextBytes(0)))))
    return E_OUTOFMEMORY;
  m_data.emplace(static_cast<std::size_t>(size));
  return S_OK;
}

bool StringVector::SetStorage(std::vector<std::string> data) {
  m_data.reset();
  HoldBytes(0);
  // On false the vector is left not made and the passed strings are dropped; callers then release
  // the object and report E_OUTOFMEMORY.
  if (!HoldBytes(StringListBytes(data))) return false;
  m_data = std::move(data);
  return true;
}

HRESULT StringVector::GetSize(long* size) {
  return RunFramed([&]() { return SizeOfVector(m_data, size, E_INTERNAL_UNKNOWN); });
}

HRESULT StringVector::GetData(long pos, BSTR* data) {
  return RunFramed([&]() -> HRESULT {
    if (data == nullptr) return E_NULL_POINTER;
    if (!m_data) return E_INTERNAL_UNKNOWN;
    if (!VectorPositionOk(pos, m_data->size())) return E_INDEX_OUT_OF_BOUNDS;
    *data = SysAllocString((*m_data)[pos - 1].c_str());
    return S_OK;
  });
}

HRESULT StringVector::SetData(long pos, BSTR data) {
  return RunFramed([&]() -> HRESULT {
    if (!m_data) return E_INTERNAL_UNKNOWN;
    if (!VectorPositionOk(pos, m_data->size())) return E_INDEX_OUT_OF_BOUNDS;
    // The result of StoreText is passed on, so a text it does not accept is reported to the
    // client.
    return StoreText((*m_data)[pos - 1], data);
  });
}

// result is written only when the getter succeeded; SetData has no value to return.
HRESULT StringVector::InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) {
  switch (member.dispid) {
    case vector::GetSize: {
      long size = 0;
      const HRESULT hr = GetSize(&size);
      if (SUCCEEDED(hr)) PutLong(result, size);
      return hr;
    }
    case vector::GetData: {
      BSTR text = nullptr;
      const HRESULT hr = GetData(args[0].lVal, &text);
      if (SUCCEEDED(hr)) PutText(result, text);
      return hr;
    }
    case vector::SetData: return SetData(args[0].lVal, args[1].bstrVal);
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

// Float vector.

FloatVector::FloatVector() : AutomationObject(FloatVectorType(), kKind) {}

HRESULT FloatVector::Init(long size) {
  m_data.reset();
  HoldBytes(0);
  // m_missing counts the elements equal to kMissing. Init, SetStorage and SetData each keep it in
  // step, and any new way of writing elements has to do the same.
  m_missing = 0;
  if (size < 0) return E_FAIL;
  if (!HoldBytes(Sum(sizeof(std::vector<float>), Product(std::size_t(size), sizeof(float))))) return E_OUTOFMEMORY;
  // New elements all start as missing, so after Init(5) the count is 5 until SetData fills some
  // in.
  m_data.emplace(static_cast<std::size_t>(size), kMissing);
  m_missing = m_data->size();
  return S_OK;
}

bool FloatVector::SetStorage(std::vector<float> data) {
  m_data.reset();
  HoldBytes(0);
  m_missing = 0;
  // sizeof(data) is the vector object alone; the elements are added separately, 400 bytes for 100
  // floats.
  if (!HoldBytes(Sum(sizeof(data), Product(data.size(), sizeof(float))))) return false;
  // Counted before the move below, which takes the elements out of data. Comparing with == works
  // only while kMissing is not a NaN.
  for (float value : data) m_missing += value == kMissing ? 1 : 0;
  m_data = std::move(data);
  return true;
}

HRESULT FloatVector::GetSize(long* size) {
  return RunFramed([&]() { return SizeOfVector(m_data, size, E_INTERNAL_UNKNOWN); });
}

HRESULT FloatVector::GetData(long pos, float* data) {
  return RunFramed([&]() -> HRESULT {
    if (data == nullptr) return E_NULL_POINTER;
    if (!m_data) return E_INTERNAL_UNKNOWN;
    if (!VectorPositionOk(pos, m_data->size())) return E_INDEX_OUT_OF_BOUNDS;
    *data = (*m_data)[pos - 1];
    return S_OK;
  });
}

HRESULT FloatVector::SetData(long pos, float data) {
  return RunFramed([&]() -> HRESULT {
    if (!m_data) return E_FAIL;
    if (!VectorPositionOk(pos, m_data->size())) return E_INDEX_OUT_OF_BOUNDS;
    float& cell = (*m_data)[pos - 1];
    // Only a change between missing and present moves the count. From 5 missing, writing 2.5 into
    // a missing cell gives 4 and writing kMissing back gives 5. Both tests need the old value, so
    // the cell is assigned after them.
    if (cell == kMissing && data != kMissing) --m_missing;
    if (cell != kMissing && data == kMissing) ++m_missing;
    cell = data;
    return S_OK;
  });
}

HRESULT FloatVector::InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) {
  switch (member.dispid) {
    case vector::GetSize: {
      long size = 0;
      const HRESULT hr = GetSize(&size);
      if (SUCCEEDED(hr)) PutLong(result, size);
      return hr;
    }
    case vector::GetData: {
      float value = 0;
      const HRESULT hr = GetData(args[0].lVal, &value);
      if (SUCCEEDED(hr)) result->vt = VT_R4, result->fltVal = value;
      return hr;
    }
    case vector::SetData: return SetData(args[0].lVal, args[1].fltVal);
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

// Integer vector: no frame.

IntVector::IntVector() : AutomationObject(IntVectorType(), kKind) {}

HRESULT IntVector::Init(long size) {
  m_data.reset();
  HoldBytes(0);
  if (size < 0) return E_FAIL;
  if (!HoldBytes(Sum(sizeof(std::vector<int>), Product(std::size_t(size), sizeof(int))))) return E_OUTOFMEMORY;
  // An element the client does not set keeps -99, which ProjectData::SetFromToIndexes refuses as
  // below 1.
  m_data.emplace(static_cast<std::size_t>(size), -99);
  return S_OK;
}

HRESULT IntVector::GetSize(long* size) { return SizeOfVector(m_data, size, E_FAIL); }

HRESULT IntVector::GetData(long pos, long* data) {
  if (data == nullptr) return E_NULL_POINTER;
  // The error for a vector not made is the one SizeOfVector is given in GetSize, so all three
  // accessors agree.
  if (!m_data) return E_FAIL;
  if (!VectorPositionOk(pos, m_data->size())) return E_INDEX_OUT_OF_BOUNDS;
  *data = (*m_data)[pos - 1];
  return S_OK;
}

HRESULT IntVector::SetData(long pos, long data) {
  if (!m_data) return E_FAIL;
  if (!VectorPositionOk(pos, m_data->size())) return E_INDEX_OUT_OF_BOUNDS;
  (*m_data)[pos - 1] = int(data);
  return S_OK;
}

HRESULT IntVector::InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) {
  switch (member.dispid) {
    case vector::GetSize: {
      long size = 0;
      const HRESULT hr = GetSize(&size);
      if (SUCCEEDED(hr)) PutLong(result, size);
      return hr;
    }
    case vector::GetData: {
      long value = 0;
      const HRESULT hr = GetData(args[0].lVal, &value);
      if (SUCCEEDED(hr)) PutLong(result, value);
      return hr;
    }
    case vector::SetData: return SetData(args[0].lVal, args[1].lVal);
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

// String matrix.

StringMatrix::StringMatrix() : AutomationObject(StringMatrixType(), kKind) {}

HRESULT StringMatrix::Init(long rows, long columns) {
  m_data.reset();
  HoldBytes(0);
  // Unlike in the vectors, 0 is refused. A made matrix therefore has at least one row, which lets
  // GetData and SetData call front() without a test.
  if (rows <= 0 || columns <= 0) return E_FAIL;
  // The cost of one row: its vector object plus one empty text per column. A 2 by 3 matrix is
  // charged for the outer vector, 2 rows and 6 texts.
  const std::size_t rowBytes = Sum(sizeof(std::vector<std::string>), Product(std::size_t(columns), TextBytes(0)));
  if (!HoldBytes(Sum(sizeof(std::vector<std::vector<std::string>>), Product(std::size_t(rows), rowBytes))))
    return E_OUTOFMEMORY;
  // Each row is a copy of the same empty row, so all have equal length and the first row's size
  // serves as the column count everywhere.
  m_data.emplace(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(columns)));
  return S_OK;
}

HRESULT StringMatrix::GetNumberOfRows(long* rows) {
  return RunFramed([&]() -> HRESULT {
    if (rows == nullptr) return E_NULL_POINTER;
    if (!m_data) return E_INTERNAL_UNKNOWN;
    *rows = long(m_data->size());
    return S_OK;
  });
}

HRESULT StringMatrix::GetNumberOfColumns(long* columns) {
  return RunFramed([&]() -> HRESULT {
    if (columns == nullptr) return E_NULL_POINTER;
    if (!m_data) return E_INTERNAL_UNKNOWN;
    *columns = m_data->empty() ? 0 : long(m_data->front().size());
    return S_OK;
  });
}

HRESULT StringMatrix::GetData(long row, long column, BSTR* data) {
  return RunFramed([&]() -> HRESULT {
    if (data == nullptr) return E_NULL_POINTER;
    if (!m_data) return E_INTERNAL_UNKNOWN;
    if (!VectorPositionOk(row, m_data->size()) || !VectorPositionOk(column, m_data->front().size()))
      return E_INDEX_OUT_OF_BOUNDS;
    *data = SysAllocString((*m_data)[row - 1][column - 1].c_str());
    return S_OK;
  });
}

HRESULT StringMatrix::SetData(long row, long column, BSTR data) {
  return RunFramed([&]() -> HRESULT {
    if (!m_data) return E_INTERNAL_UNKNOWN;
    if (!VectorPositionOk(row, m_data->size()) || !VectorPositionOk(column, m_data->front().size()))
      return E_INDEX_OUT_OF_BOUNDS;
    // Replaces the text of one cell and leaves the matrix's shape as Init made it.
    return StoreText((*m_data)[row - 1][column - 1], data);
  });
}

// Arguments come in the order row, column, text. Only the getters fill result, and only on
// success.
HRESULT StringMatrix::InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) {
  long count = 0;
  switch (member.dispid) {
    case matrix::GetNumberOfRows: {
      const HRESULT hr = GetNumberOfRows(&count);
      if (SUCCEEDED(hr)) PutLong(result, count);
      return hr;
    }
    case matrix::GetNumberOfColumns: {
      const HRESULT hr = GetNumberOfColumns(&count);
      if (SUCCEEDED(hr)) PutLong(result, count);
      return hr;
    }
    case matrix::GetData: {
      BSTR text = nullptr;
      const HRESULT hr = GetData(args[0].lVal, args[1].lVal, &text);
      if (SUCCEEDED(hr)) PutText(result, text);
      return hr;
    }
    case matrix::SetData: return SetData(args[0].lVal, args[1].lVal, args[2].bstrVal);
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace OzCOM
