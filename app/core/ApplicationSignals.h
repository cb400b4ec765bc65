#pragma once
// The program's hub of notifications: documents, views, panes and commands
// tell each other through it that something of general interest changed,
// without knowing each other. Emission and handling run on the user-interface
// thread, synchronously and in connection order. Receivers keep the
// connection in a boost::signals2::scoped_connection member, so a destroyed
// receiver is disconnected and never called.
#include <boost/signals2/signal.hpp>
#include "app/core/UserSettings.h"

class OzDataSeriesHolder;
class CView;

struct ApplicationSignals {
  typedef boost::signals2::signal<void()> Signal;
  typedef boost::signals2::signal<void(OzDataSeriesHolder*)> HolderSignal;
  typedef boost::signals2::signal<void(CView*)> ViewSignal;
  typedef boost::signals2::signal<void(int)> DatasetSignal;

  // The active model was replaced or refitted.
  Signal ModelChanged;
  Signal ModelTitleChanged;
  // The active prediction sets changed.
  Signal PredictionSetsChanged;
  Signal ProjectOpened;
  // The marks of SelectedItems changed; the holder that changed them, or
  // null when no view did.
  HolderSignal MarkingChanged;
  HolderSignal DataSeriesChanged;
  // A view was activated, or null when one was deactivated.
  ViewSignal ViewActivated;
  Signal DatasetEdited;
  // The observation information of dataset n changed; -1 for all.
  DatasetSignal ObservationInfoChanged;

  // The process-wide hub; user-interface thread only.
  static ApplicationSignals& Instance();

  ApplicationSignals(const ApplicationSignals&) = delete;
  ApplicationSignals& operator=(const ApplicationSignals&) = delete;

private:
  ApplicationSignals() = default;
};

