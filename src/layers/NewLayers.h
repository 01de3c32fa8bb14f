#pragma once
// What every new layer gets, whoever made it (`ImageEnViewNewLayer`): visible,
// selectable, locked only as the background, its transform box as "Transform Grips"
// says, the background's pixel format, preset effects, and the active vector tool's
// settings. The mask commands detach it while they insert their masks.
namespace lumo {

class ToolPalette;
class VersionModel;
class Workspace;

class NewLayers {
 public:
  NewLayers(Workspace& workspace, ToolPalette& palette) : workspace_(workspace), palette_(palette) {}

  // Gives layer `LayerIdx` of `version` what a new layer gets; nothing while detached.
  void ImageEnViewNewLayer(VersionModel& version, int LayerIdx);
  bool attached() const { return attached_; }

  // Detaches the handler for as long as it lives, and attaches it again whatever happens.
  class Detached {
   public:
    explicit Detached(NewLayers& layers) : layers_(layers), was_(layers.attached_) { layers.attached_ = false; }
    ~Detached() { layers_.attached_ = was_; }
    Detached(const Detached&) = delete;
    Detached& operator=(const Detached&) = delete;

   private:
    NewLayers& layers_;
    bool was_;
  };

 private:
  Workspace& workspace_;
  ToolPalette& palette_;
  bool attached_ = true;
};

}  // namespace lumo
