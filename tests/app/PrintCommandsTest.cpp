// Page Setup and the Print command on the main window: the refusals, the printer dialog, the
// graphics print options, copies and orientation, and the dispatch to graphs, text windows and
// tables, on the recording printer.
#include "LogCapture.h"
#include "StandInGraphTest.h"
#include "data/frmDocument2.h"
#include "output/frmPrintOptions.h"
#include "print/Printer.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace {

// A window of another name (the time-series window) holding a chart.
class OtherWindow : public forms::Form {
public:
    explicit OtherWindow(const QString& name) : Form(name) {
        auto* chart = new chart::ChartControl(this);
        chart->setObjectName(QStringLiteral("graph"));
    }
};

class PrintCommandsTest : public testing_support::StandInGraphTest {
protected:
    // The base SetUp has to come first: it creates the database file, sets the DatabasePath read
    // here and opens the main window. The South row has a NULL amount so that the table printout
    // also meets an empty cell.
    void SetUp() override {
        StandInGraphTest::SetUp();
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(data::State().DatabasePath);
        db->Execute("CREATE TABLE [Sales] ([Region] TEXT(20), [Amount] DOUBLE)");
        db->Execute("INSERT INTO [Sales] ([Region], [Amount]) VALUES ('North', 123.4)");
        db->Execute("INSERT INTO [Sales] ([Region], [Amount]) VALUES ('South', NULL)");
        db->Close();
        main->setWindowTitle("Tessary Graph - Current Open Database Is " + data::State().DatabasePath);
        print::setProgramPrinter(&printer);
    }
    void TearDown() override {
        // The program holds a plain pointer to a member of this fixture, so it is withdrawn before
        // the fixture is destroyed.
        print::setProgramPrinter(nullptr);
        StandInGraphTest::TearDown();
    }
    // Print goes by the active child, so the window is made active explicitly after it is shown.
    void addTimeSeries() {
        auto* window = forms::Forms::create<OtherWindow>(QStringLiteral("frmGraph2"));
        main->host().addChild(window);
        window->showForm();
        main->host().setActive(window);
    }
    // A 2D graph window with a drawn graph of three points.
    testing_support::StandInGraph* openGraph() {
        main->AddGraph();
        auto* g = dynamic_cast<testing_support::StandInGraph*>(active());
        if (!g) return nullptr;
        g->chart->setNumPoints(3);
        for (int p = 1; p <= 3; ++p) g->chart->setData(p, p);
        g->chart->setDrawMode(2);
        return g;
    }
    // The options dialog answered with a colour option and a size option, or cancelled.
    void options(int colour, int size, bool ok = true) {
        // Captures by value because the handler runs only when Print opens the dialog, after
        // options() has returned. A negative index leaves that group of buttons as the dialog
        // loaded it.
        ui.expectModal("frmPrintOptions", [=](forms::Form& f) {
            auto& o = static_cast<output::frmPrintOptions&>(f);
            if (colour >= 0) o.optOptions(colour)->setChecked(true);
            if (size >= 0) o.optSize(size)->setChecked(true);
            (ok ? o.OKButton() : o.CancelButton())->click();
        });
    }

    print::RecordingPrinter printer;
};

} // namespace

TEST_F(PrintCommandsTest, WithoutAChildWindowNothingIsAskedOrPrinted) {
    main->mnuFilePrint_Click();
    EXPECT_EQ(printer.graphics, 0);
    EXPECT_TRUE(printer.lines.empty());
}

// No printer dialog is scripted, only the refusal, so the message has to come before any printer
// is asked for.
TEST_F(PrintCommandsTest, PicturesAndWorksheetsAreRefusedBeforeThePrinterDialog) {
    main->AddPicture();
    ui.expectMsgBox("Print pictures from another application.", ui::vbOK, "Use Another Application");
    main->mnuFilePrint_Click();
    ui.verify();
    EXPECT_TRUE(printer.lines.empty());
}

// The shared dialog keeps CancelError from its last use; a cancelled Page Setup is still only the
// user's answer, neither a message nor an error in the log.
TEST_F(PrintCommandsTest, ACancelledPageSetupSaysNothing) {
    // Stands for an earlier Print, which leaves this flag true on the shared dialog, as the next
    // test checks.
    main->dlgCommonDialog().CancelError = true;
    ui.expectPrinter(false);
    testing_support::LogCapture log;
    main->mnuFilePageSetup_Click();
    ui.verify();
    EXPECT_EQ(log.errors(), QStringList());
}

TEST_F(PrintCommandsTest, ThePrinterDialogIsSetUpAndItsCancelEndsTheCommand) {
    testing_support::StandInGraph* graph = openGraph();
    ASSERT_NE(graph, nullptr);
    // A name left over from another use of the shared dialog; Print has to clear it.
    main->dlgCommonDialog().FileName = "left.txt";
    ui.expectPrinter(false);
    main->mnuFilePrint_Click(); // no options dialog, nothing printed
    ui.verify();
    const ui::CommonDialog& d = main->dlgCommonDialog();
    EXPECT_EQ(d.Flags, 1048598);
    EXPECT_TRUE(d.FileName.isEmpty());
    EXPECT_TRUE(d.CancelError);
    EXPECT_EQ(printer.graphics, 0);
}

TEST_F(PrintCommandsTest, AGraphPrintsOncePerCopyInTheChosenOrientationAndOptions) {
    testing_support::StandInGraph* graph = openGraph();
    ASSERT_NE(graph, nullptr);
    // Three copies in orientation 2. A graph repeats the drawing inside one document, so graphics
    // reaches 3 while documents stays at 1. PrintInfo(11) is one less than the orientation: 2
    // gives 1 here, and 1 gives 0 in the second print.
    ui.expectPrinter(true, 3, 2);
    options(3, 1); // colour with border, screen size
    main->mnuFilePrint_Click();
    ui.verify();
    EXPECT_EQ(printer.graphics, 3);
    EXPECT_EQ(printer.documents, 1);
    EXPECT_EQ(graph->chart->PrintInfo(11), 1);
    EXPECT_EQ(graph->chart->PrintStyle(), 3);
    EXPECT_EQ(graph->chart->PrintInfo(12), 0);
    EXPECT_EQ(graph->chart->PrintInfo(2), 1);
    EXPECT_EQ(graph->chart->PrintInfo(3), 1);
    // OK kept the options: the next print starts from them.
    ui.expectPrinter(true, 1, 1);
    // Nothing is clicked before the checks, so they see the state the dialog loaded with. They are
    // EXPECTs so that OK is still pressed after a failure and the dialog ends.
    ui.expectModal("frmPrintOptions", [](forms::Form& f) {
        auto& o = static_cast<output::frmPrintOptions&>(f);
        EXPECT_TRUE(o.optOptions(3)->isChecked());
        EXPECT_TRUE(o.optSize(1)->isChecked());
        o.OKButton()->click();
    });
    main->mnuFilePrint_Click();
    EXPECT_EQ(graph->chart->PrintInfo(11), 0);
}

TEST_F(PrintCommandsTest, CancelInThePrintOptionsPrintsNothingAndBringsTheDefaultsBack) {
    openGraph();
    ui.expectPrinter(true);
    // Both choices differ from the default index 0, otherwise the return to the defaults would not
    // show in the second dialog.
    options(1, 1, false);
    main->mnuFilePrint_Click();
    EXPECT_EQ(printer.graphics, 0);
    // A static of the dialog class outlives the form, so it has to be back at 0 when the command
    // ends, or the cancel would reach into the next print.
    EXPECT_EQ(output::frmPrintOptions::PrintCancelled, 0);
    ui.expectPrinter(true);
    ui.expectModal("frmPrintOptions", [](forms::Form& f) {
        auto& o = static_cast<output::frmPrintOptions&>(f);
        EXPECT_TRUE(o.optOptions(0)->isChecked()); // "Monochrome"
        EXPECT_TRUE(o.optSize(0)->isChecked());    // "Full Page"
        o.OKButton()->click();
    });
    main->mnuFilePrint_Click();
    // The count runs over both commands: 0 from the cancelled one and 1 from this one.
    EXPECT_EQ(printer.graphics, 1);
}

TEST_F(PrintCommandsTest, ScreenSizeOffsetsAreOneCentimetreWhileMetric) {
    testing_support::StandInGraph* graph = openGraph();
    // -1 is Visual Basic's True. The offsets are in inches, so one centimetre is 1 / 2.54, about
    // 0.394, where the non-metric print above gets a full 1.
    data::State().UseMetric = -1;
    ui.expectPrinter(true);
    options(0, 1);
    main->mnuFilePrint_Click();
    EXPECT_DOUBLE_EQ(graph->chart->PrintInfo(2), 1 / 2.54);
    EXPECT_DOUBLE_EQ(graph->chart->PrintInfo(3), 1 / 2.54);
}

TEST_F(PrintCommandsTest, ATextWindowPrintsItsTextOnceWhateverTheCopies) {
    data::frmDocument2* text = main->AddForm();
    text->txtDocument()->setPlainText("Y = 2x + 1");
    // Four copies are asked for, yet one line and one document come out. No options dialog is
    // scripted, as only graphs ask for those options.
    ui.expectPrinter(true, 4);
    main->mnuFilePrint_Click();
    ASSERT_EQ(printer.lines.size(), 1u);
    EXPECT_EQ(printer.lines[0].text, QStringLiteral("Y = 2x + 1"));
    EXPECT_EQ(printer.documents, 1);
}

TEST_F(PrintCommandsTest, ATimeSeriesWindowPrintsTheCurrentSourceAsATable) {
    addTimeSeries();
    data::State().CurrentSource = "Sales";
    ui.expectPrinter(true, 2);
    main->mnuFilePrint_Click();
    ui.verify();
    // Unlike a graph, a table starts a new document for each copy. The lines of both copies gather
    // in one list, so the size is only a lower bound and the checks below read the first copy.
    EXPECT_EQ(printer.documents, 2);
    ASSERT_GE(printer.lines.size(), 4u);
    EXPECT_EQ(printer.lines[0].text, QStringLiteral("Sales"));
    EXPECT_EQ(printer.lines[1].text, QStringLiteral("Obs.\tRegion\tAmount\r\n"));
    // Rows are numbered from 1 and numbers keep three significant digits, so 123.4 becomes
    // 1.23E+02. A NULL prints as nothing but keeps its tab, which holds the columns in place.
    EXPECT_EQ(printer.lines[2].text, QStringLiteral("1\tNorth\t1.23E+02"));
    EXPECT_EQ(printer.lines[3].text, QStringLiteral("2\tSouth\t"));
}

TEST_F(PrintCommandsTest, ASourceThatCannotBeOpenedIsSaidAndNothingIsPrinted) {
    addTimeSeries();
    data::State().CurrentSource = "Sales";
    ui.expectPrinter(true);
    // This print succeeds so that an earlier table exists when the next one fails; rows of Sales
    // left over from it would show up in the lines, which are cleared in between.
    main->mnuFilePrint_Click(); // a table opened once
    printer.lines.clear();
    data::State().CurrentSource = "Gone";
    // The printer dialog is accepted first; the source is opened only afterwards, and the message
    // joins its name to the engine's own error text.
    ui.expectPrinter(true);
    ui.expectMsgBox("\"Gone\" could not be opened for printing: "
                    "The database engine could not find the object 'Gone'. Make sure the object exists and "
                    "that you spell its name correctly.",
                    ui::vbOK, "Print");
    main->mnuFilePrint_Click();
    EXPECT_TRUE(printer.lines.empty());
}
