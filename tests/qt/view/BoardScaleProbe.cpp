// board_scale_probe SCALE [PNG]: run under a display scale (QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS, on the
// offscreen platform), checks that the main window, as first shown and then maximized, draws every board pixel as a whole
// SCALE x SCALE square of device pixels, exactly as the board layer draws it, with the board's green around
// it; that a click at each stack's top piece selects that piece and a second one lets it go; and that the
// pieces' accessible rectangles cover them on screen. Writes the window's picture to PNG when given.
// Exits 0 when all holds, 1 with the faults on stderr otherwise.
#include "DovetarnView.h"
#include "GdiQt.h"
#include "MainFrame.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

int s_nFaults = 0;

void Fault(const QString& strText)
{
    if (++s_nFaults <= 20)
        std::fprintf(stderr, "board_scale_probe: %s\n", qPrintable(strText));
}

// The device pixels a rectangle of the window's logical pixels touches.
QRect ToDevice(const QRectF& rc, qreal dRatio)
{
    return QRectF(rc.topLeft() * dRatio, rc.size() * dRatio).toAlignedRect();
}

// The topmost, then leftmost, pixel of image in area that is not the board's green; (-1, -1) for none.
QPoint FirstNotGreen(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) != (qRgb(50, 130, 50) & 0xFFFFFFu))
                return {x, y};
    return {-1, -1};
}

void Click(CDovetarnView& view, const QPointF& point)
{
    const QPointF ptGlobal = view.mapToGlobal(point);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, point, point, ptGlobal, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
}

// Checks the window as it is now (pszWhen says when, in the faults): nScale device pixels per board pixel.
void CheckBoard(CMainFrame& frame, CDovetarnView& view, int nScale, const char* pszWhen, const QString& strPng)
{
    const int nFaultsBefore = s_nFaults;
    // The window as the program's --screenshot draws it, and the board as the board layer draws it.
    const QImage shot = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!strPng.isEmpty() && !shot.save(strPng, "PNG"))
        Fault(QStringLiteral("cannot write %1").arg(strPng));
    const QImage board = ToQImage(view.PaintBackBuffer());
    const qreal dRatio = shot.devicePixelRatio();
    std::printf("%s: device pixel ratio %g, window %dx%d, board %dx%d\n", pszWhen, dRatio, shot.width(), shot.height(),
                board.width(), board.height());

    // The view's device pixels, less the edge ones that it may share with the menu or status bar; the
    // buttons, drawn at the system's scale over the board, with a device pixel of their edges.
    const QRect rcView = ToDevice(QRectF(view.geometry()), dRatio).adjusted(1, 1, -1, -1);
    std::vector<QRect> buttons;
    for (const QPushButton* pButton : view.findChildren<QPushButton*>())
        buttons.push_back(
            ToDevice(QRectF(QRectF(pButton->geometry()).translated(view.pos())), dRatio).adjusted(-1, -1, 1, 1));
    const auto onButton = [&buttons](const QRect& rc) {
        for (const QRect& rcButton : buttons)
            if (rcButton.intersects(rc))
                return true;
        return false;
    };

    // The board's first piece pixel places the board in the window.
    const QPoint ptBoardFirst = FirstNotGreen(board, board.rect());
    const QPoint ptShotFirst = FirstNotGreen(shot, rcView);
    const QPoint ptOrigin = ptShotFirst - ptBoardFirst * nScale;
    const QRect rcBoard(ptOrigin, board.size() * nScale);
    if (ptBoardFirst.x() < 0 || ptShotFirst.x() < 0 || !rcView.adjusted(-1, -1, 1, 1).contains(rcBoard)) {
        Fault(QStringLiteral("the board (%1 at %2,%3) is not inside the view's %4x%5 device pixels")
                  .arg(QStringLiteral("%1x%2").arg(rcBoard.width()).arg(rcBoard.height()))
                  .arg(rcBoard.x())
                  .arg(rcBoard.y())
                  .arg(rcView.width() + 2)
                  .arg(rcView.height() + 2));
        return;
    }

    // Every board pixel a whole square of its own colour; green all around the board.
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x) {
            const QRect rcSquare(ptOrigin + QPoint(x, y) * nScale, QSize(nScale, nScale));
            if (onButton(rcSquare) || !rcView.contains(rcSquare))
                continue;
            for (int j = 0; j < nScale; ++j)
                for (int i = 0; i < nScale; ++i)
                    if (shot.pixel(rcSquare.topLeft() + QPoint(i, j)) != board.pixel(x, y))
                        Fault(QStringLiteral("board pixel %1,%2 (%3): device pixel %4,%5 is %6")
                                  .arg(x)
                                  .arg(y)
                                  .arg(board.pixel(x, y) & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                                  .arg(rcSquare.x() + i)
                                  .arg(rcSquare.y() + j)
                                  .arg(shot.pixel(rcSquare.topLeft() + QPoint(i, j)) & 0xFFFFFFu, 6, 16,
                                       QLatin1Char('0')));
        }
    for (int y = rcView.top(); y <= rcView.bottom(); ++y)
        for (int x = rcView.left(); x <= rcView.right(); ++x)
            if (!rcBoard.contains(x, y) && !onButton(QRect(x, y, 1, 1)) && shot.pixel(x, y) != qRgb(50, 130, 50))
                Fault(QStringLiteral("device pixel %1,%2 around the board is not the board's green").arg(x).arg(y));

    // A click in the middle of a piece as drawn: the top piece of each stack, where the board layer itself
    // finds it. The device point, back in the view's logical coordinates.
    QAccessibleInterface* pAccess = QAccessible::queryAccessibleInterface(&view);
    const QPointF ptViewDevice = QPointF(view.pos()) * dRatio;
    for (int32_t s = 0; s < STACK_COUNT; ++s) {
        const int32_t nSlot = SlotsInStack(s) - 1;
        CPiece& piece = view.GetBoard().PieceAt(s, nSlot);
        const CRect rc = piece.GetRect();
        const CPoint ptCentre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        if (view.CBoardView::PieceFromPoint(ptCentre.x, ptCentre.y) != &piece) {
            Fault(QStringLiteral("the middle of piece %1,%2 is not that piece on the board").arg(s).arg(nSlot));
            continue;
        }
        const QPointF ptDevice =
            QPointF(ptOrigin + QPoint(ptCentre.x, ptCentre.y) * nScale) + QPointF(nScale, nScale) / 2;
        const QPointF ptClick = (ptDevice - ptViewDevice) / dRatio;
        Click(view, ptClick);
        if (!piece.IsSelected())
            Fault(QStringLiteral("a click at %1,%2 did not select piece %3,%4")
                      .arg(ptClick.x())
                      .arg(ptClick.y())
                      .arg(s)
                      .arg(nSlot));
        Click(view, ptClick);
        if (piece.IsSelected())
            Fault(QStringLiteral("a second click at %1,%2 left piece %3,%4 selected")
                      .arg(ptClick.x())
                      .arg(ptClick.y())
                      .arg(s)
                      .arg(nSlot));

        // The accessible piece covers the piece as drawn, and by less than a pixel of the window more.
        QAccessibleInterface* pPiece =
            pAccess ? pAccess->childAt(qRound(view.mapToGlobal(ptClick).x()), qRound(view.mapToGlobal(ptClick).y()))
                    : nullptr;
        if (!pPiece || pPiece->text(QAccessible::Name) != view.GetPieceName(s, nSlot)) {
            Fault(QStringLiteral("the accessible child at the middle of piece %1,%2 is not that piece")
                      .arg(s)
                      .arg(nSlot));
            continue;
        }
        const QRectF rcAccess(pPiece->rect().translated(-frame.mapToGlobal(QPoint(0, 0))));
        const QRectF rcDrawn(QPointF(ptOrigin + QPoint(rc.left, rc.top) * nScale) / dRatio,
                             QSizeF(rc.Width(), rc.Height()) * nScale / dRatio);
        if (!rcAccess.contains(rcDrawn) || rcAccess.left() <= rcDrawn.left() - 1 ||
            rcAccess.top() <= rcDrawn.top() - 1 || rcAccess.right() >= rcDrawn.right() + 1 ||
            rcAccess.bottom() >= rcDrawn.bottom() + 1)
            Fault(QStringLiteral("piece %1,%2 is accessible at %3,%4 %5x%6 but drawn at %7,%8 %9x%10")
                      .arg(s)
                      .arg(nSlot)
                      .arg(rcAccess.x())
                      .arg(rcAccess.y())
                      .arg(rcAccess.width())
                      .arg(rcAccess.height())
                      .arg(rcDrawn.x())
                      .arg(rcDrawn.y())
                      .arg(rcDrawn.width())
                      .arg(rcDrawn.height()));
    }
    if (s_nFaults > nFaultsBefore)
        std::fprintf(stderr, "board_scale_probe: the faults above are %s\n", pszWhen);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2 || args.at(1).toInt() < 1) {
        std::fprintf(stderr, "usage: board_scale_probe SCALE [PNG]\n");
        return 2;
    }
    const int nScale = args.at(1).toInt();
    CMainFrame frame;
    if (!frame.PreCreateWindow() || frame.OnCreate() != 0)
        return 1;
    CDovetarnView& view = *frame.GetView();
    view.OnInitialUpdate();
    frame.show();
    QApplication::processEvents();

    CheckBoard(frame, view, nScale, "as first shown", args.size() > 2 ? args.at(2) : QString());

    // Maximized, the board keeps its size in the middle of a larger window: a new place on the device
    // pixels.
    const QPoint ptBefore = view.pos();
    frame.windowHandle()->setWindowStates(Qt::WindowMaximized);
    if (!QTest::qWaitFor([&] { return frame.isMaximized() && view.pos() != ptBefore; }))
        Fault(QStringLiteral("the window was not maximized, or the board did not move"));
    else
        CheckBoard(frame, view, nScale, "maximized", QString());
    if (s_nFaults > 0)
        std::fprintf(stderr, "board_scale_probe: %d faults at ratio %g\n", s_nFaults, frame.devicePixelRatioF());
    return s_nFaults > 0 ? 1 : 0;
}
