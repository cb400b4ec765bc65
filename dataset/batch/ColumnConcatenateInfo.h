#pragma once
// Columns of an imported file that were joined into one, with the text
// placed between them.
//
// Record "CCI" version 2: the columns ("NCIV"), then the separator (binary
// string), without directory. Every version up to 2 reads the same way.
#include <iosfwd>

#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"

class ColumnConcatenateInfo : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  ColumnConcatenateInfo();
  ColumnConcatenateInfo(const NCIntegralVector<int, -99>& columns, const char* separator);
  ColumnConcatenateInfo(const ColumnConcatenateInfo& other);
  ColumnConcatenateInfo& operator=(const ColumnConcatenateInfo& other);
  ~ColumnConcatenateInfo() override;

  const NCIntegralVector<int, -99>* GetColumns() const { return &m_columns; }
  const CString& GetSeparatorChar() const { return m_separator; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

private:
  bool m_started = false;
  NCIntegralVector<int, -99> m_columns;
  CString m_separator;
};
