#pragma once
// The choice list of a combo-box cell: one tab-separated text shared between
// copies (copy on write), so that giving one list to every cell of a column
// costs a reference each.
#include <vector>

#include "platform/classlib/CString.h"

class CComboBox;

class ComboSettings {
public:
  ComboSettings();
  explicit ComboSettings(const std::vector<CString>& choices);
  // Elements 1 to n of list (element 0 is not read).
  ComboSettings(char** list, int n);
  ComboSettings(const ComboSettings& other);
  ComboSettings& operator=(const ComboSettings& other);
  ~ComboSettings();

  void AddSetting(const char* text);
  void ReserveSettings(int count, int length);
  void Clear();

  int Size() const { return m_count; }
  const char* GetSettings() const { return m_buffer; }
  // Choice n (from 1; 0 or below gives the first), empty above the count.
  CString GetSetting(int n) const;
  // Replaces *out by a new copy of choice n (null above the count).
  void GetSetting(int n, char** out) const;
  // The number of the first choice equal to text ignoring case, 0 when none.
  int GetIndex(const char* text) const;
  // Trims text in place first; on a match text takes the choice's spelling.
  int GetIndex(char* text) const;
  bool operator==(const ComboSettings& other) const;
  void FillComboBox(CComboBox* box, const char* current) const;

private:
  void UnLink();
  void Release();
  // Start and length of choice n (from 1); false above the count.
  bool Locate(int n, int& start, int& length) const;

  int* m_refCount;
  char* m_buffer;
  int m_count;
  int m_capacity;
  int m_length;
};
