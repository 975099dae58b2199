#pragma once

// The main window loaded on a database a test fills, for the tests of the graph builders: the
// chart a build drew into, the windows it left open, whether it closed the database, and pictures
// of what it drew for a person to look at.
#include "PictureInk.h"
#include "TempSettings.h"
#include "TestPaths.h"
#include "app/frmMain.h"
#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/ProgramState.h"
#include "data/RowRangeState.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "graphs/GraphForm.h"
#include "graphs/GraphRequest.h"
#include "graphs/frmVariables.h"
#include "program/MainWindow.h"
#include "script/ScriptedUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

class BuilderFixture : public ::testing::Test {
protected:
    virtual void makeTables(dao::Database& db) = 0;

    void SetUp() override {
        data::State() = data::ProgramState{};
        data::RowRangeState::Reset();
        dbPath = settings.path("graphs.mdb");
        auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(dbPath);
        makeTables(*db);
        db->Close();
        main = testing_support::OpenMainWindowOn(dbPath);
    }
    void TearDown() override {
        testing_support::CloseMainWindow(main);
        data::State() = data::ProgramState{};
        data::RowRangeState::Reset();
    }

    using Builder = std::function<void(const graphs::GraphRequest&)>;
    // The request of the lists' choice for GraphKind, in an option dialog's style.
    static graphs::GraphRequest request(int style = -1) {
        graphs::GraphRequest q = graphs::frmVariables::Instance().Choice();
        q.kind = graphs::GraphKindOf(data::State().GraphKind);
        q.graphStyle = style;
        return q;
    }
    // Runs a builder as the Graph commands do after their dialogs, counting the windows it leaves.
    void run(const Builder& builder, const graphs::GraphRequest& q = request()) {
        before = main->host().children().size();
        builder(q);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    chart::ChartControl* chart() const {
        forms::Form* w = main->host().activeChild();
        return w ? w->findChild<chart::ChartControl*>("graph") : nullptr;
    }
    int windowsAdded() const { return int(main->host().children().size()) - int(before); }
    bool databaseOpen() const {
        return data::State().CurrentDatabase && data::State().CurrentDatabase->IsOpen();
    }
    // The active window as it shows, in build/test-output/graphs; a picture with no graph drawn in
    // it (blank, or the window's frame alone) fails.
    void savePicture(const char* file) const {
        forms::Form* w = main->host().activeChild();
        ASSERT_NE(w, nullptr);
        w->subWindow()->resize(900, 560);
        QCoreApplication::processEvents();
        const QString folder = testing_support::BuildOutputPath("graphs");
        QDir().mkpath(folder);
        const QImage picture = w->grab().toImage();
        EXPECT_TRUE(picture.save(QDir(folder).filePath(QString::fromLatin1(file))));
        chart::ChartControl* graph = chart();
        ASSERT_NE(graph, nullptr);
        const testing_support::PictureInk ink = testing_support::InkOf(graph->grab().toImage());
        EXPECT_GT(ink.pixels, graph->width() * graph->height() / 50) << file;
        EXPECT_GE(ink.colours, 4) << file;
    }

    testing_support::TempSettings settings;
    testing_support::ScriptedUi ui;
    QString dbPath;
    app::frmMain* main = nullptr;
    qsizetype before = 0;
};
