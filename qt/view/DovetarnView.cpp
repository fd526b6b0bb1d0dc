// The board view: Qt's events into the board's input, the board's requests carried out by the widget.
#include "DovetarnView.h"

#include "BoardAccessible.h"
#include "DialogTemplates.h"
#include "GdiQt.h"
#include "MessageBox.h"
#include "ProfileStore.h"
#include "Resource.h"
#include "Strings.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QRegion>
#include <QTimerEvent>

#include <climits>
#include <cmath>
#include <ctime>

CDovetarnView::CDovetarnView(QWidget* pParent)
    : QWidget(pParent),
      CBoardView(std::make_unique<CProfileStore>(), LoadBitmapResource, static_cast<unsigned>(std::time(nullptr)))
{
    // Before anything asks for the view's accessible interface, so that the board's is the one cached.
    CBoardAccessible::InstallFactory();
    m_pAccess = std::make_unique<CBoardAccessibility>(
        this, this, [this](const CRect& rc) { return BoardToView(rc); },
        [this](const QPoint& pt) { return ViewToBoard(pt); });
    // Focus by click or Tab; the form's buttons follow the board in the tab order.
    setFocusPolicy(Qt::StrongFocus);
    // The form's controls exist from creation; the data exchange binds them at the initial update.
    m_form.Create(this, *FindDialogTemplate(IDD_BOARD_FORM));
    // Never smaller than the form, so painting and clicks always share unscrolled coordinates.
    setMinimumSize(GetFormSize());
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_dlgOption.SetSpeed(GetSpeed());
}

CDovetarnView::~CDovetarnView()
{
    StopTicks();
}

void CDovetarnView::DoDataExchange()
{
    m_btnGiveUp = GetButton(IDC_GIVE_UP);
    m_btnRemove = GetButton(IDC_REMOVE);
    m_btnComputerStart = GetButton(IDC_COMPUTER_START);
    // Bound once: a later initial update only starts a new game.
    if (m_btnGiveUp)
        connect(m_btnGiveUp, &QPushButton::clicked, this, [this] { OnCommand(IDC_GIVE_UP); });
    if (m_btnRemove)
        connect(m_btnRemove, &QPushButton::clicked, this, [this] { OnCommand(IDC_REMOVE); });
    if (m_btnComputerStart)
        connect(m_btnComputerStart, &QPushButton::clicked, this, [this] { OnCommand(IDC_COMPUTER_START); });
}

QPushButton* CDovetarnView::GetButton(int nId) const
{
    return qobject_cast<QPushButton*>(m_form.GetButton(nId));
}

void CDovetarnView::OnInitialUpdate()
{
    if (IsLaidOut()) {
        StartNewGame();
        return;
    }
    DoDataExchange();
    update();

    QWidget* pFrame = window();
    if (pFrame != this && pFrame->layout())
        pFrame->layout()->activate();
    ResizeParentToFit();
    SetUpBoard(pFrame != this ? pFrame->width() : width());
}

// Shrinks the main window, top-left corner kept, wherever the view is larger than the form.
void CDovetarnView::ResizeParentToFit()
{
    QWidget* pFrame = window();
    if (pFrame == this)
        return;
    const QSize form = GetFormSize();
    const int nShrinkX = std::max(0, width() - form.width());
    const int nShrinkY = std::max(0, height() - form.height());
    const QSize frameSize(pFrame->width() - nShrinkX, pFrame->height() - nShrinkY);
    pFrame->setFixedSize(frameSize);
    if (pFrame->layout())
        pFrame->layout()->activate();
}

int CDovetarnView::GetBoardScale() const
{
    // A ratio a hair under a whole number (a DPI of 191.99) still counts as that number.
    return std::max(1, static_cast<int>(std::floor(devicePixelRatioF() + 1e-6)));
}

QPointF CDovetarnView::GetBoardOrigin() const
{
    const qreal dRatio = devicePixelRatioF();
    const int nScale = GetBoardScale();
    // In the window's device pixels: where the view starts, and the board in the middle of it.
    const QPointF ptView = QPointF(mapTo(window(), QPoint(0, 0))) * dRatio;
    const QPointF ptBoard(std::round(ptView.x() + (width() * dRatio - width() * nScale) / 2),
                          std::round(ptView.y() + (height() * dRatio - height() * nScale) / 2));
    return (ptBoard - ptView) / dRatio;
}

CPoint CDovetarnView::ViewToBoard(const QPointF& point) const
{
    const QPointF pt = (point - GetBoardOrigin()) * (devicePixelRatioF() / GetBoardScale());
    return {static_cast<int32_t>(std::floor(pt.x())), static_cast<int32_t>(std::floor(pt.y()))};
}

QRect CDovetarnView::BoardToView(const CRect& rect) const
{
    const qreal dFactor = GetBoardScale() / devicePixelRatioF();
    const QPointF ptTopLeft = GetBoardOrigin() + QPointF(rect.left, rect.top) * dFactor;
    return QRectF(ptTopLeft, QSizeF(rect.Width(), rect.Height()) * dFactor).toAlignedRect();
}

void CDovetarnView::OnLButtonDown(const QPointF& point)
{
    const CPoint pt = ViewToBoard(point);
    OnLButtonDown(pt.x, pt.y);
}

CPiece* CDovetarnView::PieceFromPoint(const QPointF& point)
{
    const CPoint pt = ViewToBoard(point);
    return PieceFromPoint(pt.x, pt.y);
}

void CDovetarnView::paintEvent(QPaintEvent*)
{
    // The board is finished in its back buffer and reaches the screen in one piece.
    const QImage board = ToQImage(PaintBackBuffer());
    const int nScale = GetBoardScale();
    QPainter painter(this);
    // From here on in the device pixels of what is painted on (the window, or a grab), so that each board
    // pixel becomes an exact square of them.
    const QTransform toDevice = painter.deviceTransform();
    const QPointF ptBoard = toDevice.map(GetBoardOrigin());
    const QRect rcView = toDevice.mapRect(QRectF(rect())).toAlignedRect();
    painter.setWorldTransform(toDevice.inverted());
    const QRect rcBoard(QPoint(qRound(ptBoard.x()), qRound(ptBoard.y())), board.size() * nScale);
    const QRegion around = QRegion(rcView) - rcBoard;
    const QColor crGreen(GetRValue(BOARD_BACKGROUND), GetGValue(BOARD_BACKGROUND), GetBValue(BOARD_BACKGROUND));
    for (const QRect& rc : around)
        painter.fillRect(rc, crGreen);
    if (nScale == 1)
        painter.drawImage(rcBoard.topLeft(), board);
    else
        painter.drawImage(rcBoard.topLeft(),
                          board.scaled(rcBoard.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void CDovetarnView::moveEvent(QMoveEvent*)
{
    // What the window may move along with the view is not on the same device pixels at every scale.
    update();
}

void CDovetarnView::mousePressEvent(QMouseEvent* pEvent)
{
    // The keyboard cursor is for keyboard play only: any click puts it away.
    ShowCursor(false);
    if (pEvent->button() == Qt::LeftButton)
        OnLButtonDown(pEvent->position());
    else if (pEvent->button() == Qt::RightButton)
        OnRButtonDown();
    else
        QWidget::mousePressEvent(pEvent);
}

// The second press of a double click comes as a double click; the first press has already acted,
// so a quick double click on a piece selects it rather than toggling it back.
void CDovetarnView::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    pEvent->accept();
}

void CDovetarnView::timerEvent(QTimerEvent*)
{
    OnTimer();
}

QRect CDovetarnView::GetCursorOutline() const
{
    const CRect rc = CBoardView::GetCursorOutline();
    return {rc.left, rc.top, rc.Width(), rc.Height()};
}

void CDovetarnView::InvalidateBoard(const CRect* pRect)
{
    if (pRect)
        update(BoardToView(*pRect));
    else
        update();
}

void CDovetarnView::EnableButton(int nId, bool bEnable)
{
    if (QPushButton* pButton = GetButton(nId))
        pButton->setEnabled(bEnable);
}

bool CDovetarnView::StartTicks(uint32_t nPeriodMs)
{
    StopTicks();
    m_nTimerId = startTimer(static_cast<int>(std::min<uint32_t>(nPeriodMs, INT_MAX)));
    return m_nTimerId != 0;
}

void CDovetarnView::StopTicks()
{
    if (m_nTimerId != 0) {
        killTimer(m_nTimerId);
        m_nTimerId = 0;
    }
}

void CDovetarnView::DoMessageBox(const std::string& strText, bool bWarning)
{
    ShowMessageBox(this, QString::fromStdString(strText), QString::fromUtf8(STR_APP_TITLE), bWarning);
}

void CDovetarnView::WarningBeep()
{
    QApplication::beep();
    emit warningBeeped();
}

void CDovetarnView::QueueBoardChange()
{
    QMetaObject::invokeMethod(
        this, [this] { NoteQueuedChange(); }, Qt::QueuedConnection);
}

void CDovetarnView::OnSettingWritten(const char* pszEntry, int32_t nValue)
{
    emit settingWritten(QString::fromUtf8(pszEntry), nValue);
}

void CDovetarnView::OnStoreNoticeShown(const std::string& strText)
{
    emit storeFailureTold(QString::fromStdString(strText));
}
