#pragma once
// The model controls of the ribbon's Model tab: the chooser of the active
// model (popup of "Select model"), the chooser of the active phase of a
// batch model, the entries they make, and the summary of the active model.
// Nothing is cached: each opening lists the live project.
#include <memory>

#include "app/shell/mainframe/PopupFillingButton.h"
#include "platform/classlib/CString.h"

class OzmiraProject;

// The popup of "Select model": the project's models (for the observation
// level of a batch project its mother models first, then the batch-level
// projects its models record), then Delete Models.
class ActiveModelButton : public PopupFillingButton {
  DECLARE_DYNCREATE(ActiveModelButton)

protected:
  bool HasContent() const override;
  void AddEntries() override;

private:
  // The batch-level projects of project under their heading: the one the
  // document has open as a drop-down of its models, the others as entries
  // that open them. entry numbers the entries' ids.
  void AddBatchLevelProjects(OzmiraProject& project, int& entry);
};

// The popup of "Change Active Phase": the phases of the active model's
// mother model.
class ActivePhaseButton : public PopupFillingButton {
  DECLARE_DYNCREATE(ActivePhaseButton)

protected:
  bool HasContent() const override;
  void AddEntries() override;
};

// An entry of the model and phase choosers: a button that carries its
// number from construction (-1 when the toolkit makes it empty) into its
// clones, and acts only when chosen.
class ChooserEntryButton : public CXTPControlButton {
  DECLARE_DYNCREATE(ChooserEntryButton)

public:
  explicit ChooserEntryButton(int number = -1) : m_number(number) {}
  void Copy(CXTPControl* from, BOOL recursive = FALSE) override;

protected:
  int m_number;
};

// One model of the model chooser (negative: a mother model on the
// observation level of a batch project); choosing it makes it active.
class ModelControlButton : public ChooserEntryButton {
  DECLARE_DYNCREATE(ModelControlButton)

public:
  explicit ModelControlButton(int model = -1) : ChooserEntryButton(model) {}
  int GetModel() const { return m_number; }
  void OnExecute() override;
};

// One phase of the phase chooser.
class PhaseControlButton : public ChooserEntryButton {
  DECLARE_DYNCREATE(PhaseControlButton)

public:
  explicit PhaseControlButton(int model = -1) : ChooserEntryButton(model) {}
  int GetModel() const { return m_number; }
  void OnExecute() override;
};

// One batch-level project of the model chooser (numbered from 1 in the
// order the models record them); choosing it makes it the document's
// connected project.
class ConnectedProjectControlButton : public ChooserEntryButton {
  DECLARE_DYNCREATE(ConnectedProjectControlButton)

public:
  explicit ConnectedProjectControlButton(int number = -1) : ChooserEntryButton(number) {}
  int GetNumber() const { return m_number; }
  void OnExecute() override;
};

// One model of the connected batch-level project; choosing it makes it
// active there.
class ConnectedProjectModelButton : public ChooserEntryButton {
  DECLARE_DYNCREATE(ConnectedProjectModelButton)

public:
  explicit ConnectedProjectModelButton(int model = -1) : ChooserEntryButton(model) {}
  int GetModel() const { return m_number; }
  void OnExecute() override;
};

// The markup summary of the active model in the Model tab: title (a link
// that asks to change it), type, components, observations, variables and
// the spectral preprocessing. Refreshed when the model or its title
// changes.
class ModelSummaryControl : public CXTPControlMarkupLabel {
  DECLARE_DYNCREATE(ModelSummaryControl)

public:
  ModelSummaryControl();
  ~ModelSummaryControl() override;
  // The caption afresh from the open project.
  void Refresh();
  // A click on the title posts "Change model title" to the main window.
  void OnClick(BOOL keyboard = FALSE, CPoint point = CPoint(0, 0)) override;

private:
  struct Connections;
  std::unique_ptr<Connections> m_connections;
};

// The description of model's entry in the model chooser: type, variables,
// observations, components and creation time; forChooser adds the note on
// models with fewer than 2 components and leaves the Y line out for
// discriminant models. Empty when the project does not know the model.
CString DescribeModelEntry(OzmiraProject& project, int model, bool forChooser);
