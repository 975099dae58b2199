#pragma once

#include "chart/widget/IChartHost.h"
#include "data/ChildWindow.h"
#include "graphs/GraphWindow.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace chart {
class ChartControl;
}
namespace dao {
class Database;
class Recordset;
} // namespace dao
namespace data {
class DataControl;
}
namespace forms {
class Timer;
}

namespace graphs {

// The data-bound line: a line graph of one table that reads the table again every few seconds, so
// that it follows the table as other programs change it. It sets itself up at load from the
// variables dialog and the data-bound line dialog; it has no number, no saved state and no closing
// question. A refresh that fails keeps the last drawing, stops the timer and says why, once.
class frmGraph2 : public data::ChildWindow, public chart::IChartHost, public GraphWindow {
    Q_OBJECT
public:
    frmGraph2();
    ~frmGraph2() override;

    chart::ChartControl& graph() const { return *graph_; }
    data::DataControl& Data1() const { return *data1_; }
    forms::Timer& Timer1() const { return *timer1_; }

    // The public methods every graph window offers.
    QString MyNumber() override { return {}; }
    void SavedGraph() {}
    int16_t PowerSize();

    const QString& BoundDatabasePath() const { return boundDatabasePath_; }
    const QString& BoundTable() const { return boundTable_; }
    double RefreshSeconds() const { return refreshSeconds_; }
    int32_t SecondsSinceRefresh() const { return secondsSinceRefresh_; }

    void Timer1_Timer();
    void graph_PointClick(short set, short point);
    void Form_GotFocus() {}

    ScaleUnit scaleUnit() const override { return ScaleUnit::Inch; }
    // The design size, which the window takes when it is shown in the main window.
    QSize sizeHint() const override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;

private:
    void openTable();
    // Reads the table again and redraws; a failure stops the timer and is reported once.
    void refreshData();
    void fillWithChart();
    void writeSize();

    chart::ChartControl* graph_;
    data::DataControl* data1_;
    forms::Timer* timer1_;
    QString boundDatabasePath_;
    QString boundTable_;
    double refreshSeconds_ = 0;
    int32_t secondsSinceRefresh_ = 0;
    int32_t powerSizeCalls_ = 0;
    bool refreshFailed_ = false;
    std::shared_ptr<dao::Database> database_;
    std::shared_ptr<dao::Recordset> records_;
};

} // namespace graphs
