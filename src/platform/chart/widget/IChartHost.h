#pragma once

namespace chart {

// The window a chart sits in tells the chart its scale unit, in which the chart's Left, Top, Width
// and Height are read and written.
class IChartHost {
public:
    enum class ScaleUnit { Twip, Inch, Centimetre };
    virtual ~IChartHost() = default;
    virtual ScaleUnit scaleUnit() const = 0;

    static double unitsPerInch(ScaleUnit u) {
        switch (u) {
        case ScaleUnit::Inch:
            return 1.0;
        case ScaleUnit::Centimetre:
            return 2.54;
        case ScaleUnit::Twip:
            break;
        }
        return 1440.0;
    }
};

} // namespace chart
