#pragma once
// The automation objects on the per-user D-Bus: the program owns the name
// "org.ozmira.Automation", the class factory answers at
// "/org/ozmira/Automation" (CreateObject by ProgID), and every object handed
// out gets a path of its own ("/org/ozmira/<Interface>/<n>") that only the
// connection it was handed to may call. Every reply is (i hresult, ...out
// values); objects travel as paths ("/" for none). Release, and a client
// that leaves the bus, drop what it held. Calls run in the main context of
// the thread that started the server, between the program's own events.
#include <memory>
#include <string>

class AutomationInterfaceRegistry;
struct AutomationInterface;

class DbusAutomationServer {
public:
  DbusAutomationServer();
  DbusAutomationServer(const DbusAutomationServer&) = delete;
  DbusAutomationServer& operator=(const DbusAutomationServer&) = delete;
  ~DbusAutomationServer();

  // The interfaces whose objects may cross the bus (and the event
  // interfaces they name); before Start.
  void AddInterface(const AutomationInterface& type);
  // Connects to the per-user bus and owns the name; false with the reason.
  bool Start(std::string* error = nullptr);
  void Stop();
  // Objects handed out and not yet released.
  std::size_t ObjectCount() const;

  // The thread's main loop, for a program without one of its own (a
  // server started for automation, a test): until Quit or the end of the
  // bus, or until the child process ends (its exit status).
  void Run();
  // The bus closed the server's connection or took its name: no client can
  // reach the objects any more.
  bool BusEnded() const;
  void Quit();
  // One pass of the thread's main context, waiting for an event when
  // mayBlock.
  void Iterate(bool mayBlock);
  int RunWhileProcessRuns(int pid);

  // The bus side, opaque outside the transport.
  struct Impl;

private:
  std::unique_ptr<Impl> m;
};
