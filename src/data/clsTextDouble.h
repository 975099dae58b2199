#pragma once

#include "data/TextBoxNum.h"

namespace data {

// Admits decimal numbers: digits and one typed decimal point. The count looks only at points typed
// since the text last held none, so a point put in by the program is not counted.
class clsTextDouble : public TextBoxNum {
    Q_OBJECT
public:
    using TextBoxNum::TextBoxNum;
    int PointCount() const { return pointCount_; }

protected:
    int KeyPress(int keyAscii) override;

private:
    int pointCount_ = 0;
};

} // namespace data
