/*
 * Binds the image-information, hidden-text, encrypt and decrypt actions to handlers that act on
 * the workspace's active version, and each handler does nothing when there is none. The dialogs
 * never receive the VersionModel itself. They get callbacks that read the background layer's
 * pixels, change them as one history step, merge all layers, select the background, or mark the
 * version modified. The information and hidden-text commands select the background layer before
 * opening their dialog.
 */
#include "dialogs/InfoCommands.h"

#include "core/Forms.h"
#include "core/MainActions.h"
#include "core/Prompter.h"
#include "core/Workspace.h"
#include "dialogs/EncryptCommand.h"
#include "dialogs/EncryptForm.h"
#include "dialogs/HiddenTextForm.h"
#include "dialogs/ImageInfoForm.h"
#include "document/Document.h"
#include "engine/render/FlattenedCopy.h"
#include "engine/render/LayerMerge.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

// Every layer deselected, layer 0 current: the information is the background's.
void selectBackground(VersionModel& version) {
  version.layers().deselectAll();
  // Index 0 is made current only when there are layers, so an empty stack is left with nothing
  // current.
  if (!version.layers().isEmpty()) version.layers().setCurrentIndex(0);
}

// Layer 0's pixels, changed as one step.
void changeBackgroundPixels(VersionModel& version, const QString& caption, const std::function<void(Bitmap&)>& change) {
  auto* background = version.layers().background();
  // Without a background layer, no history step is begun.
  if (!background) return;
  // The change is wrapped in one transaction over layer 0, and the Changed flag is set before the
  // commit.
  History::Transaction step = version.begin(caption, StepKind::LayerPixels, {0});
  change(background->bitmap);
  background->Changed = true;
  step.commit();
}

Bitmap backgroundPixels(const VersionModel& version) {
  const ImageLayer* background = version.layers().background();
  // Without a background layer, an empty Bitmap is returned.
  return background ? background->bitmap : Bitmap();
}

}  // namespace

InfoCommands::InfoCommands(Workspace& workspace, QObject* parent) : QObject(parent), workspace_(workspace) {
  setObjectName("InfoCommands");
}

void InfoCommands::bindActions(MainActions& actions) {
  actions.setHandler("ActionGeneralEXIFIPTCInfo", [this] { ActionGeneralEXIFIPTCInfoExecute(); });
  actions.setHandler("ActionHiddenText", [this] { ActionHiddenTextExecute(); });
  // The password dialog's commands; the submenu's own command does nothing.
  const auto subject = [this](VersionModel& version) {
    // A fresh subject is built on each command, with callbacks that capture the version by
    // reference, so they are only usable while that version exists.
    EncryptSubject s;
    // The layer count is taken when the subject is built and is not refreshed after a merge.
    s.layerCount = version.layers().count();
    s.mergeAll = [&version] {
      // Merging every layer is recorded as one Stack step that a single undo reverses.
      History::Transaction step = version.begin(TranslateText("Merge All"), StepKind::Stack);
      mergeAllLayers(version.layers());
      step.commit();
    };
    s.selectBackground = [&version] { selectBackground(version); };
    s.picture = [&version] { return backgroundPixels(version); };
    s.changePixels = [&version](const QString& caption, const std::function<void(Bitmap&)>& change) {
      changeBackgroundPixels(version, caption, change);
    };
    return s;
  };
  actions.setHandler("ActionEncrypt", [this, subject] {
    // The shared FormEncrypt serves both encrypt and decrypt; only the subject built here differs
    // between the two commands.
    if (VersionModel* version = workspace_.activeVersion())
      lumo::ActionEncryptExecute(*workspace_.forms().FormEncrypt, subject(*version));
  });
  actions.setHandler("ActionDecrypt", [this, subject] {
    if (VersionModel* version = workspace_.activeVersion())
      lumo::ActionDecryptExecute(*workspace_.forms().FormEncrypt, subject(*version));
  });
}

void InfoCommands::ActionGeneralEXIFIPTCInfoExecute() {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  selectBackground(*version);
  TFormImageInfo& form = *workspace_.forms().FormImageInfo;
  // The form is reused between showings, so the subject is set again each time. The colour count
  // passes the version's revision and a way to make a flattened copy to the version's colour-count
  // cache.
  form.setSubject({&version->version().IO, version->document()->TheFileName(),
                   [version] {
                     return version->colorCount().count(version->revision(),
                                                        [version] { return flattenedCopy(version->layers()); });
                   },
                   [this, version] {
                     // A Write marks the version modified and refreshes the active tab and the
                     // Rewrite menu item.
                     version->setModified(true);
                     workspace_.UpdateActiveTabAndRewriteMenuItem();
                   }});
  prompter().execDialog(form);
}

void InfoCommands::ActionHiddenTextExecute() {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  selectBackground(*version);
  // The hidden-text form lives on the stack, parented to the main window, and is destroyed when
  // the command returns after the dialog closes.
  TfrmHiddenText form({[version] { return backgroundPixels(*version); },
                       [version](const QString& caption, const std::function<void(Bitmap&)>& change) {
                         changeBackgroundPixels(*version, caption, change);
                       }},
                      workspace_.window());
  prompter().execDialog(form);
}

}  // namespace lumo
