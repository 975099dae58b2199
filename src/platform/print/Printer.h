#pragma once

#include <QFont>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace print {

// The printer as the print commands use it: in inches from the top left corner of the printable
// area, with a current print position, a font, lines of text, pages and documents, and a painter
// for graphics. A job begins at its first real output, so that the orientation can still be set
// until then; endDoc sends it.
class Printer {
public:
    virtual ~Printer() = default;

    virtual double pageWidthTwips() const = 0; // the paper
    virtual double pageHeightTwips() const = 0;
    virtual double scaleWidth() const = 0; // the printable area, inches
    virtual double scaleHeight() const = 0;
    virtual int orientation() const = 0; // 1 portrait, 2 landscape
    virtual void setOrientation(int orientation) = 0;
    virtual void setFontName(const QString& name) = 0;
    virtual double textHeight(const QString& text) const = 0; // inches

    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setCurrentX(double inches) { x_ = inches; }
    void setCurrentY(double inches) { y_ = inches; }
    // Tabs in a printed line stand every this many characters of the font, so that in a fixed-pitch
    // font a table's columns line up under their names.
    static constexpr int DefaultTabColumns = 11;
    int tabColumns() const { return tabColumns_; }
    void setTabColumns(int columns) { tabColumns_ = columns > 0 ? columns : DefaultTabColumns; }

    // Prints a text at the current position and ends the line: the position moves to the start of
    // the next line below the text (its lines, for a text of several lines).
    virtual void printLine(const QString& text) = 0;
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
    // Graphics: the painter of the current page (beginning the job), and its dots per inch.
    virtual QPainter& painter() = 0;
    virtual double dotsPerInch() const = 0;

protected:
    double x_ = 0, y_ = 0;
    int tabColumns_ = DefaultTabColumns;
};

// A line with each Tab replaced by blanks up to the next multiple of columns characters.
QString ExpandTabs(const QString& line, int columns);

// The program's printer: the one the print dialog chose, or the recording printer a test installed.
Printer& ProgramPrinter();
void setProgramPrinter(Printer* printer);  // nullptr: the Qt printer again
void setQtPrinterDevice(QPrinter* device); // the QPrinter the Qt printer prints on

// A Qt printer: text in the chosen font at the printer's resolution; a text longer than the page
// runs on to further pages. A job that cannot begin (no printer, a file that cannot be written)
// raises 482 with the reason.
class QtPrinter final : public Printer {
public:
    explicit QtPrinter(QPrinter& device);
    ~QtPrinter() override;

    double pageWidthTwips() const override;
    double pageHeightTwips() const override;
    double scaleWidth() const override;
    double scaleHeight() const override;
    int orientation() const override;
    void setOrientation(int orientation) override;
    void setFontName(const QString& name) override;
    double textHeight(const QString& text) const override;
    void printLine(const QString& text) override;
    void newPage() override;
    void endDoc() override;
    QPainter& painter() override;
    double dotsPerInch() const override;

private:
    void begin();

    QPrinter& device_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    bool pageUsed_ = false;
};

// A printer that keeps what it was asked to do, for tests: a letter page (8.5 x 11 in) with a
// printable area of 8 x 10.5 in (landscape: the sides swapped), lines of 1/6 inch.
class RecordingPrinter final : public Printer {
public:
    struct Line {
        int document, page; // from 1
        double x, y;        // where the text was printed
        QString text, font;
        QString shown; // the text with its Tabs as the printer lays them out
    };
    RecordingPrinter();
    ~RecordingPrinter() override;

    double pageWidthTwips() const override;
    double pageHeightTwips() const override;
    double scaleWidth() const override;
    double scaleHeight() const override;
    int orientation() const override { return orientation_; }
    void setOrientation(int orientation) override { orientation_ = orientation; }
    void setFontName(const QString& name) override { font_ = name; }
    double textHeight(const QString&) const override { return 1.0 / 6.0; }
    void printLine(const QString& text) override;
    void newPage() override;
    void endDoc() override;
    QPainter& painter() override;
    double dotsPerInch() const override { return 72; }

    std::vector<Line> lines;
    int documents = 0;                 // documents ended
    std::vector<int> pagesOfDocuments; // pages of each ended document (an empty last page dropped)
    int graphics = 0;                  // times the painter was asked for
    std::vector<int> orientationAtGraphics;

private:
    int orientation_ = 1;
    QString font_ = QStringLiteral("Arial");
    int page_ = 1;
    bool pageUsed_ = false;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<class QImage> canvas_;
};

} // namespace print
