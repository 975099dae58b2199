/*
 * Looks up the chart's scalar settings by name through Qt's property system, on the model class
 * and the widget class alike. A value written by name to the widget must then come back through
 * its getter or its property.
 */
#include "chart/model/ChartModel.h"
#include "chart/widget/ChartControl.h"

#include <QMetaProperty>
#include <gtest/gtest.h>

using chart::ChartControl;
using chart::ChartModel;

// Templates and table-driven callers reach the scalar properties by their verbatim names.
TEST(ChartQtProperties, ModelAndWidgetDeclareTheDictionaryNames) {
    for (const QMetaObject* mo : {&ChartModel::staticMetaObject, &ChartControl::staticMetaObject}) {
        for (const char* name : {"GraphType", "GraphStyle", "Rotation", "YAxisMax", "GraphTitle",
                                 "LabelXDateInc", "Visible", "NumPoints", "GraphData", "FontSize"})
            EXPECT_GE(mo->indexOfProperty(name), 0) << mo->className() << " " << name;
    }
    EXPECT_GE(ChartControl::staticMetaObject.indexOfProperty("DrawMode"), 0);
}

TEST(ChartQtProperties, WritesThroughTheWidgetReachTheModel) {
    ChartControl c;
    // setProperty returns true only for a declared property; an undeclared name becomes a dynamic
    // property and gives false.
    ASSERT_TRUE(c.setProperty("GraphType", 9));
    ASSERT_TRUE(c.setProperty("GraphTitle", QStringLiteral("Yield")));
    EXPECT_EQ(c.GraphType(), 9);
    EXPECT_EQ(c.property("GraphTitle").toString(), QStringLiteral("Yield"));
}
