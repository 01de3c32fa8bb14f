/*
 * Builds the about dialog and its link label. The constructor creates every widget and layout
 * once. Each show then runs FormShow, which sets the translated texts and the logo and centres the
 * box on the primary screen. UrlLabel tracks hover and focus to draw its underline, and emits
 * activated on a left click released over it or on Enter, Return or Space. The dialog connects
 * activated to opening the website.
 */
#include "shell/AboutBox.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/ProgramInfo.h"
#include "settings/Translation.h"
#include "shell/WebPages.h"

namespace lumo {
namespace {
constexpr int kClientWidth = 490, kClientHeight = 285, kLogoSize = 96;
}

UrlLabel::UrlLabel(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

void UrlLabel::setUnderlined(bool underlined) {
  QFont f = font();
  f.setUnderline(underlined);
  setFont(f);
}

void UrlLabel::enterEvent(QEnterEvent* event) {
  setUnderlined(true);
  QLabel::enterEvent(event);
}

void UrlLabel::leaveEvent(QEvent* event) {
  // Leaving with the mouse keeps the underline while the label still has the focus.
  setUnderlined(hasFocus());
  QLabel::leaveEvent(event);
}

void UrlLabel::focusInEvent(QFocusEvent* event) {
  setUnderlined(true);
  QLabel::focusInEvent(event);
}

void UrlLabel::focusOutEvent(QFocusEvent* event) {
  // Losing the focus keeps the underline while the mouse is still over the label.
  setUnderlined(underMouse());
  QLabel::focusOutEvent(event);
}

void UrlLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Only a left release inside the label counts, so pressing and then dragging off the label does
  // nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit activated();
  QLabel::mouseReleaseEvent(event);
}

void UrlLabel::keyPressEvent(QKeyEvent* event) {
  // These keys are kept from QLabel's handler, which would ignore them and pass them to the
  // dialog, where Enter would also press the default Close button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    emit activated();
    return;
  }
  QLabel::keyPressEvent(event);
}

TfrmAboutBox::TfrmAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName("frmAboutBox");
  setFixedSize(kClientWidth, kClientHeight);
  // Makes a label owned by the dialog, so Qt deletes it with the dialog.
  const auto label = [this](const char* name, bool wrap) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setWordWrap(wrap);
    return l;
  };
  imgLogo = label("imgLogo", false);
  imgLogo->setFixedSize(kLogoSize, kLogoSize);
  imgLogo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  lblProgramName = label("lblProgramName", false);
  QFont large = lblProgramName->font();
  large.setPointSizeF(large.pointSizeF() * 2.2);
  large.setBold(true);
  lblProgramName->setFont(large);
  lblVersion = label("lblVersion", false);
  lblLicenseInfo = label("lblLicenseInfo", true);
  Label4 = label("Label4", true);
  lblCopyright = label("lblCopyright", true);
  // These wrapped notices can be selected with the mouse, so their text can be copied.
  for (QLabel* text : {lblLicenseInfo, Label4, lblCopyright}) text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Label2 = label("Label2", false);
  lblURL = new UrlLabel(this);
  lblURL->setObjectName("lblURL");
  // The buddy lets the mnemonic of "Web:" move the focus to the link, which accepts focus by Tab
  // and click.
  Label2->setBuddy(lblURL);
  okbutton = new QPushButton(this);
  okbutton->setObjectName("okbutton");
  // As the default button, Close is pressed by Enter anywhere else in the dialog.
  okbutton->setDefault(true);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(6);
  for (QWidget* w : std::initializer_list<QWidget*>{lblProgramName, lblVersion, lblLicenseInfo, Label4, lblCopyright})
    texts->addWidget(w);
  texts->addStretch();
  auto* top = new QHBoxLayout;
  top->setSpacing(16);
  top->addWidget(imgLogo, 0, Qt::AlignTop);
  // Stretch factor 1 gives the texts all the width beside the logo.
  top->addLayout(texts, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Label2);
  bottom->addWidget(lblURL);
  bottom->addStretch();
  bottom->addWidget(okbutton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->addLayout(top, 1);
  layout->addLayout(bottom);

  connect(okbutton, &QPushButton::clicked, this, &QDialog::accept);
  connect(lblURL, &UrlLabel::activated, this, [] { openWebPage(websiteUrl()); });
}

QString TfrmAboutBox::libraryNames() {
  return QStringLiteral(
      "Qt, zlib, libdeflate, libjpeg-turbo, libpng, LibTIFF, libwebp, giflib, OpenJPEG, libheif, jxrlib, "
      "ImageMagick, LibRaw, Exiv2, Little CMS, OpenCV, DCMTK, poppler, GLib, SANE");
}

void TfrmAboutBox::FormShow() {
  setWindowTitle(formatText(TranslateText("About %s"), {"Lumora"}));
  // The logo is the application's window icon drawn at 96 × 96 pixels.
  imgLogo->setPixmap(QApplication::windowIcon().pixmap(kLogoSize, kLogoSize));
  lblProgramName->setText("Lumora");
  lblVersion->setText(TranslateText("Version:") + ' ' + kProgramVersion);
  lblLicenseInfo->setText(
      TranslateText("This program is free software under the GNU General Public License, version 3 or later.") + ' ' +
      formatText(TranslateText("It uses %s, each under its own licence."), {libraryNames()}));
  Label4->setText(TranslateText("This program comes with ABSOLUTELY NO WARRANTY, to the extent permitted by law."));
  lblCopyright->setText(TranslateText("Copyright © 2026 The Lumora developers."));
  Label2->setText(TranslateText("Web:"));
  lblURL->setText(websiteUrl().toString());
  okbutton->setText(TranslateText("Close"));
  lblURL->setAccessibleName(TranslateText("Web:") + ' ' + websiteUrl().toString());
  imgLogo->setAccessibleName("Lumora");
  // Runs from showEvent before the base class shows the window, so the box appears already centred
  // in the primary screen's available area.
  if (const QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TfrmAboutBox::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

}  // namespace lumo
