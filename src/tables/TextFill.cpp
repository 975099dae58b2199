#include "tables/TextFill.h"

#include "dao/DaoConstants.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "tables/DelimitedText.h"
#include "vb/AppError.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <charconv>
#include <cmath>

namespace tables {

namespace {

class DialogProgress : public FillProgress {
public:
    bool Continue(qint64 bytesRead, qint64 bytesTotal) override {
        if (!dialog_) {
            dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("Importing the text file..."),
                                                        QStringLiteral("Cancel"), 0, 1000);
            dialog_->setWindowTitle(QStringLiteral("Import Text File"));
            dialog_->setWindowModality(Qt::ApplicationModal);
            dialog_->setMinimumDuration(500);
        }
        dialog_->setValue(bytesTotal > 0 ? int(bytesRead * 1000 / bytesTotal) : 0);
        return !dialog_->wasCanceled();
    }

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

std::function<std::unique_ptr<FillProgress>()>& progressFactory() {
    static std::function<std::unique_ptr<FillProgress>()> factory;
    return factory;
}

std::unique_ptr<FillProgress> makeProgress() {
    if (progressFactory()) return progressFactory()();
    return std::make_unique<DialogProgress>();
}

// Blanks and Tabs around a value of a number field are not part of the number.
QByteArrayView withoutBlanks(QByteArrayView text) {
    qsizetype first = 0, last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
    return text.sliced(first, last - first);
}

// A number as the file writes it: "." as the decimal point whatever the locale, an optional sign
// and exponent; nothing else, and never an infinity or a NaN.
bool readNumber(QByteArrayView text, double& out) {
    const char* first = text.data();
    const char* const end = first + text.size();
    if (first < end && *first == '+') {
        ++first;
        if (first < end && *first == '-') return false;
    }
    const auto [stop, ec] = std::from_chars(first, end, out);
    return ec == std::errc() && stop == end && std::isfinite(out);
}

// Lines between two questions to the progress display, and rows written in one step.
constexpr long long kProgressEvery = 4096;
constexpr size_t kBatchRows = 4096;

} // namespace

void SetFillProgressFactory(std::function<std::unique_ptr<FillProgress>()> factory) {
    progressFactory() = std::move(factory);
}

void FillTableFromText(dao::Database& db, const QString& table, const QString& path, QChar delimiter,
                       long long firstRow) {
    auto rs = db.OpenRecordset(table, dao::dbOpenTable);
    const int n = rs->Fields().Count() - 1;
    std::vector<bool> numeric;
    std::vector<QString> names;
    for (int l = 1; l <= n; ++l) {
        numeric.push_back(rs->Fields(l)->Type() == dao::dbDouble);
        names.push_back(rs->Fields(l)->Name());
    }
    TextLineReader reader(path);
    std::unique_ptr<FillProgress> progress = makeProgress();
    const char d = char(delimiter.toLatin1());
    std::vector<QByteArrayView> values(static_cast<size_t>(n));
    QByteArrayView line;
    long long lineNumber = 0;
    // Rows go in by batches, each of them numbered in one step; the rows of a batch are kept for the
    // next one, so that no row is made anew.
    std::vector<std::vector<vb::Variant>> batch(kBatchRows, std::vector<vb::Variant>(size_t(n) + 1));
    size_t used = 0;
    auto flush = [&] {
        if (used < batch.size()) batch.resize(used); // the last batch only
        rs->AppendRows(batch);
        used = 0;
    };
    try {
        while (reader.ReadLine(line)) {
            ++lineNumber;
            if (lineNumber % kProgressEvery == 0 && !progress->Continue(reader.BytesRead(), reader.Size()))
                throw vb::AppError(vb::err::DialogCancelled, QStringLiteral("The import was cancelled."));
            if (lineNumber < firstRow) continue;
            const int found = SplitDataLine(line, d, values);
            std::vector<vb::Variant>& row = batch[used];
            for (int l = 0; l < n; ++l) {
                vb::Variant& cell = row[size_t(l) + 1];
                cell = vb::Variant::null(); // an empty or missing value
                if (l >= found || values[size_t(l)].isEmpty()) continue;
                const QByteArrayView v = values[size_t(l)];
                if (!numeric[size_t(l)]) {
                    cell = vb::Variant(reader.Text(v));
                    continue;
                }
                const QByteArrayView number = withoutBlanks(v);
                if (number.isEmpty()) continue; // blanks only: Null, as an empty value
                double x = 0;
                if (!readNumber(number, x))
                    throw vb::AppError(
                        vb::err::DataTypeConversion,
                        QStringLiteral(
                            "The value \"%1\" on line %2, column %3 is not a number, so the number "
                            "field \"%4\" cannot take it.")
                            .arg(reader.Text(v))
                            .arg(lineNumber)
                            .arg(l + 1)
                            .arg(names[size_t(l)]));
                cell = vb::Variant(x);
            }
            if (++used == batch.size()) flush();
        }
        flush();
    } catch (const vb::AppError&) {
        rs->Close();
        throw;
    }
    rs->Close();
}

} // namespace tables
