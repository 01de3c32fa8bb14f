/*
 * Checks through accessibilityFaults that the main window with one open picture, and each dialog
 * it can show, leaves no control without a name and none the keyboard cannot reach. The first test
 * looks at the window alone. The second triggers each enabled command that opens a window and
 * inspects the modal dialog through the prompter hook, or any top-level window the command shows
 * without waiting. It then builds directly the dialogs reached from elsewhere. Faults are
 * collected with the dialog's object name in front, so one report lists them all.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>

#include "app/LumoraMainForm.h"
#include "autosave/RecoveryDialog.h"
#include "commands/plugins/PlugInDialog.h"
#include "dialogs/ColorSelector.h"
#include "rawimport/FormRAWImport.h"
#include "update/FormNewVersion.h"
#include "versions/VersionPresets.h"
#include "versions/VersionPresetsSelection.h"
#include "core/MainActions.h"
#include "support/Accessibility.h"
#include "support/WindowFixture.h"

namespace lumo {
namespace {

TEST_F(WindowTest, EveryControlOfTheWindowHasANameAndTakesTheKeyboard) {
  LumoraMainForm& w = window();
  w.CreateEditorTab(picture("a.png"), false);
  w.show();
  const AccessibilityFaults faults = accessibilityFaults(&w);
  EXPECT_TRUE(faults.unnamed.isEmpty()) << qPrintable(faults.unnamed.join("\n"));
  EXPECT_TRUE(faults.unreachable.isEmpty()) << qPrintable(faults.unreachable.join("\n"));
}

// Every dialog the menus open, looked at while it is shown.
TEST_F(WindowTest, EveryControlOfTheDialogsHasANameAndTakesTheKeyboard) {
  LumoraMainForm& w = window();
  w.CreateEditorTab(picture("a.png"), false);
  w.show();
  QStringList unnamed, unreachable;
  // Shows the widget and lets events run before the check, so the layout and its children exist
  // when they are looked at.
  const auto inspect = [&](QWidget* dialog) {
    dialog->show();
    QApplication::processEvents();
    const AccessibilityFaults faults = accessibilityFaults(dialog);
    for (const QString& c : faults.unnamed) unnamed << dialog->objectName() + ": " + c;
    for (const QString& c : faults.unreachable) unreachable << dialog->objectName() + ": " + c;
  };
  int looked = 0;
  // Only enabled commands without a submenu are triggered, and only those whose text ends in
  // "...", plus the two named ones whose texts do not.
  for (QAction* a : w.actions().all()) {
    const bool opensWindow = a->text().endsWith("...") || a->objectName() == "ActionGeneralEXIFIPTCInfo" ||
                             a->objectName() == "ActionHiddenText";
    if (!a->isEnabled() || !opensWindow || a->menu()) continue;
    // The prompter answers the next modal dialog with this function, which inspects and rejects
    // it, so the command goes on as if cancelled; clearing it afterwards keeps an unused handler
    // from answering a later command's dialog.
    prompter_.dialogs.push_back([&](QDialog& d) {
      inspect(&d);
      ++looked;
      return int(QDialog::Rejected);
    });
    a->trigger();
    QApplication::processEvents();
    prompter_.dialogs.clear();
    // Windows the command shows without waiting for them.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &w && top->isVisible() && !top->inherits("QMenu")) {
        inspect(top);
        ++looked;
        top->close();
      }
  }
  // Dialogs that open from elsewhere than the menus.
  TFormPresetEditor presets;
  TFormPresetSelection presetChoice(presets);
  TfrmColorSelector colors(root_.path());
  TFormRAWImport raw;
  PlugInDialog plugIn;
  RecoveryDialog recovery({});
  TfrmNewVersion newVersion;
  for (QDialog* d : std::initializer_list<QDialog*>{&presets, &presetChoice, &colors, &raw, &plugIn, &recovery, &newVersion}) {
    inspect(d);
    ++looked;
    d->close();
  }
  // Makes sure the loop really reached many windows, so an empty fault list cannot come from
  // inspecting almost nothing.
  EXPECT_GT(looked, 20);
  // One dialog can be opened by several commands, so each fault is reported once.
  unnamed.removeDuplicates();
  unreachable.removeDuplicates();
  EXPECT_TRUE(unnamed.isEmpty()) << qPrintable(unnamed.join("\n"));
  EXPECT_TRUE(unreachable.isEmpty()) << qPrintable(unreachable.join("\n"));
}

}  // namespace
}  // namespace lumo
