#pragma once
// The real window with a picture open, for the layers panel's tests: layers added to the
// active version, the stack written out so that two states compare, the commands run as
// the menu runs them.
#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "../tools/ToolsFixture.h"
#include "core/MainActions.h"
#include "document/Document.h"
#include "engine/render/Compositor.h"
#include "engine/layers/LayerKinds.h"
#include "layers/LayerListModel.h"
#include "layers/LayerListView.h"
#include "layers/LayersController.h"
#include "layers/LayersPanel.h"

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& lines, std::ostream* out) { *out << "\n" << lines.join('\n').toStdString(); }

namespace lumo {

class LayersTest : public ToolsTest {
 protected:
  VersionModel& version() { return view()->model(); }
  LayerStack& layers() { return version().layers(); }
  LayersPanel& panel() { return window().layers().panel(); }
  LayerListView* list() { return panel().list(); }
  LayerListModel* model() { return panel().model(); }
  QAction* action(const char* name) { return window().actions().action(name); }
  // Runs a command as its menu item does, after the window's enabling.
  void run(const char* name) {
    window().UpdateButtonStatus();
    QAction* a = action(name);
    ASSERT_TRUE(a) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
  }
  // Selects exactly `indices`, the last current.
  void select(std::initializer_list<int> indices) {
    layers().deselectAll();
    for (int i : indices) layers().at(i).fSelected = true;
    layers().setCurrentIndex(*(indices.end() - 1));
    list()->showStackSelection();
    window().UpdateButtonStatus();
  }
  // Every layer as a line of what the commands may change, and the current layer.
  QStringList state() {
    QStringList lines;
    for (int i = 0; i < layers().count(); ++i) {
      const Layer& l = layers().at(i);
      QByteArray guid(reinterpret_cast<const char*>(l.fGuid.data()), int(l.fGuid.size()));
      const auto* image = layerAs<ImageLayer>(&l);
      lines << QStringLiteral("%1 k%2 '%3' %4,%5 %6x%7 v%8 l%9 o%10 op%11 g%12 m%13 i%14 s%15 px%16")
                   .arg(QString::fromLatin1(guid.toHex()))
                   .arg(int(l.kind()))
                   .arg(l.fName)
                   .arg(l.PosX).arg(l.PosY).arg(l.Width).arg(l.Height)
                   .arg(l.fVisible).arg(l.fLocked).arg(l.fOpacity).arg(int(l.fOperation))
                   .arg(l.fGroupIndex).arg(l.fIsMask).arg(l.fMaskInverted).arg(l.fSelected)
                   .arg(image ? QStringLiteral("%1x%2").arg(image->bitmap.width()).arg(image->bitmap.height()) : QString());
    }
    lines << QStringLiteral("current %1").arg(layers().currentIndex());
    return lines;
  }
  // The layers in the list's order, by name.
  QStringList listNames() {
    QStringList names;
    for (int row = 0; row < model()->rowCount(); ++row) names << model()->index(row).data().toString();
    return names;
  }
  // Layers named "1", "2", ... of `kind` over the background, each 40 x 30 at (10i, 10i).
  void addNamedLayers(int n, LayerKind kind = LayerKind::ielkShape) {
    for (int i = 1; i <= n; ++i) {
      const int index = addLayer(kind, QRectF(10 * i, 10 * i, 40, 30));
      layers().at(index).fName = QString::number(index);
    }
  }
};

}  // namespace lumo
