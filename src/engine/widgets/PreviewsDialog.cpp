/*
 * Hosts effect pages next to a before-and-after preview and hands back the chosen effect and its
 * full-size result. current_ holds the settings being edited, and pages load from it and store
 * into it. working_ is the picture the effect applies to: the request's image, or the result of
 * earlier "Copy to source" steps. revision_ counts changes to working_, and full_ caches one
 * full-size result tagged with its effect and revision. Point effects preview synchronously on the
 * reduced picture, while others run on the worker. OK and "Copy to source" wait in pending_ for a
 * full result before perform() acts.
 */
#include "engine/widgets/PreviewsDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "engine/effects/ApplyEffect.h"
#include "engine/effects/EffectParams.h"
#include "engine/effects/OtherEffects.h"
#include "engine/widgets/EffectPage.h"
#include "engine/widgets/EffectPages.h"
#include "engine/widgets/PreviewImages.h"
#include "engine/widgets/PreviewPane.h"
#include "engine/widgets/PreviewWorker.h"

namespace lumo {
namespace {

// Waiting this long after the last resize step avoids recomputing the reductions while the user is
// still dragging.
constexpr int kSettleMs = 120;          // after the last resize step
constexpr QSize kUnshownBox(480, 360);  // the room assumed before the dialog is shown

QPushButton* button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  // With auto-default off, focusing a button does not make it the default, so Enter keeps going to
  // OK.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

PreviewsDialog::PreviewsDialog(Translate translate, AskColor askColor, QWidget* parent)
    : QDialog(parent),
      translate_(std::move(translate)),
      askColor_(std::move(askColor)),
      lstPages_(new QListWidget(this)),
      stkPages_(new QStackedWidget(this)),
      pane_(new PreviewPane(this)),
      chkLockPreview_(new QCheckBox(this)),
      btnPreview_(button(this, "btnPreview")),
      busy_(new QProgressBar(this)),
      lblStatus_(new QLabel(this)),
      btnReset_(button(this, "btnReset")),
      btnCopyToSource_(button(this, "btnCopyToSource")),
      btnOK_(button(this, "btnOK")),
      btnCancel_(button(this, "btnCancel")),
      worker_(new PreviewWorker(this)) {
  setObjectName(QStringLiteral("PreviewsDialog"));
  resize(1100, 760);
  lstPages_->setObjectName(QStringLiteral("lstPages"));
  lstPages_->setMaximumWidth(220);
  stkPages_->setObjectName(QStringLiteral("stkPages"));
  chkLockPreview_->setObjectName(QStringLiteral("chkLockPreview"));
  busy_->setObjectName(QStringLiteral("pbBusy"));
  // A range of 0..0 turns the bar into a busy indicator with no progress.
  busy_->setRange(0, 0);
  busy_->setTextVisible(false);
  busy_->setMaximumWidth(120);
  busy_->hide();
  lblStatus_->setObjectName(QStringLiteral("lblStatus"));
  btnOK_->setDefault(true);

  auto* previewRow = new QHBoxLayout;
  previewRow->addWidget(chkLockPreview_);
  previewRow->addWidget(btnPreview_);
  previewRow->addWidget(busy_);
  previewRow->addWidget(lblStatus_, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(pane_, 1);
  right->addLayout(previewRow);
  right->addWidget(stkPages_);
  auto* top = new QHBoxLayout;
  top->addWidget(lstPages_);
  top->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnReset_);
  buttons->addWidget(btnCopyToSource_);
  buttons->addStretch();
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnCancel_);
  auto* column = new QVBoxLayout(this);
  column->addLayout(top, 1);
  column->addLayout(buttons);

  boxTimer_.setSingleShot(true);
  boxTimer_.setInterval(kSettleMs);
  connect(&boxTimer_, &QTimer::timeout, this, [this] {
    // The reductions are recomputed only if the room actually changed after resizing settled.
    if (pane_->pictureBox() != box_) workingChanged();
  });
  connect(pane_, &PreviewPane::boxChanged, this, [this] { boxTimer_.start(); });
  connect(worker_, &PreviewWorker::finished, this, &PreviewsDialog::jobFinished);
  connect(lstPages_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Each list item holds its PreviewEffect kind in UserRole.
    if (row >= 0) showPage(PreviewEffect(lstPages_->item(row)->data(Qt::UserRole).toInt()));
  });
  connect(chkLockPreview_, &QCheckBox::toggled, this, [this](bool locked) {
    btnPreview_->setEnabled(!locked);
    // While checked, updatePreview runs on every change; unchecked, only the Preview button asks
    // for one.
    if (locked) updatePreview();
  });
  // asked = true makes the preview run even when the box is unchecked.
  connect(btnPreview_, &QPushButton::clicked, this, [this] { updatePreview(true); });
  connect(btnReset_, &QPushButton::clicked, this, &PreviewsDialog::resetClicked);
  connect(btnCopyToSource_, &QPushButton::clicked, this, &PreviewsDialog::copyToSourceClicked);
  connect(btnOK_, &QPushButton::clicked, this, &PreviewsDialog::accept);
  connect(btnCancel_, &QPushButton::clicked, this, &PreviewsDialog::reject);
}

PreviewsDialog::~PreviewsDialog() = default;

void PreviewsDialog::setRequest(PreviewsRequest request) {
  worker_->cancel();
  pending_ = Pending::None;
  setWaiting(false);
  request_ = std::move(request);
  // The mask is copied into a shared pointer so that worker jobs keep it alive on their own.
  // request_.selection is then pointed at that copy.
  selection_ = request_.selection ? std::make_shared<const SelectionMask>(*request_.selection) : nullptr;
  request_.selection = selection_.get();
  working_ = request_.image;
  // Bumping the revision makes every cached full result and any job under way stale.
  ++revision_;
  copied_ = {};
  full_.reset();
  accepted_ = false;
  effects_ = {};
  result_ = {};
  current_ = request_.start.value_or(ImageEffect());
  current_.enabled = true;
  lblStatus_->clear();

  buildPageList();
  retranslate();
  {
    const QSignalBlocker quiet(chkLockPreview_);
    // The box is set with its signals blocked so that it does not start a preview before the pages
    // are loaded.
    chkLockPreview_->setChecked(request_.options & prppDefaultLockPreview);
  }
  btnPreview_->setEnabled(!chkLockPreview_->isChecked());
  btnReset_->setVisible(request_.options & prppShowResetButton);
  btnCopyToSource_->setVisible(request_.showCopyToSource && !(request_.options & prppSingleEffectOnly));

  // Every page shows the starting settings, and writes them back whole, so that effect()
  // holds each value the page shows.
  for (PreviewEffect kind : shown_) pages_[kind]->load(current_);
  if (EffectPage* effects = page(PreviewEffect::peOtherEffects)) {
    // An out-of-range family falls back to 0.
    const int family = request_.initialOtherEffect >= 0 && request_.initialOtherEffect < kOtherEffectFamilyCount
                           ? request_.initialOtherEffect
                           : 0;
    static_cast<OtherEffectsPage*>(effects)->openFamily(current_, family, request_.start.has_value());
  }
  for (PreviewEffect kind : shown_) pages_[kind]->store(current_);
  showPage(initialPage());
  // If the dialog is hidden, showEvent does this once the room is known.
  if (isVisible()) workingChanged();
}

void PreviewsDialog::buildPageList() {
  shown_ = previewEffectPages(request_.pages);
  // Blocked so that clearing and refilling the list does not call showPage.
  const QSignalBlocker quiet(lstPages_);
  lstPages_->clear();
  for (PreviewEffect kind : shown_) {
    pageFor(kind);
    auto* item = new QListWidgetItem(lstPages_);
    item->setData(Qt::UserRole, int(kind));
  }
  lstPages_->setVisible(shown_.size() > 1);
}

EffectPage* PreviewsDialog::pageFor(PreviewEffect kind) {
  // Pages are created once per kind and kept in pages_ across requests. Only shown_ decides which
  // pages count.
  EffectPage*& page = pages_[kind];
  if (!page) {
    page = makeEffectPage(kind, askColor_, stkPages_);
    stkPages_->addWidget(page);
    connect(page, &EffectPage::changed, this, &PreviewsDialog::pageChanged);
  }
  return page;
}

EffectPage* PreviewsDialog::page(PreviewEffect kind) const {
  // A page created for an earlier request but not listed now is treated as absent.
  if (std::find(shown_.begin(), shown_.end(), kind) == shown_.end()) return nullptr;
  return pages_.at(kind);
}

PreviewEffect PreviewsDialog::initialPage() const {
  // In order of preference: the start effect's own page, the other-effects page when a family was
  // asked for, the last page used unless the options reset it, then the first listed page. peAll
  // is used when there is none.
  const auto shows = [this](PreviewEffect kind) { return page(kind) != nullptr; };
  if (request_.start && isEffectKind(request_.start->kind) && shows(PreviewEffect(request_.start->kind)))
    return PreviewEffect(request_.start->kind);
  if (request_.initialOtherEffect >= 0 && shows(PreviewEffect::peOtherEffects)) return PreviewEffect::peOtherEffects;
  if (!(request_.options & prppResetSelectedTab) && shows(lastPage_)) return lastPage_;
  return shown_.empty() ? PreviewEffect::peAll : shown_.front();
}

PreviewEffect PreviewsDialog::currentPage() const { return PreviewEffect(current_.kind); }

void PreviewsDialog::setCurrentPage(PreviewEffect kind) {
  if (page(kind)) showPage(kind);
}

void PreviewsDialog::showPage(PreviewEffect kind) {
  // The kind is recorded even when it has no page, so effect() reports it and previews then show
  // the unchanged picture.
  current_.kind = int(kind);
  EffectPage* shown = page(kind);
  if (!shown) return;
  lastPage_ = kind;
  stkPages_->setCurrentWidget(shown);
  {
    // Blocked so that selecting the row does not re-enter showPage through currentRowChanged.
    const QSignalBlocker quiet(lstPages_);
    for (int row = 0; row < lstPages_->count(); ++row)
      if (lstPages_->item(row)->data(Qt::UserRole).toInt() == int(kind)) lstPages_->setCurrentRow(row);
  }
  shown->load(current_);
  setWindowTitle(translated(translate_, effectKindTitle(int(kind))));
  lblStatus_->clear();
  updatePreview();
}

void PreviewsDialog::retranslate() {
  for (auto& [kind, page] : pages_) page->retranslate(translate_);
  for (int row = 0; row < lstPages_->count(); ++row)
    lstPages_->item(row)->setText(
        translated(translate_, effectKindTitle(lstPages_->item(row)->data(Qt::UserRole).toInt())));
  lstPages_->setAccessibleName(translated(translate_, QStringLiteral("Effects")));
  pane_->retranslate(translate_);
  chkLockPreview_->setText(translated(translate_, QStringLiteral("Lock preview")));
  btnPreview_->setText(translated(translate_, QStringLiteral("Preview")));
  btnReset_->setText(translated(translate_, QStringLiteral("Reset")));
  btnCopyToSource_->setText(translated(translate_, QStringLiteral("Copy to source")));
  btnOK_->setText(translated(translate_, QStringLiteral("OK")));
  btnCancel_->setText(translated(translate_, QStringLiteral("Cancel")));
  if (isEffectKind(current_.kind)) setWindowTitle(translated(translate_, effectKindTitle(current_.kind)));
}

ImageEffect PreviewsDialog::effect() const {
  ImageEffect e = current_;
  // Forces enabled on, so what is returned is always an active effect.
  e.enabled = true;
  return e;
}

void PreviewsDialog::pageChanged() {
  // Copies the visible page's settings into current_ before previewing them.
  pages_[currentPage()]->store(current_);
  lblStatus_->clear();
  updatePreview();
}

void PreviewsDialog::workingChanged() {
  // While hidden the dialog assumes kUnshownBox, because the pane has no real size yet.
  box_ = isVisible() ? pane_->pictureBox() : kUnshownBox;
  workingDisplay_ = reducedPicture(working_, box_);
  const QSize full(working_.width(), working_.height());
  selectionDisplay_.reset();
  if (selection_) selectionDisplay_ = reducedSelection(*selection_, full, QSize(workingDisplay_.width(), workingDisplay_.height()));
  pane_->setOriginal(workingDisplay_);
  for (PreviewEffect kind : shown_) pages_[kind]->setPicture(workingDisplay_, full);
  // The cached full result is kept and only reduced again for the new box.
  if (full_) full_->display = reducedPicture(full_->full, box_);
  updatePreview(true);
}

void PreviewsDialog::updatePreview(bool asked) {
  // Until the dialog is shown there is nothing to see, nor the room to reduce for; while
  // OK or "Copy to source" waits for its result, the job under way must go on.
  if (!isVisible() || pending_ != Pending::None || (!asked && !chkLockPreview_->isChecked())) return;
  const ImageEffect e = effect();
  // With no effect kind or no picture, the result shows the original unchanged.
  if (!isEffectKind(e.kind) || working_.isNull()) {
    pane_->setResult(workingDisplay_);
    return;
  }
  // A cached full result or a point effect needs no worker. The point effect is computed here on
  // the reduced picture and reduced selection.
  if (haveFullResult() || isPointEffect(e.kind)) {
    worker_->cancel();  // whatever it computes is stale now
    busy_->hide();
    pane_->setResult(haveFullResult()
                         ? full_->display
                         : applyEffect(e, workingDisplay_, selectionDisplay_ ? &*selectionDisplay_ : nullptr));
    return;
  }
  startJob();
}

void PreviewsDialog::startJob() {
  const ImageEffect e = effect();
  busy_->show();
  // The same effect on the same revision is already running, so the job is left alone and the busy
  // bar stays.
  if (worker_->busy() && jobEffect_ == e && jobRevision_ == revision_) return;  // under way already
  jobEffect_ = e;
  jobRevision_ = revision_;
  // The box is remembered so that jobFinished can tell whether the display copy still fits.
  jobBox_ = box_;
  worker_->start(e, working_, selection_, box_);
}

void PreviewsDialog::jobFinished(quint64, const PreviewOutcome& outcome) {
  busy_->hide();
  if (outcome.failed) {
    lblStatus_->setText(translated(translate_, QStringLiteral("The effect cannot be applied to this picture.")));
    pane_->setResult({});
    // The failure also ends any waiting OK or "Copy to source", and the controls are enabled
    // again.
    pending_ = Pending::None;
    setWaiting(false);
    return;
  }
  // The room may have changed while the job ran.
  full_ = FullResult{jobEffect_, jobRevision_, outcome.full,
                     jobBox_ == box_ ? outcome.display : reducedPicture(outcome.full, box_)};
  pane_->setResult(full_->display);
  // The pending action can use full_ directly, because the controls were disabled while it waited.
  if (pending_ != Pending::None) perform(pending_);
}

bool PreviewsDialog::haveFullResult() const {
  return full_ && full_->revision == revision_ && full_->effect == effect();
}

void PreviewsDialog::finish(Pending action) {
  if (pending_ != Pending::None) return;  // waiting for it already
  // With no effect or no picture, the working picture itself is the result, so the action goes
  // ahead at once.
  if (!isEffectKind(effect().kind) || working_.isNull()) full_ = FullResult{effect(), revision_, working_, workingDisplay_};
  if (haveFullResult()) return perform(action);
  pending_ = action;
  // Disables the controls so that the effect cannot change before the job's result arrives.
  setWaiting(true);
  startJob();
}

void PreviewsDialog::perform(Pending action) {
  pending_ = Pending::None;
  setWaiting(false);
  const ImageEffect e = effect();
  if (action == Pending::Accept) {
    // The accepted chain is every copied step followed by the current effect.
    effects_ = copied_;
    effects_.entries.push_back(e);
    result_ = full_->full;
    accepted_ = true;
    // Calls the base class directly, because this class's own done() would route back through
    // finish().
    QDialog::done(Accepted);
    return;
  }
  // "Copy to source" makes the result the new working picture, records the step, and resets the
  // page to its defaults for the next step.
  working_ = full_->full;
  ++revision_;
  copied_.entries.push_back(e);
  full_.reset();
  EffectPage* shown = pages_[currentPage()];
  shown->setDefaults(current_);
  shown->load(current_);
  shown->store(current_);
  workingChanged();
}

void PreviewsDialog::setWaiting(bool waiting) {
  // Every control except Cancel is disabled while waiting, so the user can still back out.
  for (QWidget* w : std::initializer_list<QWidget*>{lstPages_, stkPages_, chkLockPreview_, btnReset_, btnCopyToSource_, btnOK_})
    w->setEnabled(!waiting);
  btnPreview_->setEnabled(!waiting && !chkLockPreview_->isChecked());
  busy_->setVisible(waiting || worker_->busy());
}

void PreviewsDialog::resetClicked() {
  EffectPage* shown = page(currentPage());
  if (!shown) return;
  shown->setDefaults(current_);
  shown->load(current_);
  shown->store(current_);
  lblStatus_->clear();
  // A hard reset also throws away the "Copy to source" steps, but only if there are any.
  if ((request_.options & prppHardReset) && !copied_.entries.empty()) {
    working_ = request_.image;
    ++revision_;
    copied_ = {};
    full_.reset();
    workingChanged();
    return;
  }
  updatePreview();
}

void PreviewsDialog::copyToSourceClicked() { finish(Pending::CopyToSource); }

void PreviewsDialog::accept() { finish(Pending::Accept); }

void PreviewsDialog::done(int r) {
  // Any close with Accepted goes through finish, so it waits for a full result.
  if (r == Accepted && !accepted_) return finish(Pending::Accept);
  if (r != Accepted) {
    // Rejecting drops the job and any results, so the caller sees nothing accepted.
    worker_->cancel();
    pending_ = Pending::None;
    setWaiting(false);
    accepted_ = false;
    effects_ = {};
    result_ = {};
  }
  QDialog::done(r);
}

void PreviewsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The pane has its real size only once the dialog is shown, so the reductions are made here.
  workingChanged();
}

}  // namespace lumo
