/*
 * Keeps the list of event sinks with one reference each, hands out cookies to remove them by, and
 * calls them in turn.
 */
#include "platform/automation/ConnectionPoint.h"

#include "platform/automation/Dispatch.h"

ConnectionPoint::~ConnectionPoint() {
  for (const Sink& s : m_sinks) s.sink->Release();
}

HRESULT ConnectionPoint::Advise(IDispatch* sink, std::uint32_t* cookie) {
  if (!sink || !cookie) return E_POINTER;
  sink->AddRef();
  m_sinks.push_back({m_nextCookie++, sink});
  *cookie = m_sinks.back().cookie;
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(std::uint32_t cookie) {
  for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
    if (it->cookie != cookie) continue;
    IDispatch* sink = it->sink;
    m_sinks.erase(it);
    sink->Release();
    return S_OK;
  }
  return CONNECT_E_NOCONNECTION;
}

int ConnectionPoint::Fire(DISPID id, const VARIANT* args, unsigned count) {
  // A sink may unadvise while it is called: walk a copy, each kept alive.
  std::vector<Sink> sinks = m_sinks;
  // All references are taken before the first call, since one sink may unadvise another further
  // down the list. A sink removed that way still gets this event.
  for (const Sink& s : sinks) s.sink->AddRef();
  int reached = 0;
  for (const Sink& s : sinks) {
    if (SUCCEEDED(s.sink->Invoke(id, DISPATCH_METHOD, args, count, nullptr))) ++reached;
    s.sink->Release();
  }
  return reached;
}
