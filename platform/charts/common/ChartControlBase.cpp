/*
 * Keeps a chart control's rectangle and property values, and logs each property list once it has
 * been processed.
 */
#include "platform/charts/common/ChartControlBase.h"

namespace ovch {

ChartControlBase::ChartControlBase(int handle, const RECT& rect, const PropertyTable& table, OwnedValueHooks hooks)
    : m_handle(handle), m_rect(rect), m_values(table, hooks) {}

// The top left corner stays where it is.
void ChartControlBase::SetSize(int width, int height) {
  m_rect.right = m_rect.left + width;
  m_rect.bottom = m_rect.top + height;
}

// The entry is recorded whether or not the list succeeded.
bool ChartControlBase::SetListLogged(va_list args, const char* function, std::vector<int>& changed) {
  std::string log = function;
  const bool ok = m_values.SetList(args, &changed, &log);
  Record(std::move(log));
  return ok;
}

bool ChartControlBase::GetListLogged(va_list args, const char* function) {
  std::string log = function;
  const bool ok = m_values.GetList(args, &log);
  Record(std::move(log));
  return ok;
}

}  // namespace ovch
