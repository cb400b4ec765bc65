/*
 * Tests automation objects in three settings: direct calls in this process, calls from a Python
 * client over a private message bus, and activation of a separate server by that bus. The
 * in-process tests build variants by hand and compare results and live object counts. The bus
 * tests build on a chain of fixtures: the base one makes a folder, points the environment at it
 * and starts a daemon, and the derived one then registers the counter class and serves it from the
 * test process. The client script works through a module generated from the same type tables the
 * server uses.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/ClassFactory.h"
#include "platform/automation/ConnectionPoint.h"
#include "platform/automation/DbusServer.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/ServerRegistration.h"
#include "platform/automation/TypeExport.h"
#include "platform/automation/tests/PrivateBus.h"
#include "platform/automation/tests/TestCounter.h"
#include "platform/win/Registry.h"

namespace {

namespace fs = std::filesystem;
using namespace automationtest;

// The scripts lie beside the test data folder (tests/reference/); Debian's
// own Python carries the GObject bindings.
const std::string kClientScript = [] {
  // The last path component is replaced: "/src/tests/data" gives
  // "/src/tests/reference/automation_client.py". The data folder must come without a trailing
  // slash, or only that slash would be cut off.
  std::string folder = OZ_TEST_DATA_DIR;
  return folder.substr(0, folder.rfind('/')) + "/reference/automation_client.py";
}();
const char* const kPython = "/usr/bin/python3";

VARIANT I4(std::int32_t v) {
  VARIANT x;
  x.vt = VT_I4, x.lVal = v;
  return x;
}

// A file that cannot be opened reads as empty text, so a search in it fails the expectation
// instead of throwing.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An in-process sink that records what it hears, or fails when told to.
class RecordingSink : public DispatchObject {
public:
  // The log is kept by reference and shared by several sinks, so one list shows the order across
  // them; it must outlive every sink.
  RecordingSink(std::vector<std::string>& log, std::string name, bool fail = false)
      : DispatchObject(CounterEventsType()), m_log(log), m_name(std::move(name)), m_fail(fail) {}

protected:
  // The event type has a single member with one string parameter, so args[0] is read without
  // looking at the member. A failing sink returns before it logs and leaves no trace.
  HRESULT InvokeMember(const AutomationMember&, const VARIANT* args, VARIANT*) override {
    if (m_fail) return E_FAIL;
    m_log.push_back(m_name + ":" + args[0].bstrVal);
    return S_OK;
  }

private:
  std::vector<std::string>& m_log;
  std::string m_name;
  bool m_fail;
};

TEST(AutomationDispatchTest, MembersAnswerTheSameByIdAndByName) {
  bool lastRelease = false;
  AutomationModule::SetOnLastRelease([&] { lastRelease = true; });
  // Live objects are compared with this baseline, whereas the lock count is expected to be exactly
  // 1, so nothing else may hold a lock when the test starts.
  const long before = DispatchObject::LiveObjects();
  auto* counter = new TestCounter();
  EXPECT_EQ(AutomationModule::LockCount(), 1);
  VariantHolder byId, byName;
  // Both calls raise the same count, so 1 and then 2 shows that they reach one member; the
  // lower-case name shows that the lookup ignores case.
  ASSERT_EQ(counter->Invoke(kIncrement, DISPATCH_METHOD, nullptr, 0, &byId.value), S_OK);
  ASSERT_EQ(InvokeByName(counter, "increment", nullptr, 0, &byName.value), S_OK);
  EXPECT_EQ(byId.value.lVal, 1);
  EXPECT_EQ(byName.value.lVal, 2);
  VARIANT name;
  name.vt = VT_BSTR, name.bstrVal = SysAllocString("counter");
  EXPECT_EQ(counter->Invoke(kName, DISPATCH_PROPERTYPUT, &name, 1, nullptr), S_OK);
  // The argument is freed before the name is read back, which works because the counter keeps its
  // own copy of the text.
  VariantClear(&name);
  VariantHolder got;
  EXPECT_EQ(InvokeByName(counter, "Name", nullptr, 0, &got.value), S_OK);
  EXPECT_STREQ(got.value.bstrVal, "counter");
  // Arrays: doubles summed, strings joined.
  VARIANT values;
  values.vt = VT_ARRAY | VT_R8, values.parray = SafeArrayCreateVector(VT_R8, 0, 3);
  // The elements are 0, 1.5 and 3, which sum to 4.5. These are exact in binary, so the doubles can
  // be compared for equality.
  for (int i = 0; i < 3; ++i) {
    const double v = 1.5 * i;
    SafeArrayPutElement(values.parray, i, &v);
  }
  EXPECT_EQ(counter->Invoke(kSetValues, DISPATCH_METHOD, &values, 1, nullptr), S_OK);
  VariantClear(&values);
  VariantHolder sum;
  counter->Invoke(kSum, DISPATCH_METHOD, nullptr, 0, &sum.value);
  EXPECT_EQ(sum.value.dblVal, 4.5);
  // An object handed out and taken back as an argument.
  VariantHolder child;
  ASSERT_EQ(counter->Invoke(kChild, DISPATCH_METHOD, nullptr, 0, &child.value), S_OK);
  // Two more than the baseline: the counter and the child it handed out.
  EXPECT_EQ(DispatchObject::LiveObjects(), before + 2);
  VariantHolder adopted;
  // Adopt asks the child for its count. The child is new and answers 0, while the counter itself
  // stands at 2 and a failed question would give -1.
  EXPECT_EQ(counter->Invoke(kAdopt, DISPATCH_METHOD, &child.value, 1, &adopted.value), S_OK);
  EXPECT_EQ(adopted.value.lVal, 0);
  // The child is let go here rather than at the end of the scope, so that the counter is the last
  // object when its release is checked below.
  VariantClear(&child.value);
  // Wrong calls are answered, never run.
  VARIANT one = I4(1);
  // The cases are an argument too many, one too few, an integer where an array of doubles is
  // declared, and an id outside the type table, whose ids run from 1 to 10.
  struct Case {
    DISPID id;
    const VARIANT* args;
    unsigned count;
    HRESULT hr;
  } cases[] = {{kIncrement, &one, 1, DISP_E_BADPARAMCOUNT},
               {kSetValues, nullptr, 0, DISP_E_BADPARAMCOUNT},
               {kSetValues, &one, 1, DISP_E_TYPEMISMATCH},
               {99, nullptr, 0, DISP_E_MEMBERNOTFOUND}};
  for (const Case& c : cases) EXPECT_EQ(counter->Invoke(c.id, DISPATCH_METHOD, c.args, c.count, nullptr), c.hr);
  DISPID id = 0;
  EXPECT_EQ(counter->GetIDsOfNames("Nothing", &id), DISP_E_UNKNOWNNAME);
  void* unknown = nullptr;
  // The counter fires these events but does not implement their interface; that is the part of a
  // sink.
  EXPECT_EQ(counter->QueryInterface(CounterEventsType().iid, &unknown), E_NOINTERFACE);
  // The child's release above did not trigger the callback, because the counter was still alive.
  EXPECT_FALSE(lastRelease);
  EXPECT_EQ(counter->Release(), 0u);
  EXPECT_EQ(DispatchObject::LiveObjects(), before);
  EXPECT_EQ(AutomationModule::LockCount(), 0);
  EXPECT_TRUE(lastRelease);
  // The callback refers to a local variable, so it is taken off before that variable goes out of
  // scope.
  AutomationModule::SetOnLastRelease(nullptr);
}

TEST(AutomationDispatchTest, EventsReachEverySinkInConnectionOrder) {
  std::vector<std::string> log;
  auto* counter = new TestCounter();
  // The failing sink sits in the middle to show that its error does not keep the event from the
  // one after it.
  IDispatch* sinks[] = {new RecordingSink(log, "first"), new RecordingSink(log, "failing", true),
                        new RecordingSink(log, "second")};
  std::uint32_t cookies[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(counter->GetConnectionPoint()->Advise(sinks[i], &cookies[i]), S_OK);
    sinks[i]->Release();  // the connection holds them now
  }
  VARIANT text;
  text.vt = VT_BSTR, text.bstrVal = SysAllocString("hello");
  VariantHolder reached;
  counter->Invoke(kFire, DISPATCH_METHOD, &text, 1, &reached.value);
  // Three sinks are connected and one fails, so two count as reached.
  EXPECT_EQ(reached.value.lVal, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"first:hello", "second:hello"}));
  EXPECT_EQ(counter->GetConnectionPoint()->Unadvise(cookies[0]), S_OK);
  // A cookie is good for one disconnection; using it again is an error the caller gets to see.
  EXPECT_EQ(counter->GetConnectionPoint()->Unadvise(cookies[0]), CONNECT_E_NOCONNECTION);
  counter->Invoke(kFire, DISPATCH_METHOD, &text, 1, nullptr);
  EXPECT_EQ(log.back(), "second:hello");
  // The second firing adds a single entry to the two already there: the first sink is gone and the
  // failing one logs nothing.
  EXPECT_EQ(log.size(), 3u);
  VariantClear(&text);
  counter->Release();
}

TEST(AutomationDispatchTest, ArraysBeyondTheBoundAreRefusedBeforeAllocation) {
  // The bound is shared by the whole process, so the old value is kept and put back at the end.
  const std::size_t saved = SafeArrayMaxCells();
  SetSafeArrayMaxCells(100);
  // The bound is inclusive: with 100 allowed, 101 cells are refused and exactly 100 are granted.
  EXPECT_EQ(SafeArrayCreateVector(VT_R8, 0, 101), nullptr);
  SAFEARRAY* fits = SafeArrayCreateVector(VT_BSTR, 0, 100);
  ASSERT_NE(fits, nullptr);
  BSTR value = SysAllocString("x");
  // Indexes start at 0, so 99 is the last of 100 cells and 100 is already outside.
  EXPECT_EQ(SafeArrayPutElement(fits, 99, &value), S_OK);
  EXPECT_EQ(SafeArrayPutElement(fits, 100, &value), DISP_E_PARAMNOTFOUND);
  SysFreeString(value);
  SafeArrayDestroy(fits);
  SetSafeArrayMaxCells(saved);
}

TEST(AutomationArrayTest, ArraysOfSeveralDimensionsAndElementTypes) {
  // Three by four elements, both counted from 0, make the 12 cells expected below.
  const SAFEARRAYBOUND bounds[2] = {{3, 0}, {4, 0}};
  struct Case {
    VARTYPE vt;
    std::uint32_t size;
  } cases[] = {{VT_I1, 1}, {VT_UI1, 1}, {VT_I2, 2}, {VT_UI2, 2}, {VT_I4, 4}, {VT_UI4, 4}, {VT_INT, 4},
               {VT_UINT, 4}, {VT_R4, 4}, {VT_R8, 8}, {VT_BSTR, sizeof(BSTR)}, {VT_VARIANT, sizeof(VARIANT)}};
  for (const Case& c : cases) {
    SAFEARRAY* a = SafeArrayCreate(c.vt, 2, bounds);
    ASSERT_NE(a, nullptr) << c.vt;
    EXPECT_EQ(SafeArrayGetDim(a), 2u);
    EXPECT_EQ(a->count, 12u);
    EXPECT_EQ(a->rgsabound[0].cElements, 3u);
    EXPECT_EQ(a->rgsabound[1].cElements, 4u);
    // The size also sets how far the zero check below reads: 12 cells of VT_R8 are 96 bytes.
    EXPECT_EQ(SafeArrayElementSize(c.vt), c.size);
    // Every cell starts as zero bytes: 0, a null string, an empty variant.
    for (std::size_t k = 0; k < a->count * c.size; ++k) ASSERT_EQ(static_cast<unsigned char*>(a->data)[k], 0);
    SafeArrayDestroy(a);
  }
  // Types arrays cannot hold, no dimension, too many, and cell counts beyond
  // the bound (also where the product would wrap) are refused.
  EXPECT_EQ(SafeArrayCreate(VT_DISPATCH, 2, bounds), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_R8, 0, bounds), nullptr);
  const SAFEARRAYBOUND many[kSafeArrayMaxDims + 1] = {};
  EXPECT_EQ(SafeArrayCreate(VT_R8, kSafeArrayMaxDims + 1, many), nullptr);
  // The product is 2^62, which is 0 in 32-bit arithmetic and would then pass for an empty array.
  const SAFEARRAYBOUND huge[2] = {{0x80000000u, 0}, {0x80000000u, 0}};
  EXPECT_EQ(SafeArrayCreate(VT_UI1, 2, huge), nullptr);
}

TEST(AutomationArrayTest, VariantCellsAndReferencesAreCopiedAndFreedRightly) {
  const SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  VARIANT outer;
  outer.vt = VT_ARRAY | VT_VARIANT;
  outer.parray = SafeArrayCreate(VT_VARIANT, 2, bounds);
  ASSERT_NE(outer.parray, nullptr);
  VARIANT text;
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString("cell");
  // Cells are addressed by one flat index, so 3 is the last of two by two. The source text is
  // cleared next, and later the whole outer array, so reading "cell" from the copy proves that
  // both steps duplicated the string.
  ASSERT_EQ(SafeArrayPutElement(outer.parray, 3, &text), S_OK);
  VariantClear(&text);
  std::int16_t small = 7;
  VARIANT ref;
  // A reference cell carries the address and not the number 7, so the copy must still point at
  // this very variable, which has to outlive the variants.
  ref.vt = VT_BYREF | VT_I2;
  ref.piVal = &small;
  ASSERT_EQ(SafeArrayPutElement(outer.parray, 1, &ref), S_OK);
  VARIANT copy;
  ASSERT_EQ(VariantCopy(&copy, &outer), S_OK);
  VariantClear(&outer);
  VARIANT cell;
  ASSERT_EQ(SafeArrayGetElement(copy.parray, 3, &cell), S_OK);
  ASSERT_EQ(cell.vt, VT_BSTR);
  EXPECT_STREQ(cell.bstrVal, "cell");
  VariantClear(&cell);
  ASSERT_EQ(SafeArrayGetElement(copy.parray, 1, &cell), S_OK);
  ASSERT_EQ(cell.vt, VT_BYREF | VT_I2);
  EXPECT_EQ(cell.piVal, &small);
  VariantClear(&cell);
  EXPECT_EQ(copy.parray->rgsabound[1].cElements, 2u);
  VariantClear(&copy);
  // An array by reference is not the variant's to free.
  SAFEARRAY* held = SafeArrayCreate(VT_R8, 2, bounds);
  VARIANT byRef;
  byRef.vt = VT_BYREF | VT_ARRAY | VT_R8;
  byRef.pparray = &held;
  VARIANT refCopy;
  ASSERT_EQ(VariantCopy(&refCopy, &byRef), S_OK);
  // Copying a reference copies the pointer alone. Both variants name one array, and the test
  // destroys it once, itself.
  EXPECT_EQ(refCopy.pparray, &held);
  VariantClear(&refCopy);
  VariantClear(&byRef);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->count, 4u);
  SafeArrayDestroy(held);
}

// A private per-user bus for one test: its own dbus-daemon, whose services
// folder is the test's XDG_DATA_HOME, and the address in the environment.
class PrivateBusTest : public ::testing::Test {
protected:
  void SetUp() override {
    char name[] = "/tmp/ozautomationXXXXXX";
    // mkdtemp writes the unique name over the X characters, which is why the name is a local array
    // and not a literal.
    folder = ::mkdtemp(name);
    fs::create_directories(folder / "data/dbus-1/services");
    // Set before the bus starts, so that the daemon and the processes forked later inherit it.
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    const std::string failure = bus->Start(folder.string(), (folder / "data/dbus-1/services").string());
    ASSERT_TRUE(failure.empty()) << failure;
  }
  void TearDown() override {
    // The daemon is ended and waited for first, because its configuration and socket lie in the
    // folder removed next.
    bus.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // Writes the generated client module and starts the client script.
  int StartClient(const std::string& scenario) {
    // The temporary stream closes at the end of this statement, so the module is complete on disk
    // before the client process exists.
    std::ofstream(folder / "ozmira_automation.py")
        << AutomationTypes::PythonClient({&CounterType(), &CounterEventsType()});
    // A child whose exec fails leaves with 127 through _exit, which keeps it from running the
    // parent's exit handlers or going on with the tests. A failed fork returns -1 to the caller.
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execl(kPython, kPython, kClientScript.c_str(), folder.c_str(), scenario.c_str(), nullptr);
      ::_exit(127);
    }
    return pid;
  }

  fs::path folder;
  // Optional so that TearDown can end the bus at a chosen moment; built in place because the class
  // cannot be copied.
  std::optional<automationtest::PrivateBus> bus{std::in_place};
};

class AutomationBusTest : public PrivateBusTest {
protected:
  void SetUp() override {
    // The bus must be up, with its address in the environment, before the server starts.
    PrivateBusTest::SetUp();
    RegisterTestCounter();
    server.AddInterface(CounterType());
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
  }
  void TearDown() override {
    // The server leaves the bus while the daemon is still running; the base class then ends the
    // daemon.
    server.Stop();
    PrivateBusTest::TearDown();
  }
  // Runs the scenario's client to its end with the server answering it.
  void RunClient(const std::string& scenario) {
    const int pid = StartClient(scenario);
    ASSERT_GT(pid, 0);
    // The server lives in this process, so a plain wait for the client would leave its calls
    // unanswered. This serves calls until the client ends and gives its wait status.
    const int status = server.RunWhileProcessRuns(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << scenario << " status " << status;
  }

  DbusAutomationServer server;
};

TEST_F(AutomationBusTest, AClientCallsEveryMemberAndAnotherOneCannotUseItsObjects) {
  RunClient("calls");
  EXPECT_EQ(server.ObjectCount(), 0u);
}

TEST_F(AutomationBusTest, BadCallsAreAnsweredAndTheServerKeepsServing) {
  const std::size_t saved = SafeArrayMaxCells();
  // The scenario is served in this process, so the lowered bound applies to the arrays its client
  // sends.
  SetSafeArrayMaxCells(1000);
  RunClient("bad");
  SetSafeArrayMaxCells(saved);
  EXPECT_EQ(server.ObjectCount(), 0u);
}

TEST_F(AutomationBusTest, EventsReachTheSinksOfAClientInOrder) { RunClient("events"); }

TEST_F(AutomationBusTest, AClientThatLeavesWithoutReleaseLeavesNoObject) {
  const long before = DispatchObject::LiveObjects();
  RunClient("leave");
  // The bus tells of the client's end by a signal of its own, which may come
  // after the process ended: wait for it, not for a time.
  while (server.ObjectCount() != 0) server.Iterate(true);
  EXPECT_EQ(DispatchObject::LiveObjects(), before);
}

TEST(AutomationExportTest, TheTypeTableGivesTheBusItsInterfaces) {
  const std::string xml = AutomationTypes::IntrospectionXml(CounterType());
  // The pieces cover the table's translations: a property put becomes "Set" plus the name, an
  // array of doubles "ad", an object "o", and a type with events gains Advise.
  for (const char* piece : {"<interface name=\"org.ozmira.Automation.TestCounter\">", "<method name=\"SetName\">",
                            "<arg name=\"values\" type=\"ad\" direction=\"in\"/>",
                            "<arg name=\"result\" type=\"o\" direction=\"out\"/>", "<method name=\"Advise\">"})
    EXPECT_NE(xml.find(piece), std::string::npos) << piece;
  const std::string python = AutomationTypes::PythonClient({&CounterType()});
  EXPECT_NE(python.find("def SetValues(self, values):"), std::string::npos);
}

// Built on the plain bus fixture, so no server runs in this process and the answer must come from
// the program the bus starts.
class AutomationActivationTest : public PrivateBusTest {};

TEST_F(AutomationActivationTest, TheBusStartsTheRegisteredServer) {
  const fs::path services = folder / "data/dbus-1/services";
  // A service file of another program, which must survive the unregistering below.
  std::ofstream(services / "other.service") << "[D-BUS Service]\nName=org.example.Other\nExec=/bin/false\n";
  OvRegistryStore::SetFolder((folder / "registry").string());
  std::string error;
  // The class must be known before RegisterServer, which writes registry keys for the classes
  // registered by then.
  RegisterTestCounter();
  ASSERT_TRUE(AutomationRegistration::RegisterServer(OZ_AUTOMATION_TEST_SERVER, &error)) << error;
  // The class is found by its ProgID and its class id in the registry.
  const std::string id = AutomationRegistration::ClassIdText(kCounterClsid);
  EXPECT_EQ(id, "{6A0B3C12-2F4E-4D51-9A10-3E55217C8802}");
  auto read = [](const std::string& key) {
    char value[512] = {};
    LONG size = sizeof value;
    return RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), value, &size) == ERROR_SUCCESS ? std::string(value)
                                                                                         : std::string("<none>");
  };
  EXPECT_EQ(read(std::string(kCounterProgId) + "\\CLSID"), id);
  EXPECT_EQ(read("CLSID\\" + id + "\\ProgID"), kCounterProgId);
  // The leading space makes sure the switch stands as an argument of its own; the test server
  // refuses to run without it.
  EXPECT_NE(read("CLSID\\" + id + "\\LocalServer32").find(" -Embedding"), std::string::npos);
  EXPECT_EQ(AutomationRegistration::ServiceFilePath(), (services / "org.ozmira.Automation.service").string());
  EXPECT_NE(ReadFile(services / "org.ozmira.Automation.service").find(" -Embedding"), std::string::npos);
  const int pid = StartClient("activate");
  int status = 0;
  // A plain wait is enough here, since this process answers none of the client's calls.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_TRUE(AutomationRegistration::UnregisterServer(&error)) << error;
  EXPECT_FALSE(fs::exists(services / "org.ozmira.Automation.service"));
  EXPECT_TRUE(fs::exists(services / "other.service"));
  EXPECT_EQ(read(std::string(kCounterProgId) + "\\CLSID"), "<none>");
  OvRegistryStore::SetFolder("");
}

}  // namespace
