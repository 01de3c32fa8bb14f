// The window's layout and the texts it shows.
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ClosePageControlHandler.h"
#include "app/DarkStyle.h"
#include "app/FramelessWindow.h"
#include "app/HistoryPanel.h"
#include "app/LumoraMainForm.h"
#include "core/MainActions.h"
#include "core/Prompter.h"
#include "app/StartScreen.h"
#include "app/StatusBar.h"
#include "app/TabsList.h"
#include "app/TitleBar.h"
#include "core/VersionView.h"
#include "commands/CommandButtons.h"
#include "tools/TransformPage.h"
#include "commands/plugins/PlugInCommands.h"
#include "engine/render/VectorPaint.h"
#include "layers/LayersController.h"
#include "samples/SamplesPanel.h"
#include "settings/Translation.h"
#include "tools/ToolPalette.h"
#include "versions/VersionPresets.h"
#include "versions/VersionsFromPresets.h"
#include "versions/VersionsPanel.h"

namespace lumo {
namespace {

// Builds one of the 7-pixel bands that go above and below the splitters. Auto-fill is on so that
// the Window colour updateWindowColour gives the band is actually painted.
QWidget* strip(QWidget* parent, const char* name) {
  auto* w = new QWidget(parent);
  w->setObjectName(name);
  w->setFixedHeight(7);
  w->setAutoFillBackground(true);
  return w;
}

// Creates a document-mode tab widget with one empty page per (object name, caption) pair, in the
// order given. The untranslated caption is stored in the page's "caption" property, so
// TranslateInterface always translates from the source text and never from an earlier translation.
// Callers find a page again with findChild and its object name.
QTabWidget* sidePages(QWidget* parent, const char* name, std::initializer_list<std::pair<const char*, const char*>> pages) {
  auto* control = new QTabWidget(parent);
  control->setObjectName(name);
  control->setDocumentMode(true);
  for (const auto& [page, caption] : pages) {
    auto* sheet = new QWidget(control);
    sheet->setObjectName(page);
    sheet->setProperty("caption", caption);
    control->addTab(sheet, caption);
  }
  return control;
}

}  // namespace

// Builds the whole window as one zero-margin column (title bar, top strip, the splitters, bottom
// strip) and then connects the signals. Splitter2 holds the left panel and the editor area, and
// Splitter1 holds Splitter2 and the right panel. FormResize returns early until this has set
// TitleBarPanel1.
void LumoraMainForm::buildLayout() {
  setWindowFlag(Qt::FramelessWindowHint);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  TitleBarPanel1 = new TitleBar(this);
  frame_ = new FramelessWindow(this, TitleBarPanel1);
  Panel5 = strip(this, "Panel5");
  Panel6 = strip(this, "Panel6");

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  // Splitter2 gets Splitter1 as its parent here, but it is added as Splitter1's first pane only
  // further down, after both of its own panes exist.
  Splitter2 = new QSplitter(Qt::Horizontal, Splitter1);
  Splitter2->setObjectName("Splitter2");
  // Panes cannot be collapsed to zero width, so the minimum widths of the side panels (180 left,
  // 220 right) still hold while a handle is dragged.
  for (QSplitter* s : {Splitter1, Splitter2}) {
    s->setHandleWidth(4);
    s->setChildrenCollapsible(false);
  }

  PanelLeft = new QWidget(Splitter2);
  PanelLeft->setObjectName("PanelLeft");
  PanelLeft->setMinimumWidth(180);
  auto* left = new QVBoxLayout(PanelLeft);
  // The left panel has only a 7-pixel left margin, matched by the right panel's 7-pixel right
  // margin.
  left->setContentsMargins(7, 0, 0, 0);

  panBackground = new QWidget(Splitter2);
  panBackground->setObjectName("panBackground");
  auto* centre = new QVBoxLayout(panBackground);
  centre->setContentsMargins(0, 0, 0, 0);
  centre->setSpacing(0);
  PanelTop = new QWidget(panBackground);
  PanelTop->setObjectName("PanelTop");
  PanelTop->setFixedHeight(40);
  auto* top = new QHBoxLayout(PanelTop);
  top->setContentsMargins(4, 2, 4, 2);
  // The stretch comes first, so any widget added to this row after it, btnTabsList among them,
  // sits at the row's right end.
  top->addStretch();
  // The palette gets both the top row and the left panel. pcControls is read from it because
  // FormResize uses its width to size the title.
  palette_ = new ToolPalette(*this, PanelTop, PanelLeft);
  pcControls = palette_->pcControls();
  btnTabsList = new QToolButton(PanelTop);
  btnTabsList->setObjectName("btnTabsList");
  btnTabsList->setArrowType(Qt::DownArrow);
  btnTabsList->setAutoRaise(true);
  btnTabsList->setFixedSize(30, 30);
  btnTabsList->hide();
  top->addWidget(btnTabsList);

  // Editor tabs keep their order, their natural width and their full caption, and show scroll
  // buttons when they overflow. btnTabsList offers a second way to reach a tab that has scrolled
  // out of view.
  pgcEditor = new QTabWidget(panBackground);
  pgcEditor->setObjectName("pgcEditor");
  pgcEditor->setDocumentMode(true);
  pgcEditor->setMovable(false);
  pgcEditor->tabBar()->setExpanding(false);
  pgcEditor->tabBar()->setElideMode(Qt::ElideNone);
  pgcEditor->tabBar()->setUsesScrollButtons(true);
  pgcEditor->hide();
  fClosePageControlHandler = new ClosePageControlHandler(pgcEditor);
  pnlStatus = new StatusBar(panBackground);
  // The start screen is a child of panBackground but is not added to the centre layout.
  // UpdateStartScreen places it, and FormResize and both splitters' moves call that method.
  panStartScreen = new StartScreen(panBackground);
  centre->addWidget(PanelTop);
  centre->addWidget(pgcEditor, 1);
  centre->addStretch();  // takes the room while no tab exists (the start screen floats)
  // The status bar is added last, below the stretch, so it stays at the bottom of the editor area.
  centre->addWidget(pnlStatus);

  PanelRight = new QWidget(Splitter1);
  PanelRight->setObjectName("PanelRight");
  PanelRight->setMinimumWidth(220);
  auto* right = new QVBoxLayout(PanelRight);
  right->setContentsMargins(0, 0, 7, 0);
  right->setSpacing(6);
  // The three tab widgets of the right column. Their pages are looked up later by object name; for
  // example, the Versions panel is built inside the page "TabSheetVersions", whose tab reads
  // "Variants".
  PageControlTools = sidePages(PanelRight, "PageControlTools",
                               {{"TabEdit", "Transform"}, {"TabColors", "Colors"}, {"TabFilters", "Filters"}});
  PageControlLayersAndVersions =
      sidePages(PanelRight, "PageControlLayersAndVersions", {{"TabSheetLayers", "Layers"}, {"TabSheetVersions", "Variants"}});
  PageControlHistoryAndSamples =
      sidePages(PanelRight, "PageControlHistoryAndSamples", {{"TabSheet1", "History"}, {"TabSheetSamples", "Samples"}});
  // These findChild lookups rely on the object names passed to sidePages just above. A page
  // renamed in one place and not the other makes findChild return nullptr here.
  addColorsPageButtons(PageControlTools->findChild<QWidget*>("TabColors"));
  addFiltersPageButtons(PageControlTools->findChild<QWidget*>("TabFilters"));
  versions_ = new VersionsPanel(*this, PageControlLayersAndVersions->findChild<QWidget*>("TabSheetVersions"));
  // Each panel is connected to its ProgramSeams update signal right after it is created. The
  // panel's own button signals are turned into calls on this form.
  connect(&seams_, &ProgramSeams::lbVersionsUpdate, versions_, &VersionsPanel::lbVersionsUpdate);
  connect(versions_, &VersionsPanel::btnPresetEditorClick, this, [this] { btnPresetEditorClick(*this); });
  connect(versions_, &VersionsPanel::btnCreateVersionsUsingPresetsClick, this,
          [this] { btnCreateVersionsUsingPresetsClick(*this); });
  history_ = new HistoryPanel(*this, PageControlHistoryAndSamples->findChild<QWidget*>("TabSheet1"));
  connect(&seams_, &ProgramSeams::UpdateHistoryList, history_, &HistoryPanel::UpdateHistoryList);
  // The layers controller also takes the tool palette, so palette_ has to be built before this
  // line.
  layers_ = new LayersController(*this, *palette_, PageControlLayersAndVersions->findChild<QWidget*>("TabSheetLayers"));
  samples_ = new SamplesPanel(*this, PageControlHistoryAndSamples->findChild<QWidget*>("TabSheetSamples"));
  connect(&seams_, &ProgramSeams::UpdateSamples, samples_, &SamplesPanel::UpdateSamples);
  // Spare height is shared in the ratio 2:3:2 within each widget's size limits; for example, a
  // 700-pixel column gives about 200, 300 and 200 pixels.
  right->addWidget(PageControlTools, 2);
  right->addWidget(PageControlLayersAndVersions, 3);
  right->addWidget(PageControlHistoryAndSamples, 2);

  Splitter2->addWidget(PanelLeft);
  Splitter2->addWidget(panBackground);
  // Only the editor area (Splitter2's index 1) and Splitter2 itself (Splitter1's index 0) take
  // extra width when the window grows, so the side panels keep their widths.
  Splitter2->setStretchFactor(1, 1);
  Splitter1->addWidget(Splitter2);
  Splitter1->addWidget(PanelRight);
  Splitter1->setStretchFactor(0, 1);
  // These are starting widths in pixels. QSplitter fits them to the space actually available,
  // keeping the 250:800 and 1050:283 proportions. Splitter2's total of 1050 equals its share in
  // Splitter1.
  Splitter2->setSizes({250, 800});
  Splitter1->setSizes({1050, 283});

  // From top to bottom: title bar, strip, the splitters taking all spare height (stretch 1),
  // strip.
  root->addWidget(TitleBarPanel1);
  root->addWidget(Panel5);
  root->addWidget(Splitter1, 1);
  root->addWidget(Panel6);

  // The page controls show no frame of their own.
  setStyleSheet(
      "QTabWidget::pane { border: 0; }"
      "#PanelTop, #pnlStatus { background: #202224; }"
      "#PageControlTools QTabBar::tab, #PageControlLayersAndVersions QTabBar::tab,"
      " #PageControlHistoryAndSamples QTabBar::tab { padding: 4px 12px; }");
  // With auto-fill on, the form paints the Window colour that updateWindowColour chooses.
  setAutoFillBackground(true);
  updateWindowColour();

  // Moving the outer handle only needs the start screen placed again. The inner handle also moves
  // panBackground, whose left edge decides where the menu bar starts, so it runs the full
  // FormResize.
  connect(Splitter1, &QSplitter::splitterMoved, this, [this] { UpdateStartScreen(); });
  connect(Splitter2, &QSplitter::splitterMoved, this, [this] {
    FormResize();
  });
  connect(pgcEditor, &QTabWidget::currentChanged, this, [this] { pgcEditorChange(); });
  connect(btnTabsList, &QToolButton::clicked, this, [this] {
    // Nothing happens while fTabsList has not been created.
    if (fTabsList) fTabsList->toggle(pgcEditor, btnTabsList);
  });
  // This only sets the NeedAbort flag; nothing is stopped here.
  connect(pnlStatus, &StatusBar::abortClicked, this, [this] { NeedAbort = true; });
  // A zoom typed into the status bar applies only to the active view. With no view, the entry is
  // ignored and the box keeps the text as typed. Otherwise the box is rewritten in normal form,
  // for example "150" becomes "150%", and focus goes back to the view.
  connect(pnlStatus, &StatusBar::zoomEntered, this, [this](int percent) {
    if (VersionView* view = ActiveImageEnView()) {
      view->setZoom(percent);
      pnlStatus->EdZoom->setText(QString::number(percent) + '%');
      view->setFocus();
    }
  });
}

// The base class handles the event first so the geometry is current, then the title bar and start
// screen are fitted to the new size.
void LumoraMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

// Fits the title bar to the current layout. The menu bar starts where panBackground's content
// starts, in form coordinates. The title gets the width of pcControls minus the icon's x and
// width; for example, 300 − 24 − 8 = 268 pixels. Returns early until buildLayout has created the
// title bar.
void LumoraMainForm::FormResize() {
  if (!TitleBarPanel1) return;
  const int left = panBackground->mapTo(this, QPoint(0, 0)).x() + panBackground->contentsMargins().left();
  TitleBarPanel1->setMenuBarLeft(left);
  TitleBarPanel1->setTitleWidth(pcControls->width() - TitleBarPanel1->icon()->width() - TitleBarPanel1->icon()->x());
  UpdateStartScreen();
}

// The form's Window colour is kButtonFace while a view is active, and otherwise the normal
// background colour from settings. The two strips always get kWindowDark. The method reads Panel5
// and Panel6, so it only works after buildLayout.
void LumoraMainForm::updateWindowColour() {
  QPalette p = palette();
  p.setColor(QPalette::Window, ActiveImageEnView() ? kButtonFace : vector::toQColor(settings_.fBackgroundColor_Normal));
  setPalette(p);
  for (QWidget* w : {Panel5, Panel6}) {
    QPalette strip = w->palette();
    strip.setColor(QPalette::Window, kWindowDark);
    w->setPalette(strip);
  }
}

// The title is strCaptionAdd, followed directly by the program name, a space and kProgramVersion.
QString LumoraMainForm::titleText() const { return strCaptionAdd + "Lumora" + " " + kProgramVersion; }

// Applies the current language to every text the window shows. Tab captions are translated from
// each page's stored "caption" property. Each tooltip is copied into the accessible name after it
// is set, so both are in the same language. The last calls rebuild the menus and captions whose
// text depends on current state.
void LumoraMainForm::TranslateInterface() {
  actions_->translate(TranslateText);
  for (QTabWidget* pages : {PageControlTools, PageControlLayersAndVersions, PageControlHistoryAndSamples})
    for (int i = 0; i < pages->count(); ++i)
      pages->setTabText(i, TranslateText(pages->widget(i)->property("caption").toString()));
  translateCommandButtons(this, *actions_);
  translateTransformPageButtons(PageControlTools->findChild<QWidget*>("TabEdit"), *actions_);
  panStartScreen->translate();
  versions_->translate();
  history_->translate();
  samples_->translate();
  palette_->translate();
  layers_->translate();
  plugIns_->translate();
  TitleBarPanel1->retranslate();
  pnlStatus->Label2->setText(TranslateText("Zoom") + ":");
  pnlStatus->btnAbort->setToolTip(TranslateText("Abort"));
  pnlStatus->btnAbort->setAccessibleName(pnlStatus->btnAbort->toolTip());
  btnTabsList->setToolTip(TranslateText("All Tabs"));
  btnTabsList->setAccessibleName(btnTabsList->toolTip());
  rebuildRecentMenu();
  UpdateActiveTabAndRewriteMenuItem();
  UpdateButtonStatus();  // the undo and redo captions name their steps again
  UpdateStatusCaption(false);
}

// Rebuilds the language menu from scratch: one checkable item per language in the translation
// table, a separator, then "Add Language...". All language items share one exclusive group, so
// checking one unchecks the rest. Clearing first keeps items from piling up when the method runs
// again. The object names "Language<i>" let LanguageMenuItemClick find an item by its index.
void LumoraMainForm::UpdateLanguageMenu() {
  QMenu* menu = actions_->languageMenu();
  menu->clear();
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  const Translation& t = translation();
  for (int i = 0; i < t.TranslationTable.languageCount(); ++i) {
    QAction* item = menu->addAction(t.TranslationTable.displayName(i));
    item->setObjectName(QStringLiteral("Language%1").arg(i));
    item->setCheckable(true);
    item->setChecked(i == t.CurrentLanguageIndex);
    group->addAction(item);
    // The index is captured by value, so each item reports its own language.
    connect(item, &QAction::triggered, this, [this, i] { LanguageMenuItemClick(i); });
  }
  menu->addSeparator();
  QAction* add = menu->addAction(TranslateText("Add Language..."));
  add->setObjectName("AddLanguage");
  connect(add, &QAction::triggered, this, [this] { AddLanguageClick(); });
}

// Stores the chosen index and its code in the translation, and the code in the settings. It then
// checks the matching item (the exclusive group unchecks the others) and retranslates the
// interface. The Add Language item is found by object name and retitled last; if it is missing, it
// is simply skipped.
void LumoraMainForm::LanguageMenuItemClick(int language) {
  Translation& t = translation();
  t.CurrentLanguageIndex = language;
  t.CurrentLanguage = t.TranslationTable.code(language);
  settings_.CurrentLanguage = t.CurrentLanguage;
  for (QAction* item : actions_->languageMenu()->actions())
    if (item->objectName() == QStringLiteral("Language%1").arg(language)) item->setChecked(true);
  TranslateInterface();
  if (QAction* add = actions_->languageMenu()->findChild<QAction*>("AddLanguage")) add->setText(TranslateText("Add Language..."));
}

// Builds the help message from separately translated sentences. Paragraphs are joined with CRLF
// twice, and each supported-codes line follows its instruction after a single CRLF. The program
// name fills each %s through formatText. The message is shown as information with only an OK
// button.
void LumoraMainForm::AddLanguageClick() {
  const QString twice = "\r\n\r\n", once = "\r\n";
  const QString text =
      formatText(TranslateText("Do you want to help us to translate %s to your language?"), {"Lumora"}) + twice +
      TranslateText("Please find the file ~transl.dt in the installation folder. Open it with Notepad, and fill the "
                    "empty lines with translated strings.") +
      twice +
      TranslateText("Replace the line [NEW_LANGUAGE_NAME]  with the name of your language, for example: Italiano") +
      twice + TranslateText("Replace the line [NEW_LANGUAGE_CODE]  with the two-character language code, for example: it") +
      once +
      TranslateText("The following language codes are currently supported: en (English), de (German), es (Spanish), it "
                    "(Italian), fr (French), pt (Portuguese), nl (Dutch), tr (Turkish), pl (Polish), ar (Arabic), cn "
                    "(Chinese), jp (Japanese), kr (Korean).") +
      twice + TranslateText("Save the file as transl.dt by rewriting the existing file (UTF-8 encoding).") + twice +
      formatText(TranslateText("Restart %s, and select newly added language in menu -> View -> Language."), {"Lumora"}) +
      twice +
      TranslateText("Send us the transl.dt if you want to see your translation in the next version of the software.") +
      " (" + kSupportAddress + ")" + once + TranslateText("THANK YOU!");
  // Goes through the prompter, so a replaced prompter answers it instead of a dialog.
  ShowTranslatedMessage(text, MessageKind::Information, mbOK);
}

}  // namespace lumo
