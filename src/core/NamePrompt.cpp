/*
 * Wraps the name input box in the shared name rule. It prompts, removes the renamed category's own
 * name from the taken list and runs checkName. It then returns the checked name, or shows the
 * matching warning and returns nothing.
 */
#include "core/NamePrompt.h"

#include "core/Prompter.h"
#include "settings/NameRule.h"
#include "settings/Translation.h"

namespace lumo {

std::optional<QString> askCategoryName(const QString& caption, const QString& value, const QString& unchanged,
                                       const QString& extension, const QStringList& existing) {
  const std::optional<QString> typed = prompter().inputText(caption, TranslateText("Specify new name:"), value);
  if (!typed) return std::nullopt;
  QStringList taken;
  for (const QString& name : existing)
    if (name.compare(unchanged, Qt::CaseInsensitive) != 0) taken << name;
  const NameCheck check = checkName(*typed, extension, taken);
  // Example: renaming "Skin" to "SKIN" returns nothing, so the category is left as it was and no
  // warning appears.
  if (!unchanged.isEmpty() && check.name.compare(unchanged, Qt::CaseInsensitive) == 0) return std::nullopt;
  switch (check.problem) {
    case NameProblem::None: return check.name;
    case NameProblem::Empty: return std::nullopt;
    case NameProblem::Invalid: ShowTranslatedMessage(invalidNameWarning(), MessageKind::Warning, mbOK); break;
    case NameProblem::Duplicate:
      ShowTranslatedMessage(TranslateText("Category with the same name already exists. Please enter another name."),
                            MessageKind::Warning, mbOK);
      break;
  }
  return std::nullopt;
}

}  // namespace lumo
