#include "utilities/registry/SyncClass.h"

#include "utilities/usercomm/UserComm.h"

OperationBase::~OperationBase() = default;

SyncClass::SyncClass(const char* changeName) : name(changeName), hasName(changeName != nullptr) {}

SyncClass::~SyncClass() = default;

void SyncClass::AddConditionalMessage(const char* text) {
  if (!text) return;
  if (hasMessage && !conditionalMessage.IsEmpty()) conditionalMessage += "\n";
  conditionalMessage += text;
  hasMessage = true;
}

bool SyncClass::AttemptToSynchronize() {
  if (aborted) return false;
  if (hasMessage && !conditionalMessage.IsEmpty()) {
    int answer = UserComm::GetUserComm()->AskUserYesNo(conditionalMessage.GetString(), GetName(),
                                                       UserComm::AnswerYes);
    if (answer != UserComm::AnswerYes) {
      aborted = true;
      return false;
    }
  }
  ExecuteList(preOperations);
  return true;
}

void SyncClass::SyncDone() {
  if (!aborted) ExecuteList(postOperations);
}

void SyncClass::SaveOperation(OperationMap& map, OperationBase* operation, int priority) {
  map[priority].push_back(OvPointer<OperationBase>(operation));
}

void SyncClass::ExecuteList(const OperationMap& map) {
  // Run from a snapshot: an operation may queue further operations on the
  // same object, which would otherwise move the lists under the walk.
  std::vector<OvPointer<OperationBase>> order;
  for (auto level = map.rbegin(); level != map.rend(); ++level)
    for (auto it = level->second.rbegin(); it != level->second.rend(); ++it) order.push_back(*it);
  for (const OvPointer<OperationBase>& operation : order)
    if (operation.Get()) operation->Execute();
}
