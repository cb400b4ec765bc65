// The syslog client against a listener in Python: the priority and text of
// each message, length framing over TCP, severity limits, INI defaults.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win/PrivateProfile.h"
#include "winframework/services/SysLog.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace syslogtest {

using wftest::FrameworkWorld;

// A listener started through a pipe: its first line is its port.
class Listener {
public:
  // Reading the first line blocks until the listener has printed its port, so messages can be sent
  // as soon as the constructor returns. If it could not be started or printed nothing, the port
  // stays 0, which the tests check before they go on.
  Listener(const char* kind, int count) {
    m_pipe = ::popen(("/usr/bin/python3 '" + std::string(OZ_TEST_DATA_DIR) + "/../reference/syslog_listener.py' " + std::string(kind) + " " +
                      std::to_string(count))
                         .c_str(),
                     "r");
    char line[64] = "";
    if (m_pipe && std::fgets(line, sizeof line, m_pipe)) m_port = std::stoi(line);
  }
  ~Listener() {
    if (m_pipe) ::pclose(m_pipe);
  }
  unsigned Port() const { return static_cast<unsigned>(m_port); }
  // Everything else it printed, once it ended.
  std::string Rest() {
    // The loop ends when the listener closes its output, so this waits for it to finish. It can be
    // called once, and only on a listener that started.
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, m_pipe)) > 0) out.append(buffer, n);
    ::pclose(m_pipe);
    // Tells the destructor that the pipe is already closed, as closing it twice is undefined.
    m_pipe = nullptr;
    return out;
  }

private:
  FILE* m_pipe = nullptr;
  int m_port = 0;
};

// SysLog keeps its settings and connection in static state. The fixture therefore points it at an
// INI file of the test's own and resets it on both sides of each test.
class SysLogTest : public FrameworkWorld {
protected:
  void SetUp() override {
    FrameworkWorld::SetUp();
    m_ini = m_root + "/SysLog.ini";
    ASSERT_TRUE(SysLog::SetIniPath(m_ini.c_str()));
    SysLog::Reset();
  }
  void TearDown() override {
    SysLog::Reset();
    FrameworkWorld::TearDown();
  }
  // The settings reach SysLog through the file alone; the Reset at the end makes it drop what it
  // had read before.
  void Configure(const char* type, unsigned port, const char* base = "debug") {
    WritePrivateProfileString("SysLogSettings", "Address", "127.0.0.1", m_ini.c_str());
    WritePrivateProfileString("SysLogSettings", "Port", std::to_string(port).c_str(), m_ini.c_str());
    WritePrivateProfileString("SysLogSettings", "SocketType", type, m_ini.c_str());
    WritePrivateProfileString("SysLogSettings", "Facility", "local7", m_ini.c_str());
    WritePrivateProfileString("SysLogSettings", "BaseSeverity", base, m_ini.c_str());
    SysLog::Reset();
  }
  std::string m_ini;
};

// The priority is facility * 8 + severity. With local7 = 23 that is 184, so err (3) gives 187,
// crit (2) gives 186 and emerg (0) gives 184. A lower number is more severe: warning (4) passes
// the base limit but not the err limit of "strict", and one such context in the list is enough to
// block it. Three of the six calls get through, matching the count given to the listener.
TEST_F(SysLogTest, UdpDatagramIsPriorityAndText) {
  Listener listener("udp", 3);
  ASSERT_GT(listener.Port(), 0u);
  Configure("udp", listener.Port(), "warning");
  EXPECT_TRUE(SysLog::LogMessage(SysLog::err, "app", "text"));
  EXPECT_FALSE(SysLog::LogMessage(SysLog::info, "app", "quiet"));  // below the base severity
  SysLog::SetSeverityLimit(SysLog::err, "strict");
  EXPECT_FALSE(SysLog::LogMessage(SysLog::warning, std::vector<CString>{"app", "strict"}, "blocked"));
  EXPECT_TRUE(SysLog::LogMessage(SysLog::crit, "app", "two\nlines"));
  EXPECT_TRUE(SysLog::LogMessage(SysLog::emerg, std::vector<CString>{"app", "strict"}, "last"));
  EXPECT_FALSE(SysLog::LogMessage(SysLog::err, static_cast<const char*>(nullptr), "no context"));
  EXPECT_EQ(listener.Rest(), "b'<187>text'\nb'<186>two\\nlines'\nb'<184>last'\n");
}

// Each message is preceded by its length and a space, with nothing between messages. "<187>" and
// "text" are 5 + 4 = 9 bytes; "<191>" and the second text are 5 + 10 = 15, where the newline
// counts as one byte and is sent as it is.
TEST_F(SysLogTest, TcpMessagesAreLengthFramed) {
  Listener listener("tcp", 2);
  ASSERT_GT(listener.Port(), 0u);
  Configure("tcp", listener.Port());
  EXPECT_TRUE(SysLog::LogMessage(SysLog::err, "app", "text"));
  EXPECT_TRUE(SysLog::LogMessage(SysLog::debug, "app", "second\none"));
  SysLog::Reset();  // closes the connection: the listener ends
  EXPECT_EQ(listener.Rest(), "b'9 <187>text15 <191>second\\none'\n");
}

// Each getter that finds no value returns the default and also writes it to the file, which is why
// the keys can be read back afterwards.
TEST_F(SysLogTest, MissingIniGetsTheDefaults) {
  const std::string path = m_root + "/fresh.ini";
  EXPECT_STREQ(SysLog::GetAddress(path.c_str()), "127.0.0.1");
  EXPECT_EQ(SysLog::GetPort(path.c_str()), 514u);
  EXPECT_EQ(SysLog::GetSocketType(path.c_str()), SysLog::udp);
  EXPECT_EQ(SysLog::GetFacility(path.c_str()), SysLog::local7);
  EXPECT_EQ(SysLog::GetBaseSeverity(path.c_str()), SysLog::debug);
  std::string value;
  ASSERT_TRUE(GetPrivateProfileValue("SysLogSettings", "SocketType", value, path.c_str()));
  EXPECT_EQ(value, "udp");
  ASSERT_TRUE(GetPrivateProfileValue("SysLogSettings", "Port", value, path.c_str()));
  EXPECT_EQ(value, "514");
}

// The settings are an INI section like every other one: the section's marker
// text for an absent key ("!42!") is no address, so the default replaces it;
// the context limits are the keys of their own section, in file order.
TEST_F(SysLogTest, SettingsAreReadThroughTheIniSection) {
  const std::string path = m_root + "/marked.ini";
  WritePrivateProfileString("SysLogSettings", "Address", "!42!", path.c_str());
  EXPECT_STREQ(SysLog::GetAddress(path.c_str()), "127.0.0.1");
  std::string value;
  ASSERT_TRUE(GetPrivateProfileValue("SysLogSettings", "Address", value, path.c_str()));
  EXPECT_EQ(value, "127.0.0.1") << "the default is written back over the marker";

  WritePrivateProfileString("SysLogContextSeverities", "Import", "err", m_ini.c_str());
  WritePrivateProfileString("SysLogContextSeverities", "Plot", "notice", m_ini.c_str());
  // The limits were written behind SysLog's back, so it has to be reset before it will read them.
  SysLog::Reset();
  EXPECT_EQ(SysLog::GetSeverityLimit("Import"), SysLog::err);
  EXPECT_EQ(SysLog::GetSeverityLimit("Plot"), SysLog::notice);
}

// Names are matched without regard to case. An unknown facility name or an index past the end
// falls back to local7 instead of failing.
TEST_F(SysLogTest, NameTables) {
  EXPECT_EQ(SysLog::StringToSeverity("WARNING"), SysLog::warning);
  EXPECT_EQ(SysLog::StringToFacility("nowhere"), SysLog::local7);
  EXPECT_EQ(SysLog::StringToSocketType("TCP"), SysLog::tcp);
  EXPECT_STREQ(SysLog::FacilityAtIndex(99), "local7");
  EXPECT_STREQ(SysLog::SeverityToString(SysLog::err), "err");
  EXPECT_STREQ(SysLog::SocketTypeAtIndex(0), "tcp");
  // Init writes the lists for whoever edits the file.
  SysLog::GetSeverityLimit(nullptr);
  std::string value;
  ASSERT_TRUE(GetPrivateProfileValue("SysLogInfo", "ValidSeverities", value, m_ini.c_str()));
  EXPECT_EQ(value, "emerg,alert,crit,err,warning,notice,info,debug");
}

}  // namespace syslogtest
