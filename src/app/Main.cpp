#include "app/Main.h"

#include "app/App.h"
#include "app/frmMain.h"
#include "forms/Forms.h"
#include "forms/Modal.h"

#include <QApplication>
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

void CreateNewDatabase() {}

void EndProgram() {
    ended() = true;
    QCoreApplication::exit(0);
}

bool ProgramEnded() {
    return ended();
}

void StartProcedure() {
    ended() = false;
    auto* main = forms::Forms::create<frmMain>();
    SetMainForm(main);
    main->load();
    main->showForm();
}

int Main() {
    QApplication::setApplicationName(App::Title());
    QApplication::setApplicationDisplayName(App::Title());
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(App::Major()).arg(App::Minor()).arg(App::Revision()));
    // The program ends with its main window, not when the splash (the only window shown at first) closes.
    QApplication::setQuitOnLastWindowClosed(false);
    StartProcedure();
    frmMain* main = MainForm();
    if (!main || !main->isLoaded()) {
        forms::Forms::destroyAll();
        return 1;
    }
    QObject::connect(main, &forms::Form::unloaded, [] { EndProgram(); });
    const int rc = ProgramEnded() ? 0 : QApplication::exec();
    forms::Forms::destroyAll();
    return rc;
}

} // namespace app
