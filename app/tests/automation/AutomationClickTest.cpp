// A custom action asked for by a client in another process, clicked in the
// task pane of a scores plot in this one: the client hears Clicked(id) over
// the bus, once. The server runs in this process on a private bus, so the
// click goes through the pane the program itself shows.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/automation/AutomationServer.h"
#include "app/automation/AutomationTypes.h"
#include "app/tests/automation/InProcessServer.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/taskpane/CustomActions.h"
#include "app/taskpane/settings/PlotTaskPane.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/shell/plotviews/PlotWindowFixture.h"
#include "app/tests/core/ProgramRunner.h"
#include "platform/automation/DbusServer.h"
#include "platform/automation/TypeExport.h"

namespace {

namespace fs = std::filesystem;

const char* const kClickPython = "/usr/bin/python3";

class AutomationClickTest : public plotwindowtest::PlotWindowTest {
protected:
  void SetUp() override {
    if (::access(kClickPython, X_OK) != 0) GTEST_SKIP() << "no " << kClickPython;
    PlotWindowTest::SetUp();
    if (HasFatalFailure()) return;
    char name[] = "/tmp/ozautomationclickXXXXXX";
    folder = ::mkdtemp(name);
    const std::string failure = automation.StartBus(folder);
    ASSERT_TRUE(failure.empty()) << failure;
  }

  void TearDown() override {
    automation.StopServer(client);
    CustomActionRegistry::Instance().Clear();
    CustomActionRegistry::Instance().SetClickCallback(nullptr);
    automation.StopBus();
    PlotWindowTest::TearDown();
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }

  // Starts the client with a pipe on its standard input; its messages go
  // to client.err.
  void StartClient(const std::string& script, const std::string& eventsXml) {
    int in[2];
    ASSERT_EQ(::pipe(in), 0);
    const std::string err = folder + "/client.err";
    client = ::fork();
    ASSERT_GE(client, 0);
    if (client == 0) {
      ::dup2(in[0], 0);
      ::close(in[1]);
      const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (errFd >= 0) ::dup2(errFd, 2);
      ::execl(kClickPython, kClickPython, script.c_str(), folder.c_str(), eventsXml.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(in[0]);
    clientInput = in[1];
  }

  std::string ClientErrors() const { return programrunner::ReadAll(folder + "/client.err"); }

  std::string folder;
  automationtest::InProcessServer automation;
  pid_t client = -1;
  int clientInput = -1;
};

TEST_F(AutomationClickTest, AClickInAScoresPlotsTaskPaneReachesTheClientOnce) {
  std::string error;
  ASSERT_TRUE(automation.StartServer(&error)) << error;
  std::ofstream(folder + "/ozmira_automation.py") << OzCOM::AutomationPythonClient();
  const std::string eventsXml = folder + "/events.xml";
  std::ofstream(eventsXml) << "<node>" << AutomationTypes::EventIntrospectionXml(OzCOM::OzmiraEventsType())
                           << "</node>";
  // The tests folder, absolute whatever form the compiler gave this file's name.
  const std::string source = std::string(OZ_TEST_DATA_DIR) + "/..";
  StartClient(source + "/reference/automation_click.py", eventsXml);
  ASSERT_GT(client, 0);

  // Serve the client until its action has reached the pane's registry;
  // every client connecting or leaving wakes the server, so an early end
  // is seen here.
  CustomActionRegistry& registry = CustomActionRegistry::Instance();
  while (registry.GetActions("ScoresPlot").empty()) {
    int status = 0;
    if (::waitpid(client, &status, WNOHANG) == client) {
      client = -1;
      FAIL() << "the client ended before asking for its action: " << ClientErrors();
    }
    automation.server->Iterate(true);
  }

  PlotTaskPane pane;
  auto* series = new OzDataSeries(OzDataSeries::Scatter, nullptr);
  series->AddSeries(dataseriestest::Vector("t", 2), 0);
  series->SetXAxisSeries(0, dataseriestest::Vector("t", 1));
  auto* view = dynamic_cast<OzmiraPlotView*>(OpenPlotView(new OzmiraPlotInfo(series), "Scores", nullptr));
  ASSERT_NE(view, nullptr);
  const auto actions = pane.GetRows(PlotTaskActionsGroup);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(std::string(actions[0].Caption), "Send to LIMS");
  // The event call is synchronous: when the click returns, the client has
  // answered it.
  EXPECT_TRUE(pane.Click(PlotTaskFirstAction + 7));

  ASSERT_EQ(::write(clientInput, "done\n", 5), 5);
  ::close(clientInput);
  const int status = automation.server->RunWhileProcessRuns(client);
  client = -1;
  ASSERT_TRUE(WIFEXITED(status)) << ClientErrors();
  EXPECT_EQ(WEXITSTATUS(status), 0) << ClientErrors();
}

}  // namespace
