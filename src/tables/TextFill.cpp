#include "tables/TextFill.h"

#include "dao/DaoConstants.h"
#include "tables/DelimitedText.h"
#include "vb/AppError.h"

#include <charconv>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace tables {

namespace {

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

// Lines in one batch at most, and about the bytes read for one at most: progress is told after
// each batch, and a batch is written in one step.
constexpr size_t kBatchLines = 4096;
constexpr qint64 kBatchBytes = 8 << 20;

// Rows made of the lines of a stretch of the file, and where the reading stood after them.
struct Batch {
    std::vector<std::vector<vb::Variant>> rows;
    size_t used = 0;
    qint64 bytesRead = 0;
    bool last = false;          // the end of the file, or the failure, follows these rows
    std::exception_ptr failure; // what stopped the reading
};

// The file's lines made rows by a thread of its own, a batch at a time, while the rows before them
// are written: reading and writing then take not much longer than writing alone. A few batches go
// round between the two, so that no row is made anew.
class BatchReader {
public:
    BatchReader(const QString& path, char delimiter, long long firstRow, std::vector<bool> numeric,
                std::vector<QString> names)
        : reader_(path), delimiter_(delimiter), firstRow_(firstRow), numeric_(std::move(numeric)),
          names_(std::move(names)) {
        for (int i = 0; i < 3; ++i) free_.push_back(std::make_unique<Batch>());
        thread_ = std::thread([this] { run(); });
    }
    ~BatchReader() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    BatchReader(const BatchReader&) = delete;
    BatchReader& operator=(const BatchReader&) = delete;

    qint64 Size() const { return reader_.Size(); }

    // The next batch, in the file's order; given back once written.
    std::unique_ptr<Batch> Next() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !full_.empty(); });
        std::unique_ptr<Batch> b = std::move(full_.front());
        full_.pop_front();
        return b;
    }
    void GiveBack(std::unique_ptr<Batch> b) {
        {
            const std::lock_guard lock(mutex_);
            free_.push_back(std::move(b));
        }
        changed_.notify_all();
    }

private:
    void run() {
        bool last = false;
        while (!last) {
            std::unique_ptr<Batch> b;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stop_ || !free_.empty(); });
                if (stop_) return;
                b = std::move(free_.front());
                free_.pop_front();
            }
            try {
                last = !read(*b);
            } catch (...) {
                b->failure = std::current_exception();
                last = true;
            }
            b->last = last;
            b->bytesRead = reader_.BytesRead();
            {
                const std::lock_guard lock(mutex_);
                full_.push_back(std::move(b));
            }
            changed_.notify_all();
        }
    }

    // Fills the batch with the rows of the next lines; false when the file ends.
    bool read(Batch& b) {
        const size_t n = numeric_.size();
        b.used = 0;
        const qint64 start = reader_.BytesRead();
        QByteArrayView line;
        for (size_t lines = 0; lines < kBatchLines && reader_.BytesRead() - start < kBatchBytes; ++lines) {
            if (!reader_.ReadLine(line)) return false;
            if (++lineNumber_ < firstRow_) continue;
            if (b.used == b.rows.size()) b.rows.emplace_back(n);
            makeRow(line, b.rows[b.used++]);
        }
        return true;
    }

    void makeRow(QByteArrayView line, std::vector<vb::Variant>& row) {
        const size_t n = numeric_.size();
        values_.resize(n);
        const auto found = size_t(SplitDataLine(line, delimiter_, values_));
        for (size_t l = 0; l < n; ++l) {
            vb::Variant& cell = row[l];
            cell = vb::Variant::null(); // an empty or missing value
            if (l >= found || values_[l].isEmpty()) continue;
            const QByteArrayView v = values_[l];
            if (!numeric_[l]) {
                cell = vb::Variant(reader_.Text(v));
                continue;
            }
            const QByteArrayView number = withoutBlanks(v);
            if (number.isEmpty()) continue; // blanks only: Null, as an empty value
            double x = 0;
            if (!readNumber(number, x))
                throw vb::AppError(
                    vb::err::DataTypeConversion,
                    QStringLiteral("The value \"%1\" on line %2, column %3 is not a number, so "
                                   "the number field \"%4\" cannot take it.")
                        .arg(reader_.Text(v))
                        .arg(lineNumber_)
                        .arg(l + 1)
                        .arg(names_[l]));
            cell = vb::Variant(x);
        }
    }

    TextLineReader reader_;
    const char delimiter_;
    const long long firstRow_;
    const std::vector<bool> numeric_;
    const std::vector<QString> names_;
    std::vector<QByteArrayView> values_;
    long long lineNumber_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Batch>> free_, full_;
    bool stop_ = false;
    std::thread thread_;
};

// The text reader behind the import's interface. The file is opened when the rows are first asked
// for, once the table is made: a table the engine refuses is reported before a file that is gone.
class TextRows final : public RowReader {
public:
    TextRows(const QString& path, char delimiter, long long firstRow, std::vector<ImportColumn> columns)
        : path_(path), delimiter_(delimiter), firstRow_(firstRow), columns_(std::move(columns)) {}

    const std::vector<ImportColumn>& Columns() const override { return columns_; }

    const std::vector<ImportRow>& Next() override {
        if (!reader_) {
            std::vector<bool> numeric;
            std::vector<QString> names;
            for (const ImportColumn& c : columns_) {
                numeric.push_back(c.type == dao::dbDouble);
                names.push_back(c.name);
            }
            reader_.emplace(path_, delimiter_, firstRow_, std::move(numeric), std::move(names));
        }
        if (batch_) {
            if (batch_->last) {
                if (batch_->failure) std::rethrow_exception(batch_->failure);
                return none_;
            }
            reader_->GiveBack(std::move(batch_));
        }
        batch_ = reader_->Next();
        if (batch_->used == 0) {
            if (batch_->failure) std::rethrow_exception(batch_->failure);
            return none_; // its rows are kept for the lines to come
        }
        if (batch_->used < batch_->rows.size()) batch_->rows.resize(batch_->used);
        return batch_->rows;
    }
    bool Ended() const override { return batch_ && batch_->last; }
    qint64 Done() const override { return batch_ ? batch_->bytesRead : 0; }
    qint64 Total() const override { return reader_ ? reader_->Size() : 0; }

private:
    const QString path_;
    const char delimiter_;
    const long long firstRow_;
    const std::vector<ImportColumn> columns_;
    std::optional<BatchReader> reader_;
    std::unique_ptr<Batch> batch_; // the rows last given
    const std::vector<ImportRow> none_;
};

} // namespace

std::unique_ptr<RowReader> ReadTextFile(const QString& path, QChar delimiter, long long firstRow,
                                        std::vector<ImportColumn> columns) {
    return std::make_unique<TextRows>(path, char(delimiter.toLatin1()), firstRow, std::move(columns));
}

} // namespace tables
