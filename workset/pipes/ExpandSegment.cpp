/*
 * Computes product columns from columns already in the block and appends them with their terms.
 * Forward does the work on the block it is given; the list of terms to compute is the state that
 * is streamed.
 */
#include "workset/pipes/ExpandSegment.h"

#include "numeric/containers/NCDataMatrix.h"
#include "platform/ncutil/NCProgress.h"
#include "workset/pipes/BlockData.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(ExpandSegment, 2, "ExpandSegment")

ExpandSegment::ExpandSegment() = default;

ExpandSegment::ExpandSegment(const NCProjectBase* project) : PipeSegment(project) {}

ExpandSegment::~ExpandSegment() = default;

bool ExpandSegment::Forward(BlockData& data, NCProgress* progress, const NCDataMatrix<float>*, const ColumnTerms*,
                            const NCIntegralVector<unsigned long, 0>*, const NCStringVector*) const {
  Clear();
  NCDataMatrix<float>& x = data.values;
  int a = x.SizeColumns() + 1;
  // Room for all new columns is made at once: with 3 columns and 2 terms, a starts at 4 and the
  // results go to columns 4 and 5.
  if (Size() > 0) x.InsertColumns(a, Size());
  for (int i = 1; i <= Size(); ++i) {
    if (progress != nullptr && i % 10 == 0 && !progress->NextSpin()) {
      // A stop asked for through the progress object, polled at each tenth term, returns false
      // with an empty message.
      m_errorMessage.Empty();
      return false;
    }
    const ColumnTerm& term = m_terms[i];
    for (int j = 1; j <= term.GetTermOrder(); ++j) {
      const int c = data.terms[term.GetSubTerm(j)];
      if (c == 0) continue;
      // The first factor is copied and the others multiplied into it: for a square, column c is
      // copied to a and then multiplied by c once more.
      if (j == 1)
        x.CopyColumn(c, a);
      else
        x.MultiplyColumns(c, a, a);
    }
    // The term is appended in step with a, so that term and column numbers stay equal.
    data.terms.AppendTerm(term);
    ++a;
  }
  return true;
}

OZ_WORKSET_STREAM_PROTOCOL(ExpandSegment, m_started)

bool ExpandSegment::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 1);
  dir.GetOutput(0) << m_terms;
  dir.Close();
  return s.good();
}

bool ExpandSegment::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  PipeSegment::Clear();
  m_terms.Clear();
  const int version = GetUStreamVersionNumber();
  if (version == 1) {
    s >> m_terms;
    return s.good();
  }
  if (version != 2) return false;
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    ReadFromStreamDir(static_cast<UStreamBase&>(m_terms), dir, 0, true);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}
