#pragma once
// The base of the models whose components are computed one after the other,
// each on what the earlier ones left (PCA, PLS and the models built on PLS).
// It owns what does not depend on the algorithm: the automatic fit that
// stops on the significance rules, the number of components in use versus
// the number computed (a model cut back grows again without recomputing),
// saving the model to its project stream, the distance to the model (DModX)
// of every observation after each number of components, and the "OnMo"
// part of the stream record.
#include <functional>

#include "model/projection/ProjectionModel.h"

class NCError;

class OnionModel : public ProjectionModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // deferSave: the model is never written after a component (temporary
  // models that must not reach the project file).
  OnionModel(int modelNumber, ModelProject* project, const NCModelOptions* options, bool deferSave);
  OnionModel(const OnionModel& other);
  ~OnionModel() override;

  int GetComponentsCalculated() const { return componentsCalculated; }
  bool IsSaveDeferred() const { return deferSave; }

  // Adds components until the significance rules say stop, then keeps the
  // significant ones and saves the model once. A break request ends it
  // with CancelException: the components finished before it stay in use
  // and are saved, the one broken off is dropped.
  void AutoFit(NCProgress* progress) override;
  // Adds components until count are in use (fewer when one cannot be
  // fitted), the save deferred as in AutoFit, and then writes the model
  // and announces the change once: the same model as that many calls of
  // NextComponent, whose every call writes the whole model to its stream.
  // A break ends it as it ends AutoFit. count <= GetComponents(): nothing.
  // suppressAnnouncement keeps the project from hearing of the change (its
  // record of the model's statistics is then not brought up to date).
  void FitComponents(int count, NCProgress* progress, bool suppressAnnouncement = false);
  // Whether AutoFit lets go of the fit's working state (ReleaseFitter) once
  // its components are found, before the record that ends it is written:
  // for a caller that fits no more components for a while, so that the
  // record is not written beside a table's worth of residuals.
  void SetReleaseFitterAfterAutoFit(bool value) { releaseFitterAfterAutoFit = value; }
  void SetZeroComponentModel() override;
  void Clear() override;
  NCDataVector<float> GetDModX(int a, TriState::State weighted, TriState::State normalized) const override;
  NCDataVector<float> GetPModX(int a) const override;
  NCDataMatrix<float> GetXPred(int a, TriState::State unscale, TriState::State untransform,
                               TriState::State reconstruct) const override;

  // One more component: a new one, or the next computed one when fewer are
  // in use. False when it failed; the failure has been shown to the user.
  // CancelException when the user asked to stop: nothing is shown and the
  // model is as it was before the call. While the save is deferred (an
  // automatic fit) the stream is not the model's last state, so a model
  // takes out what the broken-off component changed instead of reading its
  // stream back.
  // suppressAnnouncement keeps the project from hearing of the change;
  // skipQuestion: what the model asks before its count changes (whether
  // its batch-level projects may lose their link) was answered already.
  virtual bool NextComponent(NCProgress* progress, bool suppressAnnouncement, bool skipQuestion) = 0;
  virtual void SetNumberOfComponents(int a);

protected:
  // Sets the components in use (at most those computed); unless
  // suppressSave, writes the model and announces the change. NCError
  // "Could not save the model." when it cannot be written; the model then
  // keeps its previous number in use.
  virtual void PrivateSetNumberOfComponents(int a, bool suppressSave);

  void LoadData(const PSData& data) override;
  void PostComponent(int a, const NCDataMatrix<float>& T, const NCDataMatrix<float>* pCV,
                     const NCDataMatrix<float>* tCV, float q2, float q2Cum, float q2Lim, int iterations) override;
  void SetOldMembersToDerivedClass(OldMembers& old) override;

  // Appends the DModX row for the components computed.
  void CalcDModX();
  // Writes the model to its project stream; NCError "Could not save the
  // model." when there is no stream or the write fails.
  void PostFitSave(bool suppressAnnouncement);
  // After a failed step: the model read back from its project stream, or,
  // when it has none, cleared and loaded from its workset data. False when
  // the stream exists but cannot be read.
  bool RestoreSavedState();
  // Whether the user asked to stop: through the progress object given, or,
  // without one, the process-wide request that the kernels poll as well.
  static bool IsBreak(const NCProgress* progress);
  // Inside a handler: the exception being handled passed on as the
  // CancelException of a break (an Exception keeps its message; anything
  // else passes on unchanged).
  [[noreturn]] static void RethrowAsCancel();
  // The CancelException of a break seen by the model itself.
  [[noreturn]] static void ThrowCancel();
  // An error of a fitting step shown to the user under "Calculating next
  // component": level 0 as information, any other as a fatal error.
  static void ReportComponentError(const NCError& error);
  void SetSaveDeferred(bool value) { deferSave = value; }
  // The fit's working state let go of; a later component starts from the
  // workset less the fitted ones. Nothing by default.
  virtual void ReleaseFitter() {}
  // Told when a fit of several components with one save starts (announced:
  // the project is to hear of it once the model is saved) and when it ends,
  // however it ends, so that a model may make ready beside the fit's work
  // what the project's record of it will ask for. Nothing by default;
  // FitEnds must not throw.
  virtual void FitStarts(bool announced) { (void)announced; }
  virtual void FitEnds() {}
  // Writes the model (write, which throws NCError when it cannot) before
  // the project hears of the change; a model may meanwhile form on the
  // thread team what the project's record of it will ask for.
  virtual void WriteBeforeAnnouncement(const std::function<void()>& write) { write(); }

  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

  int componentsCalculated = 0;
  // Row a+1: the absolute distance of every observation after a components.
  NCDataMatrix<float> dModX;

private:
  // AutoFit (count 0: until the significance rules say stop) and
  // FitComponents.
  void FitWithOneSave(NCProgress* progress, int count, bool suppressAnnouncement);

  bool onionStreamStarted = false;
  bool deferSave;
  bool releaseFitterAfterAutoFit = false;
};
