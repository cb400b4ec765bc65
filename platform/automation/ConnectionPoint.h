#pragma once
// An object's outgoing interface: the sinks that asked for its events, in
// the order they connected, each with its cookie.
#include <cstdint>
#include <vector>

#include "platform/automation/ComTypes.h"

class IDispatch;

class ConnectionPoint {
public:
  ConnectionPoint() = default;
  ConnectionPoint(const ConnectionPoint&) = delete;
  ConnectionPoint& operator=(const ConnectionPoint&) = delete;
  ~ConnectionPoint();

  // Holds a reference to sink until Unadvise.
  HRESULT Advise(IDispatch* sink, std::uint32_t* cookie);
  HRESULT Unadvise(std::uint32_t cookie);
  // Calls every sink in connection order; a sink that fails (gone, busy) is
  // passed over and the others still hear of it. The number reached.
  int Fire(DISPID id, const VARIANT* args, unsigned count);
  std::size_t Count() const { return m_sinks.size(); }

private:
  struct Sink {
    std::uint32_t cookie;
    IDispatch* sink;
  };
  std::vector<Sink> m_sinks;
  std::uint32_t m_nextCookie = 1;
};
