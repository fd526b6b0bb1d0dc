// A title bar of our own for the program's dialogs where the toolkit's would offer to minimize and maximize.
#include "TitleBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {

constexpr const char* TITLE_BAR_NAME = "pommlet-title-bar";
// Space before the caption and after the close button.
constexpr int PADDING_PX = 8;

// The caption, the close button, and a line under them; a drag anywhere on it moves the dialog.
class CTitleBar : public QWidget {
public:
    CTitleBar(QDialog* pDialog, int nHeight) : QWidget(pDialog), m_pDialog(pDialog)
    {
        setObjectName(QLatin1String(TITLE_BAR_NAME));
        setFixedHeight(nHeight);
        auto* pClose = new QToolButton(this);
        pClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
        pClose->setAutoRaise(true);
        pClose->setFocusPolicy(Qt::NoFocus);
        pClose->setAccessibleName(QStringLiteral("Close"));
        pClose->setToolTip(QStringLiteral("Close"));
        const int nButton = std::max(16, nHeight - 2 * (nHeight / 5));
        pClose->setFixedSize(nButton, nButton);
        // As the close box of a window: Cancel for a dialog, the box's one answer for a message.
        connect(pClose, &QToolButton::clicked, pDialog, &QDialog::reject);
        m_pClose = pClose;
        pDialog->installEventFilter(this);
        Fit();
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched != m_pDialog)
            return false;
        switch (pEvent->type()) {
        case QEvent::Resize:
            Fit();
            break;
        case QEvent::WindowTitleChange:
        case QEvent::ActivationChange:
            update();
            break;
        case QEvent::Paint: {
            // The dialog's edge, which no decoration draws any more.
            QPainter painter(m_pDialog);
            painter.setPen(m_pDialog->palette().color(QPalette::Dark));
            painter.drawRect(m_pDialog->rect().adjusted(0, 0, -1, -1));
            break;
        }
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool bActive = m_pDialog->isActiveWindow();
        const QPalette::ColorGroup group = bActive ? QPalette::Active : QPalette::Inactive;
        painter.fillRect(rect(), palette().color(group, QPalette::Window).darker(bActive ? 112 : 104));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, 0));
        QFont font = painter.font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(palette().color(bActive ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        const QRect rcText(PADDING_PX, 0, m_pClose->x() - 2 * PADDING_PX, height());
        painter.drawText(rcText, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(m_pDialog->windowTitle(), Qt::ElideRight, rcText.width()));
    }

    void mousePressEvent(QMouseEvent* pEvent) override
    {
        if (pEvent->button() != Qt::LeftButton)
            return;
        // The compositor moves the window: a Wayland client cannot place it itself.
        if (QWindow* pWindow = m_pDialog->windowHandle())
            pWindow->startSystemMove();
    }

private:
    void Fit()
    {
        setGeometry(0, 0, m_pDialog->width(), height());
        m_pClose->move(width() - m_pClose->width() - PADDING_PX / 2, (height() - m_pClose->height()) / 2);
    }

    QDialog* m_pDialog;
    QToolButton* m_pClose = nullptr;
};

// The height of the toolkit's own title bar on the program's visible windows: 0 where it draws none.
int ToolkitTitleBarHeight()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return 0;
    // The toolkit reports its decoration as the window's frame: nothing when the compositor decorates.
    int nHeight = 0;
    for (const QWindow* pWindow : QGuiApplication::topLevelWindows())
        if (pWindow->isVisible())
            nHeight = std::max(nHeight, pWindow->frameMargins().top());
    return nHeight;
}

} // namespace

void UseOwnTitleBar(QDialog* pDialog)
{
    if (pDialog->findChild<QWidget*>(QLatin1String(TITLE_BAR_NAME), Qt::FindDirectChildrenOnly) != nullptr)
        return;
    const int nHeight = ToolkitTitleBarHeight();
    if (nHeight <= 0)
        return;
    const bool bFixed = pDialog->minimumSize() == pDialog->maximumSize();
    const QSize size = pDialog->size();
    // Made again without the toolkit's decoration when it is shown next. The toolkit takes any title bar
    // button asked for as a wish for its own decoration.
    constexpr Qt::WindowFlags DECORATION = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                                           Qt::WindowContextHelpButtonHint;
    pDialog->setWindowFlags((pDialog->windowFlags() & ~DECORATION) | Qt::FramelessWindowHint);
    if (QLayout* pLayout = pDialog->layout()) {
        // A laid-out dialog makes room for the bar in its margins.
        QMargins margins = pLayout->contentsMargins();
        margins.setTop(margins.top() + nHeight);
        pLayout->setContentsMargins(margins);
    } else {
        // A dialog of fixed places (a template's) moves everything down by the bar.
        for (QWidget* pChild : pDialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!pChild->isWindow())
                pChild->move(pChild->pos() + QPoint(0, nHeight));
        if (bFixed)
            pDialog->setFixedSize(size.width(), size.height() + nHeight);
    }
    auto* pBar = new CTitleBar(pDialog, nHeight);
    pBar->show();
}
