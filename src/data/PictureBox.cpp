/*
 * Shows a picture and keeps the widget's size and changed flag in step with it. Both ways of
 * setting a picture share takePicture and differ only in what they do to the flag afterwards.
 */
#include "data/PictureBox.h"

#include <QPainter>

namespace data {

PictureBox::PictureBox(const QString& controlName, QWidget* parent) : QWidget(parent) {
    setObjectName(controlName);
}

void PictureBox::takePicture(const StdPicture& picture) {
    picture_ = picture;
    if (autoSize_ && !picture_.isNull()) resize(picture_.image().size());
    update();
    Q_EMIT pictureChanged();
}

void PictureBox::setPicture(const StdPicture& picture) {
    takePicture(picture);
    // Set after pictureChanged went out, so a directly connected slot still sees the old flag.
    if (!dataField_.isEmpty()) dataChanged_ = true;
}

void PictureBox::showBoundValue(const StdPicture& picture) {
    takePicture(picture);
    dataChanged_ = false;
}

void PictureBox::setAutoSize(bool on) {
    autoSize_ = on;
    if (autoSize_ && !picture_.isNull()) resize(picture_.image().size());
}

QSize PictureBox::sizeHint() const {
    return picture_.isNull() ? QWidget::sizeHint() : picture_.image().size();
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    p.drawImage(QPoint(0, 0), picture_.image());
}

} // namespace data
