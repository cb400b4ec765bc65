/*
 * Fits an O2PLS model, holds the resulting matrices as members and stores them as one stream
 * record. Fit drives the work: it loads the blocks if none are held, fills missing cells in
 * copies, runs the kernel and, if wanted, the cross-validation, aligns component signs, copies the
 * results into the members and saves. Sign alignment has to come before that copying, and the
 * residuals are computed after it because they are built from the members. The writer and the
 * reader share one numbering of directory entries, so a change to one must be made in the other.
 * If a fit breaks off, the model goes back to its earlier record or to zero components.
 */
#include "model/o2pls/NCO2PLSModel.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>

#include <boost/tuple/tuple_io.hpp>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSPredictions.h"
#include "model/project/ModelProject.h"
#include "model/statistics/PredictionModelCalculations.h"
#include "model/tags/ModelStreamTags.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/projection/NCO2PLS.h"
#include "numeric/projection/NCO2PLSPred.h"
#include "numeric/projection/O2PLSCrossValidation.h"
#include "numeric/projection/PLSMissingValueEstimator.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetStreamSupport.h"

// The version given here is the limit UStreamableRead compares with: a record with a higher number
// is refused.
OV_DEFINE_USTREAMABLE_DATA(NCO2PLSModel, ModelStreamTags::O2PLSModelTag.version, ModelStreamTags::O2PLSModelTag.magic)

namespace {

// Stored as the significance code of components fitted without cross-validation, and used by
// CheckR2Y for a component that has no code in the results.
constexpr int kO2PLSNotAvailable = 7;  // "NA"

// Makes deep copies, so the sets outlive the cross-validation results they come from. Order is
// kept, and an empty list gives an empty vector rather than null, a difference the stream record
// preserves.
std::unique_ptr<PredictiveModel::MatrixVector> O2PLSSets(const std::vector<NCDataMatrix<float>>& list) {
  auto sets = std::make_unique<PredictiveModel::MatrixVector>();
  for (const NCDataMatrix<float>& m : list) sets->push_back(OvPointer<NCDataMatrix<float>>(new NCDataMatrix<float>(m)));
  return sets;
}

// Pairs with a missing value on either side are left out, and the longer vector is cut to the
// shorter. For (1, missing, 2) and (3, 4, 5) the result is 3 + 10 = 13. AllignModels uses the sign
// or the order of such products, not their size.
double O2PLSDot(const NCDataVector<float>& a, const NCDataVector<float>& b) {
  double sum = 0;
  for (int i = 1; i <= a.Size() && i <= b.Size(); ++i)
    if (!IsNCMisVal(a[i]) && !IsNCMisVal(b[i])) sum += static_cast<double>(a[i]) * b[i];
  return sum;
}

// Column sums of squares about zero, missing cells skipped.
NCDataVector<float> O2PLSColumnSS(const NCDataMatrix<float>& m) {
  // The sums are read from index 1, matching the column numbers of the matrix; slot 0 is passed
  // over.
  const std::vector<double> sums = m.GetColumnsSS(0);
  NCDataVector<float> ss(m.SizeColumns(), NCMisVal<float>);
  for (int k = 1; k <= m.SizeColumns(); ++k) ss(k, NCFiniteOrMisVal<float>(sums[static_cast<std::size_t>(k)]));
  return ss;
}

// Missing entries count as nothing, so a vector that is empty or wholly missing sums to 0.
// CheckR2Y guards its division for that case.
double O2PLSSum(const NCDataVector<float>& v) {
  double sum = 0;
  for (int i = 1; i <= v.Size(); ++i)
    if (!IsNCMisVal(v[i])) sum += v[i];
  return sum;
}

// Layout: a presence byte, the count, then for each matrix its own presence byte and the data. A
// null list is the single byte 0, while an empty list is the byte 1 followed by a count of 0, so
// the two stay distinct after reading.
void WriteO2PLSSets(std::ostream& s, const PredictiveModel::MatrixVector* sets) {
  const std::uint8_t present = sets != nullptr ? 1 : 0;
  WriteBytes(&present, 1, s);
  if (sets == nullptr) return;
  WorksetStream::WriteInt(static_cast<std::int32_t>(sets->size()), s);
  for (const auto& m : *sets) {
    const std::uint8_t has = m.Get() != nullptr ? 1 : 0;
    WriteBytes(&has, 1, s);
    if (has != 0) s << *m;
  }
}

// Reads what WriteO2PLSSets wrote. The list is built aside and moved over at the end, so a false
// return leaves the caller's sets as they were.
bool ReadO2PLSSets(std::istream& s, std::unique_ptr<PredictiveModel::MatrixVector>& sets) {
  std::uint8_t present = 0;
  if (!WorksetStream::ReadByte(present, s)) return false;
  if (present == 0) {
    sets.reset();
    return true;
  }
  std::int32_t count = 0;
  // The upper bound keeps a damaged count from driving a very long loop.
  if (!WorksetStream::ReadInt(count, s) || count < 0 || count > 1000000) return false;
  auto read = std::make_unique<PredictiveModel::MatrixVector>();
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint8_t has = 0;
    if (!WorksetStream::ReadByte(has, s)) return false;
    if (has == 0) {
      read->push_back(OvPointer<NCDataMatrix<float>>());
      continue;
    }
    // The matrix goes into the list before it is read, so that it already has an owner if the read
    // fails or throws.
    auto* m = new NCDataMatrix<float>();
    read->push_back(OvPointer<NCDataMatrix<float>>(m));
    s >> *m;
    if (!s.good()) return false;
  }
  sets = std::move(read);
  return true;
}

// Writes the count, then each key as text directly followed by its value. No separator is needed
// because the closing parenthesis ends the key. Floats take their own branch, as the stream
// operator of a standard stream would write them as text.
template <class Value>
void WriteO2PLSCache(std::ostream& s, const std::map<NCO2PLSModel::ComponentKey, Value>& cache) {
  const std::uint32_t count = static_cast<std::uint32_t>(cache.size());
  WriteFourBytes(&count, 1, s);
  for (const auto& [key, value] : cache) {
    const std::string text = NCO2PLSModel::KeyText(key);
    s.write(text.data(), static_cast<std::streamsize>(text.size()));
    if constexpr (std::is_same_v<Value, float>)
      WorksetStream::WriteFloat(value, s);
    else
      s << value;
  }
}

// Takes one character at a time and stops at the closing parenthesis, which leaves the stream on
// the first byte of the value. Reading ahead in larger pieces would swallow part of that value.
bool ReadO2PLSKey(std::istream& s, NCO2PLSModel::ComponentKey& key) {
  std::string text;
  char c = 0;
  // "(a b c)": a short text; anything longer is not a key.
  while (text.size() < 64 && s.get(c)) {
    text += c;
    if (c == ')') break;
  }
  return !text.empty() && text.back() == ')' && NCO2PLSModel::ParseKeyText(text, key);
}

// Counterpart of WriteO2PLSCache. Entries collect in a local map that is swapped in at the end, so
// a failed read does not disturb the cache passed in.
template <class Value>
bool ReadO2PLSCache(std::istream& s, std::map<NCO2PLSModel::ComponentKey, Value>& cache) {
  std::uint32_t count = 0;
  ReadFourBytes(&count, 1, s);
  // The count is unsigned, so a damaged negative number shows up as a huge one and the upper bound
  // catches both.
  if (!s.good() || count > 1000000u) return false;
  std::map<NCO2PLSModel::ComponentKey, Value> read;
  for (std::uint32_t i = 0; i < count; ++i) {
    NCO2PLSModel::ComponentKey key;
    if (!ReadO2PLSKey(s, key)) return false;
    Value value{};
    if constexpr (std::is_same_v<Value, float>) {
      if (!ReadFromStream(value, s, false)) return false;
    } else {
      s >> value;
      if (!s.good()) return false;
    }
    // The first of two equal keys wins.
    read.emplace(key, value);
  }
  cache.swap(read);
  return true;
}

}  // namespace

// Bases are constructed in the order they are declared, so the ProjectionModel half is complete by
// the time *this is handed to PredictiveModel.
NCO2PLSModel::NCO2PLSModel(int number, ModelProject* owner, const NCModelOptions* givenOptions)
    : ProjectionModel(number, owner, givenOptions), PredictiveModel(owner, *this) {}

NCO2PLSModel::~NCO2PLSModel() = default;

// The classic locale keeps digit grouping out of the numbers. Under a grouping locale 1000 could
// come out as "1,000", and the stored key would depend on the user's settings.
std::string NCO2PLSModel::KeyText(const ComponentKey& key) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << key;
  return text.str();
}

// Uses the same locale as KeyText so that the two are inverses. The caller's key is assigned after
// a successful parse and is otherwise untouched.
bool NCO2PLSModel::ParseKeyText(const std::string& text, ComponentKey& key) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  ComponentKey read;
  in >> read;
  if (in.fail()) return false;
  key = read;
  return true;
}

// Empties both bases and then the members of this class, including the rotated sets and prediction
// errors that are not part of the stream record. Fit relies on this when it rereads a kept record:
// values missing from the record would otherwise survive from the broken fit.
void NCO2PLSModel::Clear() {
  ProjectionModel::Clear();
  PredictiveModel::Clear();
  for (NCDataMatrix<float>* m : {&xBlock, &yBlock, &Q, &To, &Uo, &R, &S, &Po, &Wo, &Co, &Qo, &Lambda, &XLambda,
                                 &dModXStore})
    m->Clear();
  xOrthogonal = yOrthogonal = 0;
  ssYCache.clear();
  ssVarYCache.clear();
  ssXCache.clear();
  cvPredictionErrors.Clear();
  xOrthoEigenValues.Clear();
  yOrthoEigenValues.Clear();
  predictiveSignificance.Clear();
  xSideSignificance.Clear();
  ySideSignificance.Clear();
  for (OwnedSets* sets : {&toSets, &woSets, &poSets, &sSets, &uoSets, &coSets, &qoSets, &rSets, &qSets,
                          &rotatedQSets, &rotatedCSets, &lambdaPerRound, &xLambdaPerRound})
    sets->reset();
}

// Puts the model in its state without components: base data first, then copies of both blocks, the
// first distance row and zero orthogonal counts. The distance calculation needs xBlock, so the
// copy has to precede it.
void NCO2PLSModel::LoadData(const PSData& data) {
  ProjectionModel::LoadData(data);
  ForgetSummedRows();  // no distances of X follow here
  PredictiveModel::LoadData(data);
  xBlock = data.GetXData()->values;
  const BlockData* y = data.GetYData();
  // Without a Y block the matrix still has one row per observation but no columns, so code that
  // compares row counts or loops over columns needs no special case.
  yBlock = y != nullptr ? y->values : NCDataMatrix<float>(xBlock.SizeRows(), 0, 0.0f);
  // The store starts with no rows and one column per observation. The row added here belongs to
  // zero components; a fit with components appends one more, for the complete model.
  dModXStore = NCDataMatrix<float>(0, xBlock.SizeRows(), 0.0f);
  dModXStore.push_back(CalculateDMod(xBlock, 0, IsXCentered(), xBlock.SizeRows(), nullptr, nullptr));
  xOrthogonal = yOrthogonal = 0;
}

// This class takes nothing over from OldMembers, so a call is treated as an internal error.
void NCO2PLSModel::SetOldMembersToDerivedClass(OldMembers&) { throw NCError(CString("Internal error in NCO2PLSModel")); }

// Reports the code of the last predictive component. With no components, or with more components
// than stored codes (say 3 against 2), the answer is NA rather than a read past the end.
SignificanceE::Significance NCO2PLSModel::GetSignificance() const {
  const int a = GetComponents();
  if (a < 1 || a > predictiveSignificance.Size()) return SignificanceE::NA;
  return static_cast<SignificanceE::Significance>(predictiveSignificance[a]);
}

void NCO2PLSModel::AutoFit(NCProgress* progress) { Fit(progress, -1, -1, -1); }

// Writes the whole model to its project stream. A missing project, source or stream and a failed
// write all raise NCError with the same text, so callers handle one kind of failure.
void NCO2PLSModel::SaveModel() {
  const CString failed(LanguageString::Get(10048));
  OvStreamSource* source = project != nullptr ? project->GetDataSource() : nullptr;
  if (source == nullptr) throw NCError(failed);
  std::unique_ptr<std::ostream> out(source->GetOStream(project->GetStreamName(NCProjectBase::ModelStream, modelNumber)));
  if (!out) throw NCError(failed);
  *out << static_cast<const UStreamBase&>(*this);
  // Flushing comes before the last check because an error in buffered data may not show until it
  // is written out.
  if (out->good()) out->flush();
  if (!out->good()) throw NCError(failed);
}

// Reloads the workset data and tells the project, whether or not the save worked. Just NCError
// from the save is swallowed; a failure while loading still reaches the caller.
void NCO2PLSModel::SetZeroComponentModel() {
  LoadWSData();
  try {
    SaveModel();
  } catch (const NCError&) {
    // The model stays at zero components in memory; what is stored is
    // left as it was.
  }
  if (project != nullptr) project->ComponentsChanged(modelNumber);
}

// The three counts are both input and output. If the kernel finds them too large, the counts
// carried by the exception replace them and the kernel is fitted again: a request for 3+1+0 may
// return with 2+1+0. A second failure is passed on. With silent set, the reduction happens without
// a message.
void NCO2PLSModel::FitKernel(NCO2PLS& kernel, int& A, int& Ax, int& Ay, bool silent, NCProgress*) const {
  try {
    kernel.Fit(A, Ax, Ay);
  } catch (const NCO2PLSDimensionalityException& e) {
    if (!silent) {
      NCProgress::Hide();
      UserComm::GetUserComm()->FatalError(e.Why(), "Fitting OPLS/O2PLS model");
      NCProgress::Show();
    }
    A = e.GetPredictiveComponents();
    Ax = e.GetXSideOrthoComponents();
    Ay = e.GetYSideOrthoComponents();
    // The earlier attempt has to be undone before the kernel is fitted again with the new counts.
    kernel.UnFit();
    kernel.Fit(A, Ax, Ay);
  }
}

// Computes L'T, with components as rows and observations as columns. For L rows (1, 2) and (3, 4)
// and a T column (5, 6), the results are 1*5 + 3*6 = 23 and 2*5 + 4*6 = 34. A row for which L has
// no column stays at zero.
NCDataMatrix<float> NCO2PLSModel::LambdaPrimeT(const NCDataMatrix<float>& L, const NCDataMatrix<float>& T) {
  const int A = std::min(L.SizeRows(), T.SizeRows()), N = T.SizeColumns();
  NCDataMatrix<float> result(A, N, 0.0f);
  for (int i = 1; i <= A; ++i)
    for (int n = 1; n <= N; ++n) {
      double sum = 0;
      for (int k = 1; k <= A && i <= L.SizeColumns(); ++k) sum += static_cast<double>(L[k][i]) * T[k][n];
      result(i, n, NCFiniteOrMisVal<float>(sum));
    }
  return result;
}

// Removes the predictive components from Y one at a time and watches how the sums of squares fall.
// A component that explains too little has its code in results changed to N4, so the caller's
// results are altered even when the component counts are kept. It works on yBlock, with the
// missing cells still in it, not on the filled copy.
int NCO2PLSModel::CheckR2Y(const NCO2PLS& kernel, O2PLSCVResults& results) const {
  const NCDataMatrix<float> Ty = LambdaPrimeT(kernel.GetLambda(), kernel.GetT());
  const NCDataMatrix<float> q = kernel.GetQ();
  NCDataMatrix<float> F = yBlock;
  const NCDataVector<float> ss0 = O2PLSColumnSS(F);
  const double SS0 = O2PLSSum(ss0);
  NCDataVector<float> previous = ss0;
  double previousTotal = SS0;
  const int A = Ty.SizeRows();
  int result = A;
  for (int i = 1; i <= A && i <= q.SizeRows(); ++i) {
    // The factor -1 subtracts the component's contribution, so F holds what is left of Y after
    // components 1 to i.
    F.AddVprimV(Ty[i], q[i], -1.0f);
    const NCDataVector<float> ssi = O2PLSColumnSS(F);
    const double SSi = O2PLSSum(ssi);
    const double r2 = SS0 != 0.0 ? (previousTotal - SSi) / SS0 : 0.0;
    // Two tests must both fail before a component is marked. With a total of 200, a fall from 50
    // to 49 is 0.005, below 0.01. A single column can still save it: one that started at 10 and
    // falls from 2 to 1.5 gains 0.05, above 0.03.
    if (r2 < 0.01) {
      bool explainsATerm = false;
      // Columns without any variation at the start are passed over, which also avoids dividing by
      // zero.
      for (int j = 1; j <= ssi.Size() && !explainsATerm; ++j)
        explainsATerm = ss0[j] != 0.0f && (previous[j] - ssi[j]) / ss0[j] > 0.03;
      if (!explainsATerm && i <= results.PredSignificance.Size()) results.PredSignificance(i) = SignificanceE::N4;
    }
    // Both references move on even for a marked component, so the next one is judged by its own
    // gain alone.
    previous = ssi;
    previousTotal = SSi;
    const int code = i <= results.PredSignificance.Size() ? results.PredSignificance[i] : kO2PLSNotAvailable;
    if (!SignificanceE::IsSignificant(code) && i < result) result = i;
  }
  return result;
}

// The sign of a component is arbitrary, so the full model and the cross-validation rounds may come
// out mirrored. This settles the signs in two steps: first for a two-column Y by its columns, then
// between the kernel and the rounds.
void NCO2PLSModel::AllignModels(bool crossValidate, int A, int Ax, int Ay, NCO2PLS& kernel,
                                O2PLSCVResults* results) const {
  const NCDataMatrix<float> T = kernel.GetT(), U = kernel.GetU();
  // With two Y columns, a score is turned so that its product with column 2 is not below that with
  // column 1. Products of 4 and -4 cause a flip, -4 and 4 do not, and a tie leaves the sign alone.
  // T and U are decided separately.
  if (kernel.SizeYColumns() == 2 && yData2.SizeColumns() == 2 && yData2.SizeRows() == kernel.GetY().SizeRows()) {
    std::vector<bool> flipT(static_cast<std::size_t>(A), false), flipU(static_cast<std::size_t>(A), false);
    for (int i = 1; i <= A; ++i) {
      const double t1 = O2PLSDot(T[i], yData2.GetColumn(1)), t2 = O2PLSDot(T[i], yData2.GetColumn(2));
      const double u1 = O2PLSDot(U[i], yData2.GetColumn(1)), u2 = O2PLSDot(U[i], yData2.GetColumn(2));
      flipT[static_cast<std::size_t>(i - 1)] = t2 < t1;
      flipU[static_cast<std::size_t>(i - 1)] = u2 < u1;
    }
    kernel.FlipPredictiveModel(flipT, flipU);
  }
  if (!crossValidate || results == nullptr) return;
  // Loadings are fetched after the first flip, since the rounds have to be compared with the signs
  // the kernel has now.
  const NCDataMatrix<float> P = kernel.GetP(), C = kernel.GetC();
  std::vector<bool> flipT(static_cast<std::size_t>(A), false), flipU(static_cast<std::size_t>(A), false);
  for (int i = 1; i <= A; ++i) {
    const std::size_t at = static_cast<std::size_t>(i - 1);
    // Row 1 of the component's set stands for the whole set: a negative product with the kernel's
    // loading means opposite directions. A component without a set is not flipped.
    if (at < results->Pcv.size() && results->Pcv[at].SizeRows() > 0)
      flipT[at] = O2PLSDot(P[i], results->Pcv[at][1]) < 0;
    if (at < results->Ccv.size() && results->Ccv[at].SizeRows() > 0)
      flipU[at] = O2PLSDot(C[i], results->Ccv[at][1]) < 0;
  }
  // For predictive components the rounds are turned to follow the kernel. The orthogonal
  // components below go the other way: the kernel is turned to follow the rounds, whose sets stay
  // as they are.
  results->FlipPredictiveModel(flipT, flipU);
  if (Ax > 0) {
    const NCDataMatrix<float> po = kernel.GetPo();
    std::vector<bool> flips(static_cast<std::size_t>(Ax), false);
    for (int k = 1; k <= Ax && k <= po.SizeRows(); ++k) {
      const std::size_t at = static_cast<std::size_t>(k - 1);
      if (at < results->Pocv.size() && results->Pocv[at].SizeRows() > 0)
        flips[at] = O2PLSDot(po[k], results->Pocv[at][1]) < 0;
    }
    kernel.FlipXSideModel(flips);
  }
  if (Ay > 0) {
    const NCDataMatrix<float> co = kernel.GetCo();
    std::vector<bool> flips(static_cast<std::size_t>(Ay), false);
    for (int k = 1; k <= Ay && k <= co.SizeRows(); ++k) {
      const std::size_t at = static_cast<std::size_t>(k - 1);
      if (at < results->Cocv.size() && results->Cocv[at].SizeRows() > 0)
        flips[at] = O2PLSDot(co[k], results->Cocv[at][1]) < 0;
    }
    kernel.FlipYSideModel(flips);
  }
}

// Throws NCError if the data cannot carry the requested components. After a break the earlier
// model is restored and CancelException is thrown; after other failures the model is set to zero
// components and the original error is passed on.
void NCO2PLSModel::Fit(NCProgress* given, int A, int Ax, int Ay) {
  if (xBlock.SizeRows() == 0) LoadWSData();
  const int N = xBlock.SizeRows();
  if (N < 2) throw NCError(CString("There are not enough observations to fit a O2PLS model."));
  // With 10 observations and 20 X columns the limit is min(20, 7) = 7, so 2 + 6 components are
  // refused. An automatic fit gets through: its sums are -2, while 2 or more observations give a
  // limit of at least -1.
  if (A + Ax > std::min(xBlock.SizeColumns(), N - 3) || A + Ay > std::min(yBlock.SizeColumns(), yBlock.SizeRows() - 3))
    throw NCError(CString(("There are not enough degrees of freedom to fit a " + std::to_string(A) + "+" +
                           std::to_string(Ax) + "+" + std::to_string(Ay) + " O2PLS model.")
                              .c_str()));
  std::unique_ptr<NCProgress> own;
  NCProgress* progress = given;
  if (progress == nullptr) {
    own = std::make_unique<NCProgress>("", 0.0f, 1.0f, false, true, true, nullptr);
    progress = own.get();
  }
  // The fit begins by storing the model without components; a break gives
  // the model back as it was, from its record kept here (one write per fit).
  std::ostringstream before(std::ios::binary);
  before << static_cast<const UStreamBase&>(*this);
  try {
    // Skipped when the model has no components yet, as there is then nothing to take back.
    if (GetComponents() > 0 || xOrthogonal > 0 || yOrthogonal > 0) SetZeroComponentModel();
    const bool automatic = A == -1;
    bool crossValidate = options.IsCVWhenFitting();
    progress->SetRange(0.0f, 5.0f);
    // The component counts can be chosen by cross-validation alone, so it is switched on here
    // whatever the options say. A round count below 2 cannot split the data and becomes 7, written
    // to the model's own options and so kept after the fit.
    if (automatic) {
      crossValidate = true;
      if (options.cvRounds < 2) options.cvRounds = 7;
    }
    // The estimates go into copies. xBlock and yBlock keep their gaps, which the scores and
    // CheckR2Y depend on later.
    NCDataMatrix<float> X = xBlock, Y = yBlock;
    const bool missing = X.GetNumMisVal() > 0 || Y.GetNumMisVal() > 0;
    if (missing) {
      progress->SetText("Estimating missing values");
      PLSMissingValueEstimator(X, Y, true);
    }
    NCO2PLS kernel(X, Y, !automatic, options.GetIterationLimit());
    // In automatic mode the counts are still -1 at this point, so fitting waits until the
    // cross-validation has chosen them.
    if (!automatic) {
      progress->SetText("Fitting model");
      FitKernel(kernel, A, Ax, Ay, false, progress);
    }
    progress->SetValue(1.0f);
    std::unique_ptr<O2PLSCVResults> results;
    const NCIntegralVector<int, -99> groups = GetObservationCVGroupsVector();
    // Groups are passed on if there is one for each observation; otherwise a null pointer is
    // given.
    const NCIntegralVector<int, -99>* groupsGiven = groups.Size() == N ? &groups : nullptr;
    if (crossValidate) {
      progress->PushSubRange(1.0f, 4.0f);
      progress->SetText("Cross validating model");
      O2PLSCrossValidation cv(&X, &Y, options.GetCVRounds(), progress, groupsGiven, options.GetIterationLimit(), A,
                              Ax, Ay);
      progress->PopSubRange();
      // The counts are taken from the cross-validation even when they were given, so what follows
      // agrees with its results.
      A = cv.PredComps;
      Ax = cv.XSideOrthoComps;
      Ay = cv.YSideOrthoComps;
      results = std::make_unique<O2PLSCVResults>(cv.GetResults());
    } else {
      // One code per component keeps the vectors as long as the counts: 2+1+0 appends two, one and
      // none.
      for (int i = 0; i < A; ++i) predictiveSignificance.push_back(kO2PLSNotAvailable);
      for (int i = 0; i < Ax; ++i) xSideSignificance.push_back(kO2PLSNotAvailable);
      for (int i = 0; i < Ay; ++i) ySideSignificance.push_back(kO2PLSNotAvailable);
    }
    if (A > 0) {
      if (automatic) {
        progress->SetText("Fitting model");
        FitKernel(kernel, A, Ax, Ay, true, progress);
      }
      if (results) {
        // Runs for given counts too, because it updates the significance codes. Just an automatic
        // fit lets it change the number of components, and then both the cross-validation and the
        // kernel are redone so that they describe the same model.
        const int keep = CheckR2Y(kernel, *results);
        if (automatic && keep != A) {
          A = keep;
          O2PLSCrossValidation cv(&X, &Y, options.GetCVRounds(), progress, groupsGiven, options.GetIterationLimit(),
                                  A, Ax, Ay);
          results = std::make_unique<O2PLSCVResults>(cv.GetResults());
          kernel.UnFit();
          FitKernel(kernel, A, Ax, Ay, false, progress);
        }
        predictiveSignificance = results->PredSignificance;
        xSideSignificance = results->XSideOrthoSignificance;
        ySideSignificance = results->YSideOrthoSignificance;
        wCVSets = O2PLSSets(results->Wcv);
        cCVSets = O2PLSSets(results->Ccv);
      }
      // Has to run before the sets are copied below, since it turns signs in results and in the
      // kernel; copies taken earlier would keep the old signs.
      AllignModels(crossValidate, A, Ax, Ay, kernel, results.get());
      if (results) {
        toSets = O2PLSSets(results->Tocv);
        woSets = O2PLSSets(results->Wocv);
        poSets = O2PLSSets(results->Pocv);
        sSets = O2PLSSets(results->Scv);
        uoSets = O2PLSSets(results->Uocv);
        coSets = O2PLSSets(results->Cocv);
        qoSets = O2PLSSets(results->Qocv);
        rSets = O2PLSSets(results->Rcv);
        qSets = O2PLSSets(results->Qcv);
        lambdaPerRound = O2PLSSets(results->Lambdacv);
        xLambdaPerRound = O2PLSSets(results->XLambdacv);
        wCVSets = O2PLSSets(results->Wcv);
        cCVSets = O2PLSSets(results->Ccv);
        // The Y sums of squares of each group, before any component and
        // left after each number of predictive components: what the VIP of
        // the rounds weighs the components by.
        cvSSY = std::make_unique<NCDataMatrix<float>>(results->PressByGroup);
      }
      progress->SetValue(5.0f);
      NCDataMatrix<float> T = kernel.GetT(), U = kernel.GetU();
      To = kernel.GetTo();
      Uo = kernel.GetUo();
      // The kernel's scores rest on estimated cells. They are replaced by scores predicted from
      // the blocks with their gaps, while loadings and weights remain those of the filled data.
      if (missing) {
        const NCO2PLSYPred fromX(&xBlock, &kernel);
        T = fromX.GetT();
        To = fromX.GetTo();
        const NCO2PLSXPred fromY(&yBlock, &kernel);
        U = fromY.GetU();
        Uo = fromY.GetUo();
      }
      xScores = T;
      xLoadings = kernel.GetP();
      xWeights = kernel.GetW();
      yWeights = kernel.GetC();
      yScores = U;
      Q = kernel.GetQ();
      S = kernel.GetS();
      R = kernel.GetR();
      Wo = kernel.GetWo();
      Po = kernel.GetPo();
      Co = kernel.GetCo();
      Qo = kernel.GetQo();
      Lambda = kernel.GetLambda();
      XLambda = kernel.GetXLambda();
      // Taken from the kernel itself, so the counts match the matrices just copied. ReadDirectory
      // rejects a record in which they differ from the rows of To and Uo.
      xOrthogonal = kernel.SizeXSideOrthoComps();
      yOrthogonal = kernel.SizeYSideOrthoComps();
      if (results) {
        q2VYCum = std::make_unique<NCDataMatrix<float>>(results->Q2YVarCum);
        q2VY = std::make_unique<NCDataMatrix<float>>(results->Q2YVarCum);
        // Turns cumulative values into gains per component: 0.40 and 0.55 become 0.40 and 0.15.
        // Both terms come from results, so rows already overwritten do not matter.
        for (int i = 2; i <= q2VY->SizeRows(); ++i) q2VY->SetRow(i, results->Q2YVarCum[i] - results->Q2YVarCum[i - 1]);
      }
      for (int i = 1; i <= A; ++i) {
        // The count grows with the loop, so PostComponent meets a model that has i components when
        // it handles component i.
        components = i;
        const std::size_t at = static_cast<std::size_t>(i - 1);
        if (results) {
          const float cum = i <= results->Q2Cum.Size() ? results->Q2Cum[i] : NCMisVal<float>;
          // The first component has nothing before it and subtracts 0. With cumulative values 0.50
          // and 0.62 the second component gets 0.12.
          const float before = i >= 2 && i - 1 <= results->Q2Cum.Size() ? results->Q2Cum[i - 1] : 0.0f;
          const NCDataMatrix<float>* pSet = at < results->Pcv.size() ? &results->Pcv[at] : nullptr;
          const NCDataMatrix<float>* tSet = at < results->Tcv.size() ? &results->Tcv[at] : nullptr;
          PostComponent(i, xScores, pSet, tSet, NCFiniteOrMisVal<float>(static_cast<double>(cum) - before), cum,
                        O2PLSCrossValidation::GetQ2Lim(N, i + Ax), 0);
        } else {
          PostComponent(i, xScores, nullptr, nullptr, NCMisVal<float>, NCMisVal<float>, 0.0f, 0);
        }
      }
      // Removes the predictive and the X-side orthogonal part together, which is why the distance
      // below is told of A + xOrthogonal components. The matrices and xOrthogonal must have been
      // set by now.
      const NCDataMatrix<float> E = GetRawXResiduals(A, xOrthogonal, 0);
      dModXStore.push_back(CalculateDMod(E, A + xOrthogonal, IsXCentered(), N, nullptr, nullptr));
      SaveSSXandSSY();
    } else {
      xOrthogonal = yOrthogonal = 0;
    }
    SaveModel();
    ClearCache();
    if (project != nullptr) project->ComponentsChanged(modelNumber);
  } catch (...) {
    // A break (the cross-validation's error) is the user's wish, not a
    // failure: the model and its stream are put back and CancelException
    // says so.
    if (progress->IsBreakPressed() && before.good()) {
      std::istringstream kept(before.str(), std::ios::binary);
      Clear();
      kept >> static_cast<UStreamBase&>(*this);
      if (!kept.fail()) {
        ClearCache();
        SaveModel();
        if (project != nullptr) project->ComponentsChanged(modelNumber);
        // Throwing again inside this block gives access to the current error, whose text moves
        // into CancelException. An error of another type leaves unchanged.
        try {
          throw;
        } catch (const Exception& error) {
          throw CancelException(error.Why());
        }
      }
    }
    try {
      SetZeroComponentModel();
    } catch (...) {
      // The first failure is the one to report.
    }
    throw;
  }
}

// The model keeps no pointer to the new object, so it belongs to the caller.
NCPredictions* NCO2PLSModel::Predict(PSData* data, const char* title) const {
  return new NCO2PLSPredictions(this, data, modelNumber, project, &options, title);
}

// Hands out the stored matrix unless ReconstructWavelets decides, for the given setting, that it
// must be rebuilt first.
NCDataMatrix<float> NCO2PLSModel::GetPo(TriState::State reconstruct) const {
  return ReconstructWavelets(reconstruct) ? ReconstructMatrix(Po, 0, false, false) : Po;
}

NCDataMatrix<float> NCO2PLSModel::GetWo(TriState::State reconstruct) const {
  return ReconstructWavelets(reconstruct) ? ReconstructMatrix(Wo, 1, false, false) : Wo;
}

// Stream record "O2".

bool NCO2PLSModel::UStreamableStartWrite(std::ostream& s) {
  // The flag makes a repeated call within one pass succeed without writing anything. It stays set
  // until UStreamableReset, which has to run before another pass.
  if (o2StreamStarted) return true;
  o2StreamStarted = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool NCO2PLSModel::UStreamableStartRead(std::istream& s) {
  if (o2StreamStarted) return true;
  o2StreamStarted = true;
  // Follows the order of writing: the tag, then the bases, then the directory. The last two are
  // read inside UStreamableRead.
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void NCO2PLSModel::UStreamableReset() {
  o2StreamStarted = false;
  ProjectionModel::UStreamableReset();
  PredictiveModel::UStreamableReset();
}

// ProjectionModel comes first here and in UStreamableReadBases. The stream is sequential, so the
// two orders must match; a failure in the first base stops the second.
bool NCO2PLSModel::UStreamableWriteBases(std::ostream& s) {
  return ProjectionModel::UStreamableStartWrite(s) && PredictiveModel::UStreamableStartWrite(s);
}

bool NCO2PLSModel::UStreamableReadBases(std::istream& s) {
  return ProjectionModel::UStreamableStartRead(s) && PredictiveModel::UStreamableStartRead(s);
}

bool NCO2PLSModel::UStreamableWrite(std::ostream& s) {
  // The 35 entries are 14 matrices, 2 counts, 3 caches, 5 vectors and 11 lists of sets.
  OutputStreamDirectory dir(s, 35);
  const NCDataMatrix<float>* matrices[] = {&xBlock, &yBlock, &Q, &To, &Uo, &R, &S, &Po, &Wo, &Co, &Qo,
                                           &Lambda, &XLambda, &dModXStore};
  // Position in the array decides the entry number: xBlock is 1 and dModXStore is 14. Reordering
  // the array here without doing so in ReadDirectory would load matrices into the wrong members.
  for (int i = 0; i < 14; ++i) dir.GetOutput(static_cast<unsigned short>(i + 1)) << *matrices[i];
  WorksetStream::WriteInt(xOrthogonal, dir.GetOutput(15));
  WorksetStream::WriteInt(yOrthogonal, dir.GetOutput(16));
  WriteO2PLSCache(dir.GetOutput(17), ssYCache);
  WriteO2PLSCache(dir.GetOutput(18), ssXCache);
  WriteO2PLSCache(dir.GetOutput(19), ssVarYCache);
  dir.GetOutput(20) << xOrthoEigenValues;
  dir.GetOutput(21) << yOrthoEigenValues;
  dir.GetOutput(22) << predictiveSignificance;
  dir.GetOutput(23) << xSideSignificance;
  dir.GetOutput(24) << ySideSignificance;
  // The order is part of the format and differs from that of the declarations: qSets comes last,
  // as entry 35. A list that was never filled is written as null.
  const PredictiveModel::MatrixVector* lists[] = {toSets.get(), woSets.get(), poSets.get(), sSets.get(), uoSets.get(), coSets.get(),
                                 qoSets.get(), rSets.get(), lambdaPerRound.get(), xLambdaPerRound.get(), qSets.get()};
  for (int i = 0; i < 11; ++i) WriteO2PLSSets(dir.GetOutput(static_cast<unsigned short>(25 + i)), lists[i]);
  dir.Close();
  return s.good();
}

bool NCO2PLSModel::UStreamableRead(std::istream& s) {
  // Checked before anything is read, so a refused record leaves the bases and members alone.
  if (GetUStreamVersionNumber() > ModelStreamTags::O2PLSModelTag.version) return false;
  if (!UStreamableReadBases(s)) return false;
  return ReadDirectory(s);
}

// Failures of the entries arrive as OvStreamError and become a false return. Entries go straight
// into the members, so after false some may hold new values and others old ones; Fit then falls
// back to zero components.
bool NCO2PLSModel::ReadDirectory(std::istream& s) {
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    NCDataMatrix<float>* matrices[] = {&xBlock, &yBlock, &Q, &To, &Uo, &R, &S, &Po, &Wo, &Co, &Qo,
                                       &Lambda, &XLambda, &dModXStore};
    for (int i = 0; i < 14; ++i)
      ReadFromStreamDir(static_cast<UStreamBase&>(*matrices[i]), dir, static_cast<unsigned short>(i + 1), true);
    std::int32_t count = 0;
    ReadFromStreamDir(count, dir, 15, true);
    xOrthogonal = count;
    ReadFromStreamDir(count, dir, 16, true);
    yOrthogonal = count;
    // An absent entry throws instead of giving null, so the calls below can use the stream without
    // a check.
    auto entry = [&dir](unsigned short id) -> std::istream& {
      std::istream* in = dir.GetInput(id);
      if (in == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
      return *in;
    };
    const auto unreadable = [] { throw OvStreamError(CString("Error when reading from stream")); };
    if (!ReadO2PLSCache(entry(17), ssYCache)) unreadable();
    if (!ReadO2PLSCache(entry(18), ssXCache)) unreadable();
    if (!ReadO2PLSCache(entry(19), ssVarYCache)) unreadable();
    ReadFromStreamDir(static_cast<UStreamBase&>(xOrthoEigenValues), dir, 20, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(yOrthoEigenValues), dir, 21, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(predictiveSignificance), dir, 22, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(xSideSignificance), dir, 23, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(ySideSignificance), dir, 24, true);
    OwnedSets* lists[] = {&toSets, &woSets, &poSets, &sSets, &uoSets, &coSets,
                          &qoSets, &rSets, &lambdaPerRound, &xLambdaPerRound, &qSets};
    for (int i = 0; i < 11; ++i)
      if (!ReadO2PLSSets(entry(static_cast<unsigned short>(25 + i)), *lists[i])) unreadable();
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  // The counts and the score matrices are stored separately and have to agree: a count of 2 with
  // three rows in To is rejected. Zero with an empty matrix passes.
  if (xOrthogonal < 0 || yOrthogonal < 0 || To.SizeRows() != xOrthogonal || Uo.SizeRows() != yOrthogonal) return false;
  return s.good();
}

// The type is a set of bits. The lowest two go to the base class and the others are handled here:
// 21 = 16 + 4 + 1 passes 1 on, then adds the Y-orthogonal residuals and the orthogonal scores.
void NCO2PLSModel::SetHierarchicalBaseModel(NCDataSet* dataset, int type) {
  if (type < 0 || type > 31)
    throw NCError(CString("The model can not be set to a hierarchical base model of the specified type"));
  ProjectionModel::SetHierarchicalBaseModel(dataset, type & 3);
  if ((type & (4 | 8 | 16)) == 0 || project == nullptr || dataset == nullptr) return;
  NCVariables* variables = project->GetVariables();
  auto names = variables != nullptr ? variables->GetInfosByUserID(1) : nullptr;
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(modelNumber));
  CString format;
  if (info)
    ModelProject::GetHierarchicalVarNameFormatString(*info, format, false);
  else
    format.Format("$M%i.%%s", modelNumber);
  const NCIntegralVector<unsigned long, 0>* datasetRows = dataset->GetObservationIDs();
  if (datasetRows == nullptr) return;
  // The whole type is kept, not just the two bits the base class was given. Its highest value, 31,
  // fits the small integer.
  hierarchicalBaseType = static_cast<std::int8_t>(type);
  const NCIntegralVector<int, -99> lookup = GetIndexLookupVector(obsIDs, *datasetRows);
  const int rows = datasetRows->Size();
  // Moves values from the model's observation order to the rows of the dataset. Rows the model
  // does not cover keep the missing value, and observations without a row in the dataset are
  // dropped.
  auto spread = [&](auto valueOf) {
    NCDataVector<float> values(rows, NCMisVal<float>);
    for (int i = 1; i <= lookup.Size(); ++i) {
      const int r = lookup[i];
      if (r >= 1 && r <= rows) values(r, valueOf(i));
    }
    return values;
  };
  // Adds one variable per X column. The name is built in two steps: the term goes into the label,
  // and the result goes into the model's format.
  auto addResiduals = [&](const NCDataMatrix<float>& E, const char* label, VariableInfo::EVariableType kind) {
    for (int k = 1; k <= E.SizeColumns() && k <= SizeXTerms(); ++k) {
      const NCDataVector<float> values = spread([&](int i) { return i <= E.SizeRows() ? E[i][k] : NCMisVal<float>; });
      CString resultName, name;
      resultName.Format(label, (*xTerms)[k].GetName(variables, 1));
      name.Format(format, resultName.GetString());
      dataset->AddAuxiliaryData(0, name, &values, -1, kind, modelNumber, names.get());
    }
  };
  const int A = GetComponents();
  // Taking out the predictive components leaves the part of X unrelated to Y together with the
  // residual. The case below removes the orthogonal components instead and so needs no predictive
  // one.
  if ((type & 4) != 0 && A > 0 && xOrthogonal > 0)
    addResiduals(GetRawXResiduals(A, 0, 0), "XVarRes-YOrthogonal(%s)", VariableInfo::HierarchicalYOrthResidual);
  if ((type & 8) != 0 && xOrthogonal > 0)
    addResiduals(GetRawXResiduals(0, xOrthogonal, 0), "XVarRes-YRelated(%s)",
                 VariableInfo::HierarchicalYRelatedResidual);
  if ((type & 16) != 0 && xOrthogonal > 0)
    for (int k = 1; k <= xOrthogonal && k <= To.SizeRows(); ++k) {
      // Scores have components as rows, so the row is fixed and the observation varies, the
      // reverse of the residuals above. The component number k is passed along where residuals
      // pass -1.
      const NCDataVector<float> values = spread([&](int i) { return i <= To.SizeColumns() ? To[k][i] : NCMisVal<float>; });
      CString resultName, name;
      resultName.Format("to%i", k);
      name.Format(format, resultName.GetString());
      dataset->AddAuxiliaryData(0, name, &values, k, VariableInfo::HierarchicalOrthScore, modelNumber, names.get());
    }
}
