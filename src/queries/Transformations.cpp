#include "queries/Transformations.h"

#include "dao/Field.h"
#include "dao/Recordset.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/Numbers.h"

#include <charconv>
#include <cmath>

namespace queries {

namespace {

using vb::AppError;
using vb::Variant;

// A number as its text of 15 significant digits reads back (0.1 + 0.2 reads as 0.3).
double fifteenDigits(double d) {
    if (!std::isfinite(d)) return d;
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, 15);
    double back = d;
    std::from_chars(buffer, written.ptr, back);
    return back;
}

// A value in text form read by its leading number: a number through its 15-digit text, a text as it
// stands; a Null has no text form (94).
double textForm(const Variant& v) {
    if (v.isNull()) throw AppError(vb::err::InvalidUseOfNull);
    if (v.isString()) return vb::LeadingNumberIgnoringBlanks(v.toString());
    if (v.isNumeric()) return fifteenDigits(v.toDouble());
    return vb::LeadingNumberIgnoringBlanks(v.toString());
}

// A value in number form: the value itself, a text converted as a whole.
double numberForm(const Variant& v) {
    if (v.isNull()) throw AppError(vb::err::InvalidUseOfNull);
    if (v.isString()) {
        bool ok = false;
        const double d = vb::ParseNumber(v.toString(), &ok);
        if (!ok) throw AppError(vb::err::TypeMismatch);
        return d;
    }
    return v.toDouble();
}

// An operand of the one-statement actions as the engine takes it: a number, a text that reads
// wholly as one; anything else (Null, a text without a number) gives an empty result.
std::optional<double> statementOperand(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    if (v.isString()) {
        bool ok = false;
        const double d = vb::ParseNumber(v.toString(), &ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    if (v.isNumeric()) return v.toDouble();
    return std::nullopt;
}

double checked(double r) {
    if (std::isinf(r)) throw AppError(vb::err::Overflow);
    if (std::isnan(r)) throw AppError(vb::err::InvalidProcedureCall);
    return r;
}

void requireRow(const std::vector<Variant>& x, size_t i) {
    if (i >= x.size()) throw AppError(vb::err::NoCurrentRecord);
}

double elementwise(int action, double x, double p) {
    switch (action) {
    case ActSin:
        return std::sin(x);
    case ActCos:
        return std::cos(x);
    case ActExp:
        return checked(std::exp(x));
    case ActPower:
        if (x < 0 && p != std::floor(p)) throw AppError(vb::err::InvalidProcedureCall);
        return checked(std::pow(x, p));
    default:
        return x;
    }
}

bool rowWise(int action) {
    switch (action) {
    case ActRunningSum:
    case ActFirstDerivative:
    case ActSecondDerivative:
        return false;
    default:
        return action >= 0 && action < ActionCount;
    }
}

// The actions whose row takes only its own values, one row after the other in stored order: the
// guard's stop is the only state carried from row to row (the rows after it stay empty).
class RowComputation {
public:
    explicit RowComputation(const TransformRequest& r)
        : r_(r), constant_(vb::LeadingNumberIgnoringBlanks(r.constantText)),
          power_(vb::LeadingNumberIgnoringBlanks(r.powerText)) {}

    bool stopped() const { return stopped_; }

    std::optional<double> operator()(const Variant& x, const Variant& y) {
        if (stopped_) return std::nullopt;
        const bool first = !started_;
        started_ = true;
        // "-", "x" and "/" are one statement after one guard on the first row; the others guard
        // every row.
        const bool statement = r_.action == ActMinus || r_.action == ActTimes || r_.action == ActDivide;
        if ((first || !statement) && !CheckNumericValue(x)) {
            stopped_ = true;
            return std::nullopt;
        }
        switch (r_.action) {
        case ActMinus:
        case ActTimes:
        case ActDivide:
            return statementRow(x, y);
        case ActPlus:
            return checked(textForm(x) + (r_.byField ? textForm(y) : constant_));
        case ActNLog:
        case ActLog10: {
            const double a = numberForm(x);
            if (a == 0.0) return std::nullopt;
            if (a < 0) throw AppError(vb::err::InvalidProcedureCall);
            return r_.action == ActNLog ? std::log(a) : std::log(a) / std::log(10.0);
        }
        default:
            return elementwise(r_.action, textForm(x), power_);
        }
    }

private:
    // An operand as the engine's statement takes it; a row without two numbers, or with a zero
    // divisor, is left empty.
    std::optional<double> statementRow(const Variant& x, const Variant& y) const {
        const std::optional<double> a = statementOperand(x);
        const std::optional<double> b = r_.byField ? statementOperand(y) : std::optional<double>(constant_);
        if (!a || !b) return std::nullopt;
        double d = NAN;
        if (r_.action == ActMinus)
            d = *a - *b;
        else if (r_.action == ActTimes)
            d = *a * *b;
        else if (*b != 0.0)
            d = *a / *b;
        if (!std::isfinite(d)) return std::nullopt;
        return d;
    }

    const TransformRequest& r_;
    double constant_;
    double power_;
    bool started_ = false;
    bool stopped_ = false;
};

} // namespace

bool CheckNumericValue(const Variant& v) {
    if (v.isNull() || v.isEmpty() || v.isDate()) return false;
    if (v.isString()) {
        bool ok = false;
        vb::ParseNumber(v.toString(), &ok);
        return ok;
    }
    return v.isNumeric() || v.type() == vb::VarType::Boolean;
}

TransformResult ComputeTransformation(const std::vector<Variant>& x, const std::vector<Variant>& y,
                                      const TransformRequest& r) {
    TransformResult out;
    const size_t n = x.size();
    out.values.assign(n, std::nullopt);
    if (rowWise(r.action)) {
        requireRow(x, 0);
        RowComputation row(r);
        const Variant none = Variant::null();
        for (size_t i = 0; i < n && !row.stopped(); ++i)
            out.values[i] = row(x[i], i < y.size() ? y[i] : none);
        out.stopped = row.stopped();
        return out;
    }
    auto guard = [&](size_t i) {
        if (CheckNumericValue(x[i])) return true;
        out.stopped = true;
        return false;
    };
    switch (r.action) {
    case ActRunningSum: {
        requireRow(x, 0);
        double total = 0;
        for (size_t i = 0; i < n; ++i) {
            if (!guard(i)) return out;
            total = checked(total + textForm(x[i]));
            out.values[i] = total;
        }
        return out;
    }
    case ActFirstDerivative: {
        requireRow(x, 0);
        if (!guard(0)) return out;
        double prev = numberForm(x[0]);
        for (size_t i = 1; i < n; ++i) {
            if (!guard(i)) return out;
            const double a = textForm(x[i]);
            out.values[i] = checked(a - prev);
            prev = a;
        }
        return out;
    }
    case ActSecondDerivative: {
        requireRow(x, 0);
        if (!guard(0)) return out;
        const double a = textForm(x[0]);
        requireRow(x, 1);
        double b = textForm(x[1]);
        double d = b - a;
        for (size_t i = 2; i < n; ++i) {
            if (!guard(i)) return out;
            const double c = textForm(x[i]);
            out.values[i] = checked((c - b) - d);
            d = c - b;
            b = c;
        }
        return out;
    }
    default:
        throw AppError(vb::err::InvalidProcedureCall);
    }
}

namespace {
// A field of the recordset by its exact name; 3265 when it has none.
int fieldIndex(dao::Recordset& rs, const QString& name) {
    for (int i = 0; i < rs.Fields().Count(); ++i)
        if (rs.Fields(i)->Name() == name) return i;
    throw AppError(vb::err::ItemNotFound,
                   QStringLiteral("Item '%1' not found in this collection.").arg(name));
}

// The guard's message when it stopped a run; whether the run went through.
bool reportStop(bool stopped) {
    if (stopped)
        ui::MsgBox(QStringLiteral("Error: Non-numeric characters detected!"), ui::vbOKOnly,
                   QStringLiteral("Error"));
    return !stopped;
}
} // namespace

bool RunTransformation(dao::Recordset& rs, const TransformRequest& r) {
    const int f1 = fieldIndex(rs, r.field1);
    const bool needsSecond = r.byField && r.action <= ActDivide;
    const int f2 = needsSecond ? fieldIndex(rs, r.field2) : -1;
    const int target = fieldIndex(rs, r.newField);
    const long long n = rs.RecordCount();
    if (rowWise(r.action)) {
        // The engine's one pass over the table computes each row with the program's own rules.
        if (n == 0) throw AppError(vb::err::NoCurrentRecord);
        RowComputation row(r);
        std::vector<int> sources{f1};
        if (f2 >= 0) sources.push_back(f2);
        const Variant none = Variant::null();
        rs.ComputeColumn(target, sources, [&](const std::vector<Variant>& v) {
            const std::optional<double> d = row(v[0], f2 >= 0 ? v[1] : none);
            return d ? Variant(*d) : Variant::null();
        });
        return reportStop(row.stopped());
    }
    std::vector<Variant> x, y;
    x.reserve(size_t(n));
    if (f2 >= 0) y.reserve(size_t(n));
    for (long long p = 0; p < n; ++p) {
        const std::vector<Variant>& row = rs.RowAt(p);
        x.push_back(row[size_t(f1)]);
        if (f2 >= 0) y.push_back(row[size_t(f2)]);
    }
    if (f2 < 0) y.assign(x.size(), Variant::null());
    const TransformResult result = ComputeTransformation(x, y, r);
    std::vector<Variant> column;
    column.reserve(result.values.size());
    for (const auto& v : result.values) column.push_back(v ? Variant(*v) : Variant::null());
    rs.SetColumnValues(target, column);
    return reportStop(result.stopped);
}

} // namespace queries
