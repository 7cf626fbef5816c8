// Build step: writes the icon as PNG files for the desktop's icon theme.
// Usage: write_icon_png OUTPUT_DIR SIZE... (OUTPUT_DIR/SIZExSIZE/apps/kelvara.png)
#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "icon_painting.hpp"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR SIZE...\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        if (size <= 0 || !QDir().mkpath(dir) || !ui::drawIcon(size).save(dir + "/kelvara.png", "PNG")) {
            std::fprintf(stderr, "cannot write the %s pixel icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
