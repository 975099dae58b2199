#pragma once

namespace gs {

// The chart library functions the program calls.
// The value at (point0, set0), both 0-based, of the chart whose PointClick is being handled. Outside
// a click, or out of range, raises 380. set0 = NumSets is the overlay.
double GSDataGetAmp(short point0, short set0);
// The correlation coefficient r of the fit drawn last (0 without a fit).
double GSGetCC();
// The next coefficient of the fit drawn last, in the order of its curve form; 0 once exhausted.
double GSGetCurveCoeff();

} // namespace gs
