#pragma once
// The dataset and template choosers of the ribbon: the datasets of the
// Predictionset, Classification list and Wavelength Correlation popups,
// and the templates and default templates of the Report tab's Templates
// popup. Each opening lists the live project (see PopupFillingButton.h).
#include "app/shell/mainframe/PopupFillingButton.h"

// The datasets of the open project, one entry per dataset (the primary
// one in its training-set form), with consecutive ids from a first one.
class DatasetListButton : public PopupFillingButton {
  DECLARE_DYNCREATE(DatasetListButton)

public:
  // The first entry's id; entries in [first, first + kMaxEntries).
  static constexpr int kMaxEntries = 30;
  int GetFirstEntryId() const { return m_firstEntry; }

protected:
  explicit DatasetListButton(int firstEntry = 0) : m_firstEntry(firstEntry) {}
  void RemoveEntries() override;
  bool HasContent() const override;
  void AddEntries() override;
  // Ids the rebuild takes away besides the entries.
  virtual bool IsTail(int) const { return false; }
  virtual void AddTail() {}

private:
  int m_firstEntry;
};

// Predictionset (2024...), followed by Add and Delete predictionset.
class PredictionButton : public DatasetListButton {
  DECLARE_DYNCREATE(PredictionButton)

public:
  PredictionButton() : DatasetListButton(2024) {}

protected:
  bool IsTail(int id) const override;
  void AddTail() override;
};

// Classification list (2074...).
class ClassificationButton : public DatasetListButton {
  DECLARE_DYNCREATE(ClassificationButton)

public:
  ClassificationButton() : DatasetListButton(2074) {}
};

// Wavelength Correlation (2374...).
class WaveCorrButton : public DatasetListButton {
  DECLARE_DYNCREATE(WaveCorrButton)

public:
  WaveCorrButton() : DatasetListButton(2374) {}
};

// The Templates popup: revert and save, the registered templates that fit
// the project (2224 + their index in the registry), all templates, and the
// default templates (the user's copies 2144..., the built-in ones 2124...).
class ApplyTemplateButton : public PopupFillingButton {
  DECLARE_DYNCREATE(ApplyTemplateButton)

protected:
  bool HasContent() const override;
  void AddEntries() override;
};
