// Build tool: writes the program's icon as the PNG file that desktops look up in the icon theme.
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

// pommlet_icon_png ICON.ico OUT.png SIZE: the image of the given size, with its transparency.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: pommlet_icon_png ICON.ico OUT.png SIZE\n");
        return 2;
    }
    const int nSize = QByteArray(argv[3]).toInt();
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    // An icon file may hold several images; take the one of the size asked for.
    QImage image;
    do {
        const QImage candidate = reader.read();
        if (candidate.isNull())
            break;
        if (candidate.width() == nSize && candidate.height() == nSize) {
            image = candidate;
            break;
        }
    } while (reader.jumpToNextImage());
    if (image.isNull()) {
        std::fprintf(stderr, "pommlet_icon_png: no %dx%d image in %s\n", nSize, nSize, argv[1]);
        return 1;
    }
    if (!image.convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "pommlet_icon_png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
