#include "platform/toolkit/docking/LayoutLog.h"

#include <cstdio>
#include <utility>

namespace toolkit {

namespace {
LayoutLogHandler& Handler() {
  static LayoutLogHandler handler;
  return handler;
}
}  // namespace

LayoutLogHandler SetLayoutLogHandler(LayoutLogHandler handler) { return std::exchange(Handler(), std::move(handler)); }

void LogLayoutProblem(const std::string& line) {
  if (Handler())
    Handler()(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace toolkit
