/*
 * Checks and stores what a chart is given, and hands it back to the program and to the layout.
 * Writers validate first and store afterwards, so a refused write leaves the model as it was.
 * Numbers of a set go through store(), which creates missing sets and separates a set still shared
 * with another copy of the model; readers go through findStore(), which does neither. ThisSet and
 * ThisPoint form a cursor that many accessors work on, and the count setters keep it within
 * NumSets and NumPoints.
 */
#include "chart/model/ChartModel.h"

#include "vb/AppError.h"

#include <QMetaProperty>
#include <algorithm>
#include <cmath>
#include <limits>

namespace chart {

namespace {

// Being noreturn, it lets callers such as numberFrom end on a refusal without returning a value.
[[noreturn]] void refuse(const char* what) {
    throw vb::AppError(vb::err::InvalidPropertyValue,
                       QStringLiteral("Invalid property value (%1)").arg(QString::fromLatin1(what)));
}

// These tables and the enums in the header expand the same property lists, so an enumerator's
// value is also its index here. An entry added to a list reaches both at once; a table written by
// hand would lose that match.
const ChartModel::IntSpec kIntSpecs[] = {
#define TESSARY_SPEC(name, lo, hi, def) {#name, lo, hi, def},
    TESSARY_CHART_INT_PROPERTIES(TESSARY_SPEC)
#undef TESSARY_SPEC
};
const ChartModel::IntSpec kSetIntSpecs[] = {
#define TESSARY_SPEC(name, lo, hi, def) {#name, lo, hi, def},
    TESSARY_CHART_SET_INT_PROPERTIES(TESSARY_SPEC)
#undef TESSARY_SPEC
};
const double kRealDefaults[] = {
#define TESSARY_DEFAULT(name, def) def,
    TESSARY_CHART_REAL_PROPERTIES(TESSARY_DEFAULT)
#undef TESSARY_DEFAULT
};
const char* const kTextDefaults[] = {
#define TESSARY_DEFAULT(name, def) def,
    TESSARY_CHART_TEXT_PROPERTIES(TESSARY_DEFAULT)
#undef TESSARY_DEFAULT
};

// Never fails: index 0, a negative index or one past the end gives the fallback. This is how
// unwritten points read 0 or empty without being stored.
template <typename T> T readAt(const std::vector<T>& v, int oneBased, T fallback = T()) {
    return oneBased >= 1 && size_t(oneBased) <= v.size() ? v[size_t(oneBased - 1)] : fallback;
}

// Needs oneBased >= 1, which callers ensure. Growing gives the skipped places the fill value:
// writing point 5 into a vector of two puts the fill at points 3 and 4.
template <typename T> void writeAt(std::vector<T>& v, int oneBased, T value, T fill = T()) {
    if (size_t(oneBased) > v.size()) v.resize(size_t(oneBased), fill);
    v[size_t(oneBased - 1)] = std::move(value);
}

// The same for a set's numbers, which are written point after point: room for all the points in
// use is made at once.
void writeNumber(std::vector<double>& v, int oneBased, double value, int points) {
    if (size_t(oneBased) <= v.size()) {
        v[size_t(oneBased - 1)] = value;
        return;
    }
    // Reserving changes the capacity, not the size, so points not written yet still count as
    // absent. With 1000 points in use, the first write allocates once and the next 999 appends
    // move nothing.
    if (v.capacity() < size_t(points)) v.reserve(size_t(std::max(points, oneBased)));
    // The usual case, filling in order, just appends. A write that leaves a gap goes through
    // writeAt, which sets the points between to 0.
    if (size_t(oneBased) == v.size() + 1)
        v.push_back(value);
    else
        writeAt(v, oneBased, value);
}

void checkRange(int v, int lo, int hi, const char* what) {
    if (v < lo || v > hi) refuse(what);
}

} // namespace

ChartModel::ChartModel() {
    // The arrays are sized by the enums' Count, which matches the length of the tables. Per-set
    // defaults are missing here because store() fills them in when it creates a set.
    for (size_t i = 0; i < ints_.size(); ++i) ints_[i] = kIntSpecs[i].initial;
    for (size_t i = 0; i < reals_.size(); ++i) reals_[i] = kRealDefaults[i];
    for (size_t i = 0; i < texts_.size(); ++i) texts_[i] = QString::fromUtf8(kTextDefaults[i]);
    fontSize_.fill(100);
    fontStyle_.fill(0);
    labelXFormat_ = QStringLiteral("m/d");
}

// ---- conversions -----------------------------------------------------------------------------------

int ChartModel::roundedWhole(double v) {
    // The first test keeps far-off values and NaN away from the cast, the second catches what
    // rounding pushes out: 32767.5 passes the first, rounds to 32768 and is refused, while
    // -32768.5 rounds to -32768 and is accepted. Within range, 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(v) || v < -32768.5 || v > 32767.5) refuse("whole number");
    const double r = std::nearbyint(v); // the default rounding mode is half to even
    if (r < -32768 || r > 32767) refuse("whole number");
    return int(r);
}

// The kinds are tried in order, dates before plain numbers so that they give their serial. True
// becomes -1, as in Basic.
double ChartModel::numberFrom(const vb::Variant& v) {
    if (v.isNull() || v.isEmpty()) refuse("no value");
    if (v.isDate()) return v.toDateSerial();
    if (v.isNumeric()) return v.toDouble();
    if (v.type() == vb::VarType::Boolean) return v.toBool() ? -1.0 : 0.0;
    if (v.isString() && v.looksNumeric()) {
        // Text can look numeric and still fail to convert; that error is replaced by the same
        // refusal as for other bad values.
        try {
            return v.toDouble();
        } catch (const vb::AppError&) {
            refuse("text");
        }
    }
    refuse("not a number");
}

QString ChartModel::textFrom(const vb::Variant& v) {
    // Only Null is refused here; an Empty value goes on to displayText().
    if (v.isNull()) refuse("Null text");
    return v.displayText();
}

// ---- plain properties ------------------------------------------------------------------------------

void ChartModel::setInt(IntProperty which, int v) {
    const IntSpec& spec = kIntSpecs[size_t(which)];
    checkRange(v, spec.lowest, spec.highest, spec.name);
    ints_[size_t(which)] = v;
}

void ChartModel::setReal(RealProperty which, double v) {
    if (!std::isfinite(v)) refuse("real");
    reals_[size_t(which)] = v;
}

int ChartModel::perSetInt(SetIntProperty which, int set) const {
    // A set without a store reads the default from the table, so asking does not create it.
    const SetStore* s = findStore(set);
    return s ? s->ints[size_t(which)] : kSetIntSpecs[size_t(which)].initial;
}

void ChartModel::setPerSetInt(SetIntProperty which, int v) {
    const IntSpec& spec = kSetIntSpecs[size_t(which)];
    checkRange(v, spec.lowest, spec.highest, spec.name);
    store(thisSet_).ints[size_t(which)] = v;
}

// Returns the set's store ready for writing; set must be at least 1. Creating set 5 when two exist
// also creates 3 and 4, each with the defaults, so no entry of sets_ stays null. Fetch the
// reference anew for each write: one kept while the model is copied would write into both copies.
ChartModel::SetStore& ChartModel::store(int set) {
    if (size_t(set) > sets_.size()) {
        const size_t old = sets_.size();
        sets_.resize(size_t(set));
        for (size_t i = old; i < sets_.size(); ++i) {
            sets_[i] = std::make_shared<SetStore>();
            for (size_t k = 0; k < sets_[i]->ints.size(); ++k) sets_[i]->ints[k] = kSetIntSpecs[k].initial;
        }
    }
    std::shared_ptr<SetStore>& s = sets_[size_t(set - 1)];
    if (s.use_count() > 1) s = std::make_shared<SetStore>(*s); // a copy shares it: written, it is our own
    return *s;
}

// Gives null for a set that has no store yet. It looks at what is stored, not at NumSets, so sets
// beyond a lowered NumSets can still be read.
const ChartModel::SetStore* ChartModel::findStore(int set) const {
    return set >= 1 && size_t(set) <= sets_.size() ? sets_[size_t(set - 1)].get() : nullptr;
}

void ChartModel::checkPoint(int p) const {
    if (p < 1 || p > numPoints_) refuse("point index");
}

void ChartModel::checkSet(int s) const {
    if (s < 1 || s > numSets_) refuse("set index");
}

void ChartModel::setNumSets(int v) {
    checkRange(v, 1, MaxCount, "NumSets");
    numSets_ = v;
    // Pulls the cursor back so that it stays valid: with ThisSet 5, setting NumSets to 3 makes
    // ThisSet 3. The stored sets are kept.
    if (thisSet_ > numSets_) thisSet_ = numSets_;
}

void ChartModel::setNumPoints(int v) {
    checkRange(v, 1, MaxCount, "NumPoints");
    numPoints_ = v;
    if (thisPoint_ > numPoints_) thisPoint_ = numPoints_;
}

void ChartModel::setThisSet(int v) {
    // The bound is the current count, so NumSets has to be raised before ThisSet can move to a new
    // set.
    checkRange(v, 1, numSets_, "ThisSet");
    thisSet_ = v;
}

void ChartModel::setThisPoint(int v) {
    checkRange(v, 1, numPoints_, "ThisPoint");
    thisPoint_ = v;
}

double ChartModel::GraphData() const {
    return value(thisSet_, thisPoint_);
}

void ChartModel::setGraphData(double v) {
    if (!std::isfinite(v)) refuse("GraphData");
    // The cursor needs no check, since its setters and the count setters keep it in range.
    writeNumber(store(thisSet_).values, thisPoint_, v, numPoints_);
    // With 2 sets of 3 points, six writes fill set 1 points 1 to 3, then set 2 points 1 to 3, and
    // leave the cursor at set 1, point 1. The other cursor writes, such as XPosData and ColorData,
    // do not move it.
    if (AutoInc() == 1) {
        if (thisPoint_ < numPoints_) {
            ++thisPoint_;
        } else {
            thisPoint_ = 1;
            thisSet_ = thisSet_ < numSets_ ? thisSet_ + 1 : 1;
        }
    }
}

double ChartModel::XPosData() const {
    return xPosition(thisSet_, thisPoint_);
}

void ChartModel::setXPosData(double v) {
    setXPos(thisPoint_, v);
}

QString ChartModel::LabelText() const {
    return label(thisPoint_);
}

void ChartModel::setLabelText(const QString& v) {
    // Labels belong to the point alone, so ThisSet plays no part here.
    writeAt(labels_, thisPoint_, v);
}

int ChartModel::ColorData() const {
    // An unset colour reads as 0 here, the same as black; colorNumber() keeps the two apart by
    // returning -1.
    const int c = colorNumber(thisSet_, thisPoint_);
    return c < 0 ? 0 : c;
}

void ChartModel::setColorData(int v) {
    checkRange(v, 0, MaxCount, "ColorData");
    // MaxCount is the largest int16_t, so the cast loses nothing. Skipped points are filled with
    // -1, because 0 would make them black.
    writeAt<int16_t>(store(thisSet_).colours, thisPoint_, int16_t(v), int16_t(-1));
}

void ChartModel::setLabelXFormat(const QString& v) {
    static const QString allowed[] = {QStringLiteral("m/d"), QStringLiteral("yy/mm/dd"),
                                      QStringLiteral("yyyy/mm"), QStringLiteral("yyyy")};
    // Case is ignored when comparing, but the listed spelling is stored, so "M/D" reads back as
    // "m/d".
    for (const QString& a : allowed)
        if (v.compare(a, Qt::CaseInsensitive) == 0) {
            labelXFormat_ = a;
            return;
        }
    refuse("LabelXFormat");
}

int ChartModel::FontSize() const {
    // 4 means all groups and is no index into the four-element array, so it is mapped to group 0
    // before indexing.
    return fontSize_[size_t(FontUse() == 4 ? 0 : FontUse())];
}

void ChartModel::setFontSize(int v) {
    checkRange(v, 25, 1000, "FontSize");
    if (FontUse() == 4)
        fontSize_.fill(v);
    else
        fontSize_[size_t(FontUse())] = v;
}

int ChartModel::FontStyle() const {
    return fontStyle_[size_t(FontUse() == 4 ? 0 : FontUse())];
}

void ChartModel::setFontStyle(int v) {
    checkRange(v, 0, 7, "FontStyle");
    if (FontUse() == 4)
        fontStyle_.fill(v);
    else
        fontStyle_[size_t(FontUse())] = v;
}

// ---- indexed properties ----------------------------------------------------------------------------

double ChartModel::Data(int p) const {
    checkPoint(p);
    return value(thisSet_, p);
}

void ChartModel::setData(int p, double v) {
    checkPoint(p);
    // NaN marks a missing point, so it is refused as ordinary input and gets into the values only
    // through setDataMissing.
    if (!std::isfinite(v)) refuse("Data");
    writeNumber(store(thisSet_).values, p, v, numPoints_);
}

void ChartModel::setDataMissing(int p) {
    checkPoint(p);
    // Points skipped on the way to p become 0, not missing; each missing point has to be marked
    // itself.
    writeAt(store(thisSet_).values, p, std::numeric_limits<double>::quiet_NaN());
}

void ChartModel::setOverlayDataMissing(int p) {
    checkPoint(p);
    writeAt(overlay_, p, std::numeric_limits<double>::quiet_NaN());
}

double ChartModel::XPos(int p) const {
    checkPoint(p);
    return xPosition(thisSet_, p);
}

void ChartModel::setXPos(int p, double v) {
    checkPoint(p);
    if (!std::isfinite(v)) refuse("XPos");
    // Fetched only after the checks, because store() may create or copy a set, which a refused
    // write should not cause.
    SetStore& s = store(thisSet_);
    writeNumber(s.xs, p, v, numPoints_);
    // The flag tells a written 0 from a position never given, since both read 0. Nothing clears it
    // again.
    s.hasX = true;
}

double ChartModel::ZPos(int p) const {
    checkPoint(p);
    return zPosition(thisSet_, p);
}

void ChartModel::setZPos(int p, double v) {
    checkPoint(p);
    if (!std::isfinite(v)) refuse("ZPos");
    SetStore& s = store(thisSet_);
    writeAt(s.zs, p, v);
    s.hasZ = true;
}

QString ChartModel::PointLabel(int p) const {
    checkPoint(p);
    return pointLabel(thisSet_, p);
}

void ChartModel::setPointLabel(int p, const QString& v) {
    checkPoint(p);
    writeAt(store(thisSet_).pointLabels, p, v);
}

int ChartModel::PointExplode(int p) const {
    checkPoint(p);
    return isExploded(thisSet_, p) ? 1 : 0;
}

void ChartModel::setPointExplode(int p, int v) {
    checkPoint(p);
    checkRange(v, 0, 1, "PointExplode");
    // Writing 0 also makes the vector non-empty, so hasPointMarks() then answers true even if no
    // point is exploded.
    writeAt<uint8_t>(store(thisSet_).explode, p, uint8_t(v));
}

double ChartModel::OverlayData(int p) const {
    checkPoint(p);
    return overlayValue(p);
}

void ChartModel::setOverlayData(int p, double v) {
    checkPoint(p);
    if (!std::isfinite(v)) refuse("OverlayData");
    writeAt(overlay_, p, v);
}

QString ChartModel::Label(int p) const {
    checkPoint(p);
    return label(p);
}

void ChartModel::setLabel(int p, const QString& v) {
    checkPoint(p);
    writeAt(labels_, p, v);
}

QString ChartModel::ZLabel(int s) const {
    checkSet(s);
    return zLabel(s);
}

void ChartModel::setZLabel(int s, const QString& v) {
    checkSet(s);
    writeAt(zLabels_, s, v);
}

QString ChartModel::Legend(int i) const {
    checkRange(i, 1, MaxCount, "Legend index");
    return legend(i);
}

void ChartModel::setLegend(int i, const QString& v) {
    // Checked against MaxCount and not NumSets, so legends can be written before the sets exist.
    checkRange(i, 1, MaxCount, "Legend index");
    writeAt(legends_, i, v);
}

QString ChartModel::MapRefString(int p) const {
    checkPoint(p);
    return readAt(mapRefs_, p);
}

void ChartModel::setMapRefString(int p, const QString& v) {
    checkPoint(p);
    writeAt(mapRefs_, p, v);
}

QString ChartModel::BoundYField(int n) const {
    checkRange(n, 1, 255, "BoundYField index");
    return readAt(boundYFields_, n);
}

void ChartModel::setBoundYField(int n, const QString& v) {
    checkRange(n, 1, 255, "BoundYField index");
    writeAt(boundYFields_, n, v);
}

QString ChartModel::YFieldName(int n) const {
    checkRange(n, 1, 255, "YFieldName index");
    return readAt(yFieldNames_, n);
}

void ChartModel::setYFieldName(int n, const QString& v) {
    checkRange(n, 1, 255, "YFieldName index");
    writeAt(yFieldNames_, n, v);
}

int ChartModel::NewWindowOption(int i) const {
    // This array has a fixed size and does not grow, so its size is the upper bound.
    checkRange(i, 1, int(newWindowOptions_.size()), "NewWindowOption index");
    return newWindowOptions_[size_t(i - 1)];
}

void ChartModel::setNewWindowOption(int i, int v) {
    checkRange(i, 1, int(newWindowOptions_.size()), "NewWindowOption index");
    checkRange(v, -32768, 32767, "NewWindowOption");
    newWindowOptions_[size_t(i - 1)] = v;
}

double ChartModel::PrintInfo(int i) const {
    checkRange(i, 1, int(printInfo_.size()), "PrintInfo index");
    return printInfo_[size_t(i - 1)];
}

void ChartModel::setPrintInfo(int i, double v) {
    checkRange(i, 1, int(printInfo_.size()), "PrintInfo index");
    if (!std::isfinite(v)) refuse("PrintInfo");
    printInfo_[size_t(i - 1)] = v;
}

// ---- reading for the layout ------------------------------------------------------------------------

bool ChartModel::exceeds(double limit) const {
    // A missing point never counts as beyond, because comparing NaN with the limit is false. Sets
    // above NumSets are looked at too.
    auto beyond = [limit](const std::vector<double>& v) {
        return std::any_of(v.begin(), v.end(), [limit](double x) { return std::fabs(x) > limit; });
    };
    return beyond(overlay_) ||
           std::any_of(sets_.begin(), sets_.end(), [&](const std::shared_ptr<SetStore>& s) {
               return beyond(s->values) || beyond(s->xs) || beyond(s->zs);
           });
}

// Needs limit >= 0, or the clamp bounds would be reversed. With a limit of 1e100, 1e300 becomes
// 1e100, and a missing point stays NaN since clamp leaves it alone.
void ChartModel::clampTo(double limit) {
    auto clamp = [limit](std::vector<double>& v) {
        for (double& x : v) x = std::clamp(x, -limit, limit);
    };
    clamp(overlay_);
    for (int set = 1; set <= int(sets_.size()); ++set) {
        // Going through store() keeps the original numbers in other copies of the model. It also
        // duplicates every shared set, even when nothing needs clamping, so it pays to ask
        // exceeds() first.
        SetStore& s = store(set);
        clamp(s.values);
        clamp(s.xs);
        clamp(s.zs);
    }
}

double ChartModel::value(int set, int point) const {
    // A missing point comes back as NaN, an absent one as 0, so callers must be ready for both.
    const SetStore* s = findStore(set);
    return s ? readAt(s->values, point, 0.0) : 0.0;
}

double ChartModel::xPosition(int set, int point) const {
    const SetStore* s = findStore(set);
    return s ? readAt(s->xs, point, 0.0) : 0.0;
}

std::span<const double> ChartModel::values(int set) const {
    const SetStore* s = findStore(set);
    // The span points into the set's own vector and holds only until that set is written or the
    // model goes away. A set without a store gives an empty span.
    return s ? std::span<const double>(s->values) : std::span<const double>();
}

std::span<const double> ChartModel::xPositions(int set) const {
    const SetStore* s = findStore(set);
    return s ? std::span<const double>(s->xs) : std::span<const double>();
}

double ChartModel::zPosition(int set, int point) const {
    const SetStore* s = findStore(set);
    return s ? readAt(s->zs, point, 0.0) : 0.0;
}

bool ChartModel::hasXPositions(int set) const {
    const SetStore* s = findStore(set);
    return s && s->hasX;
}

bool ChartModel::hasZPositions(int set) const {
    const SetStore* s = findStore(set);
    return s && s->hasZ;
}

QString ChartModel::pointLabel(int set, int point) const {
    const SetStore* s = findStore(set);
    return s ? readAt(s->pointLabels, point) : QString();
}

bool ChartModel::hasPointMarks(int set) const {
    const SetStore* s = findStore(set);
    // Looks only at whether anything was stored, so it costs the same for any number of points.
    return s && (!s->pointLabels.empty() || !s->explode.empty());
}

bool ChartModel::isExploded(int set, int point) const {
    const SetStore* s = findStore(set);
    return s && readAt<uint8_t>(s->explode, point, 0) != 0;
}

int ChartModel::colorNumber(int set, int point) const {
    const SetStore* s = findStore(set);
    return s ? readAt<int16_t>(s->colours, point, -1) : -1;
}

double ChartModel::overlayValue(int point) const {
    return readAt(overlay_, point, 0.0);
}

QString ChartModel::label(int point) const {
    return readAt(labels_, point);
}

QString ChartModel::zLabel(int set) const {
    return readAt(zLabels_, set);
}

QString ChartModel::legend(int index) const {
    return readAt(legends_, index);
}

// ---- the generic paths -----------------------------------------------------------------------------

const std::vector<ChartModel::IntSpec>& ChartModel::intProperties() {
    // Built on the first call and kept, so the returned reference stays valid. Plain properties
    // come first, per-set ones after them.
    static const std::vector<IntSpec> all = [] {
        std::vector<IntSpec> v(std::begin(kIntSpecs), std::end(kIntSpecs));
        v.insert(v.end(), std::begin(kSetIntSpecs), std::end(kSetIntSpecs));
        return v;
    }();
    return all;
}

const std::vector<const char*>& ChartModel::textProperties() {
    static const std::vector<const char*> all = {
#define TESSARY_NAME(name, def) #name,
        TESSARY_CHART_TEXT_PROPERTIES(TESSARY_NAME)
#undef TESSARY_NAME
    };
    return all;
}

void ChartModel::setPropertyValue(const char* name, const QVariant& v) {
    const QMetaObject& mo = staticMetaObject;
    const int index = mo.indexOfProperty(name);
    if (index < 0) refuse(name);
    const QMetaProperty prop = mo.property(index);
    QVariant value = v;
    // Rounds by the same rule as the double setters, so 2.5 becomes 2 and a value beyond 16 bits
    // is refused, instead of leaving both to QVariant's conversion.
    if (prop.metaType().id() == QMetaType::Int && v.metaType().id() == QMetaType::Double)
        value = QVariant(roundedWhole(v.toDouble()));
    else if (prop.metaType().id() == QMetaType::Int && v.metaType().id() == QMetaType::QString) {
        // Text for a whole-number property may be a real: " 12.5 " is trimmed, read as 12.5 and
        // stored as 12. Text that is no number is refused under the property's name.
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok) refuse(name);
        value = QVariant(roundedWhole(d));
    }
    if (!value.convert(prop.metaType())) refuse(name);
    // The model is a gadget and not a QObject, so the property is written through the gadget call
    // on this object.
    prop.writeOnGadget(this, value);
}

QVariant ChartModel::propertyValue(const char* name) const {
    const QMetaObject& mo = staticMetaObject;
    const int index = mo.indexOfProperty(name);
    // An unknown name is refused here too, so a misspelt one does not pass as an invalid QVariant.
    if (index < 0) refuse(name);
    return mo.property(index).readOnGadget(this);
}

} // namespace chart
