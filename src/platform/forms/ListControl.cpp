/*
 * Gives a combo box and a list widget one common interface, with exactly one of the two pointers
 * set at construction. User picks arrive through Qt signals or, for keys in a list, through the
 * event filter, and selections from code go through setListIndex; all of them end in runClick.
 * Changes made from code block the widget's signals meanwhile, so outside listeners hear nothing
 * and Click runs only where it is called explicitly.
 */
#include "forms/ListControl.h"

#include "vb/AppError.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QSignalBlocker>

namespace forms {

ListControl::ListControl(QComboBox* combo, const QString& controlName, QObject* parent)
    : QObject(parent), combo_(combo) {
    setObjectName(controlName);
    combo->setObjectName(controlName);
    // Qt emits activated for user picks only, even when the same item is picked again, so
    // setCurrentIndex from code does not reach Click this way.
    connect(combo, qOverload<int>(&QComboBox::activated), this, &ListControl::userPicked);
}

ListControl::ListControl(QListWidget* list, const QString& controlName, QObject* parent)
    : QObject(parent), list_(list) {
    setObjectName(controlName);
    list->setObjectName(controlName);
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item) runClick();
    });
    // itemClicked comes from the mouse only; the filter covers picks made with the keys.
    list->installEventFilter(this);
}

bool ListControl::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the list's own events arrive here while it is being destroyed too, when it may
    // no longer be looked at as a list.
    if (event->type() != QEvent::KeyPress || watched != list_) return QObject::eventFilter(watched, event);
    // A pick made with the keys (arrows, Home, End, a letter) is a pick as a click is: the list takes
    // the key first, and Click runs when it moved to another item.
    const int before = list_->currentRow();
    // With the filter still installed, the resent event would come straight back here and recurse.
    // Handlers run by the key may destroy the list, hence the pointer checks afterwards. For
    // example, Down from row 2 to row 3 runs Click, while Down on the last row changes nothing and
    // does not.
    list_->removeEventFilter(this);
    QCoreApplication::sendEvent(list_, event);
    if (list_) list_->installEventFilter(this);
    if (list_ && list_->currentRow() != before && list_->currentRow() >= 0) runClick();
    // The list has already handled the key; passing it on would move the selection twice.
    return true;
}

QWidget* ListControl::widget() const {
    if (combo_) return combo_.data();
    return list_.data();
}

void ListControl::userPicked(int index) {
    (void)index; // the widget already shows the pick
    runClick();
}

void ListControl::runClick() {
    if (Click) Click();
}

void ListControl::AddItem(const QString& text, int index) {
    if (combo_) {
        const QSignalBlocker b(combo_.data());
        // Qt makes the first item added to an empty drop-down list current; putting back the
        // earlier index, -1 in that case, undoes this.
        const int current = combo_->currentIndex();
        if (index < 0 || index > combo_->count())
            combo_->addItem(text);
        else
            combo_->insertItem(index, text);
        // Adding items never selects one.
        combo_->setCurrentIndex(current);
    } else if (list_) {
        const QSignalBlocker b(list_.data());
        if (index < 0 || index > list_->count())
            list_->addItem(text);
        else
            list_->insertItem(index, text);
    }
}

void ListControl::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) throw vb::AppError(vb::err::InvalidProcedureCall);
    if (combo_) {
        const QSignalBlocker b(combo_.data());
        combo_->removeItem(index);
    } else if (list_) {
        const QSignalBlocker b(list_.data());
        // takeItem hands the item over to the caller, so it must be deleted here.
        delete list_->takeItem(index);
    }
}

void ListControl::Clear() {
    if (combo_) {
        const QSignalBlocker b(combo_.data());
        combo_->clear();
    } else if (list_) {
        const QSignalBlocker b(list_.data());
        list_->clear();
    }
}

int ListControl::ListCount() const {
    if (combo_) return combo_->count();
    if (list_) return list_->count();
    return 0;
}

QString ListControl::List(int index) const {
    // Out of range gives an empty string, not an error as in RemoveItem. The check also covers a
    // destroyed widget: the count is then 0 and list_ is never dereferenced.
    if (index < 0 || index >= ListCount()) return QString();
    if (combo_) return combo_->itemText(index);
    return list_->item(index)->text();
}

int ListControl::ListIndex() const {
    if (combo_) return combo_->currentIndex();
    if (list_) return list_->currentRow();
    return -1;
}

void ListControl::setListIndex(int index) {
    if (index < -1 || index >= ListCount()) throw vb::AppError(vb::err::InvalidPropertyValue);
    if (combo_) {
        const QSignalBlocker b(combo_.data());
        combo_->setCurrentIndex(index);
        if (index < 0 && combo_->isEditable()) combo_->setEditText(QString());
    } else if (list_) {
        const QSignalBlocker b(list_.data());
        list_->setCurrentRow(index);
        // Current row and selection are separate in a list widget, so items could stay selected
        // without a current row.
        if (index < 0) list_->clearSelection();
    }
    // Click runs after the blockers have gone out of scope, and also when the index was already
    // current.
    if (index >= 0) runClick();
}

QString ListControl::Text() const {
    if (combo_)
        return combo_->isEditable() ? combo_->currentText() : combo_->itemText(combo_->currentIndex());
    if (list_) return list_->currentRow() >= 0 ? list_->currentItem()->text() : QString();
    return QString();
}

// An editable combo accepts any text: an exact, case-sensitive match selects that item and runs
// Click, anything else stays as typed text with index -1 and no Click. Otherwise the first equal
// item is selected, and empty text clears the selection without searching. With items A and B, "B"
// selects index 1, while "b" raises the error.
void ListControl::setText(const QString& text) {
    if (combo_ && combo_->isEditable()) {
        const int i = combo_->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (i >= 0) {
            setListIndex(i);
        } else {
            const QSignalBlocker b(combo_.data());
            combo_->setCurrentIndex(-1);
            combo_->setEditText(text);
        }
        return;
    }
    if (text.isEmpty()) {
        setListIndex(-1);
        return;
    }
    for (int i = 0; i < ListCount(); ++i) {
        if (List(i) == text) {
            setListIndex(i);
            return;
        }
    }
    throw vb::AppError(vb::err::PropertyReadOnly);
}

bool ListControl::Selected(int index) const {
    if (index < 0 || index >= ListCount()) throw vb::AppError(vb::err::InvalidPropertyValue);
    if (list_) return list_->item(index)->isSelected();
    // The range check has passed, so the count is above 0 and, without a list, the combo must
    // exist.
    return combo_->currentIndex() == index;
}

void ListControl::setSelected(int index, bool on) {
    if (index < 0 || index >= ListCount()) throw vb::AppError(vb::err::InvalidPropertyValue);
    if (list_) {
        const QSignalBlocker b(list_.data());
        list_->item(index)->setSelected(on);
    } else if (on) {
        // A combo can only be switched to another item, so turning one off does nothing. Unlike
        // the list branch, this one runs Click.
        setListIndex(index);
    }
}

int ListControl::SelCount() const {
    if (list_) return int(list_->selectedItems().size());
    return combo_ && combo_->currentIndex() >= 0 ? 1 : 0;
}

bool ListControl::Enabled() const {
    return widget() && widget()->isEnabled();
}
void ListControl::setEnabled(bool on) {
    if (widget()) widget()->setEnabled(on);
}
void ListControl::SetFocus() {
    if (widget()) widget()->setFocus();
}

} // namespace forms
