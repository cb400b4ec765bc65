/*
 * Fits, removes and applies Y-orthogonal components around one shared residual matrix, m_E, and
 * streams the resulting model. NextComponent takes a weight, score and loading from m_E and then
 * deflates it, while RemoveComponent adds the newest product back, so the stored rows and m_E have
 * to change together. The Y scores are made on first need from m_Y, which is given up in the
 * process, and from then on Orthogonalise works from m_Ty and m_TyInverse alone. Reading a stream
 * goes through a State that is checked as a whole before any fitted member is replaced.
 */
#include "numeric/projection/NCYOrthogonalPLS.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/ReadFromStreamDir.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/ProjectionKernels.h"
#include "numeric/projection/ProjectionStrings.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "platform/win/Resources.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/strings/LanguageString.h"

// 2 is the version of the directory layout in UStreamableWrite. A change to those entries needs a
// new number and a matching case in UStreamableRead.
OV_DEFINE_USTREAMABLE_DATA(NCYOrthogonalPLS, 2, "YOPLS")

namespace {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

constexpr unsigned kComponentText = 10123;  // "Y-Orthogonal PLS Component %i"
constexpr unsigned kComponentAborted = 10124;

const OvStringResource kYOrthogonalStrings[] = {
    {kComponentText, "Y-Orthogonal PLS Component %i"},
    {kComponentAborted, "Component aborted."},
};
const OvStringResourceRegistrar kRegisterYOrthogonalStrings(
    kYOrthogonalStrings, sizeof kYOrthogonalStrings / sizeof kYOrthogonalStrings[0]);

[[noreturn]] void ThrowYOrthogonalAborted() { throw NCError(CString(LanguageString::Get(kComponentAborted))); }

[[noreturn]] void ThrowInternal() { throw NCError(CString("Internal error in NCYOrthogonalPLS::NCYOrthogonalPLS")); }

std::unique_ptr<Matrix> CopyOrNull(const Matrix* m) { return m != nullptr ? std::make_unique<Matrix>(*m) : nullptr; }

bool HasEmptyRow(const Matrix& m) {
  // Without columns each row counts as empty, so a 3 by 0 matrix is refused while a 0 by 0 matrix
  // passes.
  if (m.SizeColumns() == 0) return m.SizeRows() > 0;
  for (int i = 1; i <= m.SizeRows(); ++i)
    if (m[i].GetNumMisVal() >= m.SizeColumns()) return true;
  return false;
}

// The component text with its number; the text is never used as a format.
CString ComponentText(int number) {
  std::string text = LanguageString::Get(kComponentText);
  const std::string::size_type at = text.find("%i");
  // Only the first placeholder is replaced; a text without one is shown unchanged, without a
  // number.
  if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
  return CString(text.c_str());
}

}  // namespace

// Holding area for a model being read. The readers fill it field by field, and a failure halfway
// leaves the object's own matrices and counts untouched.
struct NCYOrthogonalPLS::State {
  Matrix Pprim, Wprim, Tprim, E;
  std::unique_ptr<Matrix> Ty, TyInverse;
  std::int32_t components = 0;
  std::int32_t limit = 0;

  // Checks the shapes against E, which has N rows and K columns. Components are stored as rows:
  // with 2 components and a 10 by 5 E, P' and W' must be 2 by 5 and T' 2 by 10, and with one Y
  // score T_y must be 10 by 1 and its inverse 1 by 1.
  bool Consistent() const {
    const int a = components;
    const int n = E.SizeRows();
    const int k = E.SizeColumns();
    if (a < 0 || Pprim.SizeRows() != a || Wprim.SizeRows() != a || Tprim.SizeRows() != a) return false;
    // With no components the column counts of the three empty matrices are not examined.
    if (a > 0 && (Pprim.SizeColumns() != k || Wprim.SizeColumns() != k || Tprim.SizeColumns() != n)) return false;
    if ((Ty == nullptr) != (TyInverse == nullptr)) return false;
    if (Ty != nullptr) {
      const int ay = Ty->SizeColumns();
      if (Ty->SizeRows() != n || TyInverse->SizeRows() != ay || TyInverse->SizeColumns() != ay) return false;
    }
    return true;
  }
};

// The five matrices exist from the start, so the stream code and the getters can dereference them.
// m_Ty and m_TyInverse stay null, which is the sign that the Y scores are not set up yet.
NCYOrthogonalPLS::NCYOrthogonalPLS()
    : m_Pprim(std::make_unique<Matrix>()),
      m_Wprim(std::make_unique<Matrix>()),
      m_Tprim(std::make_unique<Matrix>()),
      m_E(std::make_unique<Matrix>()),
      m_Y(std::make_unique<Matrix>()) {}

NCYOrthogonalPLS::NCYOrthogonalPLS(const Matrix* X, const Matrix* Y, int iterationLimit, int innerCap)
    : NCYOrthogonalPLS() {
  if (X == nullptr || Y == nullptr || X->SizeRows() != Y->SizeRows()) ThrowInternal();
  if (HasEmptyRow(*X)) throw NCError(CString("The X matrix contains at least one row with only missing values."));
  if (HasEmptyRow(*Y)) throw NCError(CString("The Y matrix contains at least one row with only missing values."));
  *m_E = *X;
  *m_Y = *Y;
  // Loadings and weights get one value per variable, scores one per observation, since each
  // component is later appended as a row.
  m_Pprim = ProjectionKernels::EmptyMatrix(X->SizeColumns());
  m_Wprim = ProjectionKernels::EmptyMatrix(X->SizeColumns());
  m_Tprim = ProjectionKernels::EmptyMatrix(X->SizeRows());
  m_iterationLimit = iterationLimit;
  m_innerCap = innerCap;
}

// Deep copies, so later fitting in one object does not reach the other. m_written is not taken
// over: the copy starts unwritten even when the source is in the middle of a stream pass.
NCYOrthogonalPLS::NCYOrthogonalPLS(const NCYOrthogonalPLS& other)
    : UStreamBase(other),
      m_Pprim(CopyOrNull(other.m_Pprim.get())),
      m_Wprim(CopyOrNull(other.m_Wprim.get())),
      m_Tprim(CopyOrNull(other.m_Tprim.get())),
      m_E(CopyOrNull(other.m_E.get())),
      m_Y(CopyOrNull(other.m_Y.get())),
      m_Ty(CopyOrNull(other.m_Ty.get())),
      m_TyInverse(CopyOrNull(other.m_TyInverse.get())),
      m_components(other.m_components),
      m_iterationLimit(other.m_iterationLimit),
      m_innerCap(other.m_innerCap) {}

NCYOrthogonalPLS& NCYOrthogonalPLS::operator=(const NCYOrthogonalPLS& other) {
  if (this == &other) return *this;
  m_Pprim = CopyOrNull(other.m_Pprim.get());
  m_Wprim = CopyOrNull(other.m_Wprim.get());
  m_Tprim = CopyOrNull(other.m_Tprim.get());
  m_E = CopyOrNull(other.m_E.get());
  m_Y = CopyOrNull(other.m_Y.get());
  m_Ty = CopyOrNull(other.m_Ty.get());
  m_TyInverse = CopyOrNull(other.m_TyInverse.get());
  m_components = other.m_components;
  m_iterationLimit = other.m_iterationLimit;
  m_innerCap = other.m_innerCap;
  return *this;
}

NCYOrthogonalPLS::~NCYOrthogonalPLS() = default;

// Replaces Y by its principal component scores and the inverse of their cross product. It needs
// m_Y, which is null after a first setup and after reading a stream; then it throws.
void NCYOrthogonalPLS::SetupYPCA() {
  if (m_Y == nullptr) ThrowYOrthogonalAborted();
  auto pca = std::make_unique<NCPCA>(m_Y.get(), m_iterationLimit);
  const int most = std::min(m_Y->SizeRows(), m_Y->SizeColumns());
  // From here GetY returns null, whether or not the rest of the setup succeeds.
  m_Y.reset();
  PCA_SS_ComponentValidator rule(nullptr, 0.001f);
  rule.SetPCAModel(pca.get());
  // Components until at most 0.1 % of Y's sum of squares remains; never
  // more than Y's rank can hold.
  while (pca->GetComponents() < most && rule.IsValid()) {
    pca->NextComponent(nullptr, nullptr, 0, nullptr);
    pca->CalculateResiduals();
  }
  // A Y for which the rule admits no component at all gives nothing to be orthogonal to.
  if (pca->GetComponents() == 0) ThrowYOrthogonalAborted();
  // The PCA keeps components as rows; turned round, T_y has one row per observation and one column
  // per component.
  auto ty = std::make_unique<Matrix>(ProjectionKernels::Transposed(*pca->GetTprim()));
  auto inverse = std::make_unique<Matrix>(*ty);
  // Both steps work in place: first T_y' T_y, a square matrix of the component count, then its
  // inverse. Missing values or a failed inversion end the setup.
  inverse->TransformToMprim_mul_M();
  if (inverse->GetNumMisVal() > 0 || !inverse->TransformToInverse()) ThrowYOrthogonalAborted();
  // The two members are set together, after everything that can throw, because the rest of the
  // class tests m_Ty alone and State::Consistent demands both or neither.
  m_Ty = std::move(ty);
  m_TyInverse = std::move(inverse);
}

// Subtracts the projection on the Y scores, v - T_y (T_y' T_y)^-1 T_y' v; m_Ty must be set. With
// T_y = (1, 1)' and v = (3, 1): T_y' v = 4, the inverse is 1/2, the coefficient 2, the projected
// part (2, 2) and the result (1, -1).
Vector NCYOrthogonalPLS::Orthogonalise(const Vector& v) const {
  const Vector tyv = m_Ty->PreMultiply(v);  // T_y' v
  const Vector coefficients = *m_TyInverse * tyv;
  const Vector part = *m_Ty * coefficients;
  return v - part;
}

void NCYOrthogonalPLS::NextComponent(bool flag) {
  Matrix& E = *m_E;
  const int K = E.SizeColumns();
  if (E.SizeRows() == 0 || K == 0) ThrowYOrthogonalAborted();

  Vector w;
  {
    // The first loading of a PCA on the current residuals is the starting weight, so the iteration
    // begins in the direction of largest variation left in E.
    NCPCA start(&E, m_iterationLimit);
    start.NextComponent(nullptr, nullptr, 0, nullptr);
    w = (*start.GetPprim())[1];
  }
  if (m_Ty == nullptr) SetupYPCA();

  const CString text = ComponentText(m_components + 1);
  NCProgress progress(text.GetString(), -1.0f, 0.0f, true, flag, true, nullptr);
  int i = 0;
  double h = 0.0;
  do {
    const Vector wOld(w);
    // The score of the current weight loses its Y part and then serves as the single response of
    // the inner regression, which looks for a weight in X that reproduces it.
    Vector t = E.RegressRows(w);
    t = Orthogonalise(t);

    NCPLS inner(&E, &t, m_iterationLimit);
    // Built before the first inner component, because the rule takes its floor from the residuals
    // as they are at construction.
    OSCPLSComponentValidator rule(&inner, m_innerCap);
    while (rule.IsValid()) {
      if (!progress.NextSpin()) ThrowYOrthogonalAborted();
      try {
        inner.NextComponent(nullptr, nullptr, false, true);
      } catch (const NCError& error) {
        // A level 1 error after at least one inner component just ends the inner fit with what it
        // has. Without a component, or at another level, it goes to the caller.
        if (error.GetLevel() == 1 && inner.GetComponents() > 0) break;
        throw;
      }
      // The rule reads the sum of squares of these residuals, so they must be brought up to date
      // before it is asked again.
      inner.CalculateResiduals();
    }
    progress.SpinDone();

    const Matrix B = inner.GetRegressionCoefficients(-1);
    if (B.SizeRows() > 0 && B.SizeColumns() > 0)
      w = B.GetColumn(1);
    else
      w = Vector(K);
    // A weight that cannot be computed would fill the component with
    // missing values; refuse it instead.
    if (w.GetNumMisVal() >= K || w.Normalise() <= 0.0) ThrowYOrthogonalAborted();
    // w was normalised inside the test above, as a side effect of its second half, so it is the
    // unit weight that is compared with the previous one.
    const double d = w.Difference(wOld);
    // Maps the change to a scale that reaches zero at 1e-7, where the loop stops: a change of 0.01
    // gives 50, one of 1e-7 gives 0. The tiny changes are caught first because log10(0) is minus
    // infinity. Reaching the iteration limit is not an error; the last weight is used.
    h = d < 1e-30 ? -1.0 : 10.0 * (std::log10(d) + 7.0);
    ++i;
    if (!progress.SetValue(static_cast<float>(-h))) ThrowYOrthogonalAborted();
  } while (h > 0.0 && i < m_iterationLimit);

  // The stored score comes straight from E and the final weight, without Orthogonalise.
  // CalculateResiduals computes scores for new rows in the same way, which keeps fitting and
  // filtering in agreement.
  const Vector t = E.RegressRows(w);
  const Vector p = E.RegressColumns(t);
  ProjectionKernels::AppendRow(*m_Tprim, t);
  ProjectionKernels::AppendRow(*m_Wprim, w);
  ProjectionKernels::AppendRow(*m_Pprim, p);
  // Deflation comes after t and p are taken, since both describe E as it was before this
  // component.
  E.AddVprimV(t, p, -1.0f);
  ++m_components;
}

// Not const, because the first call may have to set up the Y scores.
double NCYOrthogonalPLS::GetYAngle(const Vector* v) {
  if (v == nullptr || v->size() != m_E->SizeRows())
    throw NCError(CString("Y-orthogonal PLS: the vector does not have one value per observation."));
  if (m_Ty == nullptr) SetupYPCA();
  const Vector orthogonal = Orthogonalise(*v);
  const double vv = *v * *v;
  const double oo = orthogonal * orthogonal;
  const double vo = *v * orthogonal;
  if (vv == -99.0 || oo == -99.0 || vo == -99.0) return -99.0;
  // Cosine between v and its orthogonal part; 90 degrees minus that angle is the angle to the Y
  // space. For v = (3, 1) and T_y = (1, 1)' the part is (1, -1), so c = 2 / sqrt(10 * 2) = 0.447,
  // acos gives 63.4 and the result is 26.6 degrees.
  double c = vo / std::sqrt(vv * oo);
  if (!std::isfinite(c)) {
    // Nothing of v is left outside the Y scores (or v has no length).
    if (vv > 0.0 && std::isfinite(vv)) return 0.0;
    return -99.0;
  }
  // Rounding can carry the cosine just past 1, where acos has no value.
  c = std::clamp(c, -1.0, 1.0);
  return 90.0 - std::acos(c) * 180.0 / M_PI;
}

void NCYOrthogonalPLS::RemoveComponent() {
  const int a = m_components;
  if (a <= 0) return;
  // Adds t p' back before the rows that hold t and p are removed. Only the newest component can be
  // undone this way, as each was fitted on what its predecessors left.
  m_E->AddVprimV((*m_Tprim)[a], (*m_Pprim)[a], 1.0f);
  m_Pprim->RemoveRows(a, 1);
  m_Tprim->RemoveRows(a, 1);
  m_Wprim->RemoveRows(a, 1);
  --m_components;
}

void NCYOrthogonalPLS::CalculateResiduals(Matrix* M) const {
  if (M == nullptr) throw NCError(CString("Y-orthogonal PLS: no matrix to filter."));
  if (m_components > 0 && M->SizeColumns() != m_Wprim->SizeColumns())
    throw NCError(CString("Y-orthogonal PLS: the matrix to filter does not have the model's variables."));
  // The order of fitting matters: weight a belongs to data from which components 1 to a - 1 are
  // already gone, so each score is taken from the deflated M.
  for (int a = 1; a <= m_components; ++a) {
    const Vector t = M->RegressRows((*m_Wprim)[a]);
    M->AddVprimV(t, (*m_Pprim)[a], -1.0f);
  }
}

Matrix NCYOrthogonalPLS::GetWStarPrim() const { return NCPLS::GetWStarPrim(*m_Wprim, *m_Pprim); }

// ---------------------------------------------------------------------------
// Stream format

bool NCYOrthogonalPLS::UStreamableStartWrite(std::ostream& s) {
  // Writes the record once per pass; further calls succeed without output until UStreamableReset.
  // Reading uses the same flag, so a reset is also needed between a write and a read.
  if (m_written) return true;
  m_written = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool NCYOrthogonalPLS::UStreamableStartRead(std::istream& s) {
  if (m_written) return true;
  m_written = true;
  // The base record is read inside UStreamableRead, whereas on writing it is called from here.
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void NCYOrthogonalPLS::UStreamableReset() {
  m_written = false;
  UStreamBase::UStreamableReset();
}

bool NCYOrthogonalPLS::UStreamableWriteBases(std::ostream& s) { return UStreamBase::UStreamableStartWrite(s); }

bool NCYOrthogonalPLS::UStreamableReadBases(std::istream& s) { return UStreamBase::UStreamableStartRead(s); }

bool NCYOrthogonalPLS::UStreamableWrite(std::ostream& s) {
  // Copied to fixed 32-bit variables because exactly four bytes are written for each.
  const std::int32_t components = m_components;
  const std::int32_t limit = m_iterationLimit;
  OutputStreamDirectory dir(s, 8);
  dir.GetOutput(0) << *m_Pprim;
  dir.GetOutput(1) << *m_Wprim;
  dir.GetOutput(2) << *m_Tprim;
  dir.GetOutput(3) << *m_E;
  // Entries 4 and 5 stay unwritten until the Y scores exist. Neither m_Y nor the inner cap is
  // stored.
  if (m_Ty != nullptr) dir.GetOutput(4) << *m_Ty;
  if (m_TyInverse != nullptr) dir.GetOutput(5) << *m_TyInverse;
  WriteFourBytes(&components, 1, dir.GetOutput(6));
  WriteFourBytes(&limit, 1, dir.GetOutput(7));
  const bool good = !s.fail();
  dir.Close();
  return good && !s.fail();
}

// Takes over a state that has passed Consistent, and empties it of its two optional matrices.
void NCYOrthogonalPLS::Adopt(State& state) {
  m_Pprim = std::make_unique<Matrix>(state.Pprim);
  m_Wprim = std::make_unique<Matrix>(state.Wprim);
  m_Tprim = std::make_unique<Matrix>(state.Tprim);
  m_E = std::make_unique<Matrix>(state.E);
  m_Ty = std::move(state.Ty);
  m_TyInverse = std::move(state.TyInverse);
  m_components = state.components;
  m_iterationLimit = state.limit;
  // Y is not in the stream. A model read with its Y scores can be extended; one read without them
  // throws when they are needed.
  m_Y.reset();
}

bool NCYOrthogonalPLS::ReadVersion2(std::istream& s) {
  InputStreamDirectory dir(s);
  State state;
  try {
    ReadFromStreamDir(state.Pprim, dir, 0, true);
    ReadFromStreamDir(state.Wprim, dir, 1, true);
    ReadFromStreamDir(state.Tprim, dir, 2, true);
    ReadFromStreamDir(state.E, dir, 3, true);
    Matrix ty, inverse;
    // An absent optional entry leaves the pointer null, which Consistent accepts only if the other
    // is absent too.
    if (ReadFromStreamDir(ty, dir, 4, false)) state.Ty = std::make_unique<Matrix>(ty);
    if (ReadFromStreamDir(inverse, dir, 5, false)) state.TyInverse = std::make_unique<Matrix>(inverse);
    ReadFromStreamDir(state.components, dir, 6, true);
    ReadFromStreamDir(state.limit, dir, 7, true);
  } catch (const OvStreamError&) {
    return false;
  }
  const bool good = !s.fail();
  dir.Close();
  if (!good || s.fail() || !state.Consistent()) return false;
  Adopt(state);
  return true;
}

// This layout has no directory, so the fields must be taken in exactly this order, and each 2-byte
// flag decides whether a matrix follows.
bool NCYOrthogonalPLS::ReadVersion1(std::istream& s) {
  State state;
  s >> state.Pprim >> state.Wprim >> state.Tprim >> state.E;
  if (!s.good()) return false;
  std::uint16_t hasTy = 0, hasInverse = 0;
  if (!ReadTwoBytes(&hasTy, 1, s)) return false;
  if (hasTy != 0) {
    state.Ty = std::make_unique<Matrix>();
    s >> *state.Ty;
  }
  if (!ReadTwoBytes(&hasInverse, 1, s)) return false;
  if (hasInverse != 0) {
    state.TyInverse = std::make_unique<Matrix>();
    s >> *state.TyInverse;
  }
  ReadFourBytes(&state.components, 1, s);
  ReadFourBytes(&state.limit, 1, s);
  if (s.fail() || !state.Consistent()) return false;
  Adopt(state);
  m_innerCap = -1;
  return true;
}

bool NCYOrthogonalPLS::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  switch (GetUStreamVersionNumber()) {
    case 1:
      return ReadVersion1(s);
    case 2:
      return ReadVersion2(s);
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------

OSCPLSComponentValidator::OSCPLSComponentValidator(NCPLS* model, int cap) : m_model(model), m_floor(0), m_limit(0) {
  if (model == nullptr) throw NCError(CString("Y-orthogonal PLS: no inner model."));
  const Matrix& E = *model->GetXResiduals();
  // The floor is fixed here, from the inner model before its first component.
  const float floor = static_cast<float>(0.0001 * E.GetSS());
  m_floor = std::isfinite(floor) ? floor : std::numeric_limits<float>::max();
  const int m = std::min(E.SizeColumns(), E.SizeRows());
  // With a cap, up to three quarters of the smaller dimension, rounded up; without one, half of
  // it. For 10 the bounds are 8 and 5. A cap of 0 counts as none, and 25 is the ceiling in both
  // cases.
  int limit = cap > 0 ? std::min(cap, (3 * m + 3) / 4) : (m + 1) / 2;
  m_limit = std::min(limit, 25);
}

bool OSCPLSComponentValidator::IsValid() {
  if (m_model->GetComponents() >= m_limit) return false;
  const double ss = m_model->GetXResiduals()->GetSS();
  // Written as a negation so that a sum equal to the floor, or one that is not a number, does not
  // stop the fit; the component limit still does.
  return !(ss < m_floor);
}
