/*
 * Declares a label collection and the label objects it hands out. A label keeps its text area
 * handle and both names in a shared record, so a name set through one clone is read back by the
 * others, while the symbol-colour flag belongs to the single label object. Border, interior and
 * font are wrappers owned by the label object that carry only the bare handle. The collection
 * holds its labels in a vector and keeps the default label apart, with a flag that tells whether
 * one is set.
 */
#pragma once
// Chart labels over the 2D control's text areas: one text area per label,
// shared by every clone of the label and destroyed with the last one.
#include <memory>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChartParts.h"
#include "plot/chart/xrt2d/XrtFont.h"

// The part of a label every clone shares.
struct XrtLabelRecord {
  // Handle 0 stands for "no text area": labels on such a record answer false from IsValid.
  explicit XrtLabelRecord(int area) : textArea(area) {}
  // Runs when the last shared_ptr goes, so a label still held elsewhere keeps the record after the
  // collection has dropped it.
  ~XrtLabelRecord();
  // A copied record would put one handle under two destructors.
  XrtLabelRecord(const XrtLabelRecord&) = delete;
  XrtLabelRecord& operator=(const XrtLabelRecord&) = delete;
  int textArea;
  CString name, uniqueName;
};

// Border type and width of a text area.
class XrtLabelBorder : public Border {
public:
  explicit XrtLabelBorder(int area) : m_area(area) {}
  void CopyFrom(const Border& other) override;
  int GetBorderType() const override;
  int GetBorderWidth() const override;
  void SetBorderType(int type) override;
  void SetBorderWidth(int width) override;

private:
  // A plain handle that does not keep the text area alive; the label's record does that.
  int m_area;
};

// Background and text colours of a text area.
class XrtLabelInterior : public Interior {
public:
  explicit XrtLabelInterior(int area) : m_area(area) {}
  void CopyFrom(const Interior& other) override;
  COLORREF GetBackgroundColor() const override;
  COLORREF GetForegroundColor() const override;
  // The image comes from the DummyInterior member; the text area is not asked.
  Image& GetImage() override { return m_image.GetImage(); }
  void SetBackgroundColor(COLORREF color) override;
  void SetForegroundColor(COLORREF color) override;

private:
  int m_area;
  DummyInterior m_image;
};

class XrtChart2DLabel : public Chart2DLabel::Chart2DLabelImp {
public:
  XrtChart2DLabel(int chart, int textArea, bool useSymbolColor);
  // Joins an existing record instead of starting from a bare handle, so text area and names are
  // shared with its other holders.
  XrtChart2DLabel(int chart, std::shared_ptr<XrtLabelRecord> record, bool useSymbolColor);

  RECT* GetRect(RECT* out) override;
  bool IsVisible() override;
  void SetVisible(bool visible) override;
  XrtChart2DLabel* Clone() const override;
  void AttachPixel(int x, int y) override;
  void AttachCoord(double x, double y) override;
  // set and point from 1; group 1 or 2.
  void AttachDataIndex(int set, int point, int group) override;
  int GetAdjust() const override;
  void GetAttachDataIndex(int* set, int* point) const override;
  int GetAttachType() const override;
  void GetAttachPixel(int* x, int* y) const override;
  void GetLabelAttachment() override;
  using Chart2DLabelImp::GetBorder;
  Border& GetBorder() override;
  using Chart2DLabelImp::GetFont;
  Font& GetFont() override;
  using Chart2DLabelImp::GetInterior;
  Interior& GetInterior() override;
  CString GetName() const override { return m_record->name; }
  CString GetText() const override;
  CString GetUniqueName() const override { return m_record->uniqueName; }
  bool IsConnected() const override;
  // Tests the stored handle only; the control is not asked.
  bool IsValid() const override { return m_record->textArea != 0; }
  void SetAdjust(int adjust) override;
  void SetAttachType(int type) override;
  // Null is stored as an empty name, and the change shows in each label that shares the record.
  void SetName(const char* name) override { m_record->name = name ? name : ""; }
  // Cut at the control's 100 lines.
  void SetText(const char* text) override;
  void SetConnected(bool connected) override;
  void SetUniqueName(const char* name) override { m_record->uniqueName = name ? name : ""; }
  // Ignored, in step with the collection, whose GetRepaint answers true whatever was set.
  void SetRepaint(bool) override {}
  void CopyFrom(const Chart2DLabel& other) override;
  int GetAnchor() const override;
  int GetOffset() const override;
  int GetRotation() const override;
  SIZE* GetSize(SIZE* out) const override;
  float* GetAttachCoord(float* x, float* y) const override;
  void SetAnchor(int anchor) override;
  void SetOffset(int offset) override;
  void SetRotation(int rotation) override;
  void SetSize(const SIZE& size) override;
  bool GetUseSymbolColor() const override { return m_useSymbolColor; }

  int TextArea() const { return m_record->textArea; }

private:
  int GetInt(int id) const;
  void SetInt(int id, int value);

  int m_chart;
  // Must never be null: the inline getters dereference it without a check.
  std::shared_ptr<XrtLabelRecord> m_record;
  bool m_useSymbolColor;
  // The wrappers are declared after m_record and so are destroyed before it, while the record they
  // depend on still exists.
  std::unique_ptr<XrtLabelBorder> m_border;
  std::unique_ptr<XrtLabelInterior> m_interior;
  // The text area's font, which every wrapper on the label shares.
  std::unique_ptr<Xrt2DFont> m_font;
};

class XrtChartLabels : public ChartLabels {
public:
  explicit XrtChartLabels(int chart);
  ~XrtChartLabels() override;
  XrtChartLabels(const XrtChartLabels&) = delete;
  XrtChartLabels& operator=(const XrtChartLabels&) = delete;

  void CopyFrom(const ChartLabels& other) override;
  // Names are not checked for uniqueness; flag applies the default label.
  Chart2DLabel AddLabel(const char* name, bool flag) override;
  // Counts m_labels only; the default label sits in its own member.
  int GetNumLabels() const override { return static_cast<int>(m_labels.size()); }
  bool HasLabel(const char* name) const override;
  // Without a default label: a null label (HasDefaultLabel tells).
  Chart2DLabel& GetDefaultLabel() override { return m_defaultWrapper; }
  bool GetLabel(int index, Chart2DLabel* out) override;
  int FindLabel(const char* name, Chart2DLabel* out) override;
  bool FindLabel(ChartLabelFinder& finder, Chart2DLabel* out) override;
  void ForEach(ChartLabelFunctor& functor) override;
  bool HasDefaultLabel() const override { return m_hasDefault; }
  bool GetRepaint() const override { return true; }
  void RemoveLabel(int index) override;
  bool RemoveLabel(const char* name) override;
  // Gives up the collection's share of each label and leaves the default label and its flag as
  // they are.
  void RemoveAll() override { m_labels.clear(); }
  void RemoveIf(ChartLabelFinder& finder) override;
  void RemoveDataPointLabels() override;
  void RemoveLabelsOfSetsAbove(int set) override;
  void SetDefaultLabel(const Chart2DLabel& label) override;
  void ApplyDefaultLabel(Chart2DLabel& label) const override;
  void SetRepaint(bool) override {}
  bool GetUseSymbolColor() const override { return m_useSymbolColor; }
  // Changes the collection's flag only; labels already made keep the value they hold themselves.
  void SetUseSymbolColor(bool use) override { m_useSymbolColor = use; }

private:
  int m_chart;
  std::vector<std::shared_ptr<Chart2DLabel>> m_labels;
  Chart2DLabel m_defaultWrapper;
  bool m_hasDefault = false;
  bool m_useSymbolColor = false;
};
