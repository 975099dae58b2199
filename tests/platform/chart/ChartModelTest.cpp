#include "chart/ChartModel.h"
#include "vb/AppError.h"

#include <gtest/gtest.h>

using chart::ChartModel;

namespace {

int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::AppError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(ChartModelProperties, EveryWholeNumberPropertyReadsBackAndRefusesOutsideItsRange) {
    for (const ChartModel::IntSpec& spec : ChartModel::intProperties()) {
        ChartModel m;
        EXPECT_EQ(m.propertyValue(spec.name).toInt(), spec.initial) << spec.name;
        for (int v : {spec.lowest, spec.highest, (spec.lowest + spec.highest) / 2}) {
            m.setPropertyValue(spec.name, v);
            EXPECT_EQ(m.propertyValue(spec.name).toInt(), v) << spec.name;
        }
        if (spec.lowest > -32768) {
            EXPECT_EQ(errorOf([&] { m.setPropertyValue(spec.name, spec.lowest - 1); }), 380) << spec.name;
        }
        EXPECT_EQ(errorOf([&] { m.setPropertyValue(spec.name, spec.highest + 1); }), 380) << spec.name;
    }
}
