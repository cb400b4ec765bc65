#pragma once
#include "utilities/usercomm/UserComm.h"

namespace datasettest {

// Installs a user communication for the scope and restores the one before.
class UserCommScope {
public:
  explicit UserCommScope(UserComm* comm) : m_comm(comm), m_previous(UserComm::SetUserComm(comm)) {}
  ~UserCommScope() { UserComm::SetUserComm(m_previous); delete m_comm; }
  UserCommScope(const UserCommScope&) = delete;
  UserCommScope& operator=(const UserCommScope&) = delete;

private:
  UserComm* m_comm;
  UserComm* m_previous;
};

}  // namespace datasettest
