#pragma once
// "Compare Images": the dialog over the active version and the versions of every open
// document.
namespace lumo {

class MainActions;
class Workspace;
struct CompareSubject;

// What the dialog starts from: the active version and every version of the open documents.
CompareSubject compareSubject(Workspace& workspace);

// What the dialog starts from in `workspace`, and the dialog shown modally.
void ActionCompareImagesExecute(Workspace& workspace);
// Gives the command its handler.
void bindCompareCommand(Workspace& workspace, MainActions& actions);

}  // namespace lumo
