/*
 * Runs the "Set File Associations" command. After a yes, it reads the MIME list from the
 * installation folder and keeps only lines of the form "type/subtype". It writes a user desktop
 * entry when none is installed, then sets the defaults. Every failure returns without a message.
 */
#include "shell/FileAssociations.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include "core/Prompter.h"
#include "platform/Desktop.h"
#include "platform/UserFolders.h"
#include "settings/Translation.h"

namespace lumo {

QStringList readAssociationsList(const QByteArray& bytes) {
  // Accepts "image/png" and "image/svg+xml", but not "image", "image/png; q=1" or "/png".
  static const QRegularExpression mimeType(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*/[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*$"));
  QStringList types;
  for (const QByteArray& raw : bytes.split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    // Trimming also drops a CR, and a repeated type keeps only its first place in the list.
    if (line.isEmpty() || line.startsWith('#') || !mimeType.match(line).hasMatch() || types.contains(line)) continue;
    types << line;
  }
  return types;
}

void ActionSetFileAssociationsExecute() {
  const QString question =
      formatText(TranslateText("Do you want to set %s as default application for all supported image formats?"), {"Lumora"});
  if (ShowTranslatedMessage(question, MessageKind::Confirmation, mbYes | mbCancel) != mbYes) return;
  QFile list(installationFolder() + "/associations-list.txt");
  if (!list.open(QIODevice::ReadOnly)) return;
  const QStringList types = readAssociationsList(list.readAll());
  // The defaults are set only when a desktop entry exists or has just been written.
  if (installedDesktopEntry().isEmpty() && !writeUserDesktopEntry(QCoreApplication::applicationFilePath(), types)) return;
  setDefaultApplication(types);
}

}  // namespace lumo
