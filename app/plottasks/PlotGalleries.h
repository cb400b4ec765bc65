#pragma once
// The ribbon's drop-down galleries of the scores and loadings plots of the
// active model, under the "Scores" and "Loadings" split buttons. Each item
// knows the result vectors and components of its plot and opens it when
// chosen; the items are rebuilt whenever the model changes.
#include <boost/signals2/connection.hpp>

#include "platform/classlib/CString.h"
#include "platform/toolkit/commandbars/XTPControlGallery.h"

class CXTPCommandBars;
class CXTPPopupBar;

class PlotGalleryItem : public CXTPControlGalleryItem {
public:
  // zName null for a 2D item (its z component is then -1).
  PlotGalleryItem(const char* caption, const char* title, const char* xName, int xComponent, const char* yName,
                  int yComponent, const char* zName, int zComponent);

  // Opens the item's plot in a new window.
  void Open() const;

  CString title;
  CString xName;
  int xComponent;
  CString yName;
  int yComponent;
  CString zName;
  int zComponent;
};

// What both galleries share: the item collection, made on the first fill,
// and the connection to ModelChanged.
class PlotControlGallery : public CXTPControlGallery {
public:
  PlotControlGallery();
  ~PlotControlGallery() override;

  // Rebuilds the items from the active model.
  virtual void Fill() = 0;
  void OnClick(BOOL keyboard = FALSE, CPoint point = CPoint(0, 0)) override;

  // The main window's command bars the items are made from; null: the
  // main window's.
  static void SetCommandBars(CXTPCommandBars* bars);

protected:
  // The emptied collection and A, the component count of the active model
  // (orthogonal ones included); false when there is no active model.
  bool StartFill(int& components);
  // Hands the collection over with the gallery's size for A components.
  void FinishFill(int components, int height);
  CXTPControlGalleryItem* Add(const char* caption, const char* title, const char* xName, int xComponent,
                              const char* yName, int yComponent, const char* zName, int zComponent, int image,
                              bool enabled = true);
  void Label(const char* caption);
  // The sections every gallery has: the vector name against the point
  // number, and against itself for component pairs (k = min(A, 3) of each,
  // then "Other" with component k + 1).
  void AddVersusNum(const char* label, const char* title, const char* name, int a, int image);
  void AddPairs(const char* label, const char* title, const char* name, int a, int image);

  CXTPControlGalleryItems* m_collection = nullptr;
  boost::signals2::scoped_connection m_connection;
};

class ScoresControlGallery : public PlotControlGallery {
  DECLARE_DYNCREATE(ScoresControlGallery)
public:
  ScoresControlGallery();
  void Fill() override;
  void Copy(CXTPControl* from, BOOL recursive = FALSE) override;
};

class LoadingsControlGallery : public PlotControlGallery {
  DECLARE_DYNCREATE(LoadingsControlGallery)
public:
  LoadingsControlGallery();
  void Fill() override;
  void Copy(CXTPControl* from, BOOL recursive = FALSE) override;
};

// Adds a gallery of the class to the popup bar of a split button: 298 x 280
// pixels, resizable both ways, button style 4.
PlotControlGallery* AddPlotGallery(CXTPPopupBar* bar, bool scores);
