#pragma once
// What the 2D and 3D chart controls share: the handle the flat interface
// hands out, the place and size, the numbered property values, and the log
// of the calls made on the control (which the tests and the picture output
// read back).
#include <cstdarg>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/charts/common/ChartProperty.h"
#include "platform/window/WinDefs.h"

namespace ovch {

class ChartControlBase {
public:
  ChartControlBase(const ChartControlBase&) = delete;
  ChartControlBase& operator=(const ChartControlBase&) = delete;

  int Handle() const { return m_handle; }
  PropertyStore& Values() { return m_values; }
  const PropertyStore& Values() const { return m_values; }
  // The latest calls, at least kKeptCalls of them once there were as many:
  // a marking of many points makes hundreds of thousands of calls, and a
  // log of every call grew the program by megabytes a marking.
  const std::vector<std::string>& Log() const { return m_log; }
  void Record(std::string call) {
    if (m_log.size() >= 2 * kKeptCalls) m_log.erase(m_log.begin(), m_log.begin() + kKeptCalls);
    m_log.push_back(std::move(call));
  }
  static constexpr std::size_t kKeptCalls = 20000;
  RECT Rect() const { return m_rect; }
  void SetSize(int width, int height);

protected:
  ChartControlBase(int handle, const RECT& rect, const PropertyTable& table, OwnedValueHooks hooks);
  ~ChartControlBase() = default;

  // A "SetValues" or "GetValues" list of the flat function named function,
  // logged under that name; changed receives the identifiers applied.
  bool SetListLogged(va_list args, const char* function, std::vector<int>& changed);
  bool GetListLogged(va_list args, const char* function);

  int m_handle;
  RECT m_rect;
  PropertyStore m_values;
  std::vector<std::string> m_log;
};

}  // namespace ovch
