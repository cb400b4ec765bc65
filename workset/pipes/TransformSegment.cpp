/*
 * Applies a list of column transforms to a data matrix in place, forwards or backwards, and
 * persists that list. Terms and transforms live in two parallel lists: the transform for term k,
 * counted from 1, is m_transforms[k - 1], and every method that adds, removes or reads entries has
 * to keep them aligned. Forward and Back both end in Run, which finds each term's column in the
 * caller's data and turns transform errors into a message or a warning.
 */
#include "workset/pipes/TransformSegment.h"

#include <cstdint>

#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/scaling/TransformStruct.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"
#include "workset/pipes/BlockData.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(TransformSegment, 2, "TransformSegment")

TransformSegment::TransformSegment() = default;

TransformSegment::TransformSegment(const NCProjectBase* project) : PipeSegment(project) {}

TransformSegment::~TransformSegment() = default;

// Takes ownership at once, so the transform is deleted when the term list refuses the term. The
// term is appended first and its transform only on success, which keeps both lists the same
// length.
void TransformSegment::AddTransform(TransformStruct* transform, const ColumnTerm& term) {
  std::unique_ptr<TransformStruct> owned(transform);
  if (transform == nullptr || !m_terms.AppendTerm(term)) return;
  m_transforms.push_back(std::move(owned));
}

void TransformSegment::Clear() {
  m_transforms.clear();
  m_terms.Clear();
  PipeSegment::Clear();
  // The project goes too, so after a Clear, including the one made when reading from a stream, Run
  // has no variables to give GetName.
  m_project = nullptr;
}

// Returns false when cancelled or on a fatal error. Values are changed in place, so columns
// handled before that point stay transformed.
bool TransformSegment::Run(NCDataMatrix<float>& values, const ColumnTerms& terms, NCProgress* progress,
                           bool backwards) const {
  PipeSegment::Clear();
  const NCVariables* variables = m_project != nullptr ? m_project->GetVariables() : nullptr;
  for (int k = 1; k <= Size(); ++k) {
    // Progress is polled at every tenth transform: 25 transforms ask at 10 and 20, and fewer than
    // ten never ask.
    if (progress != nullptr && k % 10 == 0 && !progress->NextSpin()) return false;
    const ColumnTerm& term = m_terms[k];
    // The position of the term in the caller's data, counted from 1; 0 means it is absent there
    // and its transform is skipped.
    const int c = terms[term];
    if (c == 0) continue;
    const TransformStruct& transform = *m_transforms[k - 1];
    std::unique_ptr<NCTransformErrors> errors(backwards ? transform.BackTransformColumn(&values, c)
                                                        : transform.TransformColumn(&values, c));
    if (!errors) continue;
    int lost = 0;
    for (const NCTransformError* e = errors->GetFirstError(); e != nullptr; e = errors->GetNextError()) {
      const int kind = e->GetError();
      if (kind == NCTransformError::NoError) continue;
      // Single values that could not be transformed do not stop the run. They are counted and give
      // one warning per column, while any other error kind ends the run with a message.
      if (kind == NCTransformError::CouldNotTransform) {
        ++lost;
        continue;
      }
      if (backwards)
        m_errorMessage = LanguageString::Get(10330);
      else
        m_errorMessage = LanguageString::Get(kind == NCTransformError::WrongSize ? 10103 : 10104);
      return false;
    }
    // Appended rather than assigned, so the warnings of several columns add up.
    if (lost > 0)
      m_warnings += OvString::Format(LanguageString::Get(backwards ? 10331 : 10105), lost,
                                     term.GetName(variables, 1));
  }
  return true;
}

bool TransformSegment::Forward(BlockData& data, NCProgress* progress, const NCDataMatrix<float>*,
                               const ColumnTerms*, const NCIntegralVector<unsigned long, 0>*,
                               const NCStringVector*) const {
  return Run(data.values, data.terms, progress, false);
}

bool TransformSegment::Back(NCDataMatrix<float>* values, const ColumnTerms* terms, NCProgress* progress,
                            const NCDataMatrix<float>*) const {
  // Needed here as well, since the early return below never gets to Run.
  PipeSegment::Clear();
  if (values == nullptr || terms == nullptr) return true;
  return Run(*values, *terms, progress, true);
}

void TransformSegment::RemoveColumnTerms(const TermPointerList& terms) {
  for (const auto& pointer : terms) {
    if (pointer.Get() == nullptr) continue;
    // Looked up afresh for each term because every removal shifts the later positions. With terms
    // A, B, C, removing B gives 2, erases transform index 1 and leaves C at position 2 with its
    // transform at index 1.
    const int a = m_terms[*pointer];
    if (a == 0) continue;
    m_transforms.erase(m_transforms.begin() + (a - 1));
    m_terms.RemoveTerm(a);
  }
}

OZ_WORKSET_STREAM_PROTOCOL(TransformSegment, m_started)

bool TransformSegment::UStreamableWrite(std::ostream& s) {
  // Entry 0 holds the terms; entry 1 holds the count, then a presence byte and the transform for
  // each term, in term order.
  OutputStreamDirectory dir(s, 2);
  dir.GetOutput(0) << m_terms;
  std::ostream& out = dir.GetOutput(1);
  WorksetStream::WriteInt(Size(), out);
  for (const auto& transform : m_transforms) {
    WorksetStream::WriteByte(true, out);
    out << *transform;
  }
  dir.Close();
  return s.good();
}

bool TransformSegment::ReadStreamDirectory(std::istream& s) {
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    ReadFromStreamDir(static_cast<UStreamBase&>(m_terms), dir, 0, true);
    std::istream* in = dir.GetInput(1);
    if (in == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
    std::int32_t count = 0;
    // A count that differs from the number of terms would break the pairing, so the read is
    // refused.
    if (!WorksetStream::ReadInt(count, *in) || count != m_terms.Size()) return false;
    for (std::int32_t k = 0; k < count; ++k) {
      std::uint8_t present = 0;
      // Every term has its transform: a missing one would misalign the two lists.
      if (!WorksetStream::ReadByte(present, *in) || present == 0) return false;
      auto transform = std::make_unique<TransformStruct>();
      *in >> *transform;
      if (!in->good()) return false;
      m_transforms.push_back(std::move(transform));
    }
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return true;
}

bool TransformSegment::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  // Old contents must go first, because the transforms read below are appended.
  Clear();
  const int version = GetUStreamVersionNumber();
  if (version == 2) return ReadStreamDirectory(s) && s.good();
  if (version != 1) return false;
  // Version 1 has no directory: terms, count and transforms follow each other directly, without
  // presence bytes, and each transform uses its own old layout.
  s >> m_terms;
  std::int32_t count = 0;
  if (!s.good() || !WorksetStream::ReadInt(count, s) || count != m_terms.Size()) return false;
  for (std::int32_t k = 0; k < count; ++k) {
    auto transform = std::make_unique<TransformStruct>();
    transform->OldRead(s);
    if (!s.good()) return false;
    m_transforms.push_back(std::move(transform));
  }
  return true;
}
