#pragma once
// The update rules of the ribbon's plot commands: what the open project
// and its active model allow, read afresh on every idle pass (the ribbon's
// state is never pushed). Each rule sets the enabled state and, where the
// rule says so, the visibility of the control it updates.
class CCmdUI;

// Scores, Scores 3D, Loadings 3D, Loadings Bi Plot and Loadings: a project
// with an active model of at least 2 components.
void UpdateTwoComponentPlot(CCmdUI* ui);
// Hotelling's T2 Range: an active model of at least 1 component that is not
// an O2PLS model (raw type).
void UpdateHotellingRange(CCmdUI* ui);
// S-Plot: with an active model enabled and shown exactly for OPLS and O2PLS
// (an OPLS-DA model reports 88); without one disabled, visibility kept.
void UpdateSPlot(CCmdUI* ui);
// With an active model: shown exactly when the model has a Y variable;
// without one unchanged. Visibility only.
void UpdateVisibleWhenModelHasY(CCmdUI* ui);
// The plots of a model with Y (VIP, Coefficients, Observed vs. Predicted):
// shown as UpdateVisibleWhenModelHasY says, enabled with an active model.
void UpdateYPlot(CCmdUI* ui);
// Raw and Filtered Spectrum: shown exactly when a project is open.
void UpdateSpectrumPlot(CCmdUI* ui);
