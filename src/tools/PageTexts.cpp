/*
 * Stores each control's English keys as dynamic properties, and translateWidget turns those keys
 * into visible text. Every setter records its key and translates at once. translateTexts walks a
 * widget tree to refresh everything after a change of language.
 */
#include "tools/PageTexts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QStringList>

#include "settings/Translation.h"

namespace lumo {

namespace {

// The names of the dynamic properties under which the keys live on each widget.
constexpr char kCaption[] = "captionKey", kItems[] = "itemKeys", kHint[] = "hintKey", kAccessible[] = "accessibleKey",
               kSuffixes[] = "itemSuffixes";

void translateWidget(QWidget* w) {
  if (const QString key = w->property(kCaption).toString(); !key.isEmpty()) {
    const QString text = TranslateText(key);
    if (auto* label = qobject_cast<QLabel*>(w))
      label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
      button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(w))
      group->setTitle(text);
  }
  // Only lists that were given item keys are touched. Signals are blocked so that rewriting the
  // item texts does not look like a new choice.
  if (auto* box = qobject_cast<QComboBox*>(w); box && w->property(kItems).isValid()) {
    const QSignalBlocker quiet(box);  // the choice itself does not change
    const int chosen = box->currentIndex();
    const QStringList keys = w->property(kItems).toStringList();
    const QStringList suffixes = w->property(kSuffixes).toStringList();
    // Stops at the shorter of the key list and the list's items. Suffixes are appended
    // untranslated, for example " 2" after the translated key.
    for (int i = 0; i < keys.size() && i < box->count(); ++i)
      box->setItemText(i, TranslateText(keys[i]) + (i < suffixes.size() ? suffixes[i] : QString()));
    // An index of -1, meaning no choice, becomes 0.
    box->setCurrentIndex(chosen >= 0 ? chosen : 0);
  }
  if (const QString key = w->property(kHint).toString(); !key.isEmpty()) {
    w->setToolTip(TranslateText(key));
    w->setAccessibleName(TranslateText(key));
  }
  // Runs after the hint, so an accessible key overrides the hint as the name. Trimming drops
  // padding such as the trailing space in "Border Width: ".
  if (const QString key = w->property(kAccessible).toString(); !key.isEmpty())
    w->setAccessibleName(TranslateText(key).trimmed());
}

}  // namespace

void setCaptionKey(QWidget* widget, const char* key) {
  widget->setProperty(kCaption, QString::fromUtf8(key));
  translateWidget(widget);
}

void setItemKeys(QComboBox* box, std::initializer_list<const char*> keys) {
  QStringList list;
  for (const char* key : keys) list << QString::fromUtf8(key);
  setItemKeys(box, list);
}

void setItemKeys(QComboBox* box, const QStringList& list) {
  box->setProperty(kItems, list);
  const QSignalBlocker quiet(box);
  while (box->count() < list.size()) box->addItem(QString());
  translateWidget(box);
}

void setItemSuffixes(QComboBox* box, const QStringList& suffixes) {
  box->setProperty(kSuffixes, suffixes);
  translateWidget(box);
}

QComboBox* listOf(QWidget* parent, const char* name, std::initializer_list<const char*> keys) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromUtf8(name));
  setItemKeys(box, keys);
  return box;
}

void setHintKey(QWidget* widget, const char* key) {
  widget->setProperty(kHint, QString::fromUtf8(key));
  translateWidget(widget);
}

void setAccessibleKey(QWidget* widget, const char* key) {
  widget->setProperty(kAccessible, QString::fromUtf8(key));
  translateWidget(widget);
}

void translateTexts(QWidget* root) {
  translateWidget(root);
  // findChildren searches recursively, so controls in nested groups are included.
  for (QWidget* w : root->findChildren<QWidget*>()) translateWidget(w);
}

void addLabelledLists(QGridLayout* layout, int line, std::initializer_list<std::pair<const char*, QComboBox*>> lists) {
  for (const auto& [key, box] : lists) {
    setAccessibleKey(box, key);
    auto* label = captioned(new QLabel(box->parentWidget()), key);
    label->setBuddy(box);
    layout->addWidget(label, line, 0);
    layout->addWidget(box, line++, 1);
  }
}

}  // namespace lumo
