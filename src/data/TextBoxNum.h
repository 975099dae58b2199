#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointer>

namespace data {

// Admits whole numbers only: a key of code 32 or more that is not a digit is discarded; control
// keys pass. Selects the whole text when the box gets the focus.
class TextBoxNum : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QLineEdit* TextBox() const { return box_.data(); }
    void setTextBox(QLineEdit* box); // nullptr detaches

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The key's character code, or 0 to discard it.
    virtual int KeyPress(int keyAscii);

private:
    QPointer<QLineEdit> box_;
};

// Character code of a key as the KeyPress event reports it: the typed character, or the control
// code of Backspace, Enter and Escape; -1 for keys that type nothing (arrows, Delete).
int KeyAsciiOf(const QKeyEvent& e);

} // namespace data
