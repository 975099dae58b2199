#include "data/TextBoxNum.h"

#include "data/clsTextDouble.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace data {

int KeyAsciiOf(const QKeyEvent& e) {
    switch (e.key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const QString t = e.text();
    if (t.isEmpty()) return -1;
    return t.at(0).unicode();
}

void TextBoxNum::setTextBox(QLineEdit* box) {
    if (box_) box_->removeEventFilter(this);
    box_ = box;
    if (box_) box_->installEventFilter(this);
}

bool TextBoxNum::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the box's own events arrive here while it is being destroyed too, when it may
    // no longer be looked at as a line edit.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::FocusIn) return false;
    if (watched != box_) return false;
    if (event->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false; // shortcuts, not typing
        const int code = KeyAsciiOf(*ke);
        if (code < 0) return false;
        return KeyPress(code) == 0 && code != 0; // true swallows the key
    }
    if (event->type() == QEvent::FocusIn) {
        // After the box's own focus handling, which may place the cursor.
        QPointer<QLineEdit> b = box_;
        QTimer::singleShot(0, this, [b] {
            if (b) b->selectAll();
        });
        box_->selectAll();
    }
    return false;
}

int TextBoxNum::KeyPress(int keyAscii) {
    if (keyAscii >= 32 && (keyAscii < '0' || keyAscii > '9')) return 0;
    return keyAscii;
}

int clsTextDouble::KeyPress(int keyAscii) {
    if (!TextBox()->text().contains(u'.')) pointCount_ = 0;
    if (keyAscii == '.' && pointCount_ < 2) ++pointCount_;
    if (pointCount_ > 1 && keyAscii == '.') return 0;
    if (keyAscii < 32) return keyAscii;
    if (keyAscii == '.' || (keyAscii >= '0' && keyAscii <= '9')) return keyAscii;
    return 0;
}

} // namespace data
