#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QComboBox;
class QListWidget;

namespace forms {

// A combo or list box as the program uses it. A user's pick and a selection made from code both run
// the Click handler; setting a text the list does not hold raises 383 (drop-down lists); Clear runs
// no handler.
class ListControl : public QObject {
    Q_OBJECT
public:
    // Takes the widget (owned by its form) and gives it the control's name.
    ListControl(QComboBox* combo, const QString& controlName, QObject* parent);
    ListControl(QListWidget* list, const QString& controlName, QObject* parent);

    std::function<void()> Click;

    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const;
    QString List(int index) const;
    int ListIndex() const;
    void setListIndex(int index); // -1 clears the selection; a valid index runs Click
    QString Text() const;
    void setText(const QString& text);
    // Multi-select list boxes.
    bool Selected(int index) const;
    void setSelected(int index, bool on);
    int SelCount() const;
    bool Enabled() const;
    void setEnabled(bool on);
    void SetFocus();

    QWidget* widget() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void userPicked(int index);
    void runClick();
    QPointer<QComboBox> combo_;
    QPointer<QListWidget> list_;
};

} // namespace forms
