/*
 * Carries out the selection commands that change the pixels of the current image layer: blurring
 * outside the selection, blending in a picture from a file, filling the selection and drawing a
 * brush along its outline. Each command checks the active version and its layer, then asks the
 * user through the prompter or a dialog. It then opens a history transaction, changes the bitmap,
 * marks the layer changed and commits. The step kind decides what the history keeps: a Region step
 * keeps a rectangle, and a LayerPixels step keeps the whole layer. bindActions ties each action
 * name to its handler.
 */
#include "edit/SelectionCommands.h"

#include <algorithm>

#include <QRectF>

#include "commands/CommandSupport.h"
#include "commands/Rasterize.h"
#include "core/Forms.h"
#include "core/MainActions.h"
#include "core/ProgramSeams.h"
#include "core/Prompter.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "edit/FormFillSelection.h"
#include "edit/FormSelectionBorder.h"
#include "engine/effects/BlendPicture.h"
#include "engine/io/FileTypeRegistry.h"
#include "engine/io/ImageFile.h"
#include "engine/paint/BrushStroke.h"
#include "engine/selection/BlurOutside.h"
#include "engine/selection/SelectionContours.h"
#include "engine/selection/SelectionFill.h"
#include "engine/view/tools/PaintTool.h"
#include "filecommands/OpenCommand.h"
#include "settings/MainSettings.h"
#include "settings/Translation.h"
#include "tools/ToolPalette.h"

namespace lumo {

namespace {

// The current layer as an image layer with pixels, after the rasterize question; null
// when there is none or the user declined.
ImageLayer* imageToProcess(VersionModel& version) {
  if (!RasterizeBeforeProcessing(version, true)) return nullptr;
  auto* layer = layerAs<ImageLayer>(version.layers().current());
  return layer && !layer->bitmap.isNull() ? layer : nullptr;
}

QRect wholeOf(const ImageLayer& layer) { return QRect(0, 0, layer.bitmap.width(), layer.bitmap.height()); }

}  // namespace

void fillSelectionAsStep(VersionModel& version, ImageLayer& layer, const SelectionFill& fill, const QString& caption) {
  const std::optional<SelectionMask> selection = selectionOn(version.version(), layer);
  // Without a selection the whole layer is filled. A selection with nothing in it gives an empty
  // box, and then no step is made.
  const QRect area = selection ? selection->boundingBox() : wholeOf(layer);
  if (area.isEmpty()) return;
  // Giving the bitmap an alpha plane changes all of it: such a fill keeps the whole layer.
  const bool alpha = fill.kind == SelectionFillKind::Alpha || fill.kind == SelectionFillKind::AlphaGradient;
  // For example, an alpha fill on a bitmap without an alpha plane keeps the whole layer, while a
  // colour fill over a 10 by 20 box keeps only that box.
  const StepKind kind = alpha && !layer.bitmap.hasAlpha() ? StepKind::LayerPixels : StepKind::Region;
  History::Transaction step = version.begin(caption, kind, {version.layers().currentIndex()}, kind == StepKind::Region ? area : QRect());
  fillSelection(layer.bitmap, selection ? &*selection : nullptr, fill);
  layer.Changed = true;
  step.commit();
}

SelectionCommands::SelectionCommands(Workspace& workspace, ToolPalette& palette, QObject* parent)
    : QObject(parent), workspace_(workspace), palette_(palette) {}

void SelectionCommands::bindActions(MainActions& a) {
  // Strengths 0, 1 and 2 pick the low, medium and high radius from kBlurRadius.
  a.setHandler("ActionBlurOutsideSelection_Low", [this] { ActionBlurOutsideSelection_LowExecute(0); });
  a.setHandler("ActionBlurOutsideSelection_Medium", [this] { ActionBlurOutsideSelection_LowExecute(1); });
  a.setHandler("ActionBlurOutsideSelection_High", [this] { ActionBlurOutsideSelection_LowExecute(2); });
  a.setHandler("ActionBlend", [this] { ActionBlendExecute(); });
  a.setHandler("ActionFill", [this] { ActionFillExecute(); });
  a.setHandler("ActionBorder", [this] { ActionBorderExecute(); });
}

void SelectionCommands::ActionBlurOutsideSelection_LowExecute(int strength) {
  VersionModel* version = workspace_.activeVersion();
  // Without a selection there is nothing outside it to blur, so the command does nothing.
  if (!version || version->version().Selection.isEmpty()) return;
  auto* layer = layerAs<ImageLayer>(version->layers().current());
  if (!layer || layer->bitmap.isNull()) return;
  const std::optional<SelectionMask> selection = selectionOn(version->version(), *layer);
  // The blur gives the layer new pixels: the step keeps the layer's.
  History::Transaction step = version->begin(TranslateText("Blur Outside Selection"), StepKind::LayerPixels,
                                             {version->layers().currentIndex()});
  // When the pixel work fails, the step is cancelled instead of committed, and the layer is not
  // marked changed.
  if (!tryPixelWork([&] { blurOutside(layer->bitmap, *selection, kBlurRadius[std::clamp(strength, 0, 2)]); })) {
    step.cancel();
    return;
  }
  layer->Changed = true;
  step.commit();
}

void SelectionCommands::ActionBlendExecute() {
  VersionModel* version = workspace_.activeVersion();
  // Rasterizing is asked about before the file dialog, so declining it ends the command at once.
  if (!version || !RasterizeBeforeProcessing(*version, true)) return;
  const QStringList files =
      prompter().openFileNames(TranslateText("Blend"), openStartFolder(workspace_.settings().fOpenFile_RecentFolder),
                               fileDialogFilter(openDialogFilter()));
  if (files.isEmpty()) return;
  const std::optional<QString> answer =
      prompter().inputText(TranslateText("Blending"), TranslateText("Specify blending value (0 - 100):"), "50");
  if (!answer) return;
  bool ok = false;
  const int weight = answer->trimmed().toInt(&ok);
  auto* layer = layerAs<ImageLayer>(version->layers().current());
  // An answer that is not a whole number from 0 to 100, such as "150" or "half", ends the work
  // silently. The pixel format check below still runs.
  if (ok && weight >= 0 && weight <= 100 && layer && !layer->bitmap.isNull()) {
    Bitmap picture;
    IOParams params;
    // Only the first chosen file is blended.
    if (!loadImageFile(files.front(), picture, params, nullptr)) {
      ShowPlainMessage(TranslateText("Unable to open file:") + "\n" + files.front());
    } else {
      History::Transaction step = version->begin(TranslateText("Blend"), StepKind::Region,
                                                 {version->layers().currentIndex()}, wholeOf(*layer));
      if (tryPixelWork([&] { blendPicture(layer->bitmap, picture, weight); })) {
        layer->Changed = true;
        step.commit();
      }
    }
  }
  // This runs whatever happened above, on whichever version is active now.
  if (VersionModel* now = workspace_.activeVersion(); now && now->layers().currentIndex() >= 0)
    CheckAndCorrectPixelFormatOfLayer(now->layers(), now->layers().currentIndex());
  emit workspace_.seams().CursorToolClick();
}

void SelectionCommands::ActionFillExecute() {
  VersionModel* version = workspace_.activeVersion();
  if (!version || !RasterizeBeforeProcessing(*version, true)) return;
  TFormFillSelection& form = *workspace_.forms().FormFillSelection;
  prompter().execDialog(form);
  // Anything but OK ends the command before the dialog's values are read.
  if (form.Tag != 1) return;
  const std::optional<SelectionFill> fill = form.fill();
  ImageLayer* layer = layerAs<ImageLayer>(version->layers().current());
  // The layer is looked up again after the dialog closes. Nothing is filled when a conversion
  // error was shown.
  if (!fill || !layer || layer->bitmap.isNull()) return;
  fillSelectionAsStep(*version, *layer, *fill, TranslateText("Fill"));
}

void SelectionCommands::ActionBorderExecute() {
  VersionView* view = workspace_.ActiveImageEnView();
  if (!view || !RasterizeBeforeProcessing(view->model(), true)) return;
  TFormSelectionBorder& form = *workspace_.forms().FormSelectionBorder;
  prompter().execDialog(form);
  if (form.Tag != 1) return;
  VersionModel& version = view->model();
  std::optional<BrushOptions> brush;
  if (form.currentBrush()) {
    // The brush tool's settings as choosing it gives them; the selection stays.
    const SelectionMask kept = version.version().Selection;
    palette_.chooseTool(ToolId::Brush);
    brush = palette_.paintTool().brush();
    palette_.chooseTool(ToolId::Select);
    version.setSelection(kept);
  } else {
    brush = form.customBrush();
  }
  ImageLayer* layer = layerAs<ImageLayer>(version.layers().current());
  if (!brush || !layer || layer->bitmap.isNull()) return;
  // Without a selection the outline is that of the part of the picture in sight.
  SelectionMask outlined = version.version().Selection;
  if (outlined.isEmpty()) {
    const ImageLayer* background = version.layers().background();
    // The mask has the background layer's size and covers only the visible rectangle. A view
    // showing part of a large picture therefore gets a border around that part.
    outlined = SelectionMask(int(background->Width), int(background->Height));
    outlined.addRect(view->visibleImageRect());
  }
  const std::vector<std::vector<QPointF>> outlines = selectionContours(outlined);
  // A mask with no outline ends the command before any step opens.
  if (outlines.empty()) return;
  const int index = version.layers().currentIndex();
  // The step starts with an empty rectangle, and each stroke grows it by the area it paints, so
  // the history keeps just the painted region.
  History::Transaction step = version.begin(TranslateText("Border"), StepKind::Region, {index}, QRect());
  const ImageLayer* background = version.layers().background();
  // Without a background layer the strokes use the ie24RGB format.
  const PixelFormat colourMode = background ? background->bitmap.format() : PixelFormat::ie24RGB;
  for (const std::vector<QPointF>& outline : outlines) {
    // Each island and each hole is a stroke of its own, closed where it began.
    BrushStroke stroke(*layer, nullptr, *brush, colourMode, [&step](const QRect& area) { step.grow(area); });
    stroke.start(outline.front());
    for (size_t i = 1; i < outline.size(); ++i) stroke.lineTo(outline[i]);
    stroke.lineTo(outline.front());
  }
  layer->Changed = true;
  step.commit();
}

}  // namespace lumo
