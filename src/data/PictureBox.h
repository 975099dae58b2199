#pragma once

#include "data/StdPicture.h"

#include <QString>
#include <QWidget>

namespace data {

// A picture box: shows its picture at the top-left corner and, with AutoSize on, takes the
// picture's size whenever the picture changes. A box bound to a field (DataField) remembers that its
// picture was changed after the bound value was shown (DataChanged), so that the window can store it.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(const QString& controlName, QWidget* parent = nullptr);

    const StdPicture& Picture() const { return picture_; }
    // Assigning a picture from code or by the user; a bound box then counts as changed.
    void setPicture(const StdPicture& picture);
    // Shows the bound field's value; the box counts as unchanged afterwards.
    void showBoundValue(const StdPicture& picture);

    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    const QString& DataField() const { return dataField_; }
    void setDataField(const QString& field) { dataField_ = field; }
    bool DataChanged() const { return dataChanged_; }
    void setDataChanged(bool changed) { dataChanged_ = changed; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void takePicture(const StdPicture& picture);
    StdPicture picture_;
    bool autoSize_ = false;
    QString dataField_;
    bool dataChanged_ = false;
};

} // namespace data
