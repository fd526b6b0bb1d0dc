// Turns a dialog template into Qt widgets: geometry from dialog units, tab order, radio groups.
#include "TemplateWidgets.h"

#include "DialogUnits.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int ICON_SIZE_PX = 32;
// The base unit the templates were laid out in: the width of four horizontal dialog units.
constexpr int TEMPLATE_BASE_UNIT_X = 6;
// QLineEdit's own space around its text, plus a pixel of slack.
constexpr int EDIT_TEXT_MARGIN_PX = 5;

// A face wider than the templates' one must not clip texts: a single-line text that does not fit
// its box grows sideways from its alignment, within the dialog.
void FitStaticText(QLabel* pLabel, const QRect& rcTemplate, const QSize& sizeDialog)
{
    const QFontMetricsF fm(pLabel->font());
    if (rcTemplate.height() >= 2 * fm.lineSpacing()) {
        pLabel->setWordWrap(true); // room for more lines: wrap as the template meant
        return;
    }
    const int nNeeded = static_cast<int>(fm.horizontalAdvance(pLabel->text())) + 2;
    if (nNeeded <= rcTemplate.width())
        return;
    QRect rc = rcTemplate;
    rc.setWidth(std::min(nNeeded, sizeDialog.width()));
    if ((pLabel->alignment() & Qt::AlignHCenter) != 0)
        rc.moveCenter(QPoint(rcTemplate.center().x(), rcTemplate.center().y()));
    if (rc.right() >= sizeDialog.width())
        rc.moveRight(sizeDialog.width() - 1);
    if (rc.left() < 0)
        rc.moveLeft(0);
    pLabel->setGeometry(rc);
}

// Same for the read-only number boxes, whose text arrives later: a long number widens the box
// away from its alignment edge instead of scrolling its first digits out of sight.
void FitEditText(QLineEdit* pEdit, const QRect& rcTemplate)
{
    const QFontMetricsF fm(pEdit->font());
    const int nNeeded = static_cast<int>(fm.horizontalAdvance(pEdit->text())) + 2 * EDIT_TEXT_MARGIN_PX;
    QRect rc = rcTemplate;
    if (nNeeded > rc.width()) {
        if ((pEdit->alignment() & Qt::AlignRight) != 0)
            rc.setLeft(std::max(0, rc.right() + 1 - nNeeded));
        else
            rc.setWidth(nNeeded);
    }
    pEdit->setGeometry(rc);
}

// The focus ring of a form's buttons: a dark ring at the button's edge, where it meets whatever the
// form paints (black on the board's green is 4.4:1), and a light one inside it against the button.
constexpr int FOCUS_RING_DARK_PX = 2;
constexpr QRgb FOCUS_RING_DARK = qRgb(0, 0, 0);
constexpr QRgb FOCUS_RING_LIGHT = qRgb(255, 255, 255);

// A one-pixel frame along the inside of rc.
void DrawFrame(QPainter& painter, const QRect& rc, QRgb rgb)
{
    const QColor cr(rgb);
    painter.fillRect(QRect(rc.left(), rc.top(), rc.width(), 1), cr);
    painter.fillRect(QRect(rc.left(), rc.bottom(), rc.width(), 1), cr);
    painter.fillRect(QRect(rc.left(), rc.top(), 1, rc.height()), cr);
    painter.fillRect(QRect(rc.right(), rc.top(), 1, rc.height()), cr);
}

// A push button takes every press on it while enabled, whichever mouse button: only the left one
// clicks it, and the others must not fall through to the window beneath. A disabled one is
// transparent to the mouse, as child controls have always been where the game comes from: the
// press reaches the window under it. (Qt's disabled buttons swallow the mouse instead.)
class CTemplatePushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // A form's buttons stand on the form's own painting, where the style's thin focus line is lost:
    // they draw a ring of their own while they have the focus.
    void SetFocusRing(bool bRing) { m_bFocusRing = bRing; }

protected:
    bool event(QEvent* pEvent) override
    {
        if (!isEnabled()) {
            switch (pEvent->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
                pEvent->ignore();
                return false;
            default:
                break;
            }
        }
        return QPushButton::event(pEvent);
    }
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        if (pEvent->button() == Qt::LeftButton)
            QPushButton::mousePressEvent(pEvent);
        else
            pEvent->accept();
    }
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        if (pEvent->button() == Qt::LeftButton)
            QPushButton::mouseReleaseEvent(pEvent);
        else
            pEvent->accept();
    }
    void paintEvent(QPaintEvent* pEvent) override
    {
        QPushButton::paintEvent(pEvent);
        if (!m_bFocusRing || !hasFocus())
            return;
        QPainter painter(this);
        const QRect rc = rect();
        for (int i = 0; i <= FOCUS_RING_DARK_PX; ++i)
            DrawFrame(painter, rc.adjusted(i, i, -i, -i), i < FOCUS_RING_DARK_PX ? FOCUS_RING_DARK : FOCUS_RING_LIGHT);
    }

private:
    bool m_bFocusRing = false;
};

// A radio button as a reader should see it, whether or not Qt's own exclusivity is on (Qt calls a
// checkable button without it a check box): its role, its checked state, the group box around it as
// its group's label, and a click as its action.
class CRadioAccessible : public QAccessibleWidget {
public:
    explicit CRadioAccessible(CTemplateRadioButton* pButton) : QAccessibleWidget(pButton, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && Button()->accessibleName().isEmpty())
            return WithoutMnemonic(Button()->text());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        st.checkable = true;
        st.checked = Button()->isChecked();
        st.pressed = Button()->isDown();
        return st;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> rels = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Label) != 0 && Button()->GetGroupLabel() != nullptr)
            if (QAccessibleInterface* pLabel = QAccessible::queryAccessibleInterface(Button()->GetGroupLabel()))
                rels.append({pLabel, QAccessible::Label});
        return rels;
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (Button()->isEnabled())
            names << pressAction() << toggleAction();
        return names;
    }
    void doAction(const QString& strAction) override
    {
        if ((strAction == pressAction() || strAction == toggleAction()) && Button()->isEnabled())
            Button()->click();
        else
            QAccessibleWidget::doAction(strAction);
    }

private:
    CTemplateRadioButton* Button() const { return static_cast<CTemplateRadioButton*>(widget()); }
    // "&Fast" reads "Fast"; "&&" stands for one ampersand.
    static QString WithoutMnemonic(const QString& strText)
    {
        QString strName;
        for (qsizetype i = 0; i < strText.size(); ++i) {
            if (strText[i] == QLatin1Char('&') && i + 1 < strText.size())
                ++i;
            strName += strText[i];
        }
        return strName;
    }
};

QAccessibleInterface* RadioFactory(const QString& strClass, QObject* pObject)
{
    if (strClass == QLatin1String("CTemplateRadioButton"))
        if (auto* pButton = qobject_cast<CTemplateRadioButton*>(pObject))
            return new CRadioAccessible(pButton);
    return nullptr;
}

// Tab enters a radio group on its checked button, or on its first when none is checked; the arrow
// keys go on from there. Only groups with a tab stop take part.
void FixRadioTabStop(QButtonGroup* pGroup)
{
    const QList<QAbstractButton*> buttons = pGroup->buttons();
    QAbstractButton* pEntry = nullptr;
    for (QAbstractButton* pButton : buttons)
        if (pEntry == nullptr && pButton->isChecked())
            pEntry = pButton;
    for (QAbstractButton* pButton : buttons)
        if (pEntry == nullptr && pButton->isEnabled())
            pEntry = pButton;
    for (QAbstractButton* pButton : buttons)
        pButton->setFocusPolicy(pButton == pEntry ? Qt::StrongFocus : Qt::ClickFocus);
}

QWidget* CreateItem(QWidget* pParent, const CDialogItemTemplate& item)
{
    const QString strText = QString::fromStdString(item.strText);
    switch (item.nKind) {
    case KIND_PUSHBUTTON:
    case KIND_DEFPUSHBUTTON:
        return new CTemplatePushButton(strText, pParent);
    case KIND_GROUPBOX: {
        auto* pBox = new QGroupBox(strText, pParent);
        if ((item.dwStyle & BS_CENTER) == BS_CENTER)
            pBox->setAlignment(Qt::AlignHCenter);
        return pBox;
    }
    case KIND_AUTORADIO:
        return new CTemplateRadioButton(strText, pParent);
    case KIND_EDIT: {
        auto* pEdit = new QLineEdit(strText, pParent);
        pEdit->setReadOnly((item.dwStyle & ES_READONLY) != 0);
        pEdit->setFrame((item.dwStyle & WS_BORDER) != 0);
        pEdit->setAlignment(((item.dwExStyle & WS_EX_RIGHT) != 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (pEdit->isReadOnly()) {
            // A read-only box shows whatever it sits on, as a plain text would.
            QPalette pal = pEdit->palette();
            pal.setColor(QPalette::Base, Qt::transparent);
            pEdit->setPalette(pal);
        }
        return pEdit;
    }
    case KIND_STATIC: {
        auto* pLabel = new QLabel(pParent);
        pLabel->setTextFormat(Qt::PlainText);
        pLabel->setText(strText);
        const bool bCentre = (item.dwStyle & 0x3u) == SS_CENTER;
        pLabel->setAlignment((bCentre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        return pLabel;
    }
    case KIND_ICON: {
        auto* pLabel = new QLabel(pParent);
        pLabel->setPixmap(QApplication::windowIcon().pixmap(ICON_SIZE_PX, ICON_SIZE_PX));
        return pLabel;
    }
    default:
        return nullptr;
    }
}

bool IsFocusable(int nKind)
{
    return nKind == KIND_PUSHBUTTON || nKind == KIND_DEFPUSHBUTTON || nKind == KIND_AUTORADIO || nKind == KIND_EDIT;
}

} // namespace

void CTemplateRadioButton::keyPressEvent(QKeyEvent* pEvent)
{
    int nStep = 0;
    switch (pEvent->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        nStep = -1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        nStep = 1;
        break;
    default:
        QRadioButton::keyPressEvent(pEvent);
        return;
    }
    const QList<QAbstractButton*> buttons = group() != nullptr ? group()->buttons() : QList<QAbstractButton*>{};
    const auto nCount = static_cast<int>(buttons.size());
    const auto nFrom = static_cast<int>(buttons.indexOf(this));
    if (nFrom < 0) {
        QRadioButton::keyPressEvent(pEvent);
        return;
    }
    pEvent->accept();
    for (int i = 1; i < nCount; ++i) {
        QAbstractButton* pNext = buttons[((nFrom + nStep * i) % nCount + nCount) % nCount];
        if (!pNext->isEnabled() || pNext->isHidden())
            continue;
        pNext->setFocus(nStep > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        if (!pNext->isChecked())
            pNext->click();
        return;
    }
}

void CTemplateWidgets::Create(QWidget* pParent, const CDialogTemplate& tmpl)
{
    if (m_pTemplate != nullptr || pParent == nullptr)
        return;
    m_pTemplate = &tmpl;
    static const bool s_bRadioFactory = [] {
        QAccessible::installFactory(RadioFactory);
        return true;
    }();
    (void)s_bRadioFactory;
    const QFont font = TemplateFont(tmpl);
    QButtonGroup* pGroup = nullptr;
    std::vector<QButtonGroup*> tabbedGroups;
    QWidget* pPrevTab = nullptr;
    m_items.reserve(tmpl.items.size());
    for (const CDialogItemTemplate& item : tmpl.items) {
        QWidget* pWidget = CreateItem(pParent, item);
        m_items.push_back(pWidget);
        if (pWidget == nullptr)
            continue;
        pWidget->setFont(font);
        QRect rc = ItemRectPx(item);
        if (item.nKind == KIND_ICON)
            rc.setSize(QSize(ICON_SIZE_PX, ICON_SIZE_PX)); // the control takes the icon's own size
        pWidget->setGeometry(rc);
        if (item.nKind == KIND_STATIC)
            FitStaticText(static_cast<QLabel*>(pWidget), rc, TemplateSizePx(tmpl));
        if (item.nKind == KIND_EDIT && (item.dwStyle & ES_READONLY) != 0) {
            auto* pEdit = static_cast<QLineEdit*>(pWidget);
            QObject::connect(pEdit, &QLineEdit::textChanged, pEdit, [pEdit, rc] { FitEditText(pEdit, rc); });
        }
        pWidget->setVisible((item.dwStyle & WS_VISIBLE) != 0);
        if (item.nId != -1)
            m_byId.emplace(item.nId, pWidget);

        // A WS_GROUP control ends the radio group before it; radios after it form a new one.
        if ((item.dwStyle & WS_GROUP) != 0)
            pGroup = nullptr;
        if (item.nKind == KIND_AUTORADIO) {
            if (pGroup == nullptr)
                pGroup = new QButtonGroup(pParent);
            auto* pRadio = static_cast<QRadioButton*>(pWidget);
            pRadio->setAutoExclusive(false);
            pGroup->addButton(pRadio);
            if ((item.dwStyle & WS_TABSTOP) != 0 &&
                std::find(tabbedGroups.begin(), tabbedGroups.end(), pGroup) == tabbedGroups.end())
                tabbedGroups.push_back(pGroup);
        }
        // A form's buttons stand on the form's own painting (the board's green).
        if ((item.nKind == KIND_PUSHBUTTON || item.nKind == KIND_DEFPUSHBUTTON) && (tmpl.dwStyle & WS_CHILD) != 0)
            static_cast<CTemplatePushButton*>(pWidget)->SetFocusRing(true);
        if (item.nKind == KIND_DEFPUSHBUTTON) {
            m_pDefault = static_cast<QPushButton*>(pWidget);
            m_pDefault->setDefault(true);
        }

        if (!IsFocusable(item.nKind)) {
            pWidget->setFocusPolicy(Qt::NoFocus);
            continue;
        }
        // Only tab stops take the focus by Tab; the others still take it when clicked.
        pWidget->setFocusPolicy((item.dwStyle & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
        if (pPrevTab != nullptr)
            QWidget::setTabOrder(pPrevTab, pWidget);
        pPrevTab = pWidget;
    }
    for (QButtonGroup* pTabbed : tabbedGroups) {
        FixRadioTabStop(pTabbed);
        QObject::connect(pTabbed, &QButtonGroup::buttonToggled, pTabbed, [pTabbed] { FixRadioTabStop(pTabbed); });
    }
    LabelByTheirGroups(tmpl);
}

// An edit box with no label of its own is read out by the caption of the group box around it; a radio
// button is read as one of the group that the group box names.
void CTemplateWidgets::LabelByTheirGroups(const CDialogTemplate& tmpl)
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        const int nKind = tmpl.items[i].nKind;
        if (m_items[i] == nullptr || (nKind != KIND_EDIT && nKind != KIND_AUTORADIO))
            continue;
        if (nKind == KIND_EDIT && !m_items[i]->accessibleName().isEmpty())
            continue;
        const QRect rcItem = ItemRectPx(tmpl.items[i]);
        for (size_t g = 0; g < m_items.size(); ++g) {
            if (m_items[g] == nullptr || tmpl.items[g].nKind != KIND_GROUPBOX ||
                !ItemRectPx(tmpl.items[g]).contains(rcItem))
                continue;
            if (nKind == KIND_EDIT)
                m_items[i]->setAccessibleName(QString::fromStdString(tmpl.items[g].strText).remove(QLatin1Char('&')));
            else
                static_cast<CTemplateRadioButton*>(m_items[i])->SetGroupLabel(m_items[g]);
            break;
        }
    }
}

QWidget* CTemplateWidgets::GetDlgItem(int nId) const
{
    const auto it = m_byId.find(nId);
    return it == m_byId.end() ? nullptr : it->second;
}

QAbstractButton* CTemplateWidgets::GetButton(int nId) const
{
    return qobject_cast<QAbstractButton*>(GetDlgItem(nId));
}

QLineEdit* CTemplateWidgets::GetEdit(int nId) const
{
    return qobject_cast<QLineEdit*>(GetDlgItem(nId));
}

QWidget* CTemplateWidgets::GetFirstTabStop() const
{
    if (m_pTemplate == nullptr)
        return nullptr;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const CDialogItemTemplate& item = m_pTemplate->items[i];
        if (m_items[i] != nullptr && IsFocusable(item.nKind) && (item.dwStyle & WS_TABSTOP) != 0)
            return m_items[i];
    }
    return nullptr;
}

std::vector<int> CTemplateWidgets::GetRadioGroup(int nIdFirst) const
{
    std::vector<int> ids;
    if (m_pTemplate == nullptr)
        return ids;
    const auto& items = m_pTemplate->items;
    size_t i = 0;
    while (i < items.size() && items[i].nId != nIdFirst)
        ++i;
    if (i == items.size() || items[i].nKind != KIND_AUTORADIO)
        return ids;
    for (size_t j = i; j < items.size(); ++j) {
        if (j > i && (items[j].dwStyle & WS_GROUP) != 0)
            break;
        if (items[j].nKind == KIND_AUTORADIO)
            ids.push_back(items[j].nId);
    }
    return ids;
}

void CTemplateWidgets::SetRadioGroupCheck(int nIdFirst, int nIndex)
{
    const std::vector<int> ids = GetRadioGroup(nIdFirst);
    if (ids.empty())
        return;
    QButtonGroup* pGroup = GetButton(ids.front())->group();
    // An exclusive group refuses to clear its checked button, so clear with exclusivity off.
    const bool bExclusive = pGroup != nullptr && pGroup->exclusive();
    if (pGroup != nullptr)
        pGroup->setExclusive(false);
    for (size_t i = 0; i < ids.size(); ++i)
        GetButton(ids[i])->setChecked(static_cast<int>(i) == nIndex);
    if (pGroup != nullptr)
        pGroup->setExclusive(bExclusive);
}

int CTemplateWidgets::GetRadioGroupCheck(int nIdFirst) const
{
    const std::vector<int> ids = GetRadioGroup(nIdFirst);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (GetButton(ids[i])->isChecked())
            return static_cast<int>(i);
    }
    return -1;
}

QSize CTemplateWidgets::GetTemplateSizePx() const
{
    return m_pTemplate == nullptr ? QSize() : TemplateSizePx(*m_pTemplate);
}

QRect CTemplateWidgets::ItemRectPx(const CDialogItemTemplate& item)
{
    return QRect(DluToPixelX(item.x), DluToPixelY(item.y), DluToPixelX(item.cx), DluToPixelY(item.cy));
}

QSize CTemplateWidgets::TemplateSizePx(const CDialogTemplate& tmpl)
{
    return QSize(DluToPixelX(tmpl.cx), DluToPixelY(tmpl.cy));
}

int CTemplateWidgets::BaseUnitX(const QFont& font)
{
    // The average width of the alphabet, rounded as dialog units have always been measured.
    const QFontMetricsF fm(font);
    const double dTwice =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26.0;
    return static_cast<int>((dTwice + 1.0) / 2.0);
}

QFont CTemplateWidgets::TemplateFont(const CDialogTemplate& tmpl)
{
    // Every template shares one face and size; asking the font system each time costs start-up time.
    // Kept as text, not as QFont, so nothing of the font system outlives the application object.
    static std::map<std::pair<std::string, int>, QString> s_cache;
    const auto key = std::make_pair(tmpl.strFont, tmpl.nPointSize);
    QFont font;
    if (const auto it = s_cache.find(key); it != s_cache.end() && font.fromString(it->second))
        return font;
    font = ResolveTemplateFont(tmpl);
    s_cache[key] = font.toString();
    return font;
}

QFont CTemplateWidgets::ResolveTemplateFont(const CDialogTemplate& tmpl)
{
    const QString strFace = QString::fromStdString(tmpl.strFont);
    QFont font;
    // Only a face that is really installed: a fontconfig alias would give some other face's metrics.
    if (!strFace.isEmpty() && QFontDatabase::families().contains(strFace))
        font = QFont(strFace);
    else
        font = QApplication::font(); // the desktop's own sans face stands in for a missing one
    if (tmpl.nPointSize > 0)
        font.setPointSize(tmpl.nPointSize);
    // Geometry is fixed in the template's base units; a wider face at the same size would overflow
    // every control, so step its size down until its base unit is no wider (at most a quarter).
    const int nPixels = QFontInfo(font).pixelSize();
    for (int nSize = nPixels; nSize > nPixels * 3 / 4 && BaseUnitX(font) > TEMPLATE_BASE_UNIT_X; --nSize)
        font.setPixelSize(nSize - 1);
    return font;
}
