#include "app/Main.h"

#include "app/frmMain.h"
#include "forms/Forms.h"

#include <QApplication>

namespace app {

int Main() {
    QApplication::setApplicationName(QStringLiteral("Tessary Graph"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessary Graph"));
    auto* main = forms::Forms::create<frmMain>();
    SetMainForm(main);
    main->load();
    main->showForm();
    const int rc = QApplication::exec();
    forms::Forms::destroyAll();
    return rc;
}

} // namespace app
