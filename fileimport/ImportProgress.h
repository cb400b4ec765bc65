#pragma once
// The progress display of one import, as the front end hands it to the
// table and the readers. The window layer shows it; without a screen there
// is none and the pointer is null.

class ImportProgress {
public:
  virtual ~ImportProgress() = default;
  // Sets the range and resets the counter.
  virtual void SetRange(float minimum, float maximum) = 0;
  // Moves to a position within the range; false when the user pressed Break.
  virtual bool Set(float value) = 0;
};
