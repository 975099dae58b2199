// Page Setup and the Print command on the main window: the refusals, the printer dialog, the
// graphics print options, copies and orientation, and the dispatch to graphs, text windows and
// tables, on the recording printer.
#include "TempSettings.h"
#include "app/frmMain.h"
#include "chart/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/GraphWindowMakers.h"
#include "data/ProgramState.h"
#include "data/frmDocument2.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "output/frmPrintOptions.h"
#include "print/Printer.h"
#include "script/ScriptedUi.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using data::GraphWindowMakers;
using data::State;

class StandInGraph : public forms::Form {
public:
    explicit StandInGraph(const QString& name = QStringLiteral("frmGraph")) : Form(name) {
        setWindowTitle(QStringLiteral("Graph 1"));
        chart = new chart::ChartControl(this);
        chart->setObjectName(QStringLiteral("graph"));
        chart->resize(300, 200);
        chart->setNumPoints(3);
        for (int p = 1; p <= 3; ++p) chart->setData(p, p);
        chart->setDrawMode(2);
    }
    chart::ChartControl* chart;
};

class PrintCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        State() = data::ProgramState{};
        GraphWindowMakers::Register(GraphWindowMakers::Kind::Graph2D,
                                    {[] { return forms::Forms::create<StandInGraph>(); }, {}});
        State().DatabasePath = settings.path("print.mdb");
        auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(State().DatabasePath);
        db->Execute("CREATE TABLE [Sales] ([Region] TEXT(20), [Amount] DOUBLE)");
        db->Execute("INSERT INTO [Sales] ([Region], [Amount]) VALUES ('North', 123.4)");
        db->Execute("INSERT INTO [Sales] ([Region], [Amount]) VALUES ('South', NULL)");
        db->Close();
        main = forms::Forms::create<app::frmMain>();
        app::SetMainForm(main);
        main->load();
        main->showForm();
        main->setWindowTitle("Tessary Graph - Current Open Database Is " + State().DatabasePath);
        print::setProgramPrinter(&printer);
    }
    void TearDown() override {
        print::setProgramPrinter(nullptr);
        GraphWindowMakers::Unregister(GraphWindowMakers::Kind::Graph2D);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forms::Forms::destroyAll();
        app::SetMainForm(nullptr);
        State() = data::ProgramState{};
    }
    void addTimeSeries() {
        auto* window = forms::Forms::create<StandInGraph>(QStringLiteral("frmGraph2"));
        main->host().addChild(window);
        window->showForm();
        main->host().setActive(window);
    }
    StandInGraph* openGraph() {
        main->AddGraph();
        return dynamic_cast<StandInGraph*>(main->host().activeChild());
    }
    // The options dialog answered with a colour option and a size option, or cancelled.
    void options(int colour, int size, bool ok = true) {
        ui.expectModal("frmPrintOptions", [=](forms::Form& f) {
            auto& o = static_cast<output::frmPrintOptions&>(f);
            if (colour >= 0) o.optOptions(colour)->setChecked(true);
            if (size >= 0) o.optSize(size)->setChecked(true);
            (ok ? o.OKButton() : o.CancelButton())->click();
        });
    }

    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    print::RecordingPrinter printer;
    app::frmMain* main = nullptr;
};

} // namespace

TEST_F(PrintCommandsTest, WithoutAChildWindowNothingIsAskedOrPrinted) {
    main->mnuFilePrint_Click();
    EXPECT_EQ(printer.graphics, 0);
    EXPECT_TRUE(printer.lines.empty());
}

TEST_F(PrintCommandsTest, PicturesAndWorksheetsAreRefusedBeforeThePrinterDialog) {
    main->AddPicture();
    ui.expectMsgBox("Print pictures from another application.", ui::vbOK, "Use Another Application");
    main->mnuFilePrint_Click();
    ui.verify();
    EXPECT_TRUE(printer.lines.empty());
}

TEST_F(PrintCommandsTest, ThePrinterDialogIsSetUpAndItsCancelEndsTheCommand) {
    StandInGraph* graph = openGraph();
    ASSERT_NE(graph, nullptr);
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
    StandInGraph* graph = openGraph();
    ASSERT_NE(graph, nullptr);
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
    options(1, 1, false);
    main->mnuFilePrint_Click();
    EXPECT_EQ(printer.graphics, 0);
    EXPECT_EQ(output::frmPrintOptions::PrintCancelled, 0);
    ui.expectPrinter(true);
    ui.expectModal("frmPrintOptions", [](forms::Form& f) {
        auto& o = static_cast<output::frmPrintOptions&>(f);
        EXPECT_TRUE(o.optOptions(0)->isChecked()); // "Monochrome"
        EXPECT_TRUE(o.optSize(0)->isChecked());    // "Full Page"
        o.OKButton()->click();
    });
    main->mnuFilePrint_Click();
    EXPECT_EQ(printer.graphics, 1);
}

TEST_F(PrintCommandsTest, ScreenSizeOffsetsAreOneCentimetreWhileMetric) {
    StandInGraph* graph = openGraph();
    State().UseMetric = -1;
    ui.expectPrinter(true);
    options(0, 1);
    main->mnuFilePrint_Click();
    EXPECT_DOUBLE_EQ(graph->chart->PrintInfo(2), 1 / 2.54);
    EXPECT_DOUBLE_EQ(graph->chart->PrintInfo(3), 1 / 2.54);
}

TEST_F(PrintCommandsTest, ATextWindowPrintsItsTextOnceWhateverTheCopies) {
    data::frmDocument2* text = main->AddForm();
    text->txtDocument()->setPlainText("Y = 2x + 1");
    ui.expectPrinter(true, 4);
    main->mnuFilePrint_Click();
    ASSERT_EQ(printer.lines.size(), 1u);
    EXPECT_EQ(printer.lines[0].text, QStringLiteral("Y = 2x + 1"));
    EXPECT_EQ(printer.documents, 1);
}

TEST_F(PrintCommandsTest, ATimeSeriesWindowPrintsTheCurrentSourceAsATable) {
    addTimeSeries();
    State().CurrentSource = "Sales";
    ui.expectPrinter(true, 2);
    main->mnuFilePrint_Click();
    ui.verify();
    EXPECT_EQ(printer.documents, 2);
    ASSERT_GE(printer.lines.size(), 4u);
    EXPECT_EQ(printer.lines[0].text, QStringLiteral("Sales"));
    EXPECT_EQ(printer.lines[1].text, QStringLiteral("Obs.\tRegion\tAmount\r\n"));
    EXPECT_EQ(printer.lines[2].text, QStringLiteral("1\tNorth\t1.23E+02"));
    EXPECT_EQ(printer.lines[3].text, QStringLiteral("2\tSouth\t"));
}

TEST_F(PrintCommandsTest, ASourceThatCannotBeOpenedIsSaidAndNothingIsPrinted) {
    addTimeSeries();
    State().CurrentSource = "Sales";
    ui.expectPrinter(true);
    main->mnuFilePrint_Click(); // a table opened once
    printer.lines.clear();
    State().CurrentSource = "Gone";
    ui.expectPrinter(true);
    ui.expectMsgBox("\"Gone\" could not be opened for printing: "
                    "The database engine could not find the object 'Gone'. Make sure the object exists and "
                    "that you spell its name correctly.",
                    ui::vbOK, "Print");
    main->mnuFilePrint_Click();
    EXPECT_TRUE(printer.lines.empty());
}
