/*
 * Implements the strings, arrays and variants that automation calls pass around, on top of plain
 * malloc and new. Ownership runs through all of it: a variant owns its string, array or object
 * reference, an array owns its cells, and clearing or copying one recurses into the other through
 * VariantClear, VariantCopy, SafeArrayDestroy and SafeArrayCopy. The one piece of shared state is
 * the cell limit, an atomic that SafeArrayCreate consults before it allocates.
 */
#include "platform/automation/ComTypes.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/automation/Dispatch.h"

namespace {

// A function-local static exists from its first use, so the limit can be read during static
// initialisation too. The default is 16,777,216 cells, which is 128 MiB for an array of doubles.
std::atomic<std::size_t>& MaxArrayCells() {
  static std::atomic<std::size_t> cells{std::size_t(1) << 24};
  return cells;
}

}  // namespace

// With a null text the result is length zero bytes, a buffer to fill in. SysStringLen stops at the
// first zero byte, so text with a zero inside counts as shorter than what was allocated here.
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

std::uint32_t SafeArrayElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4: return 4;
    case VT_R8: return sizeof(double);
    case VT_BSTR: return sizeof(BSTR);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
  }
}

// With the default limit 4096 x 4096 gives exactly 16,777,216 cells and passes; a further
// dimension of 2 is refused, because 16,777,216 is more than 16,777,216 / 2. A dimension of 0 is
// allowed and yields an array without cells.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, std::uint32_t dims, const SAFEARRAYBOUND* bounds) {
  const std::uint32_t size = SafeArrayElementSize(vt);
  if (size == 0 || dims == 0 || dims > kSafeArrayMaxDims || !bounds) return nullptr;
  // The product is checked against the bound step by step, so it cannot wrap.
  std::size_t cells = 1;
  for (std::uint32_t d = 0; d < dims; ++d) {
    const std::size_t n = bounds[d].cElements;
    if (n != 0 && cells > SafeArrayMaxCells() / n) return nullptr;
    cells *= n;
  }
  if (cells > SafeArrayMaxCells()) return nullptr;
  auto* array = new (std::nothrow) SAFEARRAY;
  if (!array) return nullptr;
  array->vt = vt;
  array->cDims = static_cast<std::uint16_t>(dims);
  for (std::uint32_t d = 0; d < dims; ++d) array->rgsabound[d] = bounds[d];
  array->lowerBound = bounds[0].lLbound;
  array->count = cells;
  // Zero bytes are an empty variant, a null string and the number 0.
  array->data = std::calloc(cells ? cells : 1, size);
  // Even an array without cells gets a block of one cell, so null here means that memory ran out.
  if (!array->data) {
    delete array;
    return nullptr;
  }
  return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, std::int32_t lowerBound, std::size_t count) {
  // The count is compared with 32 bits before the cast below would cut it off.
  if ((vt != VT_R8 && vt != VT_BSTR) || count > SafeArrayMaxCells() || count > 0xFFFFFFFFu) return nullptr;
  const SAFEARRAYBOUND bound{static_cast<std::uint32_t>(count), lowerBound};
  return SafeArrayCreate(vt, 1, &bound);
}

std::uint32_t SafeArrayGetDim(const SAFEARRAY* array) { return array ? array->cDims : 0; }

// Relies on unfilled cells being zero: an array abandoned halfway through SafeArrayCopy is
// released the same way as a full one.
void SafeArrayDestroy(SAFEARRAY* array) {
  if (!array) return;
  if (array->vt == VT_BSTR) {
    auto* strings = static_cast<BSTR*>(array->data);
    for (std::size_t i = 0; i < array->count; ++i) SysFreeString(strings[i]);
  } else if (array->vt == VT_VARIANT) {
    auto* variants = static_cast<VARIANT*>(array->data);
    for (std::size_t i = 0; i < array->count; ++i) VariantClear(&variants[i]);
  }
  std::free(array->data);
  delete array;
}

SAFEARRAY* SafeArrayCopy(const SAFEARRAY* array) {
  if (!array) return nullptr;
  // The limit applies to copies too, so copying fails if it was lowered below this array's size in
  // the meantime.
  SAFEARRAY* copy = SafeArrayCreate(array->vt, array->cDims, array->rgsabound);
  if (!copy) return nullptr;
  if (array->vt == VT_BSTR) {
    for (std::size_t i = 0; i < array->count; ++i)
      static_cast<BSTR*>(copy->data)[i] = SysAllocString(static_cast<BSTR*>(array->data)[i]);
  } else if (array->vt == VT_VARIANT) {
    for (std::size_t i = 0; i < array->count; ++i) {
      if (FAILED(VariantCopy(&static_cast<VARIANT*>(copy->data)[i], &static_cast<const VARIANT*>(array->data)[i]))) {
        SafeArrayDestroy(copy);
        return nullptr;
      }
    }
  } else {
    std::memcpy(copy->data, array->data, array->count * SafeArrayElementSize(array->vt));
  }
  return copy;
}

HRESULT SafeArrayGetElement(const SAFEARRAY* array, std::int32_t index, void* value) {
  if (!array || !value) return E_INVALIDARG;
  // Computed in 64 bits, so extreme indexes cannot overflow. With lower bound 1 and 3 cells, index
  // 3 is cell 2, while index 0 gives -1 and is refused.
  const std::int64_t at = std::int64_t(index) - array->lowerBound;
  if (at < 0 || std::uint64_t(at) >= array->count) return DISP_E_PARAMNOTFOUND;
  if (array->vt == VT_BSTR) {
    *static_cast<BSTR*>(value) = SysAllocString(static_cast<BSTR*>(array->data)[at]);
  } else if (array->vt == VT_VARIANT) {
    auto* target = static_cast<VARIANT*>(value);
    // The target counts as uninitialised memory; without this VariantCopy would try to free
    // whatever its bytes seem to own.
    VariantInit(target);
    return VariantCopy(target, &static_cast<const VARIANT*>(array->data)[at]);
  } else {
    const std::uint32_t size = SafeArrayElementSize(array->vt);
    std::memcpy(value, static_cast<const unsigned char*>(array->data) + std::size_t(at) * size, size);
  }
  return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, std::int32_t index, const void* value) {
  if (!array || !value) return E_INVALIDARG;
  const std::int64_t at = std::int64_t(index) - array->lowerBound;
  if (at < 0 || std::uint64_t(at) >= array->count) return DISP_E_PARAMNOTFOUND;
  if (array->vt == VT_BSTR) {
    BSTR& slot = static_cast<BSTR*>(array->data)[at];
    SysFreeString(slot);
    slot = SysAllocString(*static_cast<const BSTR*>(value));
  } else if (array->vt == VT_VARIANT) {
    return VariantCopy(&static_cast<VARIANT*>(array->data)[at], static_cast<const VARIANT*>(value));
  } else {
    const std::uint32_t size = SafeArrayElementSize(array->vt);
    std::memcpy(static_cast<unsigned char*>(array->data) + std::size_t(at) * size, value, size);
  }
  return S_OK;
}

void VariantInit(VARIANT* v) {
  v->vt = VT_EMPTY;
  v->dblVal = 0;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  // Tested before the array case: a reference to an array has the VT_ARRAY bit as well, and its
  // array belongs to someone else.
  if (v->vt & VT_BYREF) {
    // A reference owns nothing.
  } else if (v->vt == VT_BSTR) SysFreeString(v->bstrVal);
  else if (v->vt == VT_DISPATCH && v->pdispVal) v->pdispVal->Release();
  else if (v->vt & VT_ARRAY) SafeArrayDestroy(v->parray);
  VariantInit(v);
  return S_OK;
}

// The copy is complete before the target is cleared, so a failed array copy leaves the target as
// it was, and copying a variant onto itself works.
HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
  if (!target || !source) return E_INVALIDARG;
  VARIANT copy;
  copy.vt = source->vt;
  copy.dblVal = source->dblVal;  // the widest member: every scalar comes along
  if (source->vt & VT_BYREF) {
    // References are copied as references.
  } else if (source->vt == VT_BSTR) {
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
