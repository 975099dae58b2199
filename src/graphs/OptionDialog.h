#pragma once

#include "forms/Form.h"

#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace graphs {

// Base of the small modal dialogs of a graph request: fixed border, no control box, off the task
// bar, centred on the screen when loaded. Controls are laid out top to bottom in the order made.
class OptionDialog : public forms::Form {
    Q_OBJECT
public:
    // Shows the dialog modally for its choices: true when its Next took them (acceptModal), false
    // when it was left with Exit or any other way.
    bool Ask();

protected:
    OptionDialog(const QString& formName, const QString& caption);
    void Form_Load() override;

    // A frame with exclusive option buttons named name(0), name(1), ...; `first` is the index of the
    // first button. Long arrays go in `columns` columns, filled down first.
    QList<QRadioButton*> addOptions(const QString& frameName, const QString& frameCaption,
                                    const QString& name, const QStringList& captions, int first = 0,
                                    int columns = 1);
    QGroupBox* addFrame(const QString& frameName, const QString& caption);
    QPushButton* addButton(const QString& name, const QString& caption, bool isDefault);
    // The index of the checked button of an option array; -1 when none is checked.
    static int checkedIndex(const QList<QRadioButton*>& options);

    QVBoxLayout* body() const { return body_; }

private:
    QVBoxLayout* body_;
    QWidget* buttonRow_;
};

} // namespace graphs
