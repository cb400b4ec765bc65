#pragma once
// The synchronisation point of one change that several objects must agree
// on. The changing object broadcasts a message with it; listeners queue
// operations to run before or after the change, add a question for the
// user, or veto the change with Abort. The changing object then asks
// AttemptToSynchronize, makes the change, and calls SyncDone.
#include <map>
#include <vector>

#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"

// One queued operation; the SyncClass it is queued on owns it.
class OperationBase {
public:
  virtual ~OperationBase();
  virtual void Execute() = 0;
};

class SyncClass {
public:
  // Operations by priority; within a priority in the order queued.
  typedef std::vector<OvPointer<OperationBase>> OperationList;
  typedef std::map<int, OperationList> OperationMap;

  // name: the caption of the question put to the user; may be null.
  explicit SyncClass(const char* name);
  virtual ~SyncClass();
  SyncClass(const SyncClass&) = delete;
  SyncClass& operator=(const SyncClass&) = delete;

  void Abort() { aborted = true; }
  bool IsAborted() const { return aborted; }

  // Take ownership of operation.
  void QuePreOperation(OperationBase* operation, int priority) { SaveOperation(preOperations, operation, priority); }
  void QuePostOperation(OperationBase* operation, int priority) { SaveOperation(postOperations, operation, priority); }

  // Adds a question for the user; several are asked as one text, a line
  // apart.
  void AddConditionalMessage(const char* text);
  const char* GetConditionalMessage() const { return hasMessage ? conditionalMessage.GetString() : nullptr; }
  const char* GetName() const { return hasName ? name.GetString() : nullptr; }

  // True when the change may proceed: nobody aborted and the user agreed to
  // any question; the pre-operations have then run.
  bool AttemptToSynchronize();
  // Runs the post-operations unless the change was refused.
  void SyncDone();

  static void SaveOperation(OperationMap& map, OperationBase* operation, int priority);
  // Highest priority first; within one priority the last queued first. The
  // operations stay queued.
  static void ExecuteList(const OperationMap& map);

private:
  CString conditionalMessage;
  bool hasMessage = false;
  CString name;
  bool hasName = false;
  bool aborted = false;
  OperationMap preOperations;
  OperationMap postOperations;
};
