/*
 * Builds the "Show Channels" dialog, with an image view showing the private stack shown_ and a
 * side panel. The panel offers RGB check boxes, a CMYK radio group or an HSV radio group. On each
 * show, FormShow merges the source layers into merged_ once. The handler of the checked model then
 * derives a picture from merged_, and showPicture wraps it into shown_ for the view. Every handler
 * starts from merged_, so switching channels never builds on an earlier result, and the source is
 * only read.
 */
#include "commands/colour/RGBChannels.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "commands/colour/RadioGroup.h"
#include "engine/effects/Channels.h"
#include "engine/render/Compositor.h"
#include "engine/view/ImageView.h"
#include "engine/view/tools/HandTool.h"
#include "settings/Translation.h"

namespace lumo {

TFormRGBChannels::TFormRGBChannels(QWidget* parent) : QDialog(parent) {
  setObjectName("FormRGBChannels");
  resize(900, 600);
  iev = new ImageView(this);
  iev->setObjectName("iev");
  // The view keeps a pointer to the member shown_. The destructor detaches it again.
  iev->setLayers(&shown_);
  // The view takes ownership of the tool.
  iev->setTool(std::make_unique<HandTool>());
  iev->setWheelZoomInverted(true);
  iev->setAutoShrink(true);
  iev->setFocusPolicy(Qt::StrongFocus);

  auto* panel = new QWidget(this);
  panel->setObjectName("pnlChannels");
  auto* side = new QVBoxLayout(panel);
  rbRGBChannels = new QRadioButton(panel);
  rbRGBChannels->setObjectName("rbRGBChannels");
  rbRGBChannels->setChecked(true);
  side->addWidget(rbRGBChannels);
  // All three boxes share one handler, chRedClick, which reads the state of every box rather than
  // the one clicked.
  for (auto [box, name] : {std::pair{&chRed, "chRed"}, {&chGreen, "chGreen"}, {&chBlue, "chBlue"}}) {
    *box = new QCheckBox(panel);
    (*box)->setObjectName(name);
    (*box)->setChecked(true);
    side->addWidget(*box);
    connect(*box, &QCheckBox::clicked, this, [this] { chRedClick(); });
  }
  rbCMYBChannels = new QRadioButton(panel);
  rbCMYBChannels->setObjectName("rbCMYBChannels");
  side->addWidget(rbCMYBChannels);
  rgCMYK = new RadioGroup("rgCMYK", 4, panel);
  rgCMYK->setItemIndex(0);
  // The CMYK and HSV groups start disabled because RGB is checked first. enableControlsOf switches
  // them later.
  rgCMYK->setEnabled(false);
  side->addWidget(rgCMYK);
  rbHSVChannels = new QRadioButton(panel);
  rbHSVChannels->setObjectName("rbHSVChannels");
  side->addWidget(rbHSVChannels);
  rgHSV = new RadioGroup("rgHSV", 3, panel);
  rgHSV->setItemIndex(0);
  rgHSV->setEnabled(false);
  side->addWidget(rgHSV);
  side->addStretch();
  Button2 = new QPushButton(panel);
  Button2->setObjectName("Button2");
  Button3 = new QPushButton(panel);
  Button3->setObjectName("Button3");
  Button1 = new QPushButton(panel);
  Button1->setObjectName("Button1");
  // With auto-default off, these buttons do not become the dialog's default button when focused,
  // so Enter does not press them.
  for (QPushButton* b : {Button2, Button3, Button1}) {
    b->setAutoDefault(false);
    side->addWidget(b);
  }

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(iev, 1);
  layout->addWidget(panel);

  connect(rbRGBChannels, &QRadioButton::clicked, this, [this] { rbRGBChannelsClick(); });
  connect(rbCMYBChannels, &QRadioButton::clicked, this, [this] { rbCMYBChannelsClick(); });
  connect(rbHSVChannels, &QRadioButton::clicked, this, [this] { rbHSVChannelsClick(); });
  connect(rgCMYK, &RadioGroup::clicked, this, [this] { rgCMYKClick(); });
  connect(rgHSV, &RadioGroup::clicked, this, [this] { rgHSVClick(); });
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  // Fitting and zooming act on the view only. Neither rebuilds the shown picture.
  connect(Button2, &QPushButton::clicked, iev, &ImageView::fit);
  connect(Button3, &QPushButton::clicked, this, [this] { iev->setZoom(100); });
  translate();
}

// Members such as shown_ are destroyed before QObject's destructor deletes the child view, so the
// view is pointed away from shown_ first.
TFormRGBChannels::~TFormRGBChannels() { iev->setLayers(nullptr); }

const Bitmap& TFormRGBChannels::shownPicture() const {
  // An empty stack, as before the first show, gives a shared empty bitmap, so a valid reference is
  // still returned.
  static const Bitmap none;
  return shown_.isEmpty() ? none : static_cast<const ImageLayer&>(shown_.at(0)).bitmap;
}

void TFormRGBChannels::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TFormRGBChannels::translate() {
  setWindowTitle(TranslateText("Channels"));
  rbRGBChannels->setText(TranslateText("RGB Channels"));
  chRed->setText(TranslateText("Red"));
  chGreen->setText(TranslateText("Green"));
  chBlue->setText(TranslateText("Blue"));
  rbCMYBChannels->setText(TranslateText("CMYK Channels"));
  rgCMYK->setTexts({}, {TranslateText("Cyan"), TranslateText("Magenta"), TranslateText("Yellow"), TranslateText("Black")});
  rgCMYK->setAccessibleName(TranslateText("CMYK Channels"));
  rbHSVChannels->setText(TranslateText("HSV Channels"));
  rgHSV->setTexts({}, {TranslateText("Hue"), TranslateText("Saturation"), TranslateText("Value")});
  rgHSV->setAccessibleName(TranslateText("HSV Channels"));
  Button2->setText(TranslateText("Fit to Window"));
  Button3->setText(TranslateText("Zoom 100%"));
  Button1->setText(TranslateText("Close"));
  iev->setAccessibleName(TranslateText("Channels"));
}

void TFormRGBChannels::FormShow() {
  translate();
  // Without a source, merged_ is an empty bitmap. The merge happens once per show, and every
  // channel choice below works from this copy.
  merged_ = source_ ? mergeLayersToBitmap(*source_) : Bitmap();
  showPicture(merged_);
  iev->fit();
  // Reruns the handler of whichever model was left checked, so a reopened dialog shows the same
  // kind of channels.
  if (rbCMYBChannels->isChecked())
    rbCMYBChannelsClick();
  else if (rbHSVChannels->isChecked())
    rbHSVChannelsClick();
  else
    rbRGBChannelsClick();
}

void TFormRGBChannels::showPicture(Bitmap picture) {
  // Rebuilds shown_ around the bitmap, taken by value, then asks the view to redraw.
  shown_ = pictureStack(picture);
  iev->updateImage();
}

void TFormRGBChannels::enableControlsOf(ChannelModel model) {
  for (QCheckBox* box : {chRed, chGreen, chBlue}) box->setEnabled(model == ChannelModel::RGB);
  rgCMYK->setEnabled(model == ChannelModel::CMYK);
  rgHSV->setEnabled(model == ChannelModel::HSV);
}

void TFormRGBChannels::rbRGBChannelsClick() {
  enableControlsOf(ChannelModel::RGB);
  chRedClick();
}

void TFormRGBChannels::chRedClick() {
  // Ignores the boxes unless RGB is the chosen model, so another model's picture is not replaced.
  if (!rbRGBChannels->isChecked()) return;
  const bool red = chRed->isChecked(), green = chGreen->isChecked(), blue = chBlue->isChecked();
  // For example, only green checked counts 1 and shows channel 1 as grey. Red and blue checked
  // counts 2 and keeps just those two channels.
  const int checked = int(red) + int(green) + int(blue);
  if (checked == 1)
    showPicture(channelAsGrey(merged_, ChannelModel::RGB, red ? 0 : green ? 1 : 2));
  else if (checked == 2)
    showPicture(keepChannels(merged_, red, green, blue));
  else  // all three, or none: the picture in full colour
    showPicture(merged_);
}

void TFormRGBChannels::rbCMYBChannelsClick() {
  enableControlsOf(ChannelModel::CMYK);
  rgCMYKClick();
}

// The group's item index is passed as the channel index, in the order set in translate: 0 Cyan, 1
// Magenta, 2 Yellow, 3 Black.
void TFormRGBChannels::rgCMYKClick() { showPicture(channelAsGrey(merged_, ChannelModel::CMYK, rgCMYK->itemIndex())); }

void TFormRGBChannels::rbHSVChannelsClick() {
  enableControlsOf(ChannelModel::HSV);
  rgHSVClick();
}

// Item 0 is Hue, 1 Saturation and 2 Value, as listed in translate.
void TFormRGBChannels::rgHSVClick() { showPicture(channelAsGrey(merged_, ChannelModel::HSV, rgHSV->itemIndex())); }

}  // namespace lumo
