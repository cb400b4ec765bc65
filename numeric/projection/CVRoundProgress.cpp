#include "numeric/projection/CVRoundProgress.h"

#include <algorithm>
#include <cmath>

#include "numeric/projection/ProjectionStrings.h"
#include "platform/ncutil/NCProgress.h"

CVRoundProgress::CVRoundProgress(NCProgress* shown, int groups) : m_shown(shown), m_groups(std::max(groups, 1)) {
  Name(0);
}

void CVRoundProgress::Name(int half) const {
  if (m_shown == nullptr) return;
  const auto text = half % 2 == 0 ? ProjectionStrings::CVRoundRows : ProjectionStrings::CVRoundColumns;
  m_shown->SetText(ProjectionStrings::FormatRoundText(text, half / 2 + 1, m_groups).GetString());
}

void CVRoundProgress::MoveTo(double value) {
  if (m_shown == nullptr) return;
  value = std::clamp(value, m_value, static_cast<double>(m_groups));
  // The round the bar stands in; at the very end, the last one.
  const int reached = std::min(2 * m_groups - 1, static_cast<int>(std::floor(2.0 * value)));
  // Each round passed on the way is named with the bar at its start.
  while (m_named < reached) {
    ++m_named;
    Name(m_named);
    m_value = std::max(m_value, 0.5 * m_named);
    m_shown->SetValue(static_cast<float>(m_value));
  }
  m_value = value;
  m_shown->SetValue(static_cast<float>(value));
}
