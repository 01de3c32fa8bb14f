#pragma once
// A window with an editor page control served by its close-button handler, the way the
// main window sets it up, and a tab-list button above it.
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

#include "app/ClosePageControlHandler.h"
#include "app/CloseTabSheet.h"

namespace lumo {

class EditorTabs {
 public:
  explicit EditorTabs(int tabs, QSize size = QSize(900, 400)) {
    window.resize(size);
    auto* layout = new QVBoxLayout(&window);
    btnTabsList = new QPushButton(&window);
    layout->addWidget(btnTabsList, 0, Qt::AlignRight);
    pgcEditor = new QTabWidget(&window);
    pgcEditor->setObjectName(QStringLiteral("pgcEditor"));
    pgcEditor->setDocumentMode(true);
    pgcEditor->tabBar()->setExpanding(false);
    pgcEditor->setMovable(false);
    layout->addWidget(pgcEditor);
    new ClosePageControlHandler(pgcEditor);
    for (int i = 0; i < tabs; ++i) add(QStringLiteral("photo%1").arg(i), QStringLiteral("/pictures/photo%1.jpg").arg(i));
    window.show();
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&window);
  }

  CloseTabSheet* add(const QString& caption, const QString& hint) {
    auto* sheet = new CloseTabSheet(pgcEditor);
    sheet->setHint(hint);
    pgcEditor->insertTab(pgcEditor->count(), sheet, caption);
    sheets.push_back(sheet);
    return sheet;
  }

  QTabBar* bar() const { return pgcEditor->tabBar(); }
  // What the tab bar shows now; drawing it also records where the close buttons are.
  QImage drawn() const { return bar()->grab().toImage(); }

  QWidget window;
  QPushButton* btnTabsList;
  QTabWidget* pgcEditor;
  std::vector<CloseTabSheet*> sheets;
};

}  // namespace lumo
