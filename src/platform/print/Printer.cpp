/*
 * Provides the program's current printer and its two implementations, one on a QPrinter and one
 * that records calls. ProgramPrinter() picks the installed printer first and otherwise creates a
 * QtPrinter for the device on first use. In QtPrinter, output calls go through begin(), which
 * opens the job when none is active, and endDoc() closes it. Both classes track whether the
 * current page has been used, to decide on page breaks or on the page count.
 */
#include "print/Printer.h"

#include "vb/AppError.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>

namespace print {

namespace {

Printer*& installed() {
    static Printer* p = nullptr;
    return p;
}
QPrinter*& device() {
    static QPrinter* d = nullptr;
    return d;
}
std::unique_ptr<QtPrinter>& qtPrinter() {
    static std::unique_ptr<QtPrinter> p;
    return p;
}

} // namespace

// At least one blank is written even when the text already ends on a stop. With 11 columns, "ab"
// and a Tab get 9 blanks, and a Tab after 11 characters runs on to 22. The column count must not
// be zero; setTabColumns() sees to that for the printers.
QString ExpandTabs(const QString& line, int columns) {
    QString out;
    for (QChar c : line) {
        if (c == u'\t') {
            do out += u' ';
            while (out.size() % columns != 0);
        } else {
            out += c;
        }
    }
    return out;
}

Printer& ProgramPrinter() {
    if (installed()) return *installed();
    if (!device()) throw vb::AppError(482, QStringLiteral("Printer error: no printer"));
    if (!qtPrinter()) qtPrinter() = std::make_unique<QtPrinter>(*device());
    return *qtPrinter();
}

// The pointer is not owned: whoever installs a printer must pass nullptr before destroying it.
void setProgramPrinter(Printer* printer) {
    installed() = printer;
}

void setQtPrinterDevice(QPrinter* d) {
    if (device() == d) return;
    // The QtPrinter holds a reference to the old device and ends an active job on it when
    // destroyed, so it goes first, while that device must still exist. References obtained earlier
    // from ProgramPrinter() are no longer valid after this.
    qtPrinter().reset();
    device() = d;
}

// ---- the Qt printer ---------------------------------------------------------------------------------

QtPrinter::QtPrinter(QPrinter& device) : device_(device), font_(QStringLiteral("Arial"), 10) {}

QtPrinter::~QtPrinter() {
    if (painter_ && painter_->isActive()) painter_->end();
}

double QtPrinter::pageWidthTwips() const {
    return device_.pageLayout().fullRect(QPageLayout::Inch).width() * 1440;
}
double QtPrinter::pageHeightTwips() const {
    return device_.pageLayout().fullRect(QPageLayout::Inch).height() * 1440;
}
double QtPrinter::scaleWidth() const {
    return device_.pageLayout().paintRect(QPageLayout::Inch).width();
}
double QtPrinter::scaleHeight() const {
    return device_.pageLayout().paintRect(QPageLayout::Inch).height();
}
int QtPrinter::orientation() const {
    return device_.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}
void QtPrinter::setOrientation(int orientation) {
    // Only before the job begins: a page already begun keeps its orientation.
    if (painter_ && painter_->isActive()) return;
    device_.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}
void QtPrinter::setFontName(const QString& name) {
    font_.setFamily(name);
    if (name.compare(QStringLiteral("Courier"), Qt::CaseInsensitive) == 0) font_.setStyleHint(QFont::Courier);
}
// The metrics are taken for the device, so they are in its dots, and dividing by the resolution
// gives inches. An empty text counts as one line.
double QtPrinter::textHeight(const QString& text) const {
    const QFontMetricsF fm(font_, &device_);
    const int lines = std::max<qsizetype>(1, text.count(u'\n') + 1);
    return fm.height() * lines / device_.resolution();
}

// Does nothing while a job is active, so output methods can call it each time.
void QtPrinter::begin() {
    if (painter_ && painter_->isActive()) return;
    // One copy per document: the program makes its copies itself.
    device_.setCopyCount(1);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&device_)) {
        // Dropped before throwing, so that no half-begun job remains and a later call can try
        // again.
        painter_.reset();
        const QString where =
            device_.outputFileName().isEmpty() ? device_.printerName() : device_.outputFileName();
        throw vb::AppError(482, QStringLiteral("Printer error: the print could not begin (%1)")
                                    .arg(where.isEmpty() ? QStringLiteral("no printer") : where));
    }
    pageUsed_ = false;
}

void QtPrinter::printLine(const QString& text) {
    begin();
    painter_->setFont(font_);
    const double dpi = device_.resolution();
    const QFontMetricsF fm(font_, &device_);
    const double lineH = fm.height() / dpi;
    QString body = text;
    // With the carriage returns gone, CR LF counts as a single line break.
    body.remove(u'\r');
    for (const QString& line : body.split(u'\n')) {
        // A page is broken only if something is already on it; otherwise a line taller than the
        // page would throw out a blank page first. The small tolerance keeps rounding in the
        // summed heights from pushing off a last line that just fits.
        if (y_ + lineH > scaleHeight() + 1e-9 && pageUsed_) {
            newPage();
            y_ = 0;
        }
        // drawText() wants the baseline while y_ is the top of the line, hence the added ascent.
        painter_->drawText(QPointF(x_ * dpi, y_ * dpi + fm.ascent()), ExpandTabs(line, tabColumns_));
        pageUsed_ = true;
        y_ += lineH;
    }
}

void QtPrinter::newPage() {
    begin();
    device_.newPage();
    pageUsed_ = false;
    x_ = y_ = 0;
}

// Without an active job this only resets the position. pageUsed_ is cleared by the next begin().
void QtPrinter::endDoc() {
    if (painter_ && painter_->isActive()) painter_->end();
    painter_.reset();
    x_ = y_ = 0;
}

QPainter& QtPrinter::painter() {
    begin();
    // What the caller draws is not seen here, so the page counts as used from now on.
    pageUsed_ = true;
    return *painter_;
}

double QtPrinter::dotsPerInch() const {
    return device_.resolution();
}

// ---- the recording printer ------------------------------------------------------------------------

RecordingPrinter::RecordingPrinter() = default;
// The canvas is declared after the painter and so is destroyed before it; painting has to end
// here, while the image still exists.
RecordingPrinter::~RecordingPrinter() {
    if (painter_ && painter_->isActive()) painter_->end();
}

double RecordingPrinter::pageWidthTwips() const {
    return (orientation_ == 2 ? 11.0 : 8.5) * 1440;
}
double RecordingPrinter::pageHeightTwips() const {
    return (orientation_ == 2 ? 8.5 : 11.0) * 1440;
}
double RecordingPrinter::scaleWidth() const {
    return orientation_ == 2 ? 10.5 : 8.0;
}
double RecordingPrinter::scaleHeight() const {
    return orientation_ == 2 ? 8.0 : 10.5;
}

void RecordingPrinter::printLine(const QString& text) {
    // documents counts the ended ones, so the running document is one more.
    lines.push_back({documents + 1, page_, x_, y_, text, font_, ExpandTabs(text, tabColumns_)});
    pageUsed_ = true;
    // textHeight() gives one line's height here whatever the text, so it is multiplied by the
    // lines: three lines move the position by 0.5 in.
    y_ += textHeight(text) * std::max<qsizetype>(1, text.count(u'\n') + 1);
}

void RecordingPrinter::newPage() {
    ++page_;
    pageUsed_ = false;
    x_ = y_ = 0;
}

void RecordingPrinter::endDoc() {
    if (painter_ && painter_->isActive()) painter_->end();
    painter_.reset();
    ++documents;
    // An unused last page is not counted: on page 3 with nothing printed the result is 2. An empty
    // document still counts as 1 page.
    pagesOfDocuments.push_back(pageUsed_ ? page_ : std::max(1, page_ - 1));
    page_ = 1;
    pageUsed_ = false;
    x_ = y_ = 0;
}

QPainter& RecordingPrinter::painter() {
    ++graphics;
    orientationAtGraphics.push_back(orientation_);
    pageUsed_ = true;
    // One canvas serves the whole document, sized by the orientation at the first request: 576 x
    // 756 dots in portrait. endDoc() drops the painter, so the next document gets a fresh one.
    if (!painter_) {
        canvas_ =
            std::make_unique<QImage>(int(scaleWidth() * 72), int(scaleHeight() * 72), QImage::Format_ARGB32);
        canvas_->fill(Qt::white);
        painter_ = std::make_unique<QPainter>(canvas_.get());
    }
    return *painter_;
}

} // namespace print
