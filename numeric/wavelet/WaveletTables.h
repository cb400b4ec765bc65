#pragma once
// The built-in coefficient tables of the wavelet families, looked up by
// family code (0 to 9) and order number (from 1). Library-internal.

struct WaveletOrderTable {
  const char* name;     // the order's display text
  const double* first;  // orthonormal: the scaling filter; biorthogonal: D
  const double* second; // biorthogonal: R; null for orthonormal families
  int length;           // coefficients in each stored filter
};

// Number of families in the table.
int WaveletNumFamilies();
// Orders of a family; 0 for an unknown family.
int WaveletNumOrders(int family);
// The table of one order; null for an unknown family or order.
const WaveletOrderTable* WaveletFindOrder(int family, int order);
