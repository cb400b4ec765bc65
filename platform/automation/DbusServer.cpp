/*
 * Serves automation objects to other processes on the session bus through GDBus. A client asks the
 * factory object for a class by ProgID; the new object is exported under a path of its own, and
 * calls on that path are turned into Invoke, with arguments and results converted between GVariant
 * and VARIANT. Each exported path belongs to the connection it was made for, and other senders are
 * refused. Events take the opposite way, through RemoteSink to an object in the client. When a
 * client leaves the bus, its advice, objects and memory account are dropped. Callbacks arrive
 * through the main context taken in Start, which Run, Iterate or RunWhileProcessRuns must keep
 * turning.
 */
#include "platform/automation/DbusServer.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/automation/ClassFactory.h"
#include "platform/automation/ConnectionPoint.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/MemoryBudget.h"
#include "platform/automation/TypeExport.h"

namespace {

using namespace AutomationTypes;

// The value a failed call answers for an out value of this D-Bus type.
GVariant* EmptyBusValue(const std::string& signature) {
  if (signature == "i") return g_variant_new_int32(0);
  if (signature == "n") return g_variant_new_int16(0);
  if (signature == "d") return g_variant_new_double(0);
  if (signature == "b") return g_variant_new_boolean(FALSE);
  if (signature == "s") return g_variant_new_string("");
  if (signature == "o") return g_variant_new_object_path("/");
  if (signature == "ad") return g_variant_new_fixed_array(G_VARIANT_TYPE_DOUBLE, nullptr, 0, sizeof(double));
  // What remains is the array of strings.
  return g_variant_new_strv(nullptr, 0);
}

// The reply keeps the same shape whether the call worked or not: a failed call with a VT_I4 result
// answers the error code and 0. value may be floating, as the tuple takes it over; null stands for
// the empty value.
GVariant* ReplyOf(HRESULT hr, VARTYPE resultType, GVariant* value) {
  if (resultType == VT_EMPTY) return g_variant_new("(i)", hr);
  GVariant* parts[2] = {g_variant_new_int32(hr), value ? value : EmptyBusValue(BusSignature(resultType))};
  return g_variant_new_tuple(parts, 2);
}

// GDBus parses whole documents with a node at the root, hence the wrapping. The caller owns the
// result, which is null if the XML does not parse.
GDBusNodeInfo* ParseInterfaceXml(const std::string& xml) {
  GError* error = nullptr;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(("<node>" + xml + "</node>").c_str(), &error);
  if (error) g_error_free(error);
  return node;
}

}  // namespace

// State and callbacks behind the public class. GDBus gets a plain pointer to it as user data, so
// it must stay in place until Stop has taken the registrations and handlers away.
struct DbusAutomationServer::Impl {
  // One exported path. The entry holds one reference to the object, given back in Drop; owner is
  // the unique bus name of the client that may call it.
  struct ObjectEntry {
    IDispatch* object = nullptr;
    std::string owner;
    guint registration = 0;
  };
  // Links a cookie to the client that advised. Each connection point counts its cookies from 1, so
  // a cookie identifies a sink only together with the object path.
  struct AdviseRecord {
    std::string owner, objectPath;
    std::uint32_t cookie;
  };

  GMainContext* context = nullptr;
  GDBusConnection* connection = nullptr;
  guint ownerId = 0;
  guint rootRegistration = 0;
  guint nameSubscription = 0;
  gulong closedHandler = 0;
  bool nameAcquired = false, nameLost = false;
  // The bus closed the connection or took the name: nobody can reach the
  // objects any more, so the server has nothing left to serve.
  bool busEnded = false;
  GMainLoop* loop = nullptr;
  // Points at the descriptions given to AddInterface, which must outlive the server.
  std::map<std::string, const AutomationInterface*> interfaces;
  std::map<std::string, GDBusNodeInfo*> introspection;
  GDBusNodeInfo* factoryInfo = nullptr;
  std::map<std::string, ObjectEntry> objects;
  // The last number used for each type name. It is not set back when an object is dropped, so an
  // old path does not come to mean a newer object.
  std::map<std::string, unsigned> nextNumber;
  std::vector<AdviseRecord> advised;
  // What each client's objects hold together, by its unique bus name.
  std::map<std::string, std::shared_ptr<AutomationMemoryAccount>> accounts;

  ~Impl() {
    for (auto& [name, info] : introspection) g_dbus_node_info_unref(info);
    if (factoryInfo) g_dbus_node_info_unref(factoryInfo);
  }

  // ---- objects ------------------------------------------------------------

  std::string Export(IDispatch* object, const std::string& owner);
  void Drop(const std::string& path);
  void DropOwner(const std::string& owner);
  std::shared_ptr<AutomationMemoryAccount> AccountOf(const std::string& client);
  void EndOfBus();

  HRESULT ToVariant(const std::string& sender, GVariant* value, VARTYPE type, VARIANT& out);
  GVariant* FromVariant(const std::string& owner, const VARIANT& value, VARTYPE type);

  void CallObject(const std::string& sender, const std::string& path, const std::string& method, GVariant* parameters,
                  GDBusMethodInvocation* invocation);
  void CallFactory(const std::string& sender, GVariant* parameters, GDBusMethodInvocation* invocation);
};

namespace {

const GDBusInterfaceVTable& ObjectVTable();

// An event sink in another process: the events go to its object over the
// bus, synchronously, as the callers of a connection point expect.
class RemoteSink : public IDispatch {
public:
  // Starts with one reference, which belongs to the creator. The server is held by plain pointer,
  // so the sink must not be invoked once the server is gone.
  RemoteSink(DbusAutomationServer::Impl* server, const AutomationInterface& events, std::string owner,
             std::string path)
      : m_server(server), m_events(events), m_owner(std::move(owner)), m_path(std::move(path)) {}

  HRESULT QueryInterface(const GUID& iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == m_events.iid) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return ++m_refs; }
  std::uint32_t Release() override {
    const std::uint32_t left = --m_refs;
    if (left == 0) delete this;
    return left;
  }
  const AutomationInterface& GetTypeInfo() const override { return m_events; }
  HRESULT GetIDsOfNames(const char* name, DISPID* id) override {
    const AutomationMember* member = m_events.FindByName(name);
    if (!member || !id) return DISP_E_UNKNOWNNAME;
    *id = member->dispid;
    return S_OK;
  }
  // Blocks until the client has answered or the default D-Bus timeout has passed. Only delivery is
  // reported: the contents of the reply are dropped, and any bus error, such as a client that has
  // gone, becomes E_FAIL, which ConnectionPoint::Fire passes over.
  HRESULT Invoke(DISPID id, std::uint16_t, const VARIANT* args, unsigned count, VARIANT*) override {
    const AutomationMember* member = m_events.FindById(id, AutomationMemberKind::Method);
    if (!member) return DISP_E_MEMBERNOTFOUND;
    if (count != member->in.size()) return DISP_E_BADPARAMCOUNT;
    std::vector<GVariant*> values;
    // Objects among the arguments are exported to the sink's owner, so that the client may call
    // them from its handler.
    for (unsigned i = 0; i < count; ++i) values.push_back(m_server->FromVariant(m_owner, args[i], member->in[i].type));
    GVariant* parameters = g_variant_new_tuple(values.data(), values.size());
    GError* error = nullptr;
    // The call takes over the floating parameters, so they are not released here. Without
    // auto-start, an event does not launch a program for a name that has left the bus.
    GVariant* reply = g_dbus_connection_call_sync(m_server->connection, m_owner.c_str(), m_path.c_str(),
                                                  BusInterfaceName(m_events).c_str(), BusMemberName(*member).c_str(),
                                                  parameters, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr,
                                                  &error);
    if (reply) g_variant_unref(reply);
    if (error) {
      g_error_free(error);
      return E_FAIL;
    }
    return S_OK;
  }

private:
  ~RemoteSink() override = default;

  DbusAutomationServer::Impl* m_server;
  const AutomationInterface& m_events;
  std::string m_owner, m_path;
  std::uint32_t m_refs = 1;
};

// Whether the connection owner serves an object at path with the
// interface: its own introspection of the path says so. The library of the
// other side answers that itself, also while the client waits for the call
// that asks; the bound only keeps a client that never answers from holding
// the server.
bool ServesInterface(GDBusConnection* connection, const std::string& owner, const char* path,
                     const std::string& interface) {
  GError* error = nullptr;
  // The limit is in milliseconds, so a silent client holds the server for 10 seconds at most.
  GVariant* reply = g_dbus_connection_call_sync(
      connection, owner.c_str(), path, "org.freedesktop.DBus.Introspectable", "Introspect", nullptr,
      G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 10000, nullptr, &error);
  if (error) g_error_free(error);
  if (!reply) return false;
  const gchar* xml = nullptr;
  // The text is borrowed from the reply, which therefore has to live until the XML is parsed.
  g_variant_get(reply, "(&s)", &xml);
  GDBusNodeInfo* node = xml ? g_dbus_node_info_new_for_xml(xml, nullptr) : nullptr;
  // Looks at the interfaces of the node itself, not at those of child nodes.
  const bool serves = node && g_dbus_node_info_lookup_interface(node, interface.c_str()) != nullptr;
  if (node) g_dbus_node_info_unref(node);
  g_variant_unref(reply);
  return serves;
}

void OnObjectCall(GDBusConnection*, const gchar* sender, const gchar* path, const gchar*, const gchar* method,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  static_cast<DbusAutomationServer::Impl*>(data)->CallObject(sender ? sender : "", path, method, parameters,
                                                             invocation);
}

// The method name is not looked at: whatever arrives here is treated as a creation request with
// one string.
void OnFactoryCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar*,
                   GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  static_cast<DbusAutomationServer::Impl*>(data)->CallFactory(sender ? sender : "", parameters, invocation);
}

// There are no property handlers, because properties travel as ordinary methods that CallObject
// finds by their bus member name.
const GDBusInterfaceVTable& ObjectVTable() {
  static const GDBusInterfaceVTable table = {OnObjectCall, nullptr, nullptr, {nullptr}};
  return table;
}

const GDBusInterfaceVTable& FactoryVTable() {
  static const GDBusInterfaceVTable table = {OnFactoryCall, nullptr, nullptr, {nullptr}};
  return table;
}

// Unique connection names start with a colon, and an empty new owner means that the name is gone.
// So (":1.42", ":1.42", "") drops the client :1.42, while a well-known name changing hands is
// ignored.
void OnNameOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                        gpointer data) {
  const gchar *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
  g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
  // A client connection that left the bus: what it held goes.
  if (name && name[0] == ':' && newOwner && !*newOwner)
    static_cast<DbusAutomationServer::Impl*>(data)->DropOwner(name);
}

void OnConnectionClosed(GDBusConnection*, gboolean, GError*, gpointer data) {
  static_cast<DbusAutomationServer::Impl*>(data)->EndOfBus();
}

}  // namespace

// Makes the account at the client's first call. It is shared, so whoever still holds it after
// DropOwner has erased the entry keeps it alive.
std::shared_ptr<AutomationMemoryAccount> DbusAutomationServer::Impl::AccountOf(const std::string& client) {
  std::shared_ptr<AutomationMemoryAccount>& account = accounts[client];
  if (!account) account = std::make_shared<AutomationMemoryAccount>();
  return account;
}

// The flag is set as well as the loop stopped, since the bus may end while no Run is active; a
// later Run then returns at once.
void DbusAutomationServer::Impl::EndOfBus() {
  busEnded = true;
  if (loop) g_main_loop_quit(loop);
}

// Takes over one reference to object whatever the outcome: the entry keeps it, or it is released
// and "/" is returned as the sign of failure. Callers therefore must not release the object after
// a failed export. Numbers start at 1 for each type, and an object exported twice gets two paths,
// each with its own reference.
std::string DbusAutomationServer::Impl::Export(IDispatch* object, const std::string& owner) {
  const AutomationInterface& type = object->GetTypeInfo();
  const auto info = introspection.find(type.name);
  if (info == introspection.end()) {
    object->Release();
    return "/";
  }
  const std::string path = "/org/ozmira/" + std::string(type.name) + "/" + std::to_string(++nextNumber[type.name]);
  GError* error = nullptr;
  const guint id = g_dbus_connection_register_object(connection, path.c_str(), info->second->interfaces[0],
                                                     &ObjectVTable(), this, nullptr, &error);
  if (!id) {
    if (error) g_error_free(error);
    object->Release();
    return "/";
  }
  objects[path] = {object, owner, id};
  return path;
}

// The entry leaves the map and the bus before the object is released, so code that runs in the
// object's destruction no longer finds the path. path is still read after the erase, so it must
// not be a reference to the map's own key.
void DbusAutomationServer::Impl::Drop(const std::string& path) {
  const auto found = objects.find(path);
  if (found == objects.end()) return;
  ObjectEntry entry = found->second;
  objects.erase(found);
  g_dbus_connection_unregister_object(connection, entry.registration);
  // The sinks advised on it by anyone go with the last reference anyway;
  // forget the records so that a later Unadvise finds nothing.
  std::erase_if(advised, [&](const AdviseRecord& r) { return r.objectPath == path; });
  entry.object->Release();
}

// Sinks are unadvised before the objects are dropped, because Drop deletes the records that hold
// the cookies. An object kept alive by another reference would otherwise go on calling a client
// that has left.
void DbusAutomationServer::Impl::DropOwner(const std::string& owner) {
  for (auto it = advised.begin(); it != advised.end();) {
    if (it->owner != owner) {
      ++it;
      continue;
    }
    const auto object = objects.find(it->objectPath);
    if (object != objects.end())
      if (ConnectionPoint* point = object->second.object->GetConnectionPoint()) point->Unadvise(it->cookie);
    it = advised.erase(it);
  }
  // Paths are collected first, since Drop erases from the map being walked.
  std::vector<std::string> paths;
  for (const auto& [path, entry] : objects)
    if (entry.owner == owner) paths.push_back(path);
  for (const std::string& path : paths) Drop(path);
  accounts.erase(owner);
}

// Expects value to have the D-Bus type that belongs to type. What lands in out is owned by it, so
// the caller has to clear it, also after a failure.
HRESULT DbusAutomationServer::Impl::ToVariant(const std::string& sender, GVariant* value, VARTYPE type, VARIANT& out) {
  VariantInit(&out);
  switch (type) {
    case VT_I2: out.vt = VT_I2, out.iVal = g_variant_get_int16(value); return S_OK;
    case VT_I4: out.vt = VT_I4, out.lVal = g_variant_get_int32(value); return S_OK;
    // A VT_R4 crosses the bus as a double and is narrowed here.
    case VT_R4: out.vt = VT_R4, out.fltVal = float(g_variant_get_double(value)); return S_OK;
    case VT_R8: out.vt = VT_R8, out.dblVal = g_variant_get_double(value); return S_OK;
    case VT_BOOL: out.vt = VT_BOOL, out.boolVal = g_variant_get_boolean(value) ? VARIANT_TRUE : VARIANT_FALSE; return S_OK;
    case VT_BSTR: out.vt = VT_BSTR, out.bstrVal = SysAllocString(g_variant_get_string(value, nullptr)); return S_OK;
    case VT_DISPATCH: {
      const std::string path = g_variant_get_string(value, nullptr);
      out.vt = VT_DISPATCH;
      out.pdispVal = nullptr;
      if (path == "/") return S_OK;
      // Only an object of the caller's own, looked up by path.
      const auto found = objects.find(path);
      if (found == objects.end() || found->second.owner != sender) return E_INVALIDARG;
      out.pdispVal = found->second.object;
      // The variant owns its own reference, so the argument stays valid even if the path is
      // dropped during the call.
      out.pdispVal->AddRef();
      return S_OK;
    }
    case VT_ARRAY | VT_R8: {
      const gsize n = g_variant_n_children(value);
      // The size is checked before the cells are fetched or a copy is allocated, so an oversized
      // array costs no further memory here.
      if (n > SafeArrayMaxCells()) return E_OUTOFMEMORY;
      gsize count = 0;
      const auto* cells = static_cast<const double*>(g_variant_get_fixed_array(value, &count, sizeof(double)));
      SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, count);
      if (!array) return E_OUTOFMEMORY;
      if (count) std::memcpy(array->data, cells, count * sizeof(double));
      out.vt = VT_ARRAY | VT_R8;
      out.parray = array;
      return S_OK;
    }
    case VT_ARRAY | VT_BSTR: {
      const gsize n = g_variant_n_children(value);
      if (n > SafeArrayMaxCells()) return E_OUTOFMEMORY;
      SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, n);
      if (!array) return E_OUTOFMEMORY;
      for (gsize i = 0; i < n; ++i) {
        // Returns a new reference for each child, hence the release in every round.
        GVariant* child = g_variant_get_child_value(value, i);
        static_cast<BSTR*>(array->data)[i] = SysAllocString(g_variant_get_string(child, nullptr));
        g_variant_unref(child);
      }
      // The type is set once the array is complete; after the earlier returns out is still empty
      // and there is nothing to free.
      out.vt = VT_ARRAY | VT_BSTR;
      out.parray = array;
      return S_OK;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
}

// Does not convert between types: a VT_R8 of 3.5 where VT_I4 is declared goes out as 0. This way
// the answer keeps the D-Bus type that the interface promises. The returned value is floating, to
// be taken over by the tuple it is put in.
GVariant* DbusAutomationServer::Impl::FromVariant(const std::string& owner, const VARIANT& value, VARTYPE type) {
  switch (type) {
    case VT_I2: return g_variant_new_int16(value.vt == VT_I2 ? value.iVal : 0);
    case VT_I4: return g_variant_new_int32(value.vt == VT_I4 ? value.lVal : 0);
    case VT_R4: return g_variant_new_double(value.vt == VT_R4 ? value.fltVal : 0);
    case VT_R8: return g_variant_new_double(value.vt == VT_R8 ? value.dblVal : 0);
    case VT_BOOL: return g_variant_new_boolean(value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE);
    case VT_BSTR: return g_variant_new_string(value.vt == VT_BSTR && value.bstrVal ? value.bstrVal : "");
    case VT_DISPATCH: {
      if (value.vt != VT_DISPATCH || !value.pdispVal) return g_variant_new_object_path("/");
      // The object is handed over: its path belongs to the receiving connection.
      value.pdispVal->AddRef();
      // Export uses up the reference just added, and the one in value stays with its owner. If the
      // export fails, the client sees "/", the same as for no object.
      return g_variant_new_object_path(Export(value.pdispVal, owner).c_str());
    }
    case VT_ARRAY | VT_R8:
      if (value.vt == (VT_ARRAY | VT_R8) && value.parray)
        return g_variant_new_fixed_array(G_VARIANT_TYPE_DOUBLE, value.parray->data, value.parray->count,
                                         sizeof(double));
      return EmptyBusValue("ad");
    case VT_ARRAY | VT_BSTR: {
      if (value.vt != (VT_ARRAY | VT_BSTR) || !value.parray) return EmptyBusValue("as");
      std::vector<const gchar*> strings;
      for (std::size_t i = 0; i < value.parray->count; ++i) {
        const BSTR s = static_cast<BSTR*>(value.parray->data)[i];
        // D-Bus has no null strings, so a null cell arrives as an empty one. The vector borrows
        // the texts and g_variant_new_strv copies them.
        strings.push_back(s ? s : "");
      }
      return g_variant_new_strv(strings.data(), gssize(strings.size()));
    }
    default: return g_variant_new_int32(0);
  }
}

// Answers the invocation exactly once on each path. Ownership is checked before anything else
// touches the object; then come Release, Advise and Unadvise, which the server handles itself, and
// last the members of the object's own interface.
void DbusAutomationServer::Impl::CallObject(const std::string& sender, const std::string& path,
                                            const std::string& method, GVariant* parameters,
                                            GDBusMethodInvocation* invocation) {
  // Counted once it is answered, whichever way it ends.
  const struct Served {
    ~Served() { AutomationMemory::CallServed(); }
  } served;
  const auto found = objects.find(path);
  const AutomationInterface* type = found == objects.end() ? nullptr : &found->second.object->GetTypeInfo();
  const AutomationMember* member = nullptr;
  if (type)
    for (const AutomationMember& m : type->members)
      if (BusMemberName(m) == method) member = &m;
  // Worked out before the ownership check, so that a refusal too has the reply shape of its
  // method. Release and Unadvise answer the code alone, Advise adds the cookie.
  VARTYPE resultType = VT_EMPTY;
  if (method == "Advise") resultType = VT_I4;
  else if (member && method != "Release" && method != "Unadvise") resultType = member->result;
  // Another connection's object: refused, as a foreign pointer would be.
  if (!type || found->second.owner != sender) {
    g_dbus_method_invocation_return_value(invocation, ReplyOf(E_INVALIDARG, resultType, nullptr));
    return;
  }
  // What the call makes is held on the caller's account.
  const AutomationMemory::ClientCall call(AccountOf(sender));
  // Borrowed from the entry: after Drop the pointer must not be used any more.
  IDispatch* object = found->second.object;
  if (method == "Release") {
    Drop(path);
    g_dbus_method_invocation_return_value(invocation, ReplyOf(S_OK, VT_EMPTY, nullptr));
    return;
  }
  if (method == "Advise" || method == "Unadvise") {
    ConnectionPoint* point = object->GetConnectionPoint();
    // Both are needed: the connection point to hold the sink, and the description of the events to
    // tell how to call it.
    HRESULT hr = point && type->events ? S_OK : E_NOTIMPL;
    std::uint32_t cookie = 0;
    if (SUCCEEDED(hr) && method == "Advise") {
      const gchar* sinkPath = nullptr;
      g_variant_get(parameters, "(&o)", &sinkPath);
      // A path where the client serves no sink of the events would take
      // every event into nowhere: refused now, as a sink that does not
      // answer the events interface is.
      if (!ServesInterface(connection, sender, sinkPath, BusInterfaceName(*type->events))) {
        g_dbus_method_invocation_return_value(invocation, ReplyOf(E_INVALIDARG, VT_I4, g_variant_new_int32(0)));
        return;
      }
      // The new sink has 1 reference, Advise makes it 2, and the Release leaves the connection
      // point as sole owner. If Advise refuses, that same Release deletes the sink.
      auto* sink = new RemoteSink(this, *type->events, sender, sinkPath);
      hr = point->Advise(sink, &cookie);
      sink->Release();
      if (SUCCEEDED(hr)) advised.push_back({sender, path, cookie});
      g_dbus_method_invocation_return_value(invocation, ReplyOf(hr, VT_I4, g_variant_new_int32(gint32(cookie))));
      return;
    }
    if (SUCCEEDED(hr)) {
      gint32 given = 0;
      g_variant_get(parameters, "(i)", &given);
      // Undoes the cast made when Advise answered: cookies above 2147483647 travel as negative
      // numbers and come back unchanged, for example 4294967295 as -1.
      cookie = std::uint32_t(given);
      // Only a connection's own advice can be taken back by it.
      const auto record = std::find_if(advised.begin(), advised.end(), [&](const AdviseRecord& r) {
        return r.owner == sender && r.objectPath == path && r.cookie == cookie;
      });
      hr = record == advised.end() ? CONNECT_E_NOCONNECTION : point->Unadvise(cookie);
      if (record != advised.end()) advised.erase(record);
    }
    g_dbus_method_invocation_return_value(invocation, ReplyOf(hr, VT_EMPTY, nullptr));
    return;
  }
  if (!member) {
    g_dbus_method_invocation_return_value(invocation, ReplyOf(DISP_E_MEMBERNOTFOUND, VT_EMPTY, nullptr));
    return;
  }
  // One holder for each declared argument, created empty. Conversion stops at the first failure,
  // and the holders free what was converted up to then.
  std::vector<VariantHolder> args(member->in.size());
  HRESULT hr = S_OK;
  for (std::size_t i = 0; i < member->in.size() && SUCCEEDED(hr); ++i) {
    GVariant* child = g_variant_get_child_value(parameters, i);
    hr = ToVariant(sender, child, member->in[i].type, args[i].value);
    g_variant_unref(child);
  }
  VariantHolder result;
  if (SUCCEEDED(hr)) {
    // Plain copies that share strings, arrays and references with args. VARIANT has no destructor,
    // so nothing is freed twice, but args must live until Invoke returns.
    std::vector<VARIANT> plain;
    for (VariantHolder& a : args) plain.push_back(a.value);
    const std::uint16_t flags = member->kind == AutomationMemberKind::PropertyPut   ? DISPATCH_PROPERTYPUT
                                : member->kind == AutomationMemberKind::PropertyGet ? DISPATCH_PROPERTYGET
                                                                                    : DISPATCH_METHOD;
    // Keeps the object alive should its path be dropped while Invoke is running.
    object->AddRef();
    hr = object->Invoke(member->dispid, flags, plain.data(), unsigned(plain.size()), &result.value);
    object->Release();
  }
  // An object in the result is exported to the caller, who can then call it in turn. The export
  // has its own reference, so result can release its own on leaving.
  GVariant* value = SUCCEEDED(hr) && member->result != VT_EMPTY ? FromVariant(sender, result.value, member->result)
                                                                 : nullptr;
  g_dbus_method_invocation_return_value(invocation, ReplyOf(hr, member->result, value));
}

// Creates an object for the client and answers its path. No Release is needed here, as Export
// takes over the one reference that CreateInstance returns.
void DbusAutomationServer::Impl::CallFactory(const std::string& sender, GVariant* parameters,
                                             GDBusMethodInvocation* invocation) {
  const struct Served {
    ~Served() { AutomationMemory::CallServed(); }
  } served;
  const gchar* progId = nullptr;
  g_variant_get(parameters, "(&s)", &progId);
  const AutomationMemory::ClientCall call(AccountOf(sender));
  IDispatch* object = nullptr;
  HRESULT hr = AutomationClasses::CreateInstance(progId, &object);
  std::string path = "/";
  if (SUCCEEDED(hr)) {
    path = Export(object, sender);
    if (path == "/") hr = E_FAIL;
  }
  g_dbus_method_invocation_return_value(invocation, ReplyOf(hr, VT_DISPATCH, g_variant_new_object_path(path.c_str())));
}

// ---- DbusAutomationServer ---------------------------------------------------

DbusAutomationServer::DbusAutomationServer() : m(std::make_unique<Impl>()) {}

// Stop has to run while Impl still exists, since the bus callbacks point into it; the destructor
// of Impl frees just the parsed introspection.
DbusAutomationServer::~DbusAutomationServer() { Stop(); }

// The first description of a name wins and later ones are ignored. If its XML does not parse, the
// name stays without introspection, and Export answers "/" for objects of that type.
void DbusAutomationServer::AddInterface(const AutomationInterface& type) {
  if (m->interfaces.count(type.name)) return;
  m->interfaces[type.name] = &type;
  if (GDBusNodeInfo* info = ParseInterfaceXml(IntrospectionXml(type))) m->introspection[type.name] = info;
}

// Connects, registers the factory, subscribes to departures and requests the name, in that order,
// then turns the context until the bus has decided about the name. If it fails after the
// connection was made, the partial setup stays in place until Stop.
bool DbusAutomationServer::Start(std::string* error) {
  GError* failure = nullptr;
  m->context = g_main_context_ref_thread_default();
  // Only the per-user bus: never the system bus or an address from elsewhere.
  // A connection of the server's own, not the process's shared one, so that
  // a server started again after Stop meets the bus as it is now.
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
  if (address) {
    m->connection = g_dbus_connection_new_for_address_sync(
        address,
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &failure);
    g_free(address);
  }
  if (!m->connection) {
    if (error) *error = failure ? failure->message : "no per-user bus";
    if (failure) g_error_free(failure);
    return false;
  }
  m->factoryInfo = ParseInterfaceXml(FactoryIntrospectionXml());
  m->rootRegistration = g_dbus_connection_register_object(m->connection, kRootPath, m->factoryInfo->interfaces[0],
                                                          &FactoryVTable(), m.get(), nullptr, &failure);
  if (!m->rootRegistration) {
    if (error) *error = failure ? failure->message : "the factory object could not be registered";
    if (failure) g_error_free(failure);
    return false;
  }
  m->closedHandler = g_signal_connect(m->connection, "closed", G_CALLBACK(OnConnectionClosed), m.get());
  // Subscribes for all names, as the clients are not known beforehand; OnNameOwnerChanged picks
  // out the ones that matter.
  m->nameSubscription = g_dbus_connection_signal_subscribe(
      m->connection, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
      nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnNameOwnerChanged, m.get(), nullptr);
  // Requested last, so that a client that sees the name finds the factory behind it. Without
  // queueing, a name already taken is reported as lost instead of leaving the server waiting for
  // it.
  m->ownerId = g_bus_own_name_on_connection(
      m->connection, kBusName, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
      [](GDBusConnection*, const gchar*, gpointer data) { static_cast<Impl*>(data)->nameAcquired = true; },
      [](GDBusConnection*, const gchar*, gpointer data) {
        auto* impl = static_cast<Impl*>(data);
        impl->nameLost = true;
        // A name lost after it was owned: the bus has gone or handed it on.
        if (impl->nameAcquired) impl->EndOfBus();
      },
      m.get(), nullptr);
  while (!m->nameAcquired && !m->nameLost) g_main_context_iteration(m->context, TRUE);
  if (m->nameLost) {
    if (error) *error = std::string("the name ") + kBusName + " is owned by another program";
    return false;
  }
  return true;
}

// Takes things down in the reverse sense of Start: objects go while the connection is there to
// unregister them from. A second call finds no connection and does nothing.
void DbusAutomationServer::Stop() {
  if (!m->connection) return;
  std::vector<std::string> paths;
  for (const auto& [path, entry] : m->objects) paths.push_back(path);
  for (const std::string& path : paths) m->Drop(path);
  if (m->ownerId) g_bus_unown_name(m->ownerId);
  if (m->nameSubscription) g_dbus_connection_signal_unsubscribe(m->connection, m->nameSubscription);
  if (m->rootRegistration) g_dbus_connection_unregister_object(m->connection, m->rootRegistration);
  // Disconnected before the close below, which would otherwise be reported as the end of the bus.
  if (m->closedHandler) g_signal_handler_disconnect(m->connection, m->closedHandler);
  m->closedHandler = 0;
  // Replies still in the queue are sent before the connection closes.
  g_dbus_connection_flush_sync(m->connection, nullptr, nullptr);
  g_dbus_connection_close_sync(m->connection, nullptr, nullptr);
  g_object_unref(m->connection);
  m->connection = nullptr;
  m->ownerId = m->nameSubscription = m->rootRegistration = 0;
  if (m->context) g_main_context_unref(m->context);
  m->context = nullptr;
}

std::size_t DbusAutomationServer::ObjectCount() const { return m->objects.size(); }

bool DbusAutomationServer::BusEnded() const { return m->busEnded; }

// Serves until Quit is called or the bus ends. The loop pointer is cleared afterwards, so that
// Quit and EndOfBus do not touch a freed loop.
void DbusAutomationServer::Run() {
  if (m->busEnded) return;
  m->loop = g_main_loop_new(m->context, FALSE);
  g_main_loop_run(m->loop);
  g_main_loop_unref(m->loop);
  m->loop = nullptr;
}

// Has no effect outside Run and is not remembered for a later one. RunWhileProcessRuns turns a
// loop of its own, which this does not stop.
void DbusAutomationServer::Quit() {
  if (m->loop) g_main_loop_quit(m->loop);
}

void DbusAutomationServer::Iterate(bool mayBlock) { g_main_context_iteration(m->context, mayBlock); }

// Serves clients until the child process pid has exited; the end of the bus does not cut it short.
// The result is the raw wait status, not the exit code: on Linux an exit with 3 gives 768.
int DbusAutomationServer::RunWhileProcessRuns(int pid) {
  struct Wait {
    GMainLoop* loop;
    int status;
  } wait{g_main_loop_new(m->context, FALSE), -1};
  GSource* source = g_child_watch_source_new(GPid(pid));
  g_source_set_callback(
      source,
      G_SOURCE_FUNC(+[](GPid, gint status, gpointer data) {
        auto* w = static_cast<Wait*>(data);
        w->status = status;
        g_main_loop_quit(w->loop);
      }),
      &wait, nullptr);
  // Attached to the server's own context, so that one loop handles both the bus calls and the
  // child's exit.
  g_source_attach(source, m->context);
  g_main_loop_run(wait.loop);
  // The callback writes to a local variable, so the source must be gone before this function
  // returns.
  g_source_destroy(source);
  g_source_unref(source);
  g_main_loop_unref(wait.loop);
  return wait.status;
}
