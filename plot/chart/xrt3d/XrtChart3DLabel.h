#pragma once
// Free text labels of the 3D chart: each label is a text area of the 3D
// control. Every label object made on one text area shares one record (the
// text handle and the names); the last object to go destroys the text area,
// so a clone handed out by the list keeps its label alive after the list
// has dropped it.
#include <memory>
#include <vector>

#include "plot/chart/DummyChart3D.h"
#include "plot/chart/DummyChartParts.h"
#include "plot/chart/xrt3d/Xrt3DFont.h"

struct Xrt3DTextRecord;

// The picture of a text area: its layout (20485) and file (5381).
class Xrt3DLabelImage : public Image {
public:
  explicit Xrt3DLabelImage(int text) : m_text(text) {}
  void SetFile(const char* path) override;
  int GetLayout() override;
  void SetLayout(int layout) override;
  bool HasImage() override { return false; }

private:
  int m_text;
};

// The colours of a text area (background 527, foreground 528), so that
// every label object on the area sees the same ones; its picture is made
// on first request.
class Xrt3DLabelInterior : public Interior {
public:
  explicit Xrt3DLabelInterior(int text) : m_text(text) {}
  void CopyFrom(const Interior& other) override;
  COLORREF GetBackgroundColor() const override;
  COLORREF GetForegroundColor() const override;
  Image& GetImage() override;
  void SetBackgroundColor(COLORREF color) override;
  void SetForegroundColor(COLORREF color) override;

private:
  int m_text;
  std::unique_ptr<Xrt3DLabelImage> m_image;
};

// The border of a text area (type 17925, width 1039).
class Xrt3DLabelBorder : public Border {
public:
  explicit Xrt3DLabelBorder(int text) : m_text(text) {}
  void CopyFrom(const Border& other) override;
  int GetBorderType() const override;
  int GetBorderWidth() const override;
  void SetBorderType(int type) override;
  void SetBorderWidth(int width) override;

private:
  int m_text;
};

class XrtChart3DLabel : public Chart3DLabel::Chart3DLabelImp {
public:
  // A label on a new text area (the record starts with empty names).
  XrtChart3DLabel(int chart, int text);
  // Another label object on the same text area.
  explicit XrtChart3DLabel(std::shared_ptr<Xrt3DTextRecord> record);
  ~XrtChart3DLabel() override;

  int TextHandle() const;
  // How many label objects share this text area.
  long UseCount() const;

  RECT* GetRect(RECT* out) override;
  bool IsVisible() override;
  void SetVisible(bool visible) override;
  XrtChart3DLabel* Clone() const override;
  void AttachPixel(int x, int y) override;
  // A 2D coordinate pair lies on the floor of the cube (z = 0).
  void AttachCoord(double x, double y) override { AttachCoord3D(x, y, 0); }
  void AttachDataIndex(int set, int point, int group) override;
  int GetAdjust() const override;
  void GetAttachDataIndex(int* set, int* point) const override;
  int GetAttachType() const override;
  void GetAttachPixel(int* x, int* y) const override;
  void GetLabelAttachment() override;
  using Chart3DLabelImp::GetBorder;
  Border& GetBorder() override;
  using Chart3DLabelImp::GetFont;
  Font& GetFont() override;
  using Chart3DLabelImp::GetInterior;
  Interior& GetInterior() override;
  CString GetName() const override;
  CString GetText() const override;
  CString GetUniqueName() const override;
  bool IsConnected() const override;
  bool IsValid() const override { return true; }
  void SetAdjust(int adjust) override;
  void SetAttachType(int type) override;
  void SetName(const char* name) override;
  // At most 100 lines reach the control; the whole text is kept.
  void SetText(const char* text) override;
  void SetConnected(bool connected) override;
  void SetUniqueName(const char* name) override;
  void SetRepaint(bool) override {}
  void CopyFrom(const Chart3DLabel& other) override;
  void GetAttachGridPoint(int* row, int* column) const override;
  void GetAttachCoord3D(double* x, double* y, double* z) const override;
  void AttachCoord3D(double x, double y, double z) override;
  void AttachGridPoint(int row, int column) override;
  POINT* GetOffset(POINT* out) const override;
  void SetOffset(const POINT& offset) override;
  int GetTextOrientation() const override;
  void SetTextOrientation(int orientation) override;
  int GetFont3DSize() const override;
  void SetFont3DSize(int size) override;
  int GetFont3DType() const override;
  void SetFont3DType(int type) override;

private:
  int Int(int id) const;
  double Double(int id) const;
  void SetInt(int id, int value);
  void SetDouble(int id, double value);
  std::shared_ptr<Xrt3DTextRecord> m_record;
  // Made on first request; they read and write the text area itself.
  std::unique_ptr<Xrt3DLabelBorder> m_border;
  std::unique_ptr<Xrt3DLabelFont> m_font;
  std::unique_ptr<Xrt3DLabelInterior> m_interior;
};

class XrtChart3DLabels : public Chart3DLabels {
public:
  explicit XrtChart3DLabels(int chart);
  ~XrtChart3DLabels() override;

  void CopyFrom(const Chart3DLabels& other) override;
  Chart3DLabel AddLabel() override { return AddLabel(""); }
  // A new text area under the given name (names need not be unique).
  Chart3DLabel AddLabel(const char* name);
  int GetNumLabels() const override { return static_cast<int>(m_labels.size()); }
  bool FindLabel(Chart3DLabelFinder& finder, Chart3DLabel* out) override;
  bool FindLabel(const char* name, Chart3DLabel* out) override { return Find(name, out) != 0; }
  // The position (from 1) of the first label of that exact name, or 0;
  // out is left alone when there is none.
  int Find(const char* name, Chart3DLabel* out) const;
  void ForEach(Chart3DLabelFunctor& functor) override;
  // Keeps the labels the filter answers true for.
  void RemoveIf(Chart3DLabelFilter& filter) override;
  // Position from 1; out of range does nothing.
  void RemoveLabel(int position) override;
  bool RemoveLabel(const char* name) override;
  void RemoveAll() override { m_labels.clear(); }
  bool GetRepaint() const override { return true; }
  void SetRepaint(bool) override {}
  bool HasDefaultLabel() const override { return m_hasDefault; }
  void SetDefaultLabel(const Chart3DLabel& label) override;
  void ApplyDefaultLabel(Chart3DLabel& label) const override;
  Chart3DLabel& GetDefaultLabel() override { return m_default; }
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return m_enabled; }

private:
  int m_chart;
  bool m_enabled = true;
  bool m_hasDefault = false;
  Chart3DLabel m_default;
  std::vector<Chart3DLabel> m_labels;
};
