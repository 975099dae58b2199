/*
 * Creates the application object, then runs app::Main, whose result becomes the exit code.
 */
#include "app/Main.h"

#include "ui/Application.h"

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    return app::Main();
}
