#pragma once
// Where the toolkit reports a stored layout it could not use (a value that
// does not parse, or names panes the program no longer has): one line per
// refusal, to a handler the program sets (its log), stderr by default.
#include <functional>
#include <string>

namespace toolkit {

using LayoutLogHandler = std::function<void(const std::string& line)>;
// Returns the handler it replaces; an empty handler writes to stderr.
LayoutLogHandler SetLayoutLogHandler(LayoutLogHandler handler);
void LogLayoutProblem(const std::string& line);

}  // namespace toolkit
