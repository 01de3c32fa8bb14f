// An adjustment command on a 24-megapixel layer through the real window: the window is
// refreshed once, after the change, and the command costs little beyond the effect
// itself (the same effect applied directly, in the same run).
#include <QApplication>
#include <QDoubleSpinBox>
#include <chrono>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "BenchWindow.h"
#include "app/LumoraMainForm.h"
#include "core/MainActions.h"
#include "core/Prompter.h"
#include "document/Document.h"
#include "engine/widgets/EffectPage.h"
#include "engine/widgets/ParamControls.h"
#include "engine/widgets/PreviewsDialog.h"

using namespace lumo;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// Accepts the previews dialog with the contrast raised, as a user would.
class AcceptingPrompter : public Prompter {
 public:
  // Only a previews dialog is accepted, any other is rejected. The spin box is set to 40 only if
  // the contrast page has a number control of that name. After accept(), events are processed in
  // 20 ms slices until the dialog is hidden, so it has closed before the command goes on.
  int execDialog(QDialog& shown) override {
    auto* dialog = dynamic_cast<PreviewsDialog*>(&shown);
    if (!dialog) return QDialog::Rejected;
    dialog->show();
    if (auto* contrast = dynamic_cast<NumberControl*>(dialog->page(PreviewEffect::peContrast)->control("CONTRAST_CONTRAST")))
      contrast->spinBox()->setValue(40);
    dialog->accept();
    while (dialog->isVisible()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The base class's result, which accept() has just set.
    return dialog->QDialog::result();
  }
};

// Wall-clock seconds of a single call: the command runs once, so that the refresh count belongs to
// one change.
double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  bench::useOffscreenUnlessSet();
  QApplication app(argc, argv);
  bench::BenchWindow shown(app);
  LumoraMainForm& window = shown.window();
  AcceptingPrompter prompter;
  // The command's dialog now goes through the prompter above; it is removed again before the
  // prompter goes out of scope.
  setPrompter(&prompter);

  Version photo;
  photo.VersionName = "Original";
  auto background = std::make_unique<ImageLayer>();
  background->bitmap = bench::benchPhoto(kWidth, kHeight, 1);
  background->setRect(QRectF(0, 0, kWidth, kHeight));
  photo.Layers.add(std::move(background));
  photo.Layers.selectOnly(0);
  std::vector<Version> versions;
  versions.push_back(std::move(photo));
  window.openDocument("photo", std::move(versions));
  // Lets the refreshes of opening the document finish, so they stay out of the count taken below.
  QApplication::processEvents();

  ImageEffect contrast(PreviewEffect::peContrast);
  // The same value the prompter puts in the spin box, so the direct run and the command do the
  // same work.
  contrast.setInteger("CONTRAST_CONTRAST", 40);
  const Bitmap& pixels = static_cast<const ImageLayer&>(window.activeVersion()->layers().at(0)).bitmap;
  // The fastest of three direct runs on the layer's own pixels is the baseline the command is
  // divided by.
  const double direct = bench::fastestSeconds(3, [&] { (void)EffectsList{{contrast}}.apply(pixels); });

  const int before = window.refreshCount();
  const double command = seconds([&] { window.actions().action("ActionAdjustContrastBrightness")->trigger(); });
  const int refreshes = window.refreshCount() - before;
  bench::report("edit_adjustment_24mp_window_refreshes", refreshes, "refreshes", "==", 1);
  bench::report("edit_adjustment_24mp_ms", command * 1e3, "ms", ">", 0);
  // Reported with no target.
  bench::report("edit_adjustment_24mp_vs_effect_alone", command / direct, "x", "report", 0);
  setPrompter(nullptr);
  // Only the refresh count decides the exit status.
  return refreshes == 1 ? 0 : 1;
}
