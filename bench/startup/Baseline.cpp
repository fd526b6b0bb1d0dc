// Baseline for the start-up benchmark: a bare Qt main window of the game's size with a menu and a status bar.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QStringList>

// Shows the window first and then takes one of two ways out: the event loop until the window is
// closed, or, with --screenshot and a path, one saved picture and an exit code of 0 or 1.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    QMenu* pFile = window.menuBar()->addMenu(QStringLiteral("&File"));
    pFile->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    auto* pBoard = new QWidget(&window);
    pBoard->setFixedSize(480, 392);
    // A plain child widget does not fill its own background, so without this the palette's green
    // would not show.
    pBoard->setAutoFillBackground(true);
    QPalette palette = pBoard->palette();
    palette.setColor(QPalette::Window, QColor(50, 130, 50));
    pBoard->setPalette(palette);
    window.setCentralWidget(pBoard);
    window.statusBar()->addWidget(new QLabel(QStringLiteral("Ready")), 1);
    window.show();

    const QStringList args = QCoreApplication::arguments();
    const qsizetype nAt = args.indexOf(QStringLiteral("--screenshot"));
    // A trailing --screenshot without a path is ignored and the window runs as usual.
    if (nAt >= 0 && nAt + 1 < args.size()) {
        QCoreApplication::processEvents();
        return window.grab().save(args.at(nAt + 1), "PNG") ? 0 : 1;
    }
    return QApplication::exec();
}
