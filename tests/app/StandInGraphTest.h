#pragma once

// The main window on a new database of its own, with a stand-in for the 2D graph window (which
// belongs to the graphs folder): a form named "frmGraph" holding a chart named "graph", that
// remembers whether SavedGraph was called and what OpeningStoredGraph said when it loaded.
#include "TempSettings.h"
#include "app/frmMain.h"
#include "chart/widget/ChartControl.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/GraphWindowMakers.h"
#include "data/ProgramState.h"
#include "forms/Forms.h"
#include "forms/MdiHost.h"
#include "output/GraphFiles.h"
#include "program/MainWindow.h"
#include "script/ScriptedUi.h"

#include <functional>
#include <gtest/gtest.h>

namespace testing_support {

class StandInGraph : public forms::Form {
public:
    StandInGraph() : Form(QStringLiteral("frmGraph")) {
        setWindowTitle(QStringLiteral("Graph 1"));
        chart = new chart::ChartControl(this);
        chart->setObjectName(QStringLiteral("graph"));
        chart->resize(300, 200);
    }
    chart::ChartControl* chart;
    bool saved = false;
    int16_t openingStored = 0;

protected:
    // Copied at load time, so a later change to the shared state does not alter what the test
    // reads.
    void Form_Load() override { openingStored = data::State().OpeningStoredGraph; }
};

class StandInGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        data::State() = data::ProgramState{};
        data::GraphWindowMakers::Register(data::GraphWindowMakers::Kind::Graph2D,
                                          {[] { return forms::Forms::create<StandInGraph>(); }, {}});
        savedGraphBefore_ = output::SavedGraphCall();
        output::SavedGraphCall() = [](forms::Form& w) {
            if (auto* g = dynamic_cast<StandInGraph*>(&w)) g->saved = true;
        };
        data::State().DatabasePath = settings.path("graphs.mdb");
        dao::DBEngine::Workspaces(0)->CreateDatabase(data::State().DatabasePath)->Close();
        main = OpenMainWindowOn(data::State().DatabasePath);
    }
    void TearDown() override {
        output::SavedGraphCall() = savedGraphBefore_;
        data::GraphWindowMakers::Unregister(data::GraphWindowMakers::Kind::Graph2D);
        CloseMainWindow(main);
        data::State() = data::ProgramState{};
    }
    forms::Form* active() const { return main->host().activeChild(); }
    int children() const { return int(main->host().children().size()); }

    TempSettings settings;
    ScriptedUi ui;
    app::frmMain* main = nullptr;

private:
    std::function<void(forms::Form&)> savedGraphBefore_;
};

} // namespace testing_support
