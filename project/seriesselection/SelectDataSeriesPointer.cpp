#include "project/seriesselection/SelectDataSeriesPointer.h"

#include "project/seriesselection/SelectDataSeriesData.h"

SelectDataSeriesPointer::SelectDataSeriesPointer(SelectDataSeriesData* held)
    : SelectionPointer<SelectDataSeriesData>(held) {}

SelectDataSeriesPointer::SelectDataSeriesPointer(const SelectDataSeriesPointer& other)
    : SelectionPointer<SelectDataSeriesData>(other) {}

SelectDataSeriesPointer& SelectDataSeriesPointer::operator=(const SelectDataSeriesPointer& other) {
  SelectionPointer<SelectDataSeriesData>::operator=(other);
  return *this;
}

SelectDataSeriesPointer& SelectDataSeriesPointer::operator=(SelectDataSeriesData* held) {
  SelectionPointer<SelectDataSeriesData>::operator=(held);
  return *this;
}

SelectDataSeriesPointer::~SelectDataSeriesPointer() = default;
