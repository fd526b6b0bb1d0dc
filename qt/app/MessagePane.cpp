// The status bar's message pane: one label for every text it shows, worked out from the menus'
// state each time something in them changes, so that no path through the menus can leave it stale.
#include "MessagePane.h"

#include <QAction>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStatusBar>
#include <QTimer>

#include <cmath>

namespace {

// Space before every text of the pane, the same for "Ready" and for every prompt.
constexpr int TEXT_INDENT_PX = 3;
// Below this the face would no longer be readable; the prompts fit long before.
constexpr int MIN_PIXEL_SIZE = 7;

// Menus of the game's original platform let the highlight rest on greyed items.
class CGreyedItemsStyle : public QProxyStyle {
public:
    explicit CGreyedItemsStyle(const QString& strBase) : QProxyStyle(strBase) {}

    int styleHint(StyleHint nHint, const QStyleOption* pOption, const QWidget* pWidget,
                  QStyleHintReturn* pReturn) const override
    {
        if (nHint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(nHint, pOption, pWidget, pReturn);
    }
    // Styles paint the highlight only on enabled items: a greyed one gets the bar under its grey text.
    void drawControl(ControlElement nElement, const QStyleOption* pOption, QPainter* pPainter,
                     const QWidget* pWidget) const override
    {
        if (nElement == CE_MenuItem && (pOption->state & State_Selected) && !(pOption->state & State_Enabled))
            pPainter->fillRect(pOption->rect, pOption->palette.brush(QPalette::Active, QPalette::Highlight));
        QProxyStyle::drawControl(nElement, pOption, pPainter, pWidget);
    }
};

} // namespace

CMessagePane::CMessagePane(QMainWindow* pFrame, const QString& strIdle)
    : QLabel(strIdle, pFrame->statusBar()), m_pFrame(pFrame), m_pMenuBar(pFrame->menuBar()), m_strIdle(strIdle)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContentsMargins(0, 0, 0, 0);
    setIndent(TEXT_INDENT_PX);
    // The pane takes the width the indicators leave; its texts never widen it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(0);
    m_baseFont = pFrame->statusBar()->font();
    pFrame->statusBar()->addWidget(this, 1);

    // Qt shows status tips as temporary messages, at another place and by rules of its own: they
    // are taken here instead, as a sign that the highlight may have moved.
    pFrame->installEventFilter(this);
    m_pMenuBar->installEventFilter(this);
    connect(m_pMenuBar, &QMenuBar::hovered, this, &CMessagePane::RefreshLater);
}

void CMessagePane::AddMenu(QMenu* pMenu)
{
    auto* pStyle = new CGreyedItemsStyle(pMenu->style()->name());
    // Owned by the menu, so that it outlives the menu's own use of it.
    pStyle->setParent(pMenu);
    pMenu->setStyle(pStyle);
    m_menus.append(pMenu);
    pMenu->installEventFilter(this);
    connect(pMenu, &QMenu::hovered, this, &CMessagePane::RefreshLater);
    connect(pMenu, &QMenu::aboutToShow, this, &CMessagePane::RefreshLater);
    connect(pMenu, &QMenu::aboutToHide, this, &CMessagePane::RefreshLater);
    FitFont();
}

QString CMessagePane::CurrentMessage() const
{
    for (const QMenu* pMenu : m_menus) {
        if (!pMenu->isVisible())
            continue;
        const QAction* pItem = pMenu->activeAction();
        if (pItem == nullptr || pItem->isSeparator() || pItem->menu() != nullptr)
            return QString();
        return pItem->statusTip();
    }
    // Keyboard mode: the menu bar holds the focus with a title highlighted and no menu open.
    if (m_pMenuBar->hasFocus() && m_pMenuBar->activeAction() != nullptr)
        return QString();
    return m_strIdle;
}

QStringList CMessagePane::Messages() const
{
    QStringList messages{m_strIdle};
    for (const QMenu* pMenu : m_menus) {
        for (const QAction* pItem : pMenu->actions()) {
            if (!pItem->statusTip().isEmpty())
                messages << pItem->statusTip();
        }
    }
    return messages;
}

bool CMessagePane::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::StatusTip:
        RefreshLater();
        return true;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::ShortcutOverride:
        if (pWatched != m_pFrame)
            RefreshLater();
        break;
    default:
        break;
    }
    return QLabel::eventFilter(pWatched, pEvent);
}

void CMessagePane::resizeEvent(QResizeEvent* pEvent)
{
    QLabel::resizeEvent(pEvent);
    FitFont();
}

void CMessagePane::RefreshLater()
{
    if (m_bRefreshPending)
        return;
    m_bRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_bRefreshPending = false;
        Refresh();
    });
}

void CMessagePane::Refresh()
{
    const QString strText = CurrentMessage();
    if (text() != strText)
        setText(strText);
}

void CMessagePane::FitFont()
{
    const int nRoom = contentsRect().width() - 2 * TEXT_INDENT_PX;
    if (nRoom <= 0)
        return;
    const QStringList messages = Messages();
    QFont font = m_baseFont;
    auto fits = [&messages, nRoom](const QFont& f) {
        const QFontMetricsF fm(f);
        for (const QString& strText : messages) {
            if (std::ceil(fm.horizontalAdvance(strText)) > nRoom)
                return false;
        }
        return true;
    };
    for (int nSize = QFontInfo(font).pixelSize(); nSize > MIN_PIXEL_SIZE && !fits(font); --nSize)
        font.setPixelSize(nSize - 1);
    if (font != this->font())
        setFont(font);
}
