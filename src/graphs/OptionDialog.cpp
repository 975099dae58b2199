/*
 * Builds option dialogs from code: a column of frames with a row of buttons beneath it. A subclass
 * adds frames, options and buttons through the helpers, then Ask runs the dialog and checkedIndex
 * reads a choice.
 */
#include "graphs/OptionDialog.h"

#include "forms/Modal.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace graphs {

OptionDialog::OptionDialog(const QString& formName, const QString& caption) : Form(formName) {
    setFixedDialogBorder();
    setWindowTitle(caption);
    body_ = new QVBoxLayout(this);
    buttonRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(buttonRow_);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch comes first and takes the spare width, so buttons added later line up at the
    // right.
    row->addStretch(1);
    body_->addWidget(buttonRow_);
}

void OptionDialog::Form_Load() {
    centreOnScreen();
}

bool OptionDialog::Ask() {
    return forms::showModal(*this) == forms::ModalResult::Accepted;
}

QGroupBox* OptionDialog::addFrame(const QString& frameName, const QString& caption) {
    auto* frame = new QGroupBox(caption, this);
    frame->setObjectName(frameName);
    // addOptions relies on this layout being a QVBoxLayout when it casts it.
    new QVBoxLayout(frame);
    // Frames stand above the row of buttons.
    body_->insertWidget(body_->indexOf(buttonRow_), frame);
    return frame;
}

QList<QRadioButton*> OptionDialog::addOptions(const QString& frameName, const QString& frameCaption,
                                              const QString& name, const QStringList& captions, int first,
                                              int columns) {
    QGroupBox* frame = addFrame(frameName, frameCaption);
    auto* group = new QButtonGroup(frame);
    QList<QRadioButton*> out;
    // Rounded up, so the last column may be short: 7 captions in 2 columns give 4 rows, and the
    // caption at index 5 lands in row 1 of column 1.
    const int rows = (int(captions.size()) + columns - 1) / columns;
    auto* grid = columns > 1 ? new QGridLayout : nullptr;
    if (grid) static_cast<QVBoxLayout*>(frame->layout())->addLayout(grid);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], frame);
        b->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(first + i));
        group->addButton(b, first + i);
        if (grid)
            grid->addWidget(b, i % rows, i / rows);
        else
            frame->layout()->addWidget(b);
        out.append(b);
    }
    return out;
}

QPushButton* OptionDialog::addButton(const QString& name, const QString& caption, bool isDefault) {
    QPushButton* b = commandButton(name, caption, isDefault);
    b->setAutoDefault(isDefault);
    buttonRow_->layout()->addWidget(b);
    return b;
}

// Counts from 0 in the list whatever number the first button bears: with first = 1, the button
// named name(1) gives 0.
int OptionDialog::checkedIndex(const QList<QRadioButton*>& options) {
    for (int i = 0; i < options.size(); ++i)
        if (options[i]->isChecked()) return i;
    return -1;
}

} // namespace graphs
