// The field list of a find condition: one block of entries per field kind
// (variable ID rows, observation ID columns, variables, observations by
// their primary ID), each entry's data its 0-based index within its block.
// The list fills itself from the project of the active view and fills
// itself again, with the same kinds in the same order, whenever the model
// changes.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "app/core/controls/OvXtpComboBox.h"

class VarObsIdComboBox : public OvXtpComboBox {
public:
  VarObsIdComboBox();
  ~VarObsIdComboBox() override;

  // Appends the block of one kind (FindFieldKind); nothing without a
  // project of the active view.
  void AddFieldKind(int kind);
  // The selected entry's index within its block (-1 when nothing is
  // selected); kind becomes that block's kind, unchanged when no block
  // holds the selection.
  int GetSelectedField(int& kind) const;
  // The list position of the entry at 1-based index within the block of
  // kind; -1 when there is no such entry.
  int GetFieldPosition(int kind, int index) const;
  // Empties the list and adds the same kinds again; the selection goes.
  void RefreshFields();

private:
  void AddBlock(int kind);

  // kind -> first and last list position of its block.
  std::map<int, std::pair<int, int>> m_blocks;
  std::vector<int> m_kinds;
  boost::signals2::scoped_connection m_modelConnection;
};
