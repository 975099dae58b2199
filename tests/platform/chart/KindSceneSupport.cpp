#include "KindSceneSupport.h"

#include "TestPaths.h"
#include "chart/ChartControl.h"
#include "chart/ChartLayout.h"
#include "chart/ChartPainter.h"

#include <QPainter>
#include <QTest>

namespace kinds_test {

chart::ChartScene sceneOf(const chart::ChartModel& m, QSizeF size) {
    return chart::ChartLayout::layout(m, size, 96);
}

QImage pictureOf(const chart::ChartModel& m, QSize size, bool monochrome) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    chart::ChartPainter::paint(sceneOf(m, QSizeF(size)), p,
                               monochrome ? chart::ChartPainter::Mode::Monochrome
                                          : chart::ChartPainter::Mode::Colour);
    return img;
}

QString savePicture(const chart::ChartModel& m, const QString& name, QSize size, bool monochrome) {
    const QString path = testing_support::BuildOutputPath(QStringLiteral("chart/%1.png").arg(name));
    pictureOf(m, size, monochrome).save(path);
    return path;
}

void fill(chart::ChartModel& m, int sets, int points, const std::function<double(int, int)>& f) {
    m.setNumSets(sets);
    m.setNumPoints(points);
    for (int s = 1; s <= sets; ++s) {
        m.setThisSet(s);
        for (int p = 1; p <= points; ++p) m.setData(p, f(s, p));
    }
    m.setThisSet(1);
}

std::pair<int, int> clickAtCentreOf(const chart::ChartScene& scene, int set, int point) {
    const auto c = scene.hitCentre(set, point);
    if (!c) return {0, 0};
    const auto hit = scene.hitTest(*c);
    if (!hit) return {0, 0};
    return {hit->set, hit->point};
}

std::vector<std::pair<int, int>>
clicksOnControl(const chart::ChartModel& m, const std::vector<std::pair<int, int>>& targets, QSize size) {
    chart::ChartControl control;
    control.resize(size);
    control.model() = m;
    control.setDrawMode(2);
    std::pair<int, int> last{0, 0};
    QObject::connect(&control, &chart::ChartControl::PointClick, &control, [&](short set, short point) {
        last = {set, point};
    });
    std::vector<std::pair<int, int>> out;
    for (const auto& [set, point] : targets) {
        last = {0, 0};
        const std::optional<QPoint> at = control.hitCentre(set, point);
        if (at) QTest::mouseClick(&control, Qt::LeftButton, {}, *at);
        out.push_back(last);
    }
    return out;
}

std::vector<const chart::ScenePrimitive*> dataWithRole(const chart::ChartScene& scene,
                                                       chart::PrimitiveRole role) {
    std::vector<const chart::ScenePrimitive*> out;
    for (const chart::ScenePrimitive& p : scene.primitives)
        if (p.role == role && p.set > 0) out.push_back(&p);
    return out;
}

bool textsOverlap(const chart::ChartScene& scene, chart::PrimitiveRole role) {
    const auto texts = scene.withRole(role);
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i]->rect.intersects(texts[j]->rect)) return true;
    return false;
}

} // namespace kinds_test
