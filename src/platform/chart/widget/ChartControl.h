#pragma once

#include "chart/model/ChartModel.h"
#include "chart/scene/ChartScene.h"
#include "chart/widget/IChartHost.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QMenu;

namespace chart {

class IChartPrinter;

// The chart control of the graph windows and the splash: the dictionary's properties by their own
// names, the DrawMode commands, the PointClick, AboutRequest and Changed events, and geometry in the
// host window's scale unit. Property writes change the live model only; DrawMode 2, 3 and 7 copy it
// into the drawn snapshot, lay it out, fit and repaint. Until then the chart shows its background.
class ChartControl : public QWidget {
    Q_OBJECT

    TESSARY_CHART_Q_PROPERTIES
    Q_PROPERTY(int DrawMode READ DrawMode WRITE setDrawMode)
    Q_PROPERTY(double Left READ Left WRITE setLeft)
    Q_PROPERTY(double Top READ Top WRITE setTop)
    Q_PROPERTY(double Width READ Width WRITE setWidth)
    Q_PROPERTY(double Height READ Height WRITE setHeight)

public:
    explicit ChartControl(QWidget* parent = nullptr);
    ~ChartControl() override;

    // The live model the property writes go to, and the snapshot drawn last (nullopt before the
    // first draw).
    ChartModel& model() { return model_; }
    const ChartModel& model() const { return model_; }
    const std::optional<ChartModel>& drawnModel() const { return drawn_; }

    // The window whose scale unit Left, Top, Width and Height use (twips without a host).
    void setHost(IChartHost* host) { host_ = host; }

    // --- the dictionary ----------------------------------------------------------------------------
#define TESSARY_FORWARD_INT(name, lo, hi, def)                                                               \
    int name() const {                                                                                       \
        return model_.name();                                                                                \
    }                                                                                                        \
    void set##name(int v) {                                                                                  \
        model_.set##name(v);                                                                                 \
    }                                                                                                        \
    void set##name(double v) {                                                                               \
        model_.set##name(v);                                                                                 \
    }
    TESSARY_CHART_INT_PROPERTIES(TESSARY_FORWARD_INT)
    TESSARY_CHART_SET_INT_PROPERTIES(TESSARY_FORWARD_INT)
#undef TESSARY_FORWARD_INT
    chart::GraphType graphType() const {
        return model_.graphType();
    }
    void setGraphType(chart::GraphType t) {
        model_.setGraphType(t);
    }
#define TESSARY_FORWARD_REAL(name, def)                                                                      \
    double name() const {                                                                                    \
        return model_.name();                                                                                \
    }                                                                                                        \
    void set##name(double v) {                                                                               \
        model_.set##name(v);                                                                                 \
    }                                                                                                        \
    void set##name(const vb::Variant& v) {                                                                   \
        model_.set##name(v);                                                                                 \
    }
    TESSARY_CHART_REAL_PROPERTIES(TESSARY_FORWARD_REAL)
#undef TESSARY_FORWARD_REAL
#define TESSARY_FORWARD_TEXT(name, def)                                                                      \
    QString name() const {                                                                                   \
        return model_.name();                                                                                \
    }                                                                                                        \
    void set##name(const QString& v) {                                                                       \
        model_.set##name(v);                                                                                 \
    }                                                                                                        \
    void set##name(const vb::Variant& v) {                                                                   \
        model_.set##name(v);                                                                                 \
    }                                                                                                        \
    void set##name(const char* v) {                                                                          \
        model_.set##name(v);                                                                                 \
    }
    TESSARY_CHART_TEXT_PROPERTIES(TESSARY_FORWARD_TEXT)
#undef TESSARY_FORWARD_TEXT

    // Visible is the widget's visibility; reads return what was last written.
    bool Visible() const {
        return model_.Visible();
    }
    void setVisible(bool visible) override;

    int NumSets() const {
        return model_.NumSets();
    }
    void setNumSets(int v) {
        model_.setNumSets(v);
    }
    void setNumSets(double v) {
        model_.setNumSets(v);
    }
    int NumPoints() const {
        return model_.NumPoints();
    }
    void setNumPoints(int v) {
        model_.setNumPoints(v);
    }
    void setNumPoints(double v) {
        model_.setNumPoints(v);
    }
    int ThisSet() const {
        return model_.ThisSet();
    }
    void setThisSet(int v) {
        model_.setThisSet(v);
    }
    void setThisSet(double v) {
        model_.setThisSet(v);
    }
    int ThisPoint() const {
        return model_.ThisPoint();
    }
    void setThisPoint(int v) {
        model_.setThisPoint(v);
    }
    void setThisPoint(double v) {
        model_.setThisPoint(v);
    }
    double GraphData() const {
        return model_.GraphData();
    }
    void setGraphData(double v) {
        model_.setGraphData(v);
    }
    void setGraphData(const vb::Variant& v) {
        model_.setGraphData(v);
    }
    double XPosData() const {
        return model_.XPosData();
    }
    void setXPosData(double v) {
        model_.setXPosData(v);
    }
    void setXPosData(const vb::Variant& v) {
        model_.setXPosData(v);
    }
    QString LabelText() const {
        return model_.LabelText();
    }
    void setLabelText(const QString& v) {
        model_.setLabelText(v);
    }
    void setLabelText(const vb::Variant& v) {
        model_.setLabelText(v);
    }
    void setLabelText(const char* v) {
        model_.setLabelText(v);
    }
    int ColorData() const {
        return model_.ColorData();
    }
    void setColorData(int v) {
        model_.setColorData(v);
    }
    void setColorData(double v) {
        model_.setColorData(v);
    }
    QString LabelXFormat() const {
        return model_.LabelXFormat();
    }
    void setLabelXFormat(const QString& v) {
        model_.setLabelXFormat(v);
    }
    void setLabelXFormat(const vb::Variant& v) {
        model_.setLabelXFormat(v);
    }
    void setLabelXFormat(const char* v) {
        model_.setLabelXFormat(v);
    }
    int FontSize() const {
        return model_.FontSize();
    }
    void setFontSize(int v) {
        model_.setFontSize(v);
    }
    void setFontSize(double v) {
        model_.setFontSize(v);
    }
    int FontStyle() const {
        return model_.FontStyle();
    }
    void setFontStyle(int v) {
        model_.setFontStyle(v);
    }
    void setFontStyle(double v) {
        model_.setFontStyle(v);
    }

    double Data(int p) const {
        return model_.Data(p);
    }
    void setData(int p, double v) {
        model_.setData(p, v);
    }
    void setData(int p, const vb::Variant& v) {
        model_.setData(p, v);
    }
    double XPos(int p) const {
        return model_.XPos(p);
    }
    void setXPos(int p, double v) {
        model_.setXPos(p, v);
    }
    void setXPos(int p, const vb::Variant& v) {
        model_.setXPos(p, v);
    }
    double ZPos(int p) const {
        return model_.ZPos(p);
    }
    void setZPos(int p, double v) {
        model_.setZPos(p, v);
    }
    void setZPos(int p, const vb::Variant& v) {
        model_.setZPos(p, v);
    }
    QString PointLabel(int p) const {
        return model_.PointLabel(p);
    }
    void setPointLabel(int p, const QString& v) {
        model_.setPointLabel(p, v);
    }
    void setPointLabel(int p, const vb::Variant& v) {
        model_.setPointLabel(p, v);
    }
    void setPointLabel(int p, const char* v) {
        model_.setPointLabel(p, v);
    }
    int PointExplode(int p) const {
        return model_.PointExplode(p);
    }
    void setPointExplode(int p, int v) {
        model_.setPointExplode(p, v);
    }
    double OverlayData(int p) const {
        return model_.OverlayData(p);
    }
    void setOverlayData(int p, double v) {
        model_.setOverlayData(p, v);
    }
    void setOverlayData(int p, const vb::Variant& v) {
        model_.setOverlayData(p, v);
    }
    QString Label(int p) const {
        return model_.Label(p);
    }
    void setLabel(int p, const QString& v) {
        model_.setLabel(p, v);
    }
    void setLabel(int p, const vb::Variant& v) {
        model_.setLabel(p, v);
    }
    void setLabel(int p, const char* v) {
        model_.setLabel(p, v);
    }
    QString ZLabel(int s) const {
        return model_.ZLabel(s);
    }
    void setZLabel(int s, const QString& v) {
        model_.setZLabel(s, v);
    }
    void setZLabel(int s, const vb::Variant& v) {
        model_.setZLabel(s, v);
    }
    void setZLabel(int s, const char* v) {
        model_.setZLabel(s, v);
    }
    QString Legend(int i) const {
        return model_.Legend(i);
    }
    void setLegend(int i, const QString& v) {
        model_.setLegend(i, v);
    }
    void setLegend(int i, const vb::Variant& v) {
        model_.setLegend(i, v);
    }
    void setLegend(int i, const char* v) {
        model_.setLegend(i, v);
    }
    QString MapRefString(int p) const {
        return model_.MapRefString(p);
    }
    void setMapRefString(int p, const QString& v) {
        model_.setMapRefString(p, v);
    }
    void setMapRefString(int p, const vb::Variant& v) {
        model_.setMapRefString(p, v);
    }
    void setMapRefString(int p, const char* v) {
        model_.setMapRefString(p, v);
    }
    QString BoundYField(int n) const {
        return model_.BoundYField(n);
    }
    void setBoundYField(int n, const QString& v) {
        model_.setBoundYField(n, v);
    }
    QString YFieldName(int n) const {
        return model_.YFieldName(n);
    }
    void setYFieldName(int n, const QString& v) {
        model_.setYFieldName(n, v);
    }
    int NewWindowOption(int i) const {
        return model_.NewWindowOption(i);
    }
    void setNewWindowOption(int i, int v) {
        model_.setNewWindowOption(i, v);
    }
    double PrintInfo(int i) const {
        return model_.PrintInfo(i);
    }
    void setPrintInfo(int i, double v) {
        model_.setPrintInfo(i, v);
    }
    // Figures of the drawn plot, 1..6 (read only; 0 before the first draw; others raise 380).
    double SDKInfo(int i) const;

    // The command property: 2, 3, 7 draw; 6 writes ImageFile (the codes are named in DrawCommand).
    // Reads back the last code given, here or through the command of its name.
    int DrawMode() const {
        return drawMode_;
    }
    void setDrawMode(int code);
    void setDrawMode(double code) {
        setDrawMode(ChartModel::roundedWhole(code));
    }

    // The DrawMode commands by name, each as its code: the three draws copy the live model into the
    // drawn snapshot, lay it out, fit and repaint (they differ only in the code they leave behind).
    void draw();
    void drawForImage();
    void redrawView();
    // The drawn snapshot on the installed printer (none raises 482).
    void print();
    // The drawn snapshot to ImageFile, in the format its extension names.
    void writeImage();
    // GraphFile loaded into the live model; the caller then draws.
    void loadTemplate();
    // The live model written as a template to GraphFile.
    void writeTemplate();
    // When Hot is 1, the image map of the image written last appended to MapFile.
    void writeHtmlMap();

    // Geometry in the host's scale unit.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);
    void setHeight(double v);

    // --- test hooks and the paths of the file, print and map commands ----------------------------
    // The scene of the drawn snapshot at the widget's current size (the background only before the
    // first draw).
    const ChartScene& drawnScene() const;
    std::optional<QPoint> hitCentre(int set, int point) const;
    // The printer DrawMode 5 prints on (the program's; none raises 482).
    static void setPrinter(IChartPrinter* printer);
    QImage renderToImage(QSize size) const;
    // The scene the last image file was written from (DrawMode 6), for the image map; none before.
    const ChartScene* lastImageScene() const {
        return lastImageScene_.get();
    }
    // The widget's own context menu: "About..." and "Click Shows Regression Equation".
    QMenu* contextMenu();

Q_SIGNALS:
    void PointClick(short set, short point);
    void AboutRequest(short unused);
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void drawSnapshot(DrawCommand code);
    double pixelsPerUnit() const;
    double layoutDpi() const;
    // The drawn snapshot (or the background before the first draw) laid out at a size of its own.
    ChartScene sceneAt(QSizeF px) const;

    ChartModel model_;
    std::optional<ChartModel> drawn_;
    // Of drawn_ (or blank) at the current size. Shared with lastImageScene_ rather than copied: a
    // large graph's scene holds every point and hit region.
    mutable std::shared_ptr<const ChartScene> scene_;
    std::shared_ptr<const ChartScene> lastImageScene_;
    IChartHost* host_ = nullptr;
    int drawMode_ = 0;
    QPointer<QMenu> menu_;
};

} // namespace chart
