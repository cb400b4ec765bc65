#pragma once
// A combo box whose drop-down entries carry check boxes: what its open list
// shows and what a click on an entry does there, for a backend that draws
// the list itself instead of the platform's list window.

class CheckedEntries {
public:
  virtual ~CheckedEntries();
  // 1 checked, 0 not checked, -1 an entry without a check box.
  virtual int GetEntryCheck(int index) const = 0;
  // A click on the entry in the open list (the list stays open).
  virtual void ToggleEntry(int index) = 0;
};
