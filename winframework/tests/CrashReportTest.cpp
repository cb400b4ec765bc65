// A processor fault in a dialog handler ends the process with status 1 and
// leaves a crash report with the fault's text, a backtrace and the memory
// map. Each case runs in a child process.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/window/BasicControls.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/headless/Driver.h"
#include "winframework/dialogs/OvDialog.h"
#include "winframework/errors/MiniDumper.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace {

constexpr UINT kIddFaulting = 41300;
constexpr UINT kDivideButton = 5200;
constexpr UINT kNullButton = 5201;

void RegisterFaultingTemplate() {
  ui::DialogTemplate t;
  t.id = kIddFaulting;
  t.caption = "Faulting";
  t.rect = CRect(0, 0, 120, 60);
  t.controls = {{ui::WidgetKind::Button, kDivideButton, "Divide", CRect(5, 5, 60, 19),
                 WS_CHILD | WS_VISIBLE | WS_TABSTOP},
                {ui::WidgetKind::Button, kNullButton, "Null", CRect(5, 25, 60, 39), WS_CHILD | WS_VISIBLE | WS_TABSTOP},
                {ui::WidgetKind::Button, IDCANCEL, "Cancel", CRect(65, 40, 115, 54), WS_CHILD | WS_VISIBLE}};
  ui::DialogTemplates::Register(t);
}

volatile int g_divisor = 0;
volatile int* volatile g_nowhere = nullptr;

class FaultingDialog : public OvDialog {
public:
  FaultingDialog() : OvDialog(kIddFaulting, nullptr, 0xFFFFFFFFu) {}
  int result = 0;

protected:
  void OnDivide() { result = 100 / g_divisor; }
  void OnNull() { result = *g_nowhere; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FaultingDialog, OvDialog)
  ON_BN_CLICKED(kDivideButton, &FaultingDialog::OnDivide)
  ON_BN_CLICKED(kNullButton, &FaultingDialog::OnNull)
END_MESSAGE_MAP()

class CrashReportTest : public wftest::FrameworkWorld {
protected:
  // Runs a modal FaultingDialog in a child whose handler of button faults;
  // returns the child's wait status.
  int RunFaultingChild(UINT button, const std::string& report) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      const rlimit noCore{0, 0};  // the case without a report must leave no core file
      ::setrlimit(RLIMIT_CORE, &noCore);
      RegisterFaultingTemplate();
      MiniDumper::Initialize([report] { return report; }, nullptr, nullptr);
      ui::test::Driver driver;
      FaultingDialog dialog;
      driver.ScriptModal(kIddFaulting, [&](CDialog& d) { driver.Click(d, button); });
      dialog.DoModal();
      ::_exit(0);  // the fault never came back here
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
  }
};

TEST_F(CrashReportTest, AnIntegerDivisionByZeroEndsWithStatusOneAndAReportOfTheFault) {
  const std::string report = m_root + "/crash.txt";
  const int status = RunFaultingChild(kDivideButton, report);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string text = wftest::ReadAll(report);
  EXPECT_EQ(text.rfind("A system exception occurred: The thread attempted to divide an integer value by an integer "
                       "divisor of zero\n",
                       0),
            0u)
      << text.substr(0, 300);
  EXPECT_NE(text.find("Signal: " + std::to_string(SIGFPE)), std::string::npos);
  EXPECT_NE(text.find("Backtrace:"), std::string::npos);
  EXPECT_NE(text.find("Memory map:"), std::string::npos);
  EXPECT_NE(text.find("[stack]"), std::string::npos);
}

TEST_F(CrashReportTest, AnAccessViolationIsReportedAsOne) {
  const std::string report = m_root + "/segv.txt";
  const int status = RunFaultingChild(kNullButton, report);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(wftest::ReadAll(report).rfind("A system exception occurred: Memory access violation\n", 0), 0u);
}

TEST_F(CrashReportTest, WithoutAReportPathTheSystemsOwnHandlingEndsTheProcess) {
  const int status = RunFaultingChild(kDivideButton, "");
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGFPE);
}

TEST_F(CrashReportTest, AnExceptionThatReachesTheTopOfAThreadIsReportedWithItsText) {
  const std::string report = m_root + "/unhandled.txt";
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    MiniDumper::Initialize([report] { return report; }, nullptr, nullptr);
    std::thread worker([] { throw std::runtime_error("the worker lost its data"); });
    worker.join();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(wftest::ReadAll(report).rfind("An exception was not handled: the worker lost its data\n", 0), 0u);
}

TEST(MiniDumperTest, ASecondInitializeKeepsTheFirstCallables) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    MiniDumper::Initialize([] { return std::string("/tmp/first-report.txt"); }, nullptr, nullptr);
    MiniDumper::Initialize([] { return std::string("/tmp/second-report.txt"); }, nullptr, nullptr);
    ::_exit(MiniDumper::ReportPath() == "/tmp/first-report.txt" ? 0 : 2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
