#pragma once
// Rules that answer, before each component is computed, whether a further
// component is worth computing; for loops that extract components until a
// rule says stop.
class NCPCA;

class NCComponentValidator {
 public:
  virtual ~NCComponentValidator();
  // True for a rule that is asked before each component.
  virtual bool IsPreComponentValidator() const = 0;
  virtual bool IsValid() = 0;
  virtual void Done();
};

// A rule over a PCA fit (not owned).
class PCAComponentValidator : public NCComponentValidator {
 public:
  explicit PCAComponentValidator(NCPCA* model);
  virtual void SetPCAModel(NCPCA* model);

 protected:
  NCPCA* m_model;
};

// Valid while the residual sum of squares is more than a fraction of the
// sum of squares the fit started from.
class PCA_SS_ComponentValidator : public PCAComponentValidator {
 public:
  explicit PCA_SS_ComponentValidator(NCPCA* model = nullptr, float fraction = 0.001f);

  bool IsPreComponentValidator() const override { return true; }
  bool IsValid() override;
  // Takes the model's residual sum of squares as the reference; a value that
  // is not finite raises NCError.
  void SetPCAModel(NCPCA* model) override;

  float GetFraction() const { return m_fraction; }
  float GetReference() const { return m_reference; }

 private:
  float m_fraction;
  float m_reference;
};
