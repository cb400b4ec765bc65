#include "platform/automation/ComTypes.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/automation/Dispatch.h"

namespace {

std::atomic<std::size_t>& MaxArrayCells() {
  static std::atomic<std::size_t> cells{std::size_t(1) << 24};
  return cells;
}

}  // namespace

BSTR SysAllocStringLen(const char* text, std::size_t length) {
  auto* copy = static_cast<char*>(std::malloc(length + 1));
  if (!copy) return nullptr;
  if (text) std::memcpy(copy, text, length);
  else std::memset(copy, 0, length);
  copy[length] = 0;
  return copy;
}

BSTR SysAllocString(const char* text) { return text ? SysAllocStringLen(text, std::strlen(text)) : nullptr; }

void SysFreeString(BSTR text) { std::free(text); }

std::size_t SysStringLen(BSTR text) { return text ? std::strlen(text) : 0; }

std::size_t SafeArrayMaxCells() { return MaxArrayCells().load(); }
void SetSafeArrayMaxCells(std::size_t cells) { MaxArrayCells().store(cells); }

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, std::int32_t lowerBound, std::size_t count) {
  if ((vt != VT_R8 && vt != VT_BSTR) || count > SafeArrayMaxCells()) return nullptr;
  auto* array = new (std::nothrow) SAFEARRAY;
  if (!array) return nullptr;
  array->vt = vt;
  array->lowerBound = lowerBound;
  array->count = count;
  array->data = vt == VT_R8 ? static_cast<void*>(new (std::nothrow) double[count ? count : 1]())
                            : static_cast<void*>(new (std::nothrow) BSTR[count ? count : 1]());
  if (!array->data) {
    delete array;
    return nullptr;
  }
  return array;
}

void SafeArrayDestroy(SAFEARRAY* array) {
  if (!array) return;
  if (array->vt == VT_BSTR) {
    auto* strings = static_cast<BSTR*>(array->data);
    for (std::size_t i = 0; i < array->count; ++i) SysFreeString(strings[i]);
    delete[] strings;
  } else {
    delete[] static_cast<double*>(array->data);
  }
  delete array;
}

SAFEARRAY* SafeArrayCopy(const SAFEARRAY* array) {
  if (!array) return nullptr;
  SAFEARRAY* copy = SafeArrayCreateVector(array->vt, array->lowerBound, array->count);
  if (!copy) return nullptr;
  if (array->vt == VT_R8) {
    std::memcpy(copy->data, array->data, array->count * sizeof(double));
  } else {
    for (std::size_t i = 0; i < array->count; ++i)
      static_cast<BSTR*>(copy->data)[i] = SysAllocString(static_cast<BSTR*>(array->data)[i]);
  }
  return copy;
}

HRESULT SafeArrayGetElement(const SAFEARRAY* array, std::int32_t index, void* value) {
  if (!array || !value) return E_INVALIDARG;
  const std::int64_t at = std::int64_t(index) - array->lowerBound;
  if (at < 0 || std::uint64_t(at) >= array->count) return DISP_E_PARAMNOTFOUND;
  if (array->vt == VT_R8) *static_cast<double*>(value) = static_cast<double*>(array->data)[at];
  else *static_cast<BSTR*>(value) = SysAllocString(static_cast<BSTR*>(array->data)[at]);
  return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, std::int32_t index, const void* value) {
  if (!array || !value) return E_INVALIDARG;
  const std::int64_t at = std::int64_t(index) - array->lowerBound;
  if (at < 0 || std::uint64_t(at) >= array->count) return DISP_E_PARAMNOTFOUND;
  if (array->vt == VT_R8) {
    static_cast<double*>(array->data)[at] = *static_cast<const double*>(value);
  } else {
    BSTR& slot = static_cast<BSTR*>(array->data)[at];
    SysFreeString(slot);
    slot = SysAllocString(*static_cast<const BSTR*>(value));
  }
  return S_OK;
}

void VariantInit(VARIANT* v) {
  v->vt = VT_EMPTY;
  v->dblVal = 0;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  if (v->vt == VT_BSTR) SysFreeString(v->bstrVal);
  else if (v->vt == VT_DISPATCH && v->pdispVal) v->pdispVal->Release();
  else if (v->vt & VT_ARRAY) SafeArrayDestroy(v->parray);
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
  if (!target || !source) return E_INVALIDARG;
  VARIANT copy;
  copy.vt = source->vt;
  copy.dblVal = source->dblVal;  // the widest member: every scalar comes along
  if (source->vt == VT_BSTR) {
    copy.bstrVal = SysAllocString(source->bstrVal);
  } else if (source->vt == VT_DISPATCH) {
    copy.pdispVal = source->pdispVal;
    if (copy.pdispVal) copy.pdispVal->AddRef();
  } else if (source->vt & VT_ARRAY) {
    copy.parray = SafeArrayCopy(source->parray);
    if (source->parray && !copy.parray) return E_OUTOFMEMORY;
  }
  VariantClear(target);
  *target = copy;
  return S_OK;
}

bool operator==(const GUID& a, const GUID& b) { return OvUuidCompare(&a, &b) == 0; }
