#pragma once
// The texts of the palette and its option pages. Each control keeps its English texts as
// keys and is translated anew whenever the interface is: its caption, the items of a
// list (the chosen one stays chosen; item 0 is chosen when none was), and its hint and
// accessible name.
#include <initializer_list>
#include <utility>

#include <QStringList>

class QComboBox;
class QGridLayout;
class QWidget;

namespace lumo {

// The caption of a label, button or check box.
template <class W>
W* captioned(W* widget, const char* key);
void setCaptionKey(QWidget* widget, const char* key);
// The items of a list.
void setItemKeys(QComboBox* box, std::initializer_list<const char*> keys);
void setItemKeys(QComboBox* box, const QStringList& keys);
// Untranslated endings of items of such a list (" 2" after a translated "Diagonal").
void setItemSuffixes(QComboBox* box, const QStringList& suffixes);
// A list named `name` on `parent` holding those items.
QComboBox* listOf(QWidget* parent, const char* name, std::initializer_list<const char*> keys);
// The hint, which is also the accessible name (for buttons that show only a picture, and
// for lists and edit boxes, which show no name of their own).
void setHintKey(QWidget* widget, const char* key);
void setAccessibleKey(QWidget* widget, const char* key);
// Lists with their labels, one a line of `layout` from `line` on (label, list): each
// label's key captions it and names its list for screen readers.
void addLabelledLists(QGridLayout* layout, int line, std::initializer_list<std::pair<const char*, QComboBox*>> lists);
// Translates every control below `root` that has keys.
void translateTexts(QWidget* root);

template <class W>
W* captioned(W* widget, const char* key) {
  setCaptionKey(widget, key);
  return widget;
}

}  // namespace lumo
