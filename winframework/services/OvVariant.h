#pragma once
// Reads and writes numbers in an automation VARIANT that holds one value
// or an array of one or two dimensions, whatever the element type
// (integers of several widths, floats, doubles, or variants holding those,
// directly or by reference), and makes such arrays. A thin, copyable
// handle: it does not own the VARIANT.
#include "platform/automation/ComTypes.h"

class OvVariant {
public:
  enum DataType { Integral = 1, Real = 2, Other = 3 };

  // Wraps variant (null: a handle that reads 0 and writes nothing).
  explicit OvVariant(VARIANT* variant);
  // A new variant (the caller owns it: VariantClear, then delete) holding
  // a zeroed array of count elements of type vt, lower bound 0; with
  // variants the elements are variants of type vt. A count the array
  // cannot have leaves the new variant empty.
  OvVariant(VARTYPE vt, int count, bool variants);
  OvVariant(VARTYPE vt, int count1, int count2, bool variants);
  OvVariant(const OvVariant& other) = default;
  OvVariant& operator=(const OvVariant& other) = default;

  // Re-initialises the wrapped variant to a new array of elements of type
  // vt (never variants); a former array is left to whoever holds it. False
  // without a wrapped variant or when the array cannot be made.
  bool SetDataType(VARTYPE vt, int count);
  bool SetDataType(VARTYPE vt, int count1, int count2);

  VARIANT* GetVariant() const { return m_variant; }
  DataType GetDataType() const;
  // Dimensions of the array held, 0 for a single value.
  int GetDimensions() const;
  // k = 0: all cells; k >= 1: the cells of dimension k. A single value has
  // 1 for k = 0 and 1.
  int Size(int k) const;

  // Positions outside the array read 0 and write nothing; a two-index
  // position needs an array of two dimensions: (i, j) is cell j + i x n,
  // n the second dimension's count.
  int GetIntegralValue(int pos) const;
  double GetDoubleValue(int pos) const;
  double GetDoubleValue(int i, int j) const;
  void SetIntegralValue(int value, int pos);
  void SetIntegralValue(int value, int i, int j);
  void SetDoubleValue(double value, int pos);
  void SetDoubleValue(double value, int i, int j);
  // Writes count values from cell row on, stepping by n. Throws Exception
  // for an element type other than VT_R4, VT_R8 and VT_VARIANT.
  void SetRow(int row, const float* values, int count);

private:
  // The array the variant holds (through its reference when it has one).
  SAFEARRAY* GetArray() const;
  // The array when pos is one of its cells, else null.
  SAFEARRAY* GetArray(long long pos) const;
  // The cell of (i, j) in an array of two dimensions, or -1.
  long long Cell(int i, int j) const;
  bool MakeArray(VARTYPE vt, int dims, const int* counts, bool variants);

  static DataType Classify(VARTYPE vt);
  static DataType ClassOf(const VARIANT& v, int depth);
  static int ReadIntegral(const VARIANT& v);
  static double ReadDouble(const VARIANT& v);
  static int ReadIntegral(const SAFEARRAY& a, long long cell);
  static double ReadDouble(const SAFEARRAY& a, long long cell);
  static void WriteIntegral(VARIANT& v, int value);
  static void WriteDouble(VARIANT& v, double value);
  static void WriteIntegral(SAFEARRAY& a, long long cell, int value);
  static void WriteDouble(SAFEARRAY& a, long long cell, double value);

  VARIANT* m_variant = nullptr;
  SAFEARRAY* m_array = nullptr;
};
