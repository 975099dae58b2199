#pragma once

#include "chart/widget/IChartHost.h"
#include "data/ChildWindow.h"
#include "graphs/GraphWindow.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace chart {
class ChartControl;
}

namespace graphs {

// The three forms of the graph size written into the main window's first status panel.
enum class SizeTextForm { Inch, CentimetreActivation, CentimetreResize };

// "Graph " source " dimensions: " height x width, each as "00.00" of its single-precision value.
QString GraphSizeText(const QString& source, double height, double width, SizeTextForm form);

// The text of a clicked value: "Scientific" below 0.01 (negative values included), else "0.00".
QString ClickedValueText(double value);

// Writes the clicked point's value beside it, on the set that was clicked, and redraws.
void WriteValueLabel(chart::ChartControl& graph, short set, short point);

// Writes the text into the main window's first status panel and repaints the status bar.
void SetStatusPanel(const QString& text);

// Base of the 2D and 3D graph windows: one chart named "graph" filling the window, the number the
// window took when it loaded, whether its graph has been saved, and what keeps the main window's
// lists, menus and status panel in line with the graph while it is active. The subclasses add
// what differs: their menu tables, their point click, and what a resize does to the saved flag.
class GraphForm : public data::ChildWindow, public chart::IChartHost, public GraphWindow {
    Q_OBJECT
public:
    ~GraphForm() override;

    chart::ChartControl& graph() const { return *graph_; }

    // The public methods other windows call by name.
    QString MyNumber() override;
    void SavedGraph() { graphSaved_ = -1; }
    int16_t PowerSize();
    // The window takes its graph's size: the chart fills the window, so a graph given a size of its
    // own keeps it only while the window holds it exactly.
    void fitWindowToGraph();

    // The window's own state.
    const QString& GraphNumber() const { return graphNumber_; }
    int16_t GraphSaved() const { return graphSaved_; }
    int16_t FromPictureDatabase() const { return fromPictureDatabase_; }
    int16_t IsQueryGraph() const { return isQueryGraph_; }
    const QString& GraphDatabasePath() const { return graphDatabasePath_; }
    uint8_t QueryRefocusCount() const { return queryRefocusCount_; }

    // The scale unit of the chart's geometry: 5 inches (the design), 7 centimetres.
    int ScaleMode() const { return scaleUnit_ == ScaleUnit::Centimetre ? 7 : 5; }
    void setScaleMode(int mode);
    ScaleUnit scaleUnit() const override { return scaleUnit_; }
    // The design size, which the window takes when it is shown in the main window.
    QSize sizeHint() const override;

    // The chart's events, as the chart raises them.
    virtual void graph_PointClick(short set, short point) = 0;
    void graph_AboutRequest();
    void graph_Changed() { graphSaved_ = 0; }

    // What the graph windows call in other folders; the program installs each at start, and an
    // empty one does nothing.
    struct Calls {
        // Save Graph As on this window's graph (whichever window is active when it is asked); true
        // when the graph was written, false when the save was cancelled or failed.
        std::function<bool(forms::Form& graphWindow)> SaveGraphAs;
        // The regression-equation question for the active graph's current set (the chart asks for
        // the equation again on a point click).
        std::function<void()> AddTrendLines;
        // The about box, modally.
        std::function<void()> ShowAbout;
    };
    static Calls& calls();

protected:
    GraphForm(const QString& formName, int widthTwips, int heightTwips);

    // The menu items each kind switches on at load and off on unload, and those it holds off while
    // its closing question (and the save it may run) is up.
    struct MenuTable {
        std::vector<data::Command> loadOn;
        std::vector<data::Command> unloadOff;
        std::vector<data::Command> offWhileAsked;
    };
    virtual const MenuTable& menus() const = 0;
    // Whether an activation that finds the graph's query hands the focus to it only while no row
    // range is being picked.
    virtual bool refocusWaitsForRowRange() const = 0;
    // What else a resize does, after the chart has filled the window and before the size is written.
    virtual void afterResize() = 0;
    // Places the window's own controls over the chart, whenever the chart takes the window's size.
    virtual void placeControls() {}

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;

    // The chart fills the window.
    void fillWithChart();
    QString sizeText(SizeTextForm form) const;
    // The activation and resize form: inches unless sizes are shown in centimetres.
    static SizeTextForm metricForm(SizeTextForm centimetreForm);

    int16_t graphSaved_ = 0;

private:
    void activate();
    void refocusQuery();
    // Asks "Save graph before closing?"; false when the graph has to stay: the user said Yes and the
    // save was cancelled or failed.
    bool mayClose();

    chart::ChartControl* graph_;
    QString graphNumber_;
    int16_t fromPictureDatabase_ = 0;
    int16_t isQueryGraph_ = 0;
    QString graphDatabasePath_;
    uint8_t queryRefocusCount_ = 0;
    bool activatedBefore_ = false;
    int32_t powerSizeCalls_ = 0;
    ScaleUnit scaleUnit_ = ScaleUnit::Inch;
    QSize lastSize_;
};

} // namespace graphs
