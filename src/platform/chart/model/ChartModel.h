#pragma once

#include "chart/model/ChartPropertyList.h"
#include "chart/model/GraphTypes.h"
#include "vb/Variant.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace chart {

// Everything a chart holds: its scalar properties, the values of every set and point, the texts.
// A plain value: the widget keeps a live one that the program writes and copies it into the drawn
// snapshot on every draw command. Every refusal raises AppError 380. Reads return what was last
// written after rounding; unwritten numbers read 0 and unwritten texts read empty. Storage never
// shrinks, so values reappear when NumSets or NumPoints grow again.
class ChartModel {
    Q_GADGET

    TESSARY_CHART_Q_PROPERTIES

public:
    // The text groups that FontUse selects (4 writes all of them).
    enum FontGroup { TitleFont = 0, AxisTitleFont = 1, LabelFont = 2, LegendFont = 3, FontGroupCount = 4 };
    static constexpr int MaxCount = 32767;

    ChartModel();

    // --- plain scalar properties -------------------------------------------------------------------
#define TESSARY_ACCESS_INT(name, lo, hi, def)                                                                \
    int name() const {                                                                                       \
        return ints_[size_t(IntProperty::name)];                                                             \
    }                                                                                                        \
    void set##name(int v) {                                                                                  \
        setInt(IntProperty::name, v);                                                                        \
    }                                                                                                        \
    void set##name(double v) {                                                                               \
        setInt(IntProperty::name, roundedWhole(v));                                                          \
    }
    TESSARY_CHART_INT_PROPERTIES(TESSARY_ACCESS_INT)
#undef TESSARY_ACCESS_INT
    // The kind by name; the number above is the property itself.
    chart::GraphType graphType() const {
        return chart::GraphType(GraphType());
    }
    void setGraphType(chart::GraphType t) {
        setGraphType(int(t));
    }
#define TESSARY_ACCESS_REAL(name, def)                                                                       \
    double name() const {                                                                                    \
        return reals_[size_t(RealProperty::name)];                                                           \
    }                                                                                                        \
    void set##name(double v) {                                                                               \
        setReal(RealProperty::name, v);                                                                      \
    }                                                                                                        \
    void set##name(const vb::Variant& v) {                                                                   \
        setReal(RealProperty::name, numberFrom(v));                                                          \
    }
    TESSARY_CHART_REAL_PROPERTIES(TESSARY_ACCESS_REAL)
#undef TESSARY_ACCESS_REAL
#define TESSARY_ACCESS_TEXT(name, def)                                                                       \
    const QString& name() const {                                                                            \
        return texts_[size_t(TextProperty::name)];                                                           \
    }                                                                                                        \
    void set##name(const QString& v) {                                                                       \
        texts_[size_t(TextProperty::name)] = v;                                                              \
    }                                                                                                        \
    void set##name(const vb::Variant& v) {                                                                   \
        texts_[size_t(TextProperty::name)] = textFrom(v);                                                    \
    }                                                                                                        \
    void set##name(const char* v) {                                                                          \
        texts_[size_t(TextProperty::name)] = QString::fromUtf8(v);                                           \
    }
    TESSARY_CHART_TEXT_PROPERTIES(TESSARY_ACCESS_TEXT)
#undef TESSARY_ACCESS_TEXT

    // --- per-set statistics, acting on ThisSet ------------------------------------------------------
#define TESSARY_ACCESS_SET_INT(name, lo, hi, def)                                                            \
    int name() const {                                                                                       \
        return perSetInt(SetIntProperty::name, thisSet_);                                                    \
    }                                                                                                        \
    void set##name(int v) {                                                                                  \
        setPerSetInt(SetIntProperty::name, v);                                                               \
    }                                                                                                        \
    void set##name(double v) {                                                                               \
        setPerSetInt(SetIntProperty::name, roundedWhole(v));                                                 \
    }
    TESSARY_CHART_SET_INT_PROPERTIES(TESSARY_ACCESS_SET_INT)
#undef TESSARY_ACCESS_SET_INT

    // --- properties with rules of their own ---------------------------------------------------------
    bool Visible() const {
        return visible_;
    }
    void setVisible(bool v) {
        visible_ = v;
    }

    int NumSets() const {
        return numSets_;
    }
    void setNumSets(int v);
    void setNumSets(double v) {
        setNumSets(roundedWhole(v));
    }
    int NumPoints() const {
        return numPoints_;
    }
    void setNumPoints(int v);
    void setNumPoints(double v) {
        setNumPoints(roundedWhole(v));
    }
    int ThisSet() const {
        return thisSet_;
    }
    void setThisSet(int v);
    void setThisSet(double v) {
        setThisSet(roundedWhole(v));
    }
    int ThisPoint() const {
        return thisPoint_;
    }
    void setThisPoint(int v);
    void setThisPoint(double v) {
        setThisPoint(roundedWhole(v));
    }

    // The current cell. A GraphData write advances ThisPoint when AutoInc is 1, wrapping to point 1 of
    // the next set (and from the last set to the first).
    double GraphData() const;
    void setGraphData(double v);
    void setGraphData(const vb::Variant& v) {
        setGraphData(numberFrom(v));
    }
    double XPosData() const;
    void setXPosData(double v);
    void setXPosData(const vb::Variant& v) {
        setXPosData(numberFrom(v));
    }
    QString LabelText() const;
    void setLabelText(const QString& v);
    void setLabelText(const vb::Variant& v) {
        setLabelText(textFrom(v));
    }
    void setLabelText(const char* v) {
        setLabelText(QString::fromUtf8(v));
    }
    // Colour number of the current cell; 0..32767, numbers above 79 wrap onto 1..79 when drawn.
    int ColorData() const;
    void setColorData(int v);
    void setColorData(double v) {
        setColorData(roundedWhole(v));
    }

    const QString& LabelXFormat() const {
        return labelXFormat_;
    }
    void setLabelXFormat(const QString& v); // "m/d", "yy/mm/dd", "yyyy/mm" or "yyyy"
    void setLabelXFormat(const vb::Variant& v) {
        setLabelXFormat(textFrom(v));
    }
    void setLabelXFormat(const char* v) {
        setLabelXFormat(QString::fromUtf8(v));
    }

    // Font of the group FontUse selects: size in percent of the group's default (25..1000) and the
    // style bits 1 italic, 2 bold, 4 underline. Reading with FontUse 4 gives the title group's.
    int FontSize() const;
    void setFontSize(int v);
    void setFontSize(double v) {
        setFontSize(roundedWhole(v));
    }
    int FontStyle() const;
    void setFontStyle(int v);
    void setFontStyle(double v) {
        setFontStyle(roundedWhole(v));
    }

    // --- indexed properties (p: point of ThisSet, 1..NumPoints; s: set, 1..NumSets) ----------------
    double Data(int p) const;
    void setData(int p, double v);
    // A point without a value: it keeps its place on the X axis and draws nothing. Data and
    // OverlayData then read back NaN.
    void setDataMissing(int p);
    void setOverlayDataMissing(int p);
    void setData(int p, const vb::Variant& v) {
        setData(p, numberFrom(v));
    }
    double XPos(int p) const;
    void setXPos(int p, double v);
    void setXPos(int p, const vb::Variant& v) {
        setXPos(p, numberFrom(v));
    }
    double ZPos(int p) const;
    void setZPos(int p, double v);
    void setZPos(int p, const vb::Variant& v) {
        setZPos(p, numberFrom(v));
    }
    QString PointLabel(int p) const;
    void setPointLabel(int p, const QString& v);
    void setPointLabel(int p, const vb::Variant& v) {
        setPointLabel(p, textFrom(v));
    }
    void setPointLabel(int p, const char* v) {
        setPointLabel(p, QString::fromUtf8(v));
    }
    int PointExplode(int p) const;
    void setPointExplode(int p, int v); // 0 or 1
    double OverlayData(int p) const;
    void setOverlayData(int p, double v);
    void setOverlayData(int p, const vb::Variant& v) {
        setOverlayData(p, numberFrom(v));
    }
    QString Label(int p) const; // one row of X labels shared by every set
    void setLabel(int p, const QString& v);
    void setLabel(int p, const vb::Variant& v) {
        setLabel(p, textFrom(v));
    }
    void setLabel(int p, const char* v) {
        setLabel(p, QString::fromUtf8(v));
    }
    QString ZLabel(int s) const;
    void setZLabel(int s, const QString& v);
    void setZLabel(int s, const vb::Variant& v) {
        setZLabel(s, textFrom(v));
    }
    void setZLabel(int s, const char* v) {
        setZLabel(s, QString::fromUtf8(v));
    }
    QString Legend(int i) const; // 1..32767: per set (NumSets + 1: the overlay), per point for pies
    void setLegend(int i, const QString& v);
    void setLegend(int i, const vb::Variant& v) {
        setLegend(i, textFrom(v));
    }
    void setLegend(int i, const char* v) {
        setLegend(i, QString::fromUtf8(v));
    }
    QString MapRefString(int p) const;
    void setMapRefString(int p, const QString& v);
    void setMapRefString(int p, const vb::Variant& v) {
        setMapRefString(p, textFrom(v));
    }
    void setMapRefString(int p, const char* v) {
        setMapRefString(p, QString::fromUtf8(v));
    }
    QString BoundYField(int n) const; // 1..255
    void setBoundYField(int n, const QString& v);
    QString YFieldName(int n) const; // 1..255
    void setYFieldName(int n, const QString& v);
    int NewWindowOption(int i) const; // 1..32
    void setNewWindowOption(int i, int v);
    double PrintInfo(int i) const; // 1..16
    void setPrintInfo(int i, double v);

    // --- reading for the layout: any set and point, never refusing (out of range reads 0 / empty) ---
    // Whether any value, X or Z position or overlay value lies beyond +-limit; and the same model with
    // every such number brought to the limit (a layout's arithmetic on ranges, sums and squares
    // overflows near the largest double).
    bool exceeds(double limit) const;
    void clampTo(double limit);
    double value(int set, int point) const;
    double xPosition(int set, int point) const;
    // A set's values and X positions as stored, point 1 first: they may end before NumPoints (the
    // points after read 0). For layouts that read every point of a large set.
    std::span<const double> values(int set) const;
    std::span<const double> xPositions(int set) const;
    double zPosition(int set, int point) const;
    bool hasXPositions(int set) const;
    bool hasZPositions(int set) const;
    QString pointLabel(int set, int point) const;
    bool isExploded(int set, int point) const;
    // Whether any point of the set was ever given a PointLabel or PointExplode (else no point of it
    // needs asking).
    bool hasPointMarks(int set) const;
    int colorNumber(int set, int point) const; // -1 when unset
    int trendSets(int set) const {
        return perSetInt(SetIntProperty::TrendSets, set);
    }
    int curveType(int set) const {
        return perSetInt(SetIntProperty::CurveType, set);
    }
    int curveOrder(int set) const {
        return perSetInt(SetIntProperty::CurveOrder, set);
    }
    double overlayValue(int point) const;
    QString label(int point) const;
    QString zLabel(int set) const;
    QString legend(int index) const;
    int fontSizePercent(int group) const {
        return fontSize_[size_t(group)];
    }
    int fontStyleBits(int group) const {
        return fontStyle_[size_t(group)];
    }

    // --- the property table, for the generic paths (templates, tests) ------------------------------
    struct IntSpec {
        const char* name;
        int lowest, highest, initial;
    };
    static const std::vector<IntSpec>& intProperties();      // plain and per-set whole-number properties
    static const std::vector<const char*>& textProperties(); // plain text properties
    // Writes any Q_PROPERTY by its verbatim name; numbers given as reals are rounded half to even.
    // An unknown name raises 380.
    void setPropertyValue(const char* name, const QVariant& v);
    QVariant propertyValue(const char* name) const;

    // Value conversions of the "as stored" overloads: numbers pass, Dates pass as their serial,
    // numeric text is read; Null, Empty and other text raise 380. Texts take the value's text form.
    static double numberFrom(const vb::Variant& v);
    static QString textFrom(const vb::Variant& v);
    // A real written to a whole-number property: half to even; NaN or beyond 16 bits raises 380.
    static int roundedWhole(double v);

private:
    enum class IntProperty {
#define TESSARY_ENUM(name, lo, hi, def) name,
        TESSARY_CHART_INT_PROPERTIES(TESSARY_ENUM)
#undef TESSARY_ENUM
            Count
    };
    enum class SetIntProperty {
#define TESSARY_ENUM(name, lo, hi, def) name,
        TESSARY_CHART_SET_INT_PROPERTIES(TESSARY_ENUM)
#undef TESSARY_ENUM
            Count
    };
    enum class RealProperty {
#define TESSARY_ENUM(name, def) name,
        TESSARY_CHART_REAL_PROPERTIES(TESSARY_ENUM)
#undef TESSARY_ENUM
            Count
    };
    enum class TextProperty {
#define TESSARY_ENUM(name, def) name,
        TESSARY_CHART_TEXT_PROPERTIES(TESSARY_ENUM)
#undef TESSARY_ENUM
            Count
    };

    // One data set. Vectors grow to the highest point written and never shrink.
    struct SetStore {
        std::vector<double> values, xs, zs;
        std::vector<QString> pointLabels;
        std::vector<uint8_t> explode;
        std::vector<int16_t> colours; // -1 unset
        bool hasX = false, hasZ = false;
        std::array<int, size_t(SetIntProperty::Count)> ints{};
    };

    void setInt(IntProperty which, int v);
    void setReal(RealProperty which, double v);
    int perSetInt(SetIntProperty which, int set) const;
    void setPerSetInt(SetIntProperty which, int v);
    void checkPoint(int p) const;
    void checkSet(int s) const;
    SetStore& store(int set);
    const SetStore* findStore(int set) const;

    std::array<int, size_t(IntProperty::Count)> ints_{};
    std::array<double, size_t(RealProperty::Count)> reals_{};
    std::array<QString, size_t(TextProperty::Count)> texts_{};
    std::array<int, FontGroupCount> fontSize_{};
    std::array<int, FontGroupCount> fontStyle_{};
    bool visible_ = true;
    int numSets_ = 1, numPoints_ = 1, thisSet_ = 1, thisPoint_ = 1;
    QString labelXFormat_;

    // Shared between copies until one of them writes (the drawn snapshot of a chart control is a
    // copy of its live model: a million points are then held once, not twice).
    std::vector<std::shared_ptr<SetStore>> sets_;
    std::vector<double> overlay_;
    std::vector<QString> labels_, zLabels_, legends_, mapRefs_, boundYFields_, yFieldNames_;
    std::array<int, 32> newWindowOptions_{};
    std::array<double, 16> printInfo_{};
};

} // namespace chart
