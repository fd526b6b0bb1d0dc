// Reads a printed PDF back as pixels with poppler's pdftoppm, to see exactly what the page carries.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

// The first page at the given resolution; only the part in rcCrop (in pixels of that resolution)
// when it is not empty. A null image when the page cannot be rendered.
inline QImage RenderPdfPage(const QString& strPdf, int nDpi, const QRect& rcCrop = QRect())
{
    QTemporaryDir out;
    QStringList args{QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                     QStringLiteral("1"),    QStringLiteral("-r"),          QString::number(nDpi)};
    if (!rcCrop.isEmpty())
        args << QStringLiteral("-x") << QString::number(rcCrop.x()) << QStringLiteral("-y")
             << QString::number(rcCrop.y()) << QStringLiteral("-W") << QString::number(rcCrop.width())
             << QStringLiteral("-H") << QString::number(rcCrop.height());
    args << strPdf << out.filePath(QStringLiteral("page"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), args);
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return QImage();
    return QImage(out.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
}

// The number of pages, from pdfinfo; -1 when it cannot be read.
inline int PdfPageCount(const QString& strPdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {strPdf});
    if (!info.waitForFinished(60000) || info.exitCode() != 0)
        return -1;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromLocal8Bit(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// What a rendered page shows: the box around every pixel that is not paper white, and how many
// pixels inside that box are not exactly the wanted colour.
struct CPageMarks {
    QRect rcInk;
    int nOffColour = 0;
};

inline CPageMarks FindMarks(const QImage& image, QRgb rgbWanted)
{
    CPageMarks marks;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                marks.rcInk |= QRect(x, y, 1, 1);
    for (int y = marks.rcInk.top(); y <= marks.rcInk.bottom() && !marks.rcInk.isEmpty(); ++y)
        for (int x = marks.rcInk.left(); x <= marks.rcInk.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (rgbWanted & 0xFFFFFF))
                ++marks.nOffColour;
    return marks;
}

inline bool HavePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}
