// board_png FOLDER ROTATION:PRESENT:SELECTED...: for each position, the desktop board view as the
// program shows it (its own paint, buttons included) in FOLDER/ROTATION-PRESENT-SELECTED.png.
// PRESENT and SELECTED have one bit per piece, bit 5 * stack + slot, as the web page's ?position= has.
#include "BoardPosition.h"
#include "DovetarnView.h"
#include "MainFrame.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: board_png FOLDER ROTATION:PRESENT:SELECTED...\n");
        return 2;
    }
    CMainFrame frame;
    if (!frame.PreCreateWindow() || frame.OnCreate() != 0)
        return 1;
    CDovetarnView& view = *frame.GetView();
    view.OnInitialUpdate();
    frame.show();
    QApplication::processEvents();

    const QRegularExpression pattern(QStringLiteral("^(\\d+):(\\d+):(\\d+)$"));
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QRegularExpressionMatch match = pattern.match(args.at(i));
        if (!match.hasMatch()) {
            std::fprintf(stderr, "board_png: not a position: %s\n", qPrintable(args.at(i)));
            return 2;
        }
        const int32_t nRotation = match.captured(1).toInt() % STACK_COUNT;
        const uint32_t nPresent = match.captured(2).toUInt();
        const uint32_t nSelected = match.captured(3).toUInt();
        if (!SetBoardPosition(view, nRotation, nPresent, nSelected))
            return 1;
        const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB888);
        const QString strFile =
            QDir(args.at(1))
                .filePath(QStringLiteral("%1-%2-%3.png").arg(nRotation).arg(match.captured(2), match.captured(3)));
        if (!image.save(strFile, "PNG")) {
            std::fprintf(stderr, "board_png: cannot write %s\n", qPrintable(strFile));
            return 1;
        }
    }
    return 0;
}
