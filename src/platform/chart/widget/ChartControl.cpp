/*
 * Ties the chart's live model to what is on the screen. Property writes go to model_; a draw
 * command copies it into drawn_, and scenes are laid out from that copy, so later writes do not
 * show until the next draw. drawnScene builds the scene on demand and caches it in scene_, which
 * painting, clicks, printing and image writing share. The remaining commands of setDrawMode save,
 * load, print or export.
 */
#include "chart/widget/ChartControl.h"

#include "chart/fit/GsContext.h"
#include "chart/io/ChartPrint.h"
#include "chart/io/ImageMapWriter.h"
#include "chart/io/ImageWriter.h"
#include "chart/io/TemplateIO.h"
#include "chart/layout/ChartLayout.h"
#include "chart/scene/ChartPainter.h"
#include "vb/AppError.h"
#include "vb/Log.h"

#include <QContextMenuEvent>
#include <QDebug>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace chart {

ChartControl::ChartControl(QWidget* parent) : QWidget(parent) {
    setMouseTracking(false);
}

ChartControl::~ChartControl() {
    // A chart closed while its click is handled must not leave the library reading it.
    gs::Context::instance().forget(&model_);
}

void ChartControl::setVisible(bool visible) {
    model_.setVisible(visible);
    QWidget::setVisible(visible);
}

// The index is checked first, so a bad one throws even before anything has been drawn; a good one
// then gives 0.
double ChartControl::SDKInfo(int i) const {
    if (i < 1 || i > 6) throw vb::AppError(vb::err::InvalidPropertyValue, QStringLiteral("SDKInfo index"));
    if (!drawn_) return 0;
    return drawnScene().sdkInfo(i);
}

// Every known code returns from within the switch, so reaching its end means an unknown code.
// drawMode_ is set by the command methods, and a rejected code leaves it unchanged.
void ChartControl::setDrawMode(int code) {
    switch (DrawCommand(code)) {
    case DrawCommand::Draw:
        return draw();
    case DrawCommand::DrawForImage:
        return drawForImage();
    case DrawCommand::RedrawView:
        return redrawView();
    case DrawCommand::WriteImage:
        return writeImage();
    case DrawCommand::LoadTemplate:
        return loadTemplate();
    case DrawCommand::WriteTemplate:
        return writeTemplate();
    case DrawCommand::Print:
        return print();
    case DrawCommand::WriteHtmlMap:
        return writeHtmlMap();
    }
    throw vb::AppError(vb::err::InvalidPropertyValue, QStringLiteral("Invalid DrawMode %1").arg(code));
}

void ChartControl::draw() {
    drawSnapshot(DrawCommand::Draw);
}

void ChartControl::drawForImage() {
    drawSnapshot(DrawCommand::DrawForImage);
}

void ChartControl::redrawView() {
    drawSnapshot(DrawCommand::RedrawView);
}

// Replaces the live model only: the screen keeps the old snapshot until a draw command. If loading
// throws, model_ is still the former one, though drawMode_ has already changed.
void ChartControl::loadTemplate() {
    drawMode_ = int(DrawCommand::LoadTemplate);
    model_ = TemplateIO::load(model_.GraphFile(), model_);
}

void ChartControl::writeTemplate() {
    drawMode_ = int(DrawCommand::WriteTemplate);
    TemplateIO::save(model_, model_.GraphFile());
}

// Without an earlier image the areas come from the scene at the widget's present size. Unless
// Hot() is 1, only drawMode_ changes.
void ChartControl::writeHtmlMap() {
    drawMode_ = int(DrawCommand::WriteHtmlMap);
    // The areas of the image written last, so that they lie on its points.
    if (model_.Hot() == 1) ImageMapWriter::append(lastImageScene_ ? *lastImageScene_ : drawnScene(), model_);
}

namespace {
// One pointer serves all charts of the process. It is not owned here, so whoever installs a
// printer must keep it alive while charts may print.
IChartPrinter*& installedPrinter() {
    static IChartPrinter* p = nullptr;
    return p;
}
} // namespace

void ChartControl::setPrinter(IChartPrinter* printer) {
    installedPrinter() = printer;
}

void ChartControl::print() {
    drawMode_ = int(DrawCommand::Print);
    IChartPrinter* printer = installedPrinter();
    if (!printer) throw vb::AppError(482, QStringLiteral("Printer error: no printer"));
    const ChartScene& screen = drawnScene();
    const double dpi = layoutDpi();
    // The print settings are written just before the print, into the live model; the graph is the
    // one on the screen. At full page it is laid out anew at the page's proportions, so that it
    // fills the page whatever the shape of its window.
    const QRectF inches = ChartPrint::placement(model_, screen.size / dpi);
    std::optional<ChartScene> page;
    // Layout works in screen dots and painting in printer dots. At 96 dpi a placement of 8 by 10
    // inches is laid out as 768 by 960 pixels; a printer of 600 dots per inch then paints it over
    // 4800 by 6000.
    if (model_.PrintInfo(12) == 1 && !inches.isEmpty()) page = sceneAt(inches.size() * dpi);
    QPainter& painter = printer->painter();
    const double k = printer->dotsPerInch();
    ChartPrint::paint(painter, page ? *page : screen, model_,
                      QRectF(inches.topLeft() * k, inches.size() * k));
}

// The order matters: the model is copied and the old scene dropped before drawnScene runs, or it
// would return the cached scene of the previous snapshot.
void ChartControl::drawSnapshot(DrawCommand code) {
    drawMode_ = int(code);
    drawn_ = model_;
    scene_.reset();
    const ChartScene& scene = drawnScene();
    // The last fit: the current set's curve, else the overlay's, else the last set's with a curve.
    const FitRecord* last = scene.fitOf(drawn_->ThisSet());
    if (last && last->overlay) last = nullptr;
    if (!last)
        for (const FitRecord& f : scene.fits)
            if (f.overlay) last = &f;
    if (!last)
        for (const FitRecord& f : scene.fits)
            if (!f.overlay) last = &f;
    // The pointer refers to a record inside the scene held by scene_, and is null when the scene
    // has no fit.
    gs::Context::instance().setLastFit(last);
    update();
}

void ChartControl::writeImage() {
    drawMode_ = int(DrawCommand::WriteImage);
    ImageWriter::write(drawnScene(), model_.ImageFile());
    // Taken after drawnScene, which has made sure that scene_ is set. Sharing the pointer keeps
    // this scene for the HTML map even after a resize or a new draw drops it from scene_.
    lastImageScene_ = scene_;
}

double ChartControl::layoutDpi() const {
    const int dpi = logicalDpiX();
    return dpi > 0 ? double(dpi) : 96.0;
}

// The returned reference lasts only until scene_ is reset or rebuilt, so it must not be kept
// across a draw or a resize. A widget of zero width or height is laid out as one pixel.
const ChartScene& ChartControl::drawnScene() const {
    const QSizeF px(std::max(1, width()), std::max(1, height()));
    if (!scene_ || scene_->size != px) {
        scene_ = std::make_shared<const ChartScene>(sceneAt(px));
    }
    return *scene_;
}

std::optional<QPoint> ChartControl::hitCentre(int set, int point) const {
    const std::optional<QPointF> c = drawnScene().hitCentre(set, point);
    if (!c) return std::nullopt;
    // Rounded down rather than towards zero, so that -0.5 belongs to pixel -1 and not to pixel 0.
    return QPoint(int(std::floor(c->x())), int(std::floor(c->y())));
}

QImage ChartControl::renderToImage(QSize size) const {
    const QSizeF px(std::max(1, size.width()), std::max(1, size.height()));
    // At the widget's own size the scene on the screen serves: a second one of a large graph would
    // hold all its points and hit regions again.
    if (scene_ && scene_->size == px) return ImageWriter::render(*scene_);
    return ImageWriter::render(sceneAt(px));
}

// Before the first draw there is no snapshot, and a blank chart is laid out from the live model.
ChartScene ChartControl::sceneAt(QSizeF px) const {
    return drawn_ ? ChartLayout::layout(*drawn_, px, layoutDpi())
                  : ChartLayout::blank(model_, px, layoutDpi());
}

// Converts between the host's units and pixels; without a host the unit is the twip. At 1440 twips
// to the inch and 96 dpi, a width of 1500 is 100 pixels.
double ChartControl::pixelsPerUnit() const {
    const IChartHost::ScaleUnit unit = host_ ? host_->scaleUnit() : IChartHost::ScaleUnit::Twip;
    return layoutDpi() / IChartHost::unitsPerInch(unit);
}

double ChartControl::Left() const {
    return x() / pixelsPerUnit();
}

double ChartControl::Top() const {
    return y() / pixelsPerUnit();
}

double ChartControl::Width() const {
    return width() / pixelsPerUnit();
}

double ChartControl::Height() const {
    return height() / pixelsPerUnit();
}

namespace {
// The value must be finite and within range before the cast, as converting any other double to int
// is undefined. Negative results pass, since a position may be negative; the size setters refuse
// them on their own.
int toPixels(double v, double perUnit) {
    if (!std::isfinite(v)) throw vb::AppError(vb::err::InvalidPropertyValue, QStringLiteral("Invalid size"));
    const double px = std::round(v * perUnit);
    if (std::fabs(px) > 100000)
        throw vb::AppError(vb::err::InvalidPropertyValue, QStringLiteral("Invalid size"));
    return int(px);
}
} // namespace

void ChartControl::setLeft(double v) {
    move(toPixels(v, pixelsPerUnit()), y());
}

void ChartControl::setTop(double v) {
    move(x(), toPixels(v, pixelsPerUnit()));
}

void ChartControl::setWidth(double v) {
    const int px = toPixels(v, pixelsPerUnit());
    if (px < 0) throw vb::AppError(vb::err::InvalidPropertyValue, QStringLiteral("Invalid width"));
    resize(px, height());
}

void ChartControl::setHeight(double v) {
    const int px = toPixels(v, pixelsPerUnit());
    if (px < 0) throw vb::AppError(vb::err::InvalidPropertyValue, QStringLiteral("Invalid height"));
    resize(width(), px);
}

void ChartControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ChartPainter::paint(drawnScene(), painter);
}

void ChartControl::resizeEvent(QResizeEvent* event) {
    scene_.reset();
    QWidget::resizeEvent(event);
}

void ChartControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !drawn_) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Copied out before the emission: a handler may draw again and replace the scene.
    const std::optional<HitRegion> hit = drawnScene().hitTest(event->position());
    // A press that meets no data point ends here and raises no signal.
    if (!hit) return;
    const short set = short(hit->set), point = short(hit->point);
    // A handler may delete this control. The guarded pointer then turns null, and nothing of the
    // object is touched after the emission.
    QPointer<ChartControl> alive(this);
    try {
        // The values the user sees are those of the drawn snapshot, not of later writes.
        gs::Context::ClickScope scope(&*drawn_);
        Q_EMIT PointClick(set, point);
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcChart(), "chart point click", e);
    } catch (const std::exception& e) {
        qCWarning(lcChart) << "chart point click:" << e.what();
    }
    if (alive) event->accept();
}

// Built on first use and then kept; as its parent, the control deletes it.
QMenu* ChartControl::contextMenu() {
    if (!menu_) {
        menu_ = new QMenu(this);
        QAction* about = menu_->addAction(QStringLiteral("About..."));
        connect(about, &QAction::triggered, this, [this] { Q_EMIT AboutRequest(0); });
        QAction* equation = menu_->addAction(QStringLiteral("Click Shows Regression Equation"));
        // Goes to the live model, so the snapshot on the screen keeps its own click action until
        // the next draw.
        connect(equation, &QAction::triggered, this, [this] { model_.setClickAction(3); });
    }
    return menu_;
}

void ChartControl::contextMenuEvent(QContextMenuEvent* event) {
    contextMenu()->exec(event->globalPos());
}

} // namespace chart
