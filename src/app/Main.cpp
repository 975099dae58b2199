#include "app/Main.h"

#include <QApplication>
#include <QMainWindow>

namespace app {
int Main() {
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Tessary Graph"));
    w.show();
    return QApplication::exec();
}
} // namespace app
