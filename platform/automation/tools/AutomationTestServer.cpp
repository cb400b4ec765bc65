// The test automation server the bus starts on demand: serves the test
// counters while any object is alive and leaves when the last one goes.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/automation/DbusServer.h"
#include "platform/automation/tests/TestCounter.h"

int main(int argc, char** argv) {
  // The bus starts it with -Embedding; anything else is a mistake of the test.
  if (argc != 2 || std::strcmp(argv[1], "-Embedding") != 0) {
    std::fprintf(stderr, "automation_test_server: started without -Embedding\n");
    return 2;
  }
  automationtest::RegisterTestCounter();
  DbusAutomationServer server;
  server.AddInterface(automationtest::CounterType());
  AutomationModule::SetOnLastRelease([&server] { server.Quit(); });
  std::string error;
  if (!server.Start(&error)) {
    std::fprintf(stderr, "automation_test_server: %s\n", error.c_str());
    return 1;
  }
  server.Run();
  server.Stop();
  return 0;
}
