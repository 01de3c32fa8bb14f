#pragma once
// The commands "Encrypt..." and "Decrypt...": the password through TFormEncrypt, then
// the colour bytes of layer 0 scrambled or restored as one history step.
#include <functional>

#include <QString>

#include "engine/pixels/Bitmap.h"

namespace lumo {

class TFormEncrypt;

// What the commands work on: the active version.
struct EncryptSubject {
  int layerCount = 1;
  // "Merge All Layers" (the layers command), run when the user agrees to it.
  std::function<void()> mergeAll;
  // Deselects all layers and makes layer 0 current.
  std::function<void()> selectBackground;
  // Layer 0's pixels as they are now.
  std::function<Bitmap()> picture;
  // Changes layer 0's pixels as one history step captioned `caption`: the window records
  // the step, runs `change` on the layer's bitmap, marks the version modified and
  // refreshes the view.
  std::function<void(const QString& caption, const std::function<void(Bitmap&)>& change)> changePixels;
};

// The question before encrypting a picture of several layers, which must be merged
// first: true when the user answers Yes.
bool AskMergeBeforeEncrypt();

// "Encrypt...": with several layers, the merge question (Cancel ends the command, Yes
// merges); then the password dialog with its warning, and on OK the step "Encrypt".
// Returns whether the pixels changed.
bool ActionEncryptExecute(TFormEncrypt& form, const EncryptSubject& subject);
// "Decrypt...": the password dialog without the warning, and on OK the step "Decrypt".
bool ActionDecryptExecute(TFormEncrypt& form, const EncryptSubject& subject);

}  // namespace lumo
