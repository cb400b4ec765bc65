// The service application and the service control over a fake service
// manager, and event sources in the registry.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/win/Registry.h"
#include "utilities/Exception.h"
#include "winframework/services/EventLog.h"
#include "winframework/services/NTServiceApp.h"
#include "winframework/services/NTServiceControl.h"
#include "winframework/services/ServiceManager.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace servicestest {

using wftest::FrameworkWorld;

// Keeps services in memory and answers with Win32 error codes, where 0 means success. Tests read
// its public members to see what the code under test asked for.
class FakeManager : public OvServiceManager {
public:
  // Each reported status is copied here in order, so a test can follow the whole run afterwards.
  std::vector<SERVICE_STATUS> reports;
  std::map<std::string, std::string> installed;  // name -> program
  std::map<std::string, unsigned long> states;
  std::function<void(unsigned long)> handler;

  // Runs the service's main function at once on the calling thread. All reports are therefore in
  // place when InitInstance returns, and no test has to wait.
  unsigned long RunDispatcher(const std::string&, const std::function<void()>& main) override {
    main();
    return 0;
  }
  unsigned long RegisterHandler(const std::string&, const std::function<void(unsigned long)>& h) override {
    // The stored copy lets a test send controls itself, even after the run has ended.
    handler = h;
    return 0;
  }
  unsigned long SetStatus(const std::string&, const SERVICE_STATUS& status) override {
    reports.push_back(status);
    return 0;
  }
  unsigned long Exists(const std::string& name) override {
    return installed.count(name) ? 0 : OV_ERROR_SERVICE_DOES_NOT_EXIST;
  }
  unsigned long Create(const std::string& name, const std::string& program, const std::string&) override {
    // A duplicate is refused before anything is changed, so the first program path stays.
    if (installed.count(name)) return OV_ERROR_SERVICE_EXISTS;
    installed[name] = program;
    states[name] = SERVICE_STOPPED;
    return 0;
  }
  // erase returns the number of entries removed: 1 becomes success, and 0 becomes error 1060.
  unsigned long Delete(const std::string& name) override { return installed.erase(name) ? 0 : 1060; }
  unsigned long Start(const std::string& name) override {
    states[name] = SERVICE_RUNNING;
    return 0;
  }
  unsigned long Control(const std::string& name, unsigned long control, SERVICE_STATUS& status) override {
    // A stopped service takes no controls, and the status is left unfilled. Query has no such
    // condition, so a caller can still learn the state from it.
    if (states[name] == SERVICE_STOPPED) return OV_ERROR_SERVICE_NOT_ACTIVE;
    if (control == SERVICE_CONTROL_STOP) states[name] = SERVICE_STOPPED;
    status.dwCurrentState = states[name];
    return 0;
  }
  unsigned long Query(const std::string& name, SERVICE_STATUS& status) override {
    status.dwCurrentState = states[name];
    return 0;
  }
};

std::vector<std::string> gEntries;
std::vector<int> gPriorities;
// Adds to both vectors in one call, so an entry and its priority share an index. The globals are
// needed because the writer is a plain function.
void Catch(const char* source, int priority, const char* text) {
  gEntries.push_back(std::string(source) + " " + text);
  gPriorities.push_back(priority);
}

// Puts the fake manager and the catching writer in place for each test. TearDown undoes this in
// reverse order, and the pointer to m_manager is withdrawn before that member is destroyed.
class Services : public FrameworkWorld {
protected:
  void SetUp() override {
    FrameworkWorld::SetUp();
    OvSetServiceManager(&m_manager);
    m_oldWriter = EventLog::SetWriter(Catch);
    // The vectors are global and would otherwise carry entries over from an earlier test.
    gEntries.clear();
    gPriorities.clear();
  }
  void TearDown() override {
    EventLog::SetWriter(m_oldWriter);
    OvSetServiceManager(nullptr);
    FrameworkWorld::TearDown();
  }
  FakeManager m_manager;
  EventLog::Writer m_oldWriter = nullptr;
};

class FailingService : public NTServiceApp {
public:
  FailingService() : NTServiceApp("OzFailing", "WfTestApp") {}
  // Zero lets the service run; another value makes initialisation fail and is reported as the
  // service's own exit code.
  int initResult = 42;
  bool ran = false;

protected:
  int OnServiceInit() override { return initResult; }
  bool OnServiceRun() override {
    ran = true;
    return true;
  }
  bool OnServiceStop() override { return true; }
};

TEST_F(Services, FailedInitialisationReportsStoppedWithItsCode) {
  FailingService service;
  service.SetEventMsgId(1, 2, 3, 4);
  EXPECT_FALSE(service.InitInstance());
  // The two reports are start pending and stopped. There is no running report between them,
  // because initialisation failed.
  ASSERT_EQ(m_manager.reports.size(), 2u);
  EXPECT_EQ(m_manager.reports[0].dwCurrentState, SERVICE_START_PENDING);
  EXPECT_EQ(m_manager.reports[0].dwWaitHint, 10000u);
  EXPECT_EQ(m_manager.reports[0].dwControlsAccepted, 0u);
  EXPECT_EQ(m_manager.reports[1].dwCurrentState, SERVICE_STOPPED);
  // 1066 is the Win32 code saying that the error is specific to the service. It sends the reader
  // to dwServiceSpecificExitCode, which carries the 42 from OnServiceInit.
  EXPECT_EQ(m_manager.reports[1].dwWin32ExitCode, 1066u);
  EXPECT_EQ(m_manager.reports[1].dwServiceSpecificExitCode, 42u);
  EXPECT_FALSE(service.ran);
  EXPECT_TRUE(gEntries.empty());  // no start or stop event

  // A run whose initialisation succeeds writes the start and stop events.
  m_manager.reports.clear();
  service.initResult = 0;
  // InitInstance returns FALSE after a good run too, as the service's work is done by then. The
  // result therefore does not tell success from failure; the reports do.
  EXPECT_TRUE(service.InitInstance() == FALSE);
  EXPECT_TRUE(service.ran);
  ASSERT_EQ(gEntries.size(), 2u);
  // rfind with position 0 matches at the very start or not at all. The 3 is the third number
  // passed to SetEventMsgId, so that one belongs to the start event.
  EXPECT_EQ(gEntries[0].rfind("OzFailing event 3 category 0", 0), 0u) << gEntries[0];
  EXPECT_NE(gEntries[0].find(": OzFailing"), std::string::npos);
  // Interrogate reports the state again; pause is ignored.
  m_manager.reports.clear();
  m_manager.handler(SERVICE_CONTROL_INTERROGATE);
  m_manager.handler(2);
  // Two controls were sent and one report came back, the answer to the interrogation. It says
  // stopped, since the run is over.
  ASSERT_EQ(m_manager.reports.size(), 1u);
  EXPECT_EQ(m_manager.reports[0].dwCurrentState, SERVICE_STOPPED);
}

TEST_F(Services, ControlInstallsOnceAndRegistersTheEventSource) {
  NTServiceControl control("OzService");
  // The path contains a space and reaches the manager as given, without added quotes.
  EXPECT_TRUE(control.Install("/opt/oz bin/service", nullptr, true, nullptr, nullptr));
  EXPECT_EQ(m_manager.installed["OzService"], "/opt/oz bin/service");
  EXPECT_TRUE(EventLog::SourceExists("ozservice"));  // case does not matter
  EXPECT_STREQ(EventLog::LogNameFromSourceName("OzService"), "Application");
  EXPECT_FALSE(control.Install("/other", nullptr, true, nullptr, nullptr));
  // 1073 is the Win32 code for a service that already exists.
  EXPECT_EQ(control.GetLastError(), 1073u);

  unsigned long state = 0;
  EXPECT_TRUE(control.Status(state));  // the control fails on a stopped service, the query answers
  EXPECT_EQ(state, SERVICE_STOPPED);
  EXPECT_TRUE(control.Start());
  // A running service is not removed. It has to be stopped first, and the error is 1056, the code
  // for a service already running.
  EXPECT_FALSE(control.Uninstall());
  EXPECT_EQ(control.GetLastError(), 1056u);
  EXPECT_TRUE(control.Stop());
  EXPECT_TRUE(control.Uninstall());
  // Uninstall also takes away the event source that Install had registered.
  EXPECT_FALSE(EventLog::SourceExists("OzService"));
  EXPECT_FALSE(control.IsInstalled());

  EXPECT_STREQ(NTServiceControl::CurrentStateToString(4), "The service is running");
  // A number without a text of its own is put into the answer instead of causing a failure.
  EXPECT_STREQ(NTServiceControl::CurrentStateToString(9), "Unknown state (9)");
}

TEST_F(Services, EventSourceValues) {
  EventSource source = EventLog::CreateEventSource("OzSource", EventLog::SYSTEM_LOG);
  // The 7 is 1 + 2 + 4, the Windows bits for errors, warnings and information.
  EXPECT_EQ(source.GetSupportedEventTypes(), 7u);
  // Values not yet set read as an empty string or as zero, not as an error.
  EXPECT_STREQ(source.GetMessageFile(), "");
  EXPECT_EQ(source.GetNumCategories(), 0u);
  source.SetMessageFile("/usr/lib/oz/messages");
  EXPECT_STREQ(source.GetMessageFile(), "/usr/lib/oz/messages");
  source.SetMessageFile("");
  EXPECT_STREQ(source.GetMessageFile(), "");
  source.SetNumCategories(3);
  EXPECT_EQ(source.GetNumCategories(), 3u);
  try {
    // The name differs in case and the log is another one, yet it counts as the same source: names
    // are unique across logs.
    EventLog::CreateEventSource("ozsource", EventLog::APPLICATION_LOG);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.Why(), "The event source already exists");
  }
  EXPECT_FALSE(EventLog::DeleteEventSource("Unknown"));
  EventLog log("OzSource");
  log.WriteEntry(std::vector<CString>{}, 7);
  log.WriteEntry(CString("two\nlines"), 8, EventLog::Error, 2);
  ASSERT_EQ(gEntries.size(), 2u);
  EXPECT_EQ(gEntries[0].rfind("OzSource event 7 category 0", 0), 0u);
  // Without strings the entry ends after its category; the ": " appears with the first string.
  EXPECT_EQ(gEntries[0].find(": "), std::string::npos);
  EXPECT_NE(gEntries[1].find("event 8 category 2"), std::string::npos);
  // The line break in the text becomes a space, which keeps the entry on one line.
  EXPECT_NE(gEntries[1].find(": two lines"), std::string::npos);
  EXPECT_EQ(EventLog::Priority(EventLog::Error), 3);
}

TEST_F(Services, EventEntriesAndAFreshSource) {
  // An identifier alone is an information entry of category 0 with no
  // strings; a source that cannot be named writes nothing.
  EventLog log("OzEntries");
  log.WriteEntry(9ul);
  log.WriteEntry(std::vector<CString>{CString("a"), CString("b")}, 10, EventLog::Warning);
  EventLog("").WriteEntry(11ul);
  // Three entries were written but two arrived, so the one with the empty source name was dropped.
  ASSERT_EQ(gEntries.size(), 2u);
  EXPECT_EQ(gEntries[0].rfind("OzEntries event 9 category 0", 0), 0u);
  EXPECT_EQ(gEntries[0].find(": "), std::string::npos);
  EXPECT_EQ(gPriorities[0], EventLog::Priority(EventLog::Information));
  EXPECT_NE(EventLog::Priority(EventLog::Information), EventLog::Priority(EventLog::Warning));
  EXPECT_NE(gEntries[1].find("event 10 category 0"), std::string::npos);
  // Each string is preceded by ": ", so "a" and "b" become ": a: b".
  EXPECT_NE(gEntries[1].find(": a: b"), std::string::npos);
  EXPECT_EQ(gPriorities[1], EventLog::Priority(EventLog::Warning));

  // A new source holds only the supported types; the three files and the
  // category count come and go with their setters.
  EventSource source = EventLog::CreateEventSource("OzFresh", EventLog::APPLICATION_LOG);
  EXPECT_STREQ(source.GetSource(), "OzFresh");
  EXPECT_STREQ(source.GetLog(), "Application");
  EXPECT_STREQ(source.GetCategoryFile(), "");
  EXPECT_STREQ(source.GetParameterFile(), "");
  source.SetCategoryFile("/usr/lib/oz/categories");
  source.SetParameterFile("/usr/lib/oz/parameters");
  EXPECT_STREQ(source.GetCategoryFile(), "/usr/lib/oz/categories");
  EXPECT_STREQ(source.GetParameterFile(), "/usr/lib/oz/parameters");
  // A null pointer clears the value just as an empty string does.
  source.SetParameterFile(nullptr);
  EXPECT_STREQ(source.GetParameterFile(), "");
  source.SetNumCategories(2);
  source.SetNumCategories(0);
  // Setting 0 after 2 brings back the answer of a source that has no categories.
  EXPECT_EQ(source.GetNumCategories(), 0u);
  source.SetSupportedEventTypes(1);
  EXPECT_EQ(source.GetSupportedEventTypes(), 1u);
  EXPECT_STREQ(EventLog::LogNameFromSourceName("OZFRESH"), "Application");
  EXPECT_TRUE(EventLog::DeleteEventSource("OzFresh"));
  EXPECT_FALSE(EventLog::SourceExists("OzFresh"));
}

}  // namespace servicestest
