#pragma once
// A pointer to a series selection that never outlives it: the pointer
// listens to the selection it holds, and when the selection dies (or lets
// the pointer go) the pointer becomes null. The selection is not owned.
//
// SelectionPointer holds any class derived from SelectDataSeriesSubject;
// it is a template so that holders of a selection pointer need not see the
// selection's class, only those that set or use it.
#include "project/seriesselection/SelectDataSeriesListener.h"
#include "project/seriesselection/SelectDataSeriesSubject.h"

class SelectDataSeriesData;

template <typename Selection>
class SelectionPointer : public SelectDataSeriesListener {
public:
  SelectionPointer() = default;
  SelectionPointer(Selection* held) : selection(held) {
    if (selection != nullptr) AsSubject(selection)->AddListener(this);
  }
  // The copy registers with the same selection, so both are cleared
  // together when it dies.
  SelectionPointer(const SelectionPointer& other) : SelectDataSeriesListener(), selection(other.selection) {
    if (selection != nullptr) AsSubject(selection)->AddListener(this);
  }
  SelectionPointer& operator=(const SelectionPointer& other) { return *this = other.selection; }
  // Re-assigning the held selection moves this pointer to the end of its
  // listeners.
  SelectionPointer& operator=(Selection* held) {
    if (selection != nullptr) AsSubject(selection)->RemoveListener(this);
    selection = held;
    if (selection != nullptr) AsSubject(selection)->AddListener(this);
    return *this;
  }
  ~SelectionPointer() override = default;

  void Disconnect() override {
    SelectDataSeriesListener::Disconnect();
    selection = nullptr;
  }

  Selection* Get() { return selection; }
  const Selection* Get() const { return selection; }
  Selection* operator->() { return selection; }
  const Selection* operator->() const { return selection; }
  operator Selection*() { return selection; }
  operator const Selection*() const { return selection; }

private:
  static SelectDataSeriesSubject* AsSubject(Selection* held) { return held; }

  Selection* selection = nullptr;
};

// The pointer to a series selection. Its members that register with the
// selection are compiled beside the selection's class, so that holders need
// only this header.
class SelectDataSeriesPointer : public SelectionPointer<SelectDataSeriesData> {
public:
  SelectDataSeriesPointer() = default;
  SelectDataSeriesPointer(SelectDataSeriesData* held);
  SelectDataSeriesPointer(const SelectDataSeriesPointer& other);
  SelectDataSeriesPointer& operator=(const SelectDataSeriesPointer& other);
  SelectDataSeriesPointer& operator=(SelectDataSeriesData* held);
  ~SelectDataSeriesPointer() override;
};
