#pragma once
// Column widths or row heights in pixels, stored only where they differ from
// the default, sorted by index.
#include <vector>

struct FieldDimension {
  FieldDimension(int index = 0, int size = 0) : index(index), size(size) {}
  int index;
  int size;
};

class DimensionArray {
public:
  DimensionArray() = default;

  int GetSize(int index) const;
  void SetSize(int index, int size);
  void SetDefaultSize(int size);
  int GetDefaultSize() const { return m_defaultSize; }
  int GetMaxSize() const { return m_maxSize; }
  int GetNumFieldDefs() const { return static_cast<int>(m_sizes.size()); }
  // The size at a 1-based slot.
  int GetSizeByIndex(int slot) const { return m_sizes[static_cast<std::size_t>(slot - 1)].size; }
  // Sum of the stored sizes.
  long GetStoredTotal() const;
  void Expand(int first, int n);
  void Contract(int first, int n);
  void Scroll(int first, int last, int n);

private:
  std::vector<FieldDimension> m_sizes;
  int m_defaultSize = 0;
  int m_maxSize = 0;
};
