// A metafile is outside input (a picture file the user opens, a picture field of a table): whatever
// its bytes, playing it gives an image or a null image, never a crash or a hang.
#include "chart/io/WmfPlayer.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static char name[] = "fuzz";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static int argCount = 3;
    static QGuiApplication app(argCount, argv);
    (void)chart::WmfPlayer::render(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
