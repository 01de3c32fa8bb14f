#pragma once
// "Compare Images": the dialog over the active version and the versions of every open
// document.
namespace lumo {

class MainActions;
class Workspace;

// What the dialog starts from in `workspace`, and the dialog shown modally.
void ActionCompareImagesExecute(Workspace& workspace);
// Gives the command its handler.
void bindCompareCommand(Workspace& workspace, MainActions& actions);

}  // namespace lumo
