#pragma once
// The "Layers" page of the right-hand panel: the layer list of the active version, the
// opacity row, the blend list and lock button (or, for the background, "Convert to
// Layer"), and the buttons that add, remove, group, ungroup and duplicate layers. The
// page keeps no state of its own: it shows the active version and refreshes after every
// change of it.
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace lumo {

class LayerListModel;
class LayerStack;
class LayerListView;
class NumericEdit;
class VersionView;
class Workspace;

class LayersPanel : public QObject {
  Q_OBJECT
 public:
  LayersPanel(Workspace& workspace, QWidget* page);

  LayerListView* list() const { return ImageEnLayerMView1; }
  LayerListModel* model() const { return model_; }

  // The seams of the window.
  void UpdateOperationAndOpacityControls();
  void AttachLayersList(QWidget* view);

  void cmbOperationChange(int index);
  void edOpacityChange();
  void btnLockClick();
  void translate();

 signals:
  // The buttons that run commands of the Layer and Image menus.
  void btnLayerAddClick();
  void btnLayerRemoveClick();
  void btnLayerGroupClick();
  void btnLayerUngroupClick();
  void btnLayerDuplicateClick();
  void btnConvertBackgroundToLayerClick();

 private:
  void build(QWidget* page);
  void toggleVisibility(int layer);
  void selectFromList(const std::vector<int>& layers, int current);
  void moveFromList(int from, int to);
  void showLock(bool locked);

  Workspace& workspace_;
  LayerListModel* model_ = nullptr;
  LayerListView* ImageEnLayerMView1 = nullptr;
  QPointer<VersionView> attached_;
  QLabel* lbOpacity = nullptr;
  NumericEdit* edOpacity = nullptr;
  QToolButton* SpeedButton56 = nullptr;
  QStackedWidget* CardPanel1 = nullptr;
  QWidget* CardLayerOperationAndLock = nullptr;
  QWidget* CardConvertBackgroundToLayer = nullptr;
  QComboBox* cmbOperation = nullptr;
  QToolButton* btnLock = nullptr;
  QToolButton* btnConvertBackgroundToLayer = nullptr;
  QToolButton* btnLayerAdd = nullptr;
  QToolButton* btnLayerRemove = nullptr;
  QToolButton* btnLayerUngroup = nullptr;
  QToolButton* btnLayerGroup = nullptr;
  QToolButton* btnLayerDuplicate = nullptr;
  bool lockShowsLock_ = true;  // the button shows "Lock" (it locks)
};

// Records an "Edit Layer Properties" step of `layers` of the active version, merged with
// the run of such edits before it, while `edit` changes them.
void editLayerProperties(Workspace& workspace, const std::vector<int>& layers, const std::function<void(LayerStack&)>& edit);

}  // namespace lumo
