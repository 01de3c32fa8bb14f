/*
 * Runs "Encrypt..." and "Decrypt...". Both make layer 0 current, prepare the shared password form
 * and then go through scramble. scramble refuses pixel formats the encryption cannot handle, shows
 * the dialog, and on OK turns the password into a key and applies it as one captioned history
 * step. Encrypting first asks to merge several layers and merges them on Yes.
 */
#include "dialogs/EncryptCommand.h"

#include "core/Prompter.h"
#include "dialogs/EncryptForm.h"
#include "engine/effects/PixelEncryption.h"
#include "settings/Translation.h"

namespace lumo {

namespace {

// The password dialog, then the change; `caption` names the step.
bool scramble(TFormEncrypt& form, const EncryptSubject& subject, const QString& caption) {
  // The format check runs before the dialog, so no password is asked for when it could not be
  // used.
  if (!canEncryptPixels(subject.picture().format())) {
    ShowTranslatedMessage(TranslateText("The colors of this image cannot be encrypted. Convert it to RGB colors first."),
                          MessageKind::Warning, mbOK);
    return false;
  }
  prompter().execDialog(form);
  // Tag is 1 only when OK closed the dialog with a non-blank password; Cancel or the close box
  // leaves it at 0.
  if (form.Tag != 1) return false;
  const TeaKey key = teaKeyOfPassword(form.takePassword());
  // Decrypting runs this same encryptPixels call with the key derived from the password; only the
  // caption differs.
  subject.changePixels(caption, [key](Bitmap& layer) { encryptPixels(layer, key); });
  return true;
}

}  // namespace

bool AskMergeBeforeEncrypt() {
  const QString text = TranslateText("Before to encrypt the image, all the layers must be merged.") + "\r\n" +
                       TranslateText("After encryption, do not add new layers anymore.") + "\r\n" +
                       TranslateText("Do you want to continue and merge all layers?");
  return ShowTranslatedMessage(text, MessageKind::Confirmation, mbYes | mbCancel) == mbYes;
}

bool ActionEncryptExecute(TFormEncrypt& form, const EncryptSubject& subject) {
  // A single layer skips the question, and Cancel returns false before anything is changed.
  if (subject.layerCount > 1) {
    if (!AskMergeBeforeEncrypt()) return false;
    subject.mergeAll();
  }
  subject.selectBackground();
  form.prepareEncrypt();
  return scramble(form, subject, TranslateText("Encrypt"));
}

bool ActionDecryptExecute(TFormEncrypt& form, const EncryptSubject& subject) {
  subject.selectBackground();
  form.prepareDecrypt();
  return scramble(form, subject, TranslateText("Decrypt"));
}

}  // namespace lumo
