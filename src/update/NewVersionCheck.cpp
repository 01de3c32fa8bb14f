/*
 * The check fetches the release-version page, compares its newest and oldest release with the
 * running one, and, when there is news, fetches the change list. It then fills the shared
 * NewVersionState that the update dialog reads. A failed fetch or a page that does not read stops
 * the check quietly with false.
 */
#include "update/NewVersionCheck.h"

#include "core/ProgramInfo.h"
#include "settings/Translation.h"
#include "update/HttpTransfer.h"
#include "update/ReleasePage.h"
#include "update/UpdateServer.h"

namespace lumo {

NewVersionState& newVersionState() {
  static NewVersionState state;
  return state;
}

int runningRelease() { return releaseNumberOf(QString::fromLatin1(kProgramVersion)); }

bool CheckForNewVersion() {
  if (!updateCheckEnabled()) return false;
  const std::optional<QByteArray> versionPage = fetchPage(releaseVersionPageUrl());
  const std::optional<ReleasePage> release = versionPage ? readReleasePage(*versionPage) : std::nullopt;
  if (!release) return false;
  // Example, running release 15: page "17/16" is compulsory because 16 > 15; "17/12" offers 17;
  // "15/12" gives false.
  const bool compulsory = release->oldest > runningRelease();
  if (!compulsory && release->newest <= runningRelease()) return false;
  // The change list is only wanted for a dialog; without it there is no dialog either.
  const std::optional<QByteArray> changes = fetchPage(changeListUrl());
  if (!changes) return false;

  NewVersionState& state = newVersionState();
  const QString newest = releaseDisplayForm(release->newest);
  if (compulsory) {
    // Setting mustLeave here makes the dialog offer "Exit" and end the program however it closes.
    state.mustLeave = true;
    state.updateMessage = formatText(TranslateText("This version of the software is out of date. You must download "
                                                   "the current version %s to continue using the software."),
                                     {newest});
  } else {
    state.updateMessage = formatText(TranslateText("The new version %s is available"), {newest});
  }
  state.updateMessage += QStringLiteral("\n\n") + TranslateText("What's new:") + QStringLiteral("\n");
  // Each change-list line, empty ones already dropped, ends with a line break.
  for (const QString& line : readChangeList(*changes)) state.updateMessage += line + QLatin1Char('\n');
  state.installerDigest = release->installerDigest;
  return true;
}

}  // namespace lumo
