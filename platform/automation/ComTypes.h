#pragma once
// The value types of the automation object model: result codes, strings
// (BSTR, here an owned UTF-8 text), variants (values, references and
// arrays) and arrays of one or more dimensions. The transport carries
// one-dimensional arrays of doubles and strings. No GLib here: the transport keeps its headers to
// itself.
#include <cstddef>
#include <cstdint>

#include "platform/win/Guid.h"

typedef std::int32_t HRESULT;
typedef std::int32_t DISPID;
typedef std::uint16_t VARTYPE;
typedef std::int16_t VARIANT_BOOL;
typedef char* BSTR;  // owned UTF-8, made and freed by SysAllocString/SysFreeString

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200u);

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_INT = 22,
  VT_UINT = 23,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
};

BSTR SysAllocString(const char* text);
BSTR SysAllocStringLen(const char* text, std::size_t length);
void SysFreeString(BSTR text);
std::size_t SysStringLen(BSTR text);

struct SAFEARRAYBOUND {
  std::uint32_t cElements;
  std::int32_t lLbound;
};

constexpr std::uint32_t kSafeArrayMaxDims = 8;

// An array of elements of one type: numbers of the widths the variant
// types name, BSTR or VARIANT. Its cells lie one after the other in data;
// the bounds are kept in the order they were given to SafeArrayCreate.
struct SAFEARRAY {
  VARTYPE vt = VT_EMPTY;
  std::int32_t lowerBound = 0;  // of the first dimension
  std::size_t count = 0;        // cells over all dimensions
  void* data = nullptr;
  std::uint16_t cDims = 1;
  SAFEARRAYBOUND rgsabound[kSafeArrayMaxDims] = {};
};

// The largest array (in cells) that callers may make; beyond it arrays are
// refused before anything is allocated.
std::size_t SafeArrayMaxCells();
void SetSafeArrayMaxCells(std::size_t cells);

// Null for another element type than VT_R8 or VT_BSTR (what the transport
// carries) or a count beyond the bound.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, std::int32_t lowerBound, std::size_t count);
// An array of dims dimensions with the given bounds, cells zeroed (empty
// variants, null strings). Null for an element type it cannot hold, no
// dimension or more than kSafeArrayMaxDims, or more cells than the bound.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, std::uint32_t dims, const SAFEARRAYBOUND* bounds);
std::uint32_t SafeArrayGetDim(const SAFEARRAY* array);
// Bytes per cell; 0 for an element type arrays cannot hold.
std::uint32_t SafeArrayElementSize(VARTYPE vt);
void SafeArrayDestroy(SAFEARRAY* array);
SAFEARRAY* SafeArrayCopy(const SAFEARRAY* array);
// Element access by cell index (the first dimension's lower bound counted
// in); BSTR and VARIANT elements are copied.
HRESULT SafeArrayGetElement(const SAFEARRAY* array, std::int32_t index, void* value);
HRESULT SafeArrayPutElement(SAFEARRAY* array, std::int32_t index, const void* value);

class IDispatch;

struct VARIANT {
  VARTYPE vt = VT_EMPTY;
  union {
    std::int8_t cVal;
    std::uint8_t bVal;
    std::int16_t iVal;
    std::uint16_t uiVal;
    std::int32_t lVal;
    std::uint32_t ulVal;
    std::int32_t intVal;
    std::uint32_t uintVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    BSTR bstrVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    // With VT_BYREF: the value lives elsewhere and is not owned.
    std::int8_t* pcVal;
    std::uint8_t* pbVal;
    std::int16_t* piVal;
    std::uint16_t* puiVal;
    std::int32_t* plVal;
    std::uint32_t* pulVal;
    std::int32_t* pintVal;
    std::uint32_t* puintVal;
    float* pfltVal;
    double* pdblVal;
    VARIANT* pvarVal;
    SAFEARRAY** pparray;
  };
  VARIANT() : dblVal(0) {}
};

void VariantInit(VARIANT* v);
// Frees what the variant owns (string, array, a reference) and empties it;
// a VT_BYREF variant owns nothing.
HRESULT VariantClear(VARIANT* v);
HRESULT VariantCopy(VARIANT* target, const VARIANT* source);

// Owns a VARIANT for its scope.
struct VariantHolder {
  VARIANT value;
  VariantHolder() = default;
  VariantHolder(const VariantHolder& other) { VariantCopy(&value, &other.value); }
  VariantHolder& operator=(const VariantHolder& other) {
    if (this != &other) VariantCopy(&value, &other.value);
    return *this;
  }
  ~VariantHolder() { VariantClear(&value); }
};

bool operator==(const GUID& a, const GUID& b);
