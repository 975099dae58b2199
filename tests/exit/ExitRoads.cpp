// Ways out of a process that uses the program's code, each ending by returning from main as the
// program does, with whatever the road left open: run by ExitTest, whose child it is.
//   exit_roads transaction DB   a workspace transaction open, one row written under it
//   exit_roads program FOLDER   the program itself: a table opened, a graph made and closed
//                               unsaved, the main window closed
#include "app/App.h"
#include "app/Main.h"
#include "app/SettingsStore.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/RecordSource.h"
#include "forms/Forms.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTimer>
#include <cstdio>

namespace {

// Answers every box as a user wanting nothing kept: No to a question, OK to a message.
class AnswersNo final : public ui::PrompterBackend {
public:
    int messageBox(const QString&, int buttons, const QString&) override {
        return (buttons & 7) == ui::vbYesNo || (buttons & 7) == ui::vbYesNoCancel ? ui::vbNo : ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return QString(); }
};

int transactionLeftOpen(const QString& path) {
    auto ws = dao::DBEngine::Workspaces(0);
    auto db = ws->CreateDatabase(path);
    db->Execute("CREATE TABLE [Kept] ([Value] DOUBLE)");
    ws->BeginTrans();
    db->Execute("INSERT INTO [Kept] ([Value]) VALUES (1)");
    return 0;
}

int programRoad(const QString& folder) {
    const QString dbPath = QDir(folder).filePath(QStringLiteral("road.mdb"));
    {
        auto db = dao::DBEngine::Workspaces(0)->CreateDatabase(dbPath);
        db->Execute("CREATE TABLE [Sales] ([Observation] COUNTER, [Month] DOUBLE, [Value] DOUBLE)");
        db->Execute("INSERT INTO [Sales] ([Month], [Value]) VALUES (1, 12.5)");
        db->Close();
    }
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QDir(folder).filePath(QStringLiteral("settings")));
    app::App::setPath(folder);
    const app::SettingsKey key = app::CreateSettingsKey();
    app::SetSettingValue(key, app::kLastDbValue, dbPath + QChar(0));
    app::CloseSettingsKey(key);
    AnswersNo no;
    ui::setPrompterBackend(&no);
    // The road runs once the program's own loop does (the start lets events run before that).
    QTimer road;
    QObject::connect(&road, &QTimer::timeout, [&road] {
        app::frmMain* main = app::MainForm();
        if (!main || !main->isLoaded()) return;
        road.stop();
        if (auto* splash = forms::Forms::findByName(QStringLiteral("frmSplash")))
            static_cast<app::frmSplash*>(splash)->Frame1_Click();
        main->cmbTables().setText(QStringLiteral("Sales"));
        // What drawing a graph of the table opens first, and keeps for the next command.
        data::OpenRecordSource();
        main->AddGraph();
        main->host().activeChild()->unload(forms::vbFormControlMenu);
        QTimer::singleShot(0, main, [main] { main->close(); });
    });
    road.start(10);
    return app::Main();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() == 3 && args[1] == QLatin1String("transaction")) return transactionLeftOpen(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("program")) return programRoad(args[2]);
    std::fprintf(stderr, "usage: exit_roads transaction DB | program FOLDER\n");
    return 2;
}
