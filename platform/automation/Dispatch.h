#pragma once
// The automation object model: reference-counted objects reached through
// IDispatch by dispatch id or member name, described by one type table per
// interface. The table is the single description from which the dispatch
// checks, the D-Bus introspection and the generated Python client come.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/ComTypes.h"
#include "platform/automation/MemoryBudget.h"

enum class AutomationMemberKind { Method, PropertyGet, PropertyPut };

struct AutomationParam {
  const char* name;
  VARTYPE type;
};

struct AutomationMember {
  const char* name;  // the automation name; a property's put is called "Set" + name on the bus
  DISPID dispid;
  AutomationMemberKind kind;
  std::vector<AutomationParam> in;
  VARTYPE result;  // VT_EMPTY: none
  // The member's documentation (its declaration), shown by whoever reads the
  // type: the bus introspection and the client module; may be empty.
  // Defaulted here, so that the tables that give no help leave it out
  // without a warning.
  std::string help = {};
};

struct AutomationInterface {
  const char* name;  // "TestCounter": bus interface "org.ozmira.Automation.TestCounter"
  GUID iid;
  std::vector<AutomationMember> members;
  // The outgoing (event) interface, or null.
  const AutomationInterface* events = nullptr;
  // The interface's documentation; may be empty, and the tables that give
  // none leave it out.
  std::string help = {};

  // Dispatch names compare without regard to letter case; a property's get
  // is found by its name.
  const AutomationMember* FindByName(const char* name) const;
  const AutomationMember* FindById(DISPID id, AutomationMemberKind kind) const;
};

extern const GUID IID_IUnknown;
extern const GUID IID_IDispatch;

class IUnknown {
public:
  virtual HRESULT QueryInterface(const GUID& iid, void** object) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

protected:
  virtual ~IUnknown() = default;
};

class ConnectionPoint;

enum : std::uint16_t { DISPATCH_METHOD = 1, DISPATCH_PROPERTYGET = 2, DISPATCH_PROPERTYPUT = 4 };

class IDispatch : public IUnknown {
public:
  virtual const AutomationInterface& GetTypeInfo() const = 0;
  virtual HRESULT GetIDsOfNames(const char* name, DISPID* id) = 0;
  // args in the member's order (not reversed). result may be null.
  virtual HRESULT Invoke(DISPID id, std::uint16_t flags, const VARIANT* args, unsigned count, VARIANT* result) = 0;
  // The object's outgoing interface, or null.
  virtual ConnectionPoint* GetConnectionPoint() { return nullptr; }
};

// The base of the program's automation objects: reference count, module
// lock, the bytes it holds (charged to the client whose call made it), and
// a dispatch that checks count and types against the type table before the
// member runs.
class DispatchObject : public IDispatch {
public:
  explicit DispatchObject(const AutomationInterface& type);
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  HRESULT QueryInterface(const GUID& iid, void** object) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  const AutomationInterface& GetTypeInfo() const override { return m_type; }
  HRESULT GetIDsOfNames(const char* name, DISPID* id) override;
  HRESULT Invoke(DISPID id, std::uint16_t flags, const VARIANT* args, unsigned count, VARIANT* result) override;

  // Objects alive in the process.
  static long LiveObjects();
  // The bytes its storage holds, as the object last declared them.
  std::size_t HeldByteCount() const { return m_held.Bytes(); }

protected:
  ~DispatchObject() override;
  // args are checked: their count and types are the member's. result is
  // empty and, on success, receives the member's result type.
  virtual HRESULT InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT* result) = 0;
  // Declares what the object's storage is to hold, before it grows: false,
  // with nothing changed, beyond the bounds of one object or of its client.
  // Given back when the object goes, after its storage was freed.
  bool HoldBytes(std::size_t bytes) { return m_held.Hold(bytes); }

private:
  const AutomationInterface& m_type;
  std::uint32_t m_refs = 1;
  HeldBytes m_held;
};

// Invoke by name: GetIDsOfNames, then Invoke as a method or property get.
HRESULT InvokeByName(IDispatch* object, const char* name, const VARIANT* args, unsigned count, VARIANT* result);
