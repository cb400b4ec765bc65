/*
 * Checks each call against the object's type table, widens its arguments and only then runs the
 * member. InvokeByName turns a name into a dispatch id through GetIDsOfNames, and Invoke turns
 * that id back into a table row through FindById before handing checked copies to InvokeMember. A
 * DispatchObject holds the module lock and a place in the process-wide count from its constructor
 * until the Release that drops its last reference.
 */
#include "platform/automation/Dispatch.h"

#include <strings.h>

#include <atomic>

#include "platform/automation/ClassFactory.h"

// {00000000-0000-0000-C000-000000000046} and {00020400-0000-0000-C000-000000000046}
const GUID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

std::atomic<long>& LiveDispatchObjects() {
  static std::atomic<long> count{0};
  return count;
}

// What an argument of this type may be given as: the type itself, or a
// narrower number of the same kind.
bool AcceptsArgument(VARTYPE wanted, VARTYPE given) {
  if (wanted == given) return true;
  if (wanted == VT_I4 && given == VT_I2) return true;
  if (wanted == VT_R8 && given == VT_R4) return true;
  return false;
}

}  // namespace

// A put row is only the fallback: with a put and a get both named Value, the get is returned
// whichever comes first in the table.
const AutomationMember* AutomationInterface::FindByName(const char* name) const {
  if (!name) return nullptr;
  const AutomationMember* put = nullptr;
  for (const AutomationMember& member : members) {
    if (strcasecmp(member.name, name) != 0) continue;
    if (member.kind != AutomationMemberKind::PropertyPut) return &member;
    put = &member;
  }
  return put;
}

// An exact kind wins over the fallback, and a put is never swapped for another kind: an id with
// only a put row, asked for as a get, yields null.
const AutomationMember* AutomationInterface::FindById(DISPID id, AutomationMemberKind kind) const {
  const AutomationMember* any = nullptr;
  for (const AutomationMember& member : members) {
    if (member.dispid != id) continue;
    if (member.kind == kind) return &member;
    // A method may be called as a property get and the other way round.
    if (kind != AutomationMemberKind::PropertyPut && member.kind != AutomationMemberKind::PropertyPut) any = &member;
  }
  return any;
}

// The table is kept by reference and must outlive the object.
DispatchObject::DispatchObject(const AutomationInterface& type) : m_type(type) {
  ++LiveDispatchObjects();
  AutomationModule::Lock();
}

DispatchObject::~DispatchObject() {
  --LiveDispatchObjects();
  AutomationModule::Unlock();
}

long DispatchObject::LiveObjects() { return LiveDispatchObjects().load(); }

HRESULT DispatchObject::QueryInterface(const GUID& iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == m_type.iid) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

std::uint32_t DispatchObject::AddRef() { return ++m_refs; }

std::uint32_t DispatchObject::Release() {
  const std::uint32_t left = --m_refs;
  if (left == 0) delete this;
  return left;
}

HRESULT DispatchObject::GetIDsOfNames(const char* name, DISPID* id) {
  if (!id) return E_POINTER;
  const AutomationMember* member = m_type.FindByName(name);
  if (!member) return DISP_E_UNKNOWNNAME;
  *id = member->dispid;
  return S_OK;
}

HRESULT DispatchObject::Invoke(DISPID id, std::uint16_t flags, const VARIANT* args, unsigned count, VARIANT* result) {
  // Put outranks get and get outranks method. InvokeByName passes 1 | 2 = 3, which becomes
  // PropertyGet, and FindById's fallback still finds a plain method.
  const AutomationMemberKind kind = (flags & DISPATCH_PROPERTYPUT)   ? AutomationMemberKind::PropertyPut
                                    : (flags & DISPATCH_PROPERTYGET) ? AutomationMemberKind::PropertyGet
                                                                     : AutomationMemberKind::Method;
  const AutomationMember* member = m_type.FindById(id, kind);
  if (!member) return DISP_E_MEMBERNOTFOUND;
  if (count != member->in.size() || (count && !args)) return DISP_E_BADPARAMCOUNT;
  std::vector<VariantHolder> converted(count);
  for (unsigned i = 0; i < count; ++i) {
    const VARTYPE wanted = member->in[i].type;
    if (!AcceptsArgument(wanted, args[i].vt)) return DISP_E_TYPEMISMATCH;
    VariantCopy(&converted[i].value, &args[i]);
    if (wanted == VT_I4 && args[i].vt == VT_I2) converted[i].value.lVal = args[i].iVal;
    if (wanted == VT_R8 && args[i].vt == VT_R4) converted[i].value.dblVal = args[i].fltVal;
    converted[i].value.vt = wanted;
  }
  std::vector<VARIANT> plain(count);
  // These are bitwise copies that share strings and pointers with converted, so converted has to
  // outlive the call and plain must not be cleared.
  for (unsigned i = 0; i < count; ++i) plain[i] = converted[i].value;
  VariantHolder out;
  // Keep this object alive through the member, whatever it releases.
  AddRef();
  const HRESULT hr = InvokeMember(*member, plain.data(), &out.value);
  // This may delete the object, so only locals and the caller's result are used afterwards.
  Release();
  if (SUCCEEDED(hr) && result) {
    // The old value is cleared first, so result must come in initialised; a failed call leaves it
    // untouched.
    VariantClear(result);
    *result = out.value;
    // Emptying out leaves the value with the caller alone.
    VariantInit(&out.value);
  }
  return hr;
}

HRESULT InvokeByName(IDispatch* object, const char* name, const VARIANT* args, unsigned count, VARIANT* result) {
  if (!object) return E_POINTER;
  DISPID id = 0;
  const HRESULT hr = object->GetIDsOfNames(name, &id);
  if (FAILED(hr)) return hr;
  return object->Invoke(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, count, result);
}
