/*
 * Keeps cell texts in a map keyed by column and row, and logs each read through GetData, so a test
 * can tell which fields were fetched and how often. An accepted edit goes from UserChangedData to
 * UpdateValue, which counts it and stores the text.
 */
#pragma once
// A worksheet interface over a map of texts, counting what the window or a
// writer asks of it.
#include <map>
#include <utility>
#include <vector>

#include "worksheet/interface/BaseWorksheetInterface.h"

class TestSheet : public BaseWorksheetInterface {
public:
  explicit TestSheet(const char* caption = nullptr) : BaseWorksheetInterface(caption) {}

  CString GetData(int col, int row) override {
    ++fetches;
    fetched.emplace_back(col, row);
    auto it = texts.find({col, row});
    return it == texts.end() ? CString() : it->second;
  }
  bool UserChangedData(int col, int row, const char* text) override {
    if (refuse) return false;
    UpdateValue(col, row, text);
    return true;
  }
  bool GetFirstDataCell(int* col, int* row) const override {
    if (firstData.first == 0) return false;
    *col = firstData.first;
    *row = firstData.second;
    return true;
  }

  std::map<std::pair<int, int>, CString> texts;
  // Column 0 means that there is no first data cell; GetFirstDataCell then returns false and
  // leaves its outputs untouched.
  std::pair<int, int> firstData{0, 0};
  int fetches = 0;
  std::vector<std::pair<int, int>> fetched;
  int updates = 0;
  bool refuse = false;
  const FieldDef* dynamicDef = nullptr;
  // A negative value leaves the caller's flags alone; 0 and above overwrite them before the base
  // class is asked.
  int dynamicFlags = -1;

protected:
  void UpdateValue(int col, int row, const char* text) override {
    ++updates;
    texts[{col, row}] = text ? text : "";
  }
  const FieldDef* GetDynamicFieldDef(int col, int row, int& flags) const override {
    if (dynamicFlags >= 0) flags = dynamicFlags;
    return dynamicDef ? dynamicDef : BaseWorksheetInterface::GetDynamicFieldDef(col, row, flags);
  }
};
