#pragma once
// The dataset and template choosers of the ribbon: the datasets of the
// Predictionset, Classification list and Wavelength Correlation popups,
// and the templates and default templates of the Report tab's Templates
// popup. Each opening lists the live project (see PopupFillingButton.h).
#include "app/shell/mainframe/PopupFillingButton.h"
#include "platform/classlib/CString.h"

class ApplicationPackage;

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
// the project (2224 + their index in the registry), the templates of the
// application packages (2294 + their command index), all templates, and the
// default templates (the user's copies 2144..., the built-in ones 2124...).
class ApplyTemplateButton : public PopupFillingButton {
  DECLARE_DYNCREATE(ApplyTemplateButton)

public:
  // The blocks of the entries' command ids, the first and last of each.
  enum : int {
    kBuiltInDefaultFirst = 2124,
    kBuiltInDefaultLast = 2129,
    kCustomDefaultFirst = 2144,
    kCustomDefaultLast = 2149,
    kRegisteredFirst = 2224,
    kRegisteredLast = 2293,
    kApplicationFirst = 2294,
    kApplicationLast = 2373,
  };

  // What the entry of command id stands for: a built-in template (its
  // resource id), a template file (the user's copy of a default template or
  // a registered template), or a template of an application package (the
  // package and the template's command index); None for another id or an
  // entry whose template has gone since the popup was filled.
  struct Choice {
    enum Kind { None, BuiltIn, File, Application } kind = None;
    int resourceId = 0;
    CString path;
    ApplicationPackage* package = nullptr;
    int templateId = 0;
  };
  static Choice ChoiceOf(int commandId);

protected:
  bool HasContent() const override;
  void AddEntries() override;
};
