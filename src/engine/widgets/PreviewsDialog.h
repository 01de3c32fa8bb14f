#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QDialog>
#include <QTimer>

#include "engine/effects/EffectsList.h"
#include "engine/effects/ImageEffect.h"
#include "engine/pixels/Bitmap.h"
#include "engine/selection/SelectionMask.h"
#include "engine/widgets/WidgetSeams.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace lumo {

class EffectPage;
class PreviewPane;
class PreviewWorker;
struct PreviewOutcome;

// The dialog's options, as a set of bits.
enum PreviewsParam : unsigned {
  prppDefaultLockPreview = 1,  // "Lock preview" starts checked: the preview follows every change
  prppShowResetButton = 2,     // the "Reset" button is shown
  prppHardReset = 4,           // "Reset" also takes back what was copied to the source
  prppResetSelectedTab = 8,    // each request opens on its first page, not on the page last shown
  prppSingleEffectOnly = 16,   // one effect only: no "Copy to source"
};

struct PreviewsRequest {
  Bitmap image{};                            // what is previewed and would change (a layer, or merged selected layers)
  const SelectionMask* selection = nullptr;  // changes only within it; null: everywhere
  uint32_t pages = 1;                        // bit n = page n; bit 0 (peAll) = every page
  int initialOtherEffect = -1;               // entry 0-8 of the effects page (family) to open on; -1: none
  unsigned options = prppDefaultLockPreview | prppShowResetButton | prppHardReset;
  bool showCopyToSource = true;              // the button that copies the result into the source and goes on
  std::optional<ImageEffect> start{};        // the parameters to start from (a preset's own); none: defaults
};

// The previews dialog of the effects: one page a kind (the list "lstPages" when there is
// more than one), the picture before and after the effect, "Lock preview" with
// "Preview", "Reset", "Copy to source", "OK" and "Cancel". Effects that change each
// pixel alone are previewed at once on a copy reduced to the preview's size; the others
// are computed on the full picture by a background worker, whose stale results are
// dropped. OK waits for the full result of the current settings.
class PreviewsDialog : public QDialog {
  Q_OBJECT
 public:
  PreviewsDialog(Translate translate, AskColor askColor, QWidget* parent = nullptr);
  ~PreviewsDialog() override;

  // Before exec; translates the texts each time.
  void setRequest(PreviewsRequest request);
  // The current page's effect with its settings (after OK: the one confirmed).
  ImageEffect effect() const;
  // After OK: what was copied to the source, in order, then effect(). Applying it to the
  // request's image within its selection gives exactly result(). Empty otherwise.
  EffectsList effects() const { return effects_; }
  // After OK: the request's image with effects() applied; otherwise the image unchanged.
  Bitmap result() const { return accepted_ ? result_ : request_.image; }

  // Test access.
  std::vector<PreviewEffect> shownPages() const { return shown_; }
  EffectPage* page(PreviewEffect kind) const;  // nullptr unless shown
  PreviewEffect currentPage() const;
  void setCurrentPage(PreviewEffect kind);
  PreviewPane* preview() const { return pane_; }
  PreviewWorker* worker() const { return worker_; }
  // The working picture: the request's image with what was copied to the source.
  const Bitmap& workingImage() const { return working_; }

 public slots:
  void accept() override;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  enum class Pending { None, Accept, CopyToSource };
  // The full result of the current settings, once computed.
  struct FullResult {
    ImageEffect effect;
    quint64 revision = 0;
    Bitmap full, display;
  };

  void retranslate();
  void buildPageList();
  PreviewEffect initialPage() const;
  EffectPage* pageFor(PreviewEffect kind);
  void showPage(PreviewEffect kind);
  void pageChanged();
  // The working picture changed (or the room for it): new reduced copies.
  void workingChanged();
  void updatePreview(bool asked = false);
  void startJob();
  void jobFinished(quint64 job, const PreviewOutcome& outcome);
  bool haveFullResult() const;
  void finish(Pending action);
  void perform(Pending action);
  void setWaiting(bool waiting);
  void resetClicked();
  void copyToSourceClicked();

  Translate translate_;
  AskColor askColor_;
  PreviewsRequest request_;
  std::shared_ptr<const SelectionMask> selection_;
  std::vector<PreviewEffect> shown_;
  std::map<PreviewEffect, EffectPage*> pages_;
  PreviewEffect lastPage_ = PreviewEffect::peAll;  // none yet

  ImageEffect current_;  // the settings of every page; its kind is the current page
  Bitmap working_;
  quint64 revision_ = 0;  // of the working picture
  EffectsList copied_;
  Bitmap workingDisplay_;
  std::optional<SelectionMask> selectionDisplay_;
  std::optional<FullResult> full_;
  ImageEffect jobEffect_;
  quint64 jobRevision_ = 0;
  QSize jobBox_;
  Pending pending_ = Pending::None;

  bool accepted_ = false;
  EffectsList effects_;
  Bitmap result_;

  QListWidget* lstPages_;
  QStackedWidget* stkPages_;
  PreviewPane* pane_;
  QCheckBox* chkLockPreview_;
  QPushButton* btnPreview_;
  QProgressBar* busy_;
  QLabel* lblStatus_;
  QPushButton* btnReset_;
  QPushButton* btnCopyToSource_;
  QPushButton* btnOK_;
  QPushButton* btnCancel_;
  PreviewWorker* worker_;
  QTimer boxTimer_;  // the room for the preview settles after a resize
  QSize box_;
};

}  // namespace lumo
