#include "graphs/SeriesLoader.h"

#include "chart/widget/ChartControl.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "data/RowRangeState.h"
#include "forms/Form.h"
#include "forms/Modal.h"
#include "graphs/BuilderSupport.h"
#include "graphs/DateLabels.h"
#include "graphs/GraphForm.h"
#include "graphs/GraphWindow.h"
#include "graphs/StatisticsSteps.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/DateSerial.h"
#include "vb/Log.h"
#include "vb/Numbers.h"
#include "vb/ScopeExit.h"
#include "vb/Variant.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace graphs {

namespace {

QString textOf(const vb::Variant& v) {
    return v.isNull() ? QString() : v.toString();
}

// The value a cell plots: its leading number. A whole number or a double is that number already and
// is taken as it is, not read back from its text.
double plotted(const vb::Variant& v) {
    switch (v.type()) {
    case vb::VarType::Integer:
    case vb::VarType::Long:
    case vb::VarType::Double:
        return v.toDouble();
    default:
        return vb::LeadingNumber(textOf(v));
    }
}

bool hasNumber(const vb::Variant& v) {
    return !v.isNull() && !v.isDate() && v.looksNumeric() && !v.isEmpty();
}

bool readsAsDate(const vb::Variant& v) {
    if (v.isDate()) return true;
    if (!v.isString()) return false;
    try {
        v.toDateSerial();
        return true;
    } catch (const vb::AppError&) {
        return false;
    }
}

int fieldIndex(dao::Recordset& rs, const QString& name) {
    dao::FieldCollection& fields = rs.Fields();
    const QString wanted = fields.Item(name)->Name(); // 3265 for a field that is not there
    for (int i = 0; i < fields.Count(); ++i)
        if (fields.Item(i)->Name() == wanted) return i;
    throw vb::AppError(vb::err::ItemNotFound);
}

// Moves the recordset to a 0-based row from its first, letting pending events run.
void moveTo(dao::Recordset& rs, long long row) {
    rs.MoveFirst();
    if (row > 0) rs.Move(row);
    forms::DoEvents();
}

// The rows a load reads: pairs of an X row and a Y row (0-based), the same row unless the Y rows were
// picked apart.
struct RowPlan {
    long long firstX = 0;
    long long firstY = 0;
    long long count = 0;
    bool ownYRows = false;
};

RowPlan planRows(const GraphRequest& r, long long records, int numPoints) {
    RowPlan plan;
    if (r.limitRows) {
        plan.firstX = r.firstXRow - 1;
        plan.count = std::min<long long>(r.endXRow - r.firstXRow, numPoints);
        plan.ownYRows = r.separateYRows;
        plan.firstY = plan.ownYRows ? r.firstYRow - 1 : plan.firstX;
    } else {
        plan.count = std::min<long long>(records, numPoints);
    }
    // A range never reads past the last row of the source.
    plan.count = std::max<long long>(0, std::min({plan.count, records - plan.firstX, records - plan.firstY}));
    return plan;
}

// The values one load needs, read in one pass over the rows.
struct Columns {
    std::vector<vb::Variant> x, z;
    std::vector<std::vector<vb::Variant>> y; // per set
    vb::Variant firstRowX;                   // X of the source's first row
};

Columns readColumns(dao::Recordset& rs, const RowPlan& plan, int xField, int zField,
                    const std::vector<int>& yFields) {
    Columns c;
    rs.MoveFirst();
    if (!rs.Eof()) c.firstRowX = rs.Value(xField);
    c.x.reserve(size_t(plan.count));
    if (zField >= 0) c.z.reserve(size_t(plan.count));
    c.y.assign(yFields.size(), {});
    for (auto& col : c.y) col.reserve(size_t(plan.count));
    if (plan.count == 0) return c;
    const long long from = std::min(plan.firstX, plan.firstY);
    const long long to = std::max(plan.firstX, plan.firstY) + plan.count;
    if (from > 0) rs.Move(from);
    for (long long row = from; row < to && !rs.Eof(); ++row, rs.MoveNext()) {
        if (row >= plan.firstX && row < plan.firstX + plan.count) {
            c.x.push_back(rs.Value(xField));
            if (zField >= 0) c.z.push_back(rs.Value(zField));
        }
        if (row >= plan.firstY && row < plan.firstY + plan.count)
            for (size_t s = 0; s < yFields.size(); ++s) c.y[s].push_back(rs.Value(yFields[s]));
    }
    return c;
}

// A point's own date as its label; none (the axis's own date then) for a text that reads as no date.
QString dateLabelOf(const vb::Variant& x, const QString& format, bool withYear) {
    try {
        return PointDateLabel(DateValueOf(x), format, withYear);
    } catch (const vb::AppError&) {
        return {};
    }
}

// The question before a date X axis; true for Yes.
bool askDateAxis() {
    const QString text =
        QStringLiteral(
            "The X axis variable can be treated as a date or string variable. If the data contains ") +
        QStringLiteral(
            "continuous dates (1/1,1/2,1/3) then click the 'Yes' button below and plot the X axis as a "
            "date variable. ") +
        QStringLiteral(
            "If the dates are discontinuous (1/1, 1/15, 3/14) then click the 'No' button below and "
            "treat the X axis variable as a string. Treat the X axis as a date ") +
        QStringLiteral("variable?");
    return ui::MsgBox(text, ui::vbYesNo, QStringLiteral("Plot X Axis As A Date Variable?")) == ui::vbYes;
}

// Statistics offered after a set; false when the load is to stop (the statistics dialog of a
// scatter graph was closed).
bool offerStatistics(forms::Form& window, chart::ChartControl& chart, GraphKind kind, int set,
                     const QString& yName, XTreatment t, const vb::Variant& firstRowX, int16_t& answer) {
    for (GraphKind none : {GraphKind::Bar3D, GraphKind::Tape, GraphKind::BoxWhisker, GraphKind::Areas,
                           GraphKind::Area3D, GraphKind::Polar, GraphKind::Scatter3D})
        if (kind == none) return true;
    if (t == XTreatment::Date) return true;
    SeriesState& ss = SeriesState::Current();
    StatisticsSteps& steps = StatisticsSteps::Current();
    const QString numbered = QStringLiteral("Options For Variable Y") + QString::number(set);
    std::optional<StatisticsChoice> choice;
    if (kind == GraphKind::Scatter) {
        ss.CurrentYVar = yName;
        choice = steps.ShowOptions(numbered);
    } else {
        if (!hasNumber(firstRowX)) return true;
        if (answer == 0) {
            ss.CurrentYVar = yName;
            if (ui::MsgBox(QStringLiteral("Show line statistics for Y") + QString::number(set), ui::vbYesNo,
                           QStringLiteral("Line Statistics?")) != ui::vbYes)
                return true;
            choice = steps.ShowOptions(QStringLiteral("Options For Variable ") + yName);
            if (!choice) return true;
            answer = -1;
        } else {
            ss.CurrentYVar = yName;
            choice = steps.ShowOptions(numbered);
        }
    }
    if (!choice) {
        // The graph was given up: there is nothing to offer to save.
        if (auto* graph = dynamic_cast<GraphForm*>(&window)) graph->SavedGraph();
        window.unload();
        data::CloseDatabase();
        return false;
    }
    chart.setThisSet(set);
    steps.AddTrendLines(chart, *choice);
    return true;
}

void loadSets(const GraphRequest& request, forms::Form& window) {
    data::ProgramState& s = data::State();
    SeriesState& ss = SeriesState::Current();
    if (!s.CurrentRecordset) throw vb::AppError(vb::err::ObjectNotSet);
    dao::Recordset& rs = *s.CurrentRecordset;
    chart::ChartControl& chart = ChartOf(window);
    const bool overlay = request.overlay;

    const int xField = fieldIndex(rs, request.x);
    const int zField = request.withZ && !request.z.isEmpty() ? fieldIndex(rs, request.z) : -1;
    std::vector<int> yFields;
    for (const QString& y : s.YVars) yFields.push_back(fieldIndex(rs, y));

    const long long records = rs.RecordCount();
    const RowPlan plan = planRows(request, records, chart.NumPoints());

    // The test row: the first row of the range.
    moveTo(rs, plan.firstX);
    ss.PointCounter = 0;
    const vb::Variant testX = rs.Eof() ? vb::Variant::null() : rs.Value(xField);
    XTreatment t = TreatmentOf(testX);
    double firstDate = 0, lastDate = 0;
    if (IsDateLike(testX)) {
        t = XTreatment::Label;
        if (askDateAxis()) {
            // The span: from the test row over the points to be drawn, or the whole source.
            firstDate = DateValueOf(testX);
            long long lastRow = std::min(plan.firstX + chart.NumPoints(), records) - 1;
            ss.PointCounter = double(lastRow - plan.firstX + 1);
            if (!request.limitRows) {
                lastRow = records - 1;
                ss.PointCounter = double(records);
            }
            moveTo(rs, lastRow);
            lastDate = DateValueOf(rs.Value(xField));
            const double days = std::floor(lastDate) - std::floor(firstDate);
            // Two points a span apart are one span apart: n points make n - 1 steps.
            if (days >= 1 && ss.PointCounter > 1) {
                ss.DateStep = std::floor(days / (ss.PointCounter - 1));
                t = XTreatment::Date;
            }
        }
    }

    const Columns c = readColumns(rs, plan, xField, zField, yFields);
    QString dateFormat;
    bool withYear = false;
    if (t == XTreatment::Date && plan.count > 0) {
        const DateAxis axis = SetDateLabels(chart, firstDate, ss.DateStep, ss.PointCounter);
        ss.DateStep = axis.step;
        dateFormat = axis.format;
        withYear =
            vb::DateTimeFromSerial(firstDate).date().year() != vb::DateTimeFromSerial(lastDate).date().year();
    }

    // Numbers are drawn at their own X, so a passed-over row leaves no gap; labels and dates stand at
    // the row's place, which a passed-over row keeps as a missing value.
    const bool keepPlaces = t != XTreatment::Number;
    chart::ChartModel& m = chart.model();
    int16_t answer = 0;
    int longest = 0;
    for (size_t set = 0; set < yFields.size(); ++set) {
        const int si = int(set) + 1;
        m.setThisSet(std::min(si, m.NumSets()));
        int p = 0;
        const size_t n = std::min(c.x.size(), c.y[set].size());
        for (size_t k = 0; k < n; ++k) {
            const vb::Variant& x = c.x[k];
            const vb::Variant& y = c.y[set][k];
            const bool empty = x.isEmptyCell() || y.isEmptyCell();
            if (empty && !keepPlaces) continue;
            p = keepPlaces ? int(k) + 1 : p + 1;
            if (t == XTreatment::Number)
                m.setXPos(p, plotted(x));
            else if (t == XTreatment::Label && !x.isEmptyCell())
                m.setLabel(p, textOf(x));
            else if (t == XTreatment::Date && !x.isEmptyCell())
                m.setLabel(p, dateLabelOf(x, dateFormat, withYear));
            if (empty) {
                overlay ? m.setOverlayDataMissing(p) : m.setDataMissing(p);
                continue;
            }
            if (overlay) {
                m.setOverlayData(p, plotted(y));
            } else {
                if (zField >= 0) m.setZPos(p, plotted(c.z[k]));
                m.setData(p, plotted(y));
            }
        }
        // Beyond its own count the set has no values (the chart may already hold an earlier graph's).
        for (int q = p + 1; q <= m.NumPoints(); ++q)
            overlay ? m.setOverlayDataMissing(q) : m.setDataMissing(q);
        longest = std::max(longest, p);
        ss.XPointCount = ss.YPointCount = int16_t(std::min(p, 32767));
        if (!offerStatistics(window, chart, request.kind, si,
                             yFields.empty() ? QString() : rs.Fields(yFields[set])->Name(), t, c.firstRowX,
                             answer))
            return;
    }
    // Every set ends at the longest one's count.
    if (!overlay && longest > 0) m.setNumPoints(longest);

    chart.setXAxisStyle(1);
    chart.setYAxisStyle(1);
    if (request.secondAxis) UseSecondYAxis(chart, s.YVars.value(0));
    data::CloseDatabase();
}

} // namespace

bool IsDateLike(const vb::Variant& x) {
    if (x.isNull() || x.isEmpty()) return false;
    const QString text = x.toString();
    if (readsAsDate(x) && !text.contains(u'.')) return true;
    return text.contains(u'#') && !x.looksNumeric();
}

double DateValueOf(const vb::Variant& x) {
    if (x.isString() && x.toString().contains(u'#') && !x.looksNumeric())
        return vb::Variant(QString(x.toString()).remove(u'#')).toDateSerial();
    return x.toDateSerial();
}

XTreatment TreatmentOf(const vb::Variant& x) {
    if (x.isNull() || x.isEmpty()) return XTreatment::Label;
    return x.looksNumeric() || readsAsDate(x) ? XTreatment::Number : XTreatment::Label;
}

void SetYSets(const GraphRequest& request, chart::ChartControl& chart) {
    data::ProgramState& s = data::State();
    SeriesState& ss = SeriesState::Current();
    if (request.overlay) {
        // Only one Y is allowed for an overlay; the last selected one is the overlay's.
        if (s.YVars.isEmpty()) s.YVars.append(QString());
        for (const QString& y : request.ys) s.YVars[0] = y;
        ss.NumYSets = 1;
        return;
    }
    s.YVars.clear();
    for (const QString& y : request.ys) {
        s.YVars.append(y);
        chart.setNumSets(int(s.YVars.size()));
        chart.setLegend(int(s.YVars.size()), y);
    }
    ss.NumYSets = int16_t(chart.NumSets());
}

void PlotDataSets(const GraphRequest& request, forms::Form& window) {
    data::RowRangeState& r = data::RowRangeState::Current();
    // However the load ends, the next graph starts without an overlay axis and without a row range.
    vb::ScopeExit clear([&r] {
        r.SecondYAxis = 0;
        r.LimitRows = 0;
        r.SeparateYRows = 0;
    });
    try {
        loadSets(request, window);
    } catch (const vb::AppError& e) {
        // A range past the last row, a date that cannot be read and a count beyond 16 bits end the
        // load without a message; the caller draws what was loaded.
        ui::ShowUnexpected(lcGraphs(), "PlotDataSets", e,
                           {vb::err::NoCurrentRecord, vb::err::TypeMismatch, vb::err::Overflow});
    }
}

} // namespace graphs
