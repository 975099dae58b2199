#include "KindSceneSupport.h"

#include "chart/ChartModel.h"

#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>

using chart::ChartModel;
using kinds_test::fill;
using kinds_test::savePicture;

namespace {

void expectSaved(const ChartModel& m, const QString& name, QSize size = QSize(760, 480)) {
    const QString path = savePicture(m, name, size);
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

ChartModel fruitPie(int type) {
    ChartModel m;
    m.setGraphType(type);
    const char* names[] = {"Apples", "Pears", "Plums", "Cherries", "Figs", "Quinces", "Kiwis", "Dates"};
    const double values[] = {34, 21, 13, 9, 5, 3, 2, 1};
    m.setNumPoints(8);
    for (int p = 1; p <= 8; ++p) {
        m.setData(p, values[p - 1]);
        m.setThisPoint(p);
        m.setLabelText(names[p - 1]);
        m.setLegend(p, names[p - 1]);
    }
    m.setGraphTitle("Fruit sold");
    m.setBackground(7);
    m.setGraphStyle(6);
    m.setSmartLabels(1);
    return m;
}

} // namespace

TEST(KindPictures, Pies) {
    for (int type : {1, 2}) {
        const QString kind = type == 1 ? QStringLiteral("pie") : QStringLiteral("pie3d");
        ChartModel m = fruitPie(type);
        expectSaved(m, kind);
        m.setThisSet(1);
        m.setPointExplode(1, 1);
        m.setPointExplode(4, 1);
        expectSaved(m, kind + QStringLiteral("-exploded"));
        for (int style = 0; style <= 6; ++style) {
            ChartModel plain = fruitPie(type);
            plain.setSmartLabels(0);
            plain.setGraphStyle(style);
            expectSaved(plain, kind + QStringLiteral("-style%1").arg(style), QSize(560, 380));
        }
    }
}
