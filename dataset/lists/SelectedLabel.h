#pragma once
// Which identifier columns of a list make up the short and the long label
// of its items, and the popup menu through which the user picks them. Every
// variable and observation list owns one and stores it in its own stream.
//
// Record "SELECTED_LABLE" version 2: a directory of three entries, 0 the
// process-wide version count (u32), 1 the long label and 2 the short label
// ("NCIV" objects). Version 1 has the same items without a directory.
#include <cstdint>
#include <iosfwd>

#include "numeric/containers/NCIntegralVector.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/registry/ConstructDestructMessage.h"

class CCmdUI;
class VarObs;

class SelectedLabel : public ConstructDestructMessage, public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // Message broadcast after every change of a selection.
  enum { MessageSelectionChanged = 4 };

  SelectedLabel();
  SelectedLabel(const SelectedLabel& other);
  SelectedLabel& operator=(const SelectedLabel& other);
  ~SelectedLabel() override;

  const NCIntegralVector<int, -99>* GetSelectedShortLabel() const { return &m_shortLabel; }
  const NCIntegralVector<int, -99>* GetSelectedLongLabel() const { return &m_longLabel; }

  // Toggles the column in the short or the long label: removed when
  // present, else appended. A label left empty gets column 1 again. Counts
  // the version up and broadcasts MessageSelectionChanged.
  void SetSelected(int column, bool shortLabel);

  static std::uint32_t GetVersionCount();

  // The update handler of a label popup: disables the command for a list of
  // one identifier column; otherwise refills the popup (when there is one)
  // with one checked or unchecked item per column (at most 10, then
  // "More...") numbered from the popup's first command ID, and enables it.
  static void OnUpdateLabelPopup(CCmdUI* commandUI, const VarObs* list, const NCIntegralVector<int, -99>& selected);

  static ClassID* GetClassID();
  ClassID* IsClass(int level) const override;

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

private:
  NCIntegralVector<int, -99> m_longLabel;
  NCIntegralVector<int, -99> m_shortLabel;
  bool m_started = false;
};
