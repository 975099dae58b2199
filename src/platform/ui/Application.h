#pragma once

#include <QApplication>

namespace ui {

// The program's application object. An error that escapes every handler still reaches the user: the
// event that raised it is shown and logged as failed and the program runs on, where Qt would end it.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ui
