// Modal message boxes with the program's caption, a single OK and an optional warning icon.
#include "MessageBox.h"

#include "FixedSizeWindow.h"
#include "Resource.h"
#include "TitleBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QStyle>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

QString& AppTitle()
{
    static QString s_strTitle = QStringLiteral("12Pommlet");
    return s_strTitle;
}

// Room a window manager's title bar needs to show the caption whole: the window's icon and three
// buttons (minimise, maximise, close), each about as wide as the bar is high, and some room at the
// caption's ends, in a bold face the size of the desktop's.
int CaptionWidth(const QString& strCaption)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics fm(font);
    const int nBarHeight = fm.height() + 8;
    return fm.horizontalAdvance(strCaption) + 5 * nBarHeight;
}

// The box's content: the text (with the icon before it, when there is one) above the buttons. The
// text stands as far from the left edge as from the right one at every width: a text on lines of
// its own is as wide as its longest line and sits in the middle; a text the box wraps fills the
// width. The box is never narrower than its caption needs.
class CMessageLayout : public QLayout {
public:
    CMessageLayout(QWidget* pBox, QLabel* pIcon, QLabel* pText, QWidget* pButtons, int nMinWidth)
        : QLayout(pBox), m_pIcon(pIcon), m_pText(pText), m_nMinWidth(nMinWidth)
    {
        for (QWidget* pWidget : {static_cast<QWidget*>(pIcon), static_cast<QWidget*>(pText), pButtons}) {
            if (pWidget == nullptr)
                continue;
            addChildWidget(pWidget);
            m_items.push_back(std::make_unique<QWidgetItem>(pWidget));
        }
        m_pButtons = m_items.back().get();
    }
    ~CMessageLayout() override = default;
    CMessageLayout(const CMessageLayout&) = delete;
    CMessageLayout& operator=(const CMessageLayout&) = delete;

    void addItem(QLayoutItem* pItem) override { m_items.emplace_back(pItem); }
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int nIndex) const override
    {
        return nIndex >= 0 && nIndex < count() ? m_items[static_cast<size_t>(nIndex)].get() : nullptr;
    }
    QLayoutItem* takeAt(int nIndex) override
    {
        if (nIndex < 0 || nIndex >= count())
            return nullptr;
        QLayoutItem* pItem = m_items[static_cast<size_t>(nIndex)].release();
        m_items.erase(m_items.begin() + nIndex);
        if (pItem == m_pButtons)
            m_pButtons = nullptr;
        return pItem;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int nWidth) const override
    {
        const QMargins margins = contentsMargins();
        const int nInner = nWidth - margins.left() - margins.right();
        return margins.top() + BlockHeight(BlockWidth(nInner)) + Gap() + ButtonsHeight() + margins.bottom();
    }
    QSize minimumSize() const override
    {
        const QMargins margins = contentsMargins();
        const int nText = m_pText->wordWrap() ? m_pText->minimumSizeHint().width() : m_pText->sizeHint().width();
        const int nButtons = m_pButtons != nullptr ? m_pButtons->minimumSize().width() : 0;
        const int nWidth = std::max({IconWidth() + nText, nButtons, m_nMinWidth - margins.left() - margins.right()}) +
                           margins.left() + margins.right();
        return {nWidth, heightForWidth(nWidth)};
    }
    QSize sizeHint() const override { return minimumSize(); }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        const QRect inner = rect.marginsRemoved(contentsMargins());
        const int nBlock = BlockWidth(inner.width());
        const int nLeft = inner.left() + (inner.width() - nBlock) / 2;
        const int nTextHeight = TextHeight(nBlock - IconWidth());
        if (m_pIcon != nullptr)
            m_pIcon->setGeometry(QRect(QPoint(nLeft, inner.top()), m_pIcon->sizeHint()));
        m_pText->setGeometry(nLeft + IconWidth(), inner.top(), nBlock - IconWidth(), nTextHeight);
        if (m_pButtons != nullptr) {
            const int nTop = inner.top() + BlockHeight(nBlock) + Gap();
            m_pButtons->setGeometry(QRect(inner.left(), nTop, inner.width(), ButtonsHeight()));
        }
    }

private:
    // The icon and the space after it.
    int IconWidth() const
    {
        return m_pIcon != nullptr ? m_pIcon->sizeHint().width() + Spacing(QStyle::PM_LayoutHorizontalSpacing) : 0;
    }
    int Gap() const { return Spacing(QStyle::PM_LayoutVerticalSpacing); }
    int Spacing(QStyle::PixelMetric nMetric) const
    {
        const QWidget* pBox = parentWidget();
        return pBox != nullptr ? std::max(0, pBox->style()->pixelMetric(nMetric, nullptr, pBox)) : 6;
    }
    // The width of icon and text together out of the width there is.
    int BlockWidth(int nInner) const
    {
        if (m_pText->wordWrap())
            return nInner;
        return std::min(nInner, IconWidth() + m_pText->sizeHint().width());
    }
    int TextHeight(int nWidth) const
    {
        return m_pText->wordWrap() ? m_pText->heightForWidth(nWidth) : m_pText->sizeHint().height();
    }
    int BlockHeight(int nBlock) const
    {
        const int nIcon = m_pIcon != nullptr ? m_pIcon->sizeHint().height() : 0;
        return std::max(nIcon, TextHeight(nBlock - IconWidth()));
    }
    int ButtonsHeight() const { return m_pButtons != nullptr ? m_pButtons->sizeHint().height() : 0; }

    QLabel* m_pIcon;
    QLabel* m_pText;
    QLayoutItem* m_pButtons = nullptr;
    int m_nMinWidth;
    std::vector<std::unique_ptr<QLayoutItem>> m_items;
};

// The program's boxes are plain: OK without the style's picture on it, and the content laid out by
// CMessageLayout in place of Qt's, which indents a text without an icon by a fixed spacer and
// shares any width beyond the text's unevenly.
void MakePlain(QMessageBox& box)
{
    if (QAbstractButton* pOk = box.button(QMessageBox::Ok))
        pOk->setIcon(QIcon());
    auto* pButtons = box.findChild<QDialogButtonBox*>();
    QLabel* pText = nullptr;
    QLabel* pIcon = nullptr;
    for (QLabel* pLabel : box.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (pLabel->text() == box.text() && pText == nullptr)
            pText = pLabel;
        else if (!pLabel->pixmap().isNull())
            pIcon = pLabel;
    }
    if (pButtons == nullptr || pText == nullptr)
        return;
    if (box.icon() == QMessageBox::NoIcon)
        pIcon = nullptr;
    const QMargins margins = box.layout() != nullptr ? box.layout()->contentsMargins() : QMargins();
    delete box.layout();
    auto* pLayout = new CMessageLayout(&box, pIcon, pText, pButtons, CaptionWidth(box.windowTitle()));
    pLayout->setContentsMargins(margins);
}

} // namespace

QString GetAppTitle()
{
    return AppTitle();
}

void SetAppTitle(const QString& strTitle)
{
    AppTitle() = strTitle;
}

int ShowMessageBox(QWidget* pOwner, const QString& strText, const QString& strCaption, bool bExclamation)
{
    if (pOwner == nullptr)
        pOwner = QApplication::activeWindow();
    QMessageBox box(bExclamation ? QMessageBox::Warning : QMessageBox::NoIcon, strCaption, strText, QMessageBox::Ok,
                    pOwner);
    // The texts are the program's own words, never markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    MakePlain(box);
    // The box fixes its size as it shows.
    HonourMaximize(&box);
    UseOwnTitleBar(&box);
    box.exec();
    return IDOK;
}

int ShowMessageBox(QWidget* pOwner, const QString& strText, bool bExclamation)
{
    return ShowMessageBox(pOwner, strText, GetAppTitle(), bExclamation);
}
