/*
 * Owns one instance of each form of the program through unique_ptr members, built from a
 * SettingsStore. Because the form classes are only forward-declared here, the destructor is
 * declared rather than defined inline. The unique_ptrs can then be destroyed where the types are
 * complete.
 */
#pragma once
// The forms of the program, each created once at start in this order; the first is the
// main window. Later forms join the list as they are built.
#include <memory>

namespace lumo {

class LumoraMainForm;
class SettingsStore;
class TFormCullAndOpenDialog;
class TfrmBatchConverter;
class TabsList;
class TFormNewImage;
class TFormCompare;
class TFormImageInfo;
class TFormEncrypt;
class TFormPresetEditor;
class TFormPresetSelection;
class TFormRAWImport;
class TFormToolSizeAdjustment;
class TFormTrackBar;
class TfrmResize;
class TFormRGBChannels;
class TFormFillSelection;
class TFormSelectionBorder;
class TfrmAboutBox;
class TfrmChangePosition;

struct Forms {
  explicit Forms(SettingsStore& store);
  // Defined out of line so each unique_ptr's deleter sees a complete form class. After its body
  // runs, members are destroyed in reverse declaration order, which makes mainForm the last.
  ~Forms();
  // Declared first, so unless the destructor body resets it earlier, it is destroyed after every
  // other form.
  std::unique_ptr<LumoraMainForm> mainForm;
  std::unique_ptr<TfrmAboutBox> frmAboutBox;
  std::unique_ptr<TFormNewImage> FormNewImage;
  std::unique_ptr<TFormCompare> FormCompare;
  std::unique_ptr<TFormImageInfo> FormImageInfo;
  std::unique_ptr<TfrmBatchConverter> frmBatchConverter;
  std::unique_ptr<TFormEncrypt> FormEncrypt;
  std::unique_ptr<TfrmResize> frmResize;
  std::unique_ptr<TFormTrackBar> FormTrackBar;
  std::unique_ptr<TFormToolSizeAdjustment> FormToolSizeAdjustment;
  std::unique_ptr<TFormRGBChannels> FormRGBChannels;
  std::unique_ptr<TFormFillSelection> FormFillSelection;
  std::unique_ptr<TFormSelectionBorder> FormSelectionBorder;
  std::unique_ptr<TFormPresetEditor> FormPresetEditor;
  std::unique_ptr<TFormPresetSelection> FormPresetSelection;
  std::unique_ptr<TFormCullAndOpenDialog> FormCullAndOpenDialog;
  std::unique_ptr<TFormRAWImport> FormRAWImport;
  std::unique_ptr<TabsList> frmTabsList;
  std::unique_ptr<TfrmChangePosition> frmChangePosition;
};

}  // namespace lumo
