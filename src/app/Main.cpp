#include "app/Main.h"

#include "app/App.h"
#include "app/Icons.h"
#include "app/SettingsStore.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "dao/DBEngine.h"
#include "dao/DaoConstants.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "data/ProgramState.h"
#include "data/RecordSource.h"
#include "forms/Forms.h"
#include "forms/Modal.h"
#include "graphs/frmVariables.h"
#include "ui/Guard.h"
#include "ui/Prompter.h"
#include "vb/AppError.h"
#include "vb/DateSerial.h"
#include "vb/Log.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>

namespace app {

namespace {
bool& ended() {
    static bool e = false;
    return e;
}
} // namespace

QString DefaultDatabasePath() {
    return QDir(App::Path()).filePath(QStringLiteral("GraphData.mdb"));
}

void CreateNewDatabase() {
    data::ProgramState& s = data::State();
    try {
        s.CurrentDatabase = dao::DBEngine::Workspaces(0)->CreateDatabase(
            s.DatabasePath, QString::fromLatin1(dao::dbLangGeneral));
        s.CurrentDatabase->Close();
        ui::MsgBox(QStringLiteral("Database Created"), ui::vbOKOnly,
                   QStringLiteral("Database") +
                       vb::DateText(vb::SerialFromDateTime(QDateTime::currentDateTime())));
        if (frmMain* main = MainForm()) main->setCaption(data::AccessCaption(s.DatabasePath));
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcApp(), "CreateNewDatabase", e);
    }
}

void EndProgram() {
    ended() = true;
    QCoreApplication::exit(0);
}

bool ProgramEnded() {
    return ended();
}

void StartProcedure() {
    ended() = false;
    data::ProgramState& s = data::State();
    try {
        SettingsKey key = OpenSettingsKey();
        if (key != 0) {
            CloseSettingsKey(key);
        } else {
            // The first run: remember the default database and make it.
            key = CreateSettingsKey();
            if (key != 0) {
                SetSettingValue(key, kLastDbValue, DefaultDatabasePath() + QChar(0));
                CloseSettingsKey(key);
                s.DatabasePath = DefaultDatabasePath();
                s.IsNewTable = -1;
                CreateNewDatabase();
            }
        }

        forms::Forms::instance<frmSplash>()->showForm();
        forms::DoEvents();

        key = OpenSettingsKey();
        s.DatabasePath = GetSettingValue(key, kLastDbValue).toString();
        CloseSettingsKey(key);

        auto* main = forms::Forms::create<frmMain>();
        SetMainForm(main);
        main->load();
        graphs::frmVariables::Instance();
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcApp(), "Main", e);
    }
}

void SetUpApplication() {
    App::ensureResources();
    // The name only: a display name set as well would be appended to every window title by the
    // window system's integration. Boxes without a title still bear the name.
    QApplication::setApplicationName(App::Title());
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(App::Major()).arg(App::Minor()).arg(App::Revision()));
    QApplication::setWindowIcon(Icons::programIcon());
    // The program ends with its main window, not when the splash (the only window shown at first)
    // closes.
    QApplication::setQuitOnLastWindowClosed(false);
}

void EndSession() {
    // Undone rather than kept half done: whatever transaction a command left open.
    try {
        dao::DBEngine::Workspaces(0)->RollbackAll();
    } catch (const vb::AppError& e) {
        vb::logSilentError(lcApp(), "EndSession", e);
    }
    // The program's state goes while everything it holds can still close its files.
    data::ProgramState::Reset();
}

int Main() {
    SetUpApplication();
    StartProcedure();
    frmMain* main = MainForm();
    if (!main || !main->isLoaded()) {
        // The start stopped before there was a main window to show: nothing can be used, so end.
        forms::Forms::destroyAll();
        EndSession();
        return 1;
    }
    QObject::connect(main, &forms::Form::unloaded, ui::Guarded([] { EndProgram(); }));
    const int rc = ProgramEnded() ? 0 : QApplication::exec();
    forms::Forms::destroyAll();
    EndSession();
    return rc;
}

} // namespace app
