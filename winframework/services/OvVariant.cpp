#include "winframework/services/OvVariant.h"

#include "utilities/Exception.h"

namespace {
// Variants by reference are followed this far: a chain that loops reads 0.
constexpr int kMostReferences = 16;
constexpr VARTYPE kTypeMask = static_cast<VARTYPE>(~(VT_ARRAY | VT_BYREF));

VARTYPE BaseType(VARTYPE vt) { return static_cast<VARTYPE>(vt & kTypeMask); }
}  // namespace

OvVariant::OvVariant(VARIANT* variant) : m_variant(variant) { m_array = GetArray(); }

OvVariant::OvVariant(VARTYPE vt, int count, bool variants) : m_variant(new VARIANT) {
  VariantInit(m_variant);
  const int counts[1] = {count};
  MakeArray(vt, 1, counts, variants);
}

OvVariant::OvVariant(VARTYPE vt, int count1, int count2, bool variants) : m_variant(new VARIANT) {
  VariantInit(m_variant);
  const int counts[2] = {count1, count2};
  MakeArray(vt, 2, counts, variants);
}

bool OvVariant::MakeArray(VARTYPE vt, int dims, const int* counts, bool variants) {
  m_array = nullptr;
  SAFEARRAYBOUND bounds[2] = {};
  for (int d = 0; d < dims; ++d) {
    if (counts[d] < 0) return false;
    bounds[d] = SAFEARRAYBOUND{static_cast<std::uint32_t>(counts[d]), 0};
  }
  SAFEARRAY* array = SafeArrayCreate(variants ? static_cast<VARTYPE>(VT_VARIANT) : vt, static_cast<std::uint32_t>(dims), bounds);
  if (array == nullptr) return false;
  if (variants) {
    auto* cells = static_cast<VARIANT*>(array->data);
    for (std::size_t k = 0; k < array->count; ++k) cells[k].vt = vt;
  }
  VariantInit(m_variant);
  m_variant->vt = static_cast<VARTYPE>((variants ? static_cast<VARTYPE>(VT_VARIANT) : vt) | VT_ARRAY);
  m_variant->parray = array;
  m_array = array;
  return true;
}

bool OvVariant::SetDataType(VARTYPE vt, int count) {
  if (m_variant == nullptr) return false;
  const int counts[1] = {count};
  VariantInit(m_variant);
  return MakeArray(vt, 1, counts, false);
}

bool OvVariant::SetDataType(VARTYPE vt, int count1, int count2) {
  if (m_variant == nullptr) return false;
  const int counts[2] = {count1, count2};
  VariantInit(m_variant);
  return MakeArray(vt, 2, counts, false);
}

SAFEARRAY* OvVariant::GetArray() const {
  if (m_variant == nullptr || !(m_variant->vt & VT_ARRAY)) return nullptr;
  if (m_variant->vt & VT_BYREF) return m_variant->pparray != nullptr ? *m_variant->pparray : nullptr;
  return m_variant->parray;
}

SAFEARRAY* OvVariant::GetArray(long long pos) const {
  SAFEARRAY* array = GetArray();
  if (array == nullptr || array->data == nullptr || pos < 0 || static_cast<unsigned long long>(pos) >= array->count)
    return nullptr;
  return array;
}

long long OvVariant::Cell(int i, int j) const {
  const SAFEARRAY* array = GetArray();
  if (array == nullptr || array->cDims < 2 || i < 0 || j < 0) return -1;
  const long long n = array->rgsabound[1].cElements;
  if (j >= n) return -1;
  return j + static_cast<long long>(i) * n;
}

OvVariant::DataType OvVariant::Classify(VARTYPE vt) {
  switch (BaseType(vt)) {
    case VT_I2:
    case VT_I4:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_INT:
    case VT_UINT: return Integral;
    case VT_R4:
    case VT_R8: return Real;
    default: return Other;
  }
}

OvVariant::DataType OvVariant::ClassOf(const VARIANT& v, int depth) {
  if (BaseType(v.vt) != VT_VARIANT) return Classify(v.vt);
  if (depth >= kMostReferences) return Other;
  const bool isArray = (v.vt & VT_ARRAY) != 0, byRef = (v.vt & VT_BYREF) != 0;
  if (isArray) {
    const SAFEARRAY* array = byRef ? (v.pparray != nullptr ? *v.pparray : nullptr) : v.parray;
    // The first element tells; an empty array has none.
    if (array == nullptr || array->count == 0 || array->vt != VT_VARIANT || array->data == nullptr) return Other;
    return ClassOf(static_cast<const VARIANT*>(array->data)[0], depth + 1);
  }
  if (byRef) return v.pvarVal != nullptr ? ClassOf(*v.pvarVal, depth + 1) : Other;
  return Other;
}

OvVariant::DataType OvVariant::GetDataType() const { return m_variant != nullptr ? ClassOf(*m_variant, 0) : Other; }

int OvVariant::GetDimensions() const {
  const SAFEARRAY* array = GetArray();
  return array != nullptr ? array->cDims : 0;
}

int OvVariant::Size(int k) const {
  const SAFEARRAY* array = GetArray();
  if (array == nullptr) return (k == 0 || k == 1) ? 1 : 0;
  if (k == 0) return static_cast<int>(array->count);
  if (k < 1 || k > array->cDims) return 0;
  return static_cast<int>(array->rgsabound[k - 1].cElements);
}

// ---- single values ----

int OvVariant::ReadIntegral(const VARIANT& v) {
  const bool byRef = (v.vt & VT_BYREF) != 0;
  if (v.vt & VT_ARRAY) return 0;
  if (byRef && v.pcVal == nullptr) return 0;
  switch (BaseType(v.vt)) {
    case VT_I2: return byRef ? *v.piVal : v.iVal;
    case VT_I1: return byRef ? *v.pcVal : v.cVal;
    case VT_UI1: return byRef ? *v.pbVal : v.bVal;
    case VT_UI2: return byRef ? *v.puiVal : v.uiVal;
    case VT_I4: return byRef ? *v.plVal : v.lVal;
    case VT_INT: return byRef ? *v.pintVal : v.intVal;
    case VT_UI4: return static_cast<int>(byRef ? *v.pulVal : v.ulVal);
    case VT_UINT: return static_cast<int>(byRef ? *v.puintVal : v.uintVal);
    default: return 0;
  }
}

double OvVariant::ReadDouble(const VARIANT& start) {
  const VARIANT* v = &start;
  for (int depth = 0; depth < kMostReferences; ++depth) {
    if (v->vt & VT_ARRAY) return 0;
    const bool byRef = (v->vt & VT_BYREF) != 0;
    if (byRef && v->pdblVal == nullptr) return 0;
    switch (BaseType(v->vt)) {
      case VT_R4: return byRef ? *v->pfltVal : v->fltVal;
      case VT_R8: return byRef ? *v->pdblVal : v->dblVal;
      case VT_VARIANT:
        if (!byRef) return 0;
        v = v->pvarVal;
        break;
      default: return 0;
    }
  }
  return 0;
}

void OvVariant::WriteIntegral(VARIANT& v, int value) {
  const bool byRef = (v.vt & VT_BYREF) != 0;
  if (v.vt & VT_ARRAY) return;
  if (byRef && v.pcVal == nullptr) return;
  switch (BaseType(v.vt)) {
    case VT_I2:
    case VT_UI2:
      (byRef ? *v.piVal : v.iVal) = static_cast<std::int16_t>(value);
      break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
      (byRef ? *v.plVal : v.lVal) = value;
      break;
    case VT_I1:
    case VT_UI1:
      (byRef ? *v.pcVal : v.cVal) = static_cast<std::int8_t>(value);
      break;
    default: break;
  }
}

void OvVariant::WriteDouble(VARIANT& start, double value) {
  VARIANT* v = &start;
  for (int depth = 0; depth < kMostReferences; ++depth) {
    if (v->vt & VT_ARRAY) return;
    const bool byRef = (v->vt & VT_BYREF) != 0;
    if (byRef && v->pdblVal == nullptr) return;
    switch (BaseType(v->vt)) {
      case VT_R4:
        (byRef ? *v->pfltVal : v->fltVal) = static_cast<float>(value);
        return;
      case VT_R8:
        (byRef ? *v->pdblVal : v->dblVal) = value;
        return;
      case VT_VARIANT:
        if (!byRef) return;
        v = v->pvarVal;
        break;
      default: return;
    }
  }
}

// ---- array cells ----

int OvVariant::ReadIntegral(const SAFEARRAY& a, long long cell) {
  const void* data = a.data;
  switch (a.vt) {
    case VT_I2: return static_cast<const std::int16_t*>(data)[cell];
    case VT_I1: return static_cast<const std::int8_t*>(data)[cell];
    case VT_UI1: return static_cast<const std::uint8_t*>(data)[cell];
    case VT_UI2: return static_cast<const std::uint16_t*>(data)[cell];
    case VT_I4:
    case VT_INT: return static_cast<const std::int32_t*>(data)[cell];
    case VT_UI4:
    case VT_UINT: return static_cast<int>(static_cast<const std::uint32_t*>(data)[cell]);
    case VT_VARIANT: return ReadIntegral(static_cast<const VARIANT*>(data)[cell]);
    default: return 0;
  }
}

double OvVariant::ReadDouble(const SAFEARRAY& a, long long cell) {
  switch (a.vt) {
    case VT_R4: return static_cast<const float*>(a.data)[cell];
    case VT_R8: return static_cast<const double*>(a.data)[cell];
    case VT_VARIANT: return ReadDouble(static_cast<const VARIANT*>(a.data)[cell]);
    default: return 0;
  }
}

void OvVariant::WriteIntegral(SAFEARRAY& a, long long cell, int value) {
  switch (a.vt) {
    case VT_I2:
    case VT_UI2: static_cast<std::int16_t*>(a.data)[cell] = static_cast<std::int16_t>(value); break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT: static_cast<std::int32_t*>(a.data)[cell] = value; break;
    case VT_I1:
    case VT_UI1: static_cast<std::int8_t*>(a.data)[cell] = static_cast<std::int8_t>(value); break;
    case VT_VARIANT: WriteIntegral(static_cast<VARIANT*>(a.data)[cell], value); break;
    default: break;
  }
}

void OvVariant::WriteDouble(SAFEARRAY& a, long long cell, double value) {
  switch (a.vt) {
    case VT_R4: static_cast<float*>(a.data)[cell] = static_cast<float>(value); break;
    case VT_R8: static_cast<double*>(a.data)[cell] = value; break;
    case VT_VARIANT: WriteDouble(static_cast<VARIANT*>(a.data)[cell], value); break;
    default: break;
  }
}

// ---- the public readers and writers ----

int OvVariant::GetIntegralValue(int pos) const {
  if (m_variant == nullptr) return 0;
  if (!(m_variant->vt & VT_ARRAY)) return ReadIntegral(*m_variant);
  const SAFEARRAY* array = GetArray(pos);
  return array != nullptr ? ReadIntegral(*array, pos) : 0;
}

double OvVariant::GetDoubleValue(int pos) const {
  if (m_variant == nullptr) return 0;
  if (!(m_variant->vt & VT_ARRAY)) return ReadDouble(*m_variant);
  const SAFEARRAY* array = GetArray(pos);
  return array != nullptr ? ReadDouble(*array, pos) : 0;
}

double OvVariant::GetDoubleValue(int i, int j) const {
  const long long cell = Cell(i, j);
  const SAFEARRAY* array = GetArray(cell);
  return array != nullptr ? ReadDouble(*array, cell) : 0;
}

void OvVariant::SetIntegralValue(int value, int pos) {
  if (SAFEARRAY* array = GetArray(pos)) WriteIntegral(*array, pos, value);
}

void OvVariant::SetIntegralValue(int value, int i, int j) {
  const long long cell = Cell(i, j);
  if (SAFEARRAY* array = GetArray(cell)) WriteIntegral(*array, cell, value);
}

void OvVariant::SetDoubleValue(double value, int pos) {
  if (SAFEARRAY* array = GetArray(pos)) WriteDouble(*array, pos, value);
}

void OvVariant::SetDoubleValue(double value, int i, int j) {
  const long long cell = Cell(i, j);
  if (SAFEARRAY* array = GetArray(cell)) WriteDouble(*array, cell, value);
}

void OvVariant::SetRow(int row, const float* values, int count) {
  SAFEARRAY* array = GetArray();
  if (array == nullptr || (array->vt != VT_R4 && array->vt != VT_R8 && array->vt != VT_VARIANT))
    throw Exception("Unknown type in OvVariant::SetRow");
  if (values == nullptr || count <= 0 || array->cDims < 2) return;
  const long long n = array->rgsabound[1].cElements;
  for (int k = 0; k < count; ++k) {
    const long long cell = row + k * n;
    if (GetArray(cell) == nullptr) continue;
    if (array->vt == VT_R4) {
      static_cast<float*>(array->data)[cell] = values[k];
    } else if (array->vt == VT_R8) {
      static_cast<double*>(array->data)[cell] = values[k];
    } else {
      WriteDouble(static_cast<VARIANT*>(array->data)[cell], values[k]);
    }
  }
}
