/*
 * Tells an extraction loop to go on while the PCA model's residual sum of squares stays above a
 * set fraction of the value stored when the model was attached. A stored -99 means no reference
 * has been taken, and the answer is then no.
 */
#include "numeric/projection/NCComponentValidator.h"

#include <cmath>

#include "numeric/projection/NCPCA.h"
#include "numeric/projection/ProjectionKernels.h"
#include "numeric/projection/ProjectionStrings.h"
#include "platform/ncutil/NCError.h"

NCComponentValidator::~NCComponentValidator() = default;

void NCComponentValidator::Done() {}

PCAComponentValidator::PCAComponentValidator(NCPCA* model) : m_model(model) {}

void PCAComponentValidator::SetPCAModel(NCPCA* model) { m_model = model; }

PCA_SS_ComponentValidator::PCA_SS_ComponentValidator(NCPCA* model, float fraction)
    : PCAComponentValidator(model), m_fraction(fraction), m_reference(-99.0f) {
  if (model != nullptr) m_reference = static_cast<float>(model->GetResiduals()->GetSS());
}

void PCA_SS_ComponentValidator::SetPCAModel(NCPCA* model) {
  PCAComponentValidator::SetPCAModel(model);
  // Cleared before the checks below, so that a null model or a throw leaves no reference from the
  // previous model behind.
  m_reference = -99.0f;
  if (model == nullptr) return;
  const float reference = static_cast<float>(model->GetResiduals()->GetSS());
  if (!std::isfinite(reference)) throw NCError(CString(ProjectionStrings::Get(ProjectionStrings::InfiniteValue)));
  m_reference = reference;
}

bool PCA_SS_ComponentValidator::IsValid() {
  // The negated comparison also turns away a reference that is NaN.
  if (m_model == nullptr || m_reference == -99.0f || !(m_reference > 1e-30f)) return false;
  const double current = m_model->GetResiduals()->GetSS();
  if (current == -99.0) return false;
  // With fraction 0.001 and reference 500, a residual of 0.6 gives 0.0012 and is valid; 0.4 gives
  // 0.0008 and is not.
  return m_fraction < current / m_reference;
}
