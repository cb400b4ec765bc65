/*
 * Provides an automation object whose behaviour is simple enough to predict, together with the
 * type tables that describe it and its event. Callers go through the dispatch base class, which
 * hands InvokeMember a table row, and the switch there acts on that row's id. Ids, table rows and
 * switch cases therefore have to change together. RegisterTestCounter makes the class creatable by
 * clients and has to run before they ask for it.
 */
#pragma once
// An automation object family made only for the tests: a counter with a
// name, an array of numbers and of strings, objects handed out and taken
// back, and an event.
#include <string>
#include <vector>

#include "platform/automation/ClassFactory.h"
#include "platform/automation/ConnectionPoint.h"
#include "platform/automation/Dispatch.h"

namespace automationtest {

// Ids need to be distinct within one interface only: kChanged belongs to the event interface and
// may share 1 with kIncrement.
enum : DISPID {
  kIncrement = 1,
  kName = 2,
  kSetValues = 3,
  kSum = 4,
  kJoin = 5,
  kChild = 6,
  kAdopt = 7,
  kFire = 8,
  kLiveObjects = 9,
  kCount = 10,
  kChanged = 1,
};

// Built at first use and kept until the program ends, so CounterType can store its address.
inline const AutomationInterface& CounterEventsType() {
  static const AutomationInterface type = {
      "TestCounterEvents",
      {0x6a0b3c11, 0x2f4e, 0x4d51, {0x9a, 0x10, 0x3e, 0x55, 0x21, 0x7c, 0x88, 0x01}},
      {{"Changed", kChanged, AutomationMemberKind::Method, {{"text", VT_BSTR}}, VT_EMPTY}}};
  return type;
}

// Each row gives name, id, kind, parameters and result type. Name has two rows with one id, told
// apart by their kind.
inline const AutomationInterface& CounterType() {
  using K = AutomationMemberKind;
  static const AutomationInterface type = {
      "TestCounter",
      {0x6a0b3c10, 0x2f4e, 0x4d51, {0x9a, 0x10, 0x3e, 0x55, 0x21, 0x7c, 0x88, 0x00}},
      {
          {"Increment", kIncrement, K::Method, {}, VT_I4},
          {"Name", kName, K::PropertyGet, {}, VT_BSTR},
          {"Name", kName, K::PropertyPut, {{"value", VT_BSTR}}, VT_EMPTY},
          {"SetValues", kSetValues, K::Method, {{"values", VARTYPE(VT_ARRAY | VT_R8)}}, VT_I4},
          {"Sum", kSum, K::Method, {}, VT_R8},
          {"Join", kJoin, K::Method, {{"parts", VARTYPE(VT_ARRAY | VT_BSTR)}}, VT_BSTR},
          {"Child", kChild, K::Method, {}, VT_DISPATCH},
          {"Adopt", kAdopt, K::Method, {{"other", VT_DISPATCH}}, VT_I4},
          {"Fire", kFire, K::Method, {{"text", VT_BSTR}}, VT_I4},
          {"LiveObjects", kLiveObjects, K::Method, {}, VT_I4},
          {"Count", kCount, K::PropertyGet, {}, VT_I4},
      },
      &CounterEventsType()};
  return type;
}

// Names the class, not an interface: it differs from both interface ids above in the first field
// and the last byte.
constexpr GUID kCounterClsid = {0x6a0b3c12, 0x2f4e, 0x4d51, {0x9a, 0x10, 0x3e, 0x55, 0x21, 0x7c, 0x88, 0x02}};
constexpr const char* kCounterProgId = "Ozmira.TestCounter";

class TestCounter : public DispatchObject {
public:
  TestCounter() : DispatchObject(CounterType()) {}
  ConnectionPoint* GetConnectionPoint() override { return &m_events; }

protected:
  // Arguments are read without checks because Invoke turns away a wrong count or type first. A
  // property put has no result, and its branch leaves result alone.
  HRESULT InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) override {
    switch (member.dispid) {
      case kIncrement:
        result->vt = VT_I4, result->lVal = ++m_count;
        return S_OK;
      case kName:
        if (member.kind == AutomationMemberKind::PropertyPut) {
          // A null BSTR stands for an empty string, and a std::string must not be assigned a null
          // pointer.
          m_name = args[0].bstrVal ? args[0].bstrVal : "";
        } else {
          result->vt = VT_BSTR, result->bstrVal = SysAllocString(m_name.c_str());
        }
        return S_OK;
      case kSetValues: {
        const SAFEARRAY* array = args[0].parray;
        // The cast relies on the declared element type VT_R8. The numbers are copied, replacing
        // the earlier ones, so the array stays the caller's.
        m_values.assign(static_cast<const double*>(array->data), static_cast<const double*>(array->data) + array->count);
        result->vt = VT_I4, result->lVal = std::int32_t(m_values.size());
        return S_OK;
      }
      case kSum: {
        double sum = 0;
        for (double v : m_values) sum += v;
        result->vt = VT_R8, result->dblVal = sum;
        return S_OK;
      }
      case kJoin: {
        std::string joined;
        const SAFEARRAY* array = args[0].parray;
        // The comma goes before each part but the first: "a" and "b" give "a,b", and no parts give
        // an empty string.
        for (std::size_t i = 0; i < array->count; ++i)
          joined += (i ? "," : "") + std::string(static_cast<BSTR*>(array->data)[i]);
        result->vt = VT_BSTR, result->bstrVal = SysAllocString(joined.c_str());
        return S_OK;
      }
      case kChild:
        // A new object starts with one reference, which passes to the caller with the result.
        result->vt = VT_DISPATCH, result->pdispVal = new TestCounter();
        return S_OK;
      case kAdopt: {
        // Stays -1 when there is no object or it does not answer. The object is only borrowed, so
        // it is not released here.
        std::int32_t count = -1;
        if (IDispatch* other = args[0].pdispVal) {
          VariantHolder value;
          if (SUCCEEDED(InvokeByName(other, "Count", nullptr, 0, &value.value))) count = value.value.lVal;
        }
        result->vt = VT_I4, result->lVal = count;
        return S_OK;
      }
      case kFire:
        // The caller's text is passed on as it came, since Changed also takes one string. The
        // answer is the number of sinks that accepted it.
        result->vt = VT_I4, result->lVal = m_events.Fire(kChanged, &args[0], 1);
        return S_OK;
      case kLiveObjects:
        // Counts objects in the whole process, this one included.
        result->vt = VT_I4, result->lVal = std::int32_t(DispatchObject::LiveObjects());
        return S_OK;
      case kCount:
        result->vt = VT_I4, result->lVal = m_count;
        return S_OK;
      // Reached by a table row that has no case here.
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

private:
  int m_count = 0;
  std::string m_name;
  std::vector<double> m_values;
  ConnectionPoint m_events;
};

inline void RegisterTestCounter() {
  AutomationClasses::Register(kCounterClsid, kCounterProgId, [] { return static_cast<IDispatch*>(new TestCounter()); });
}

}  // namespace automationtest
