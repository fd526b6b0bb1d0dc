// Modal message boxes with the program's caption, a single OK and an optional warning icon.
#include "MessageBox.h"

#include "Resource.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>

namespace {

QString& AppTitle()
{
    static QString s_strTitle = QStringLiteral("12Pommlet");
    return s_strTitle;
}

// The program's boxes are plain: OK without the style's picture on it, and, where no icon stands
// before the text, the text as far from the left edge as from the right one. Qt indents a text
// without an icon by a fixed spacer in the icon's column.
void MakePlain(QMessageBox& box)
{
    if (QAbstractButton* pOk = box.button(QMessageBox::Ok))
        pOk->setIcon(QIcon());
    if (box.icon() != QMessageBox::NoIcon)
        return;
    auto* pGrid = qobject_cast<QGridLayout*>(box.layout());
    if (pGrid == nullptr)
        return;
    for (int i = pGrid->count() - 1; i >= 0; --i) {
        if (pGrid->itemAt(i)->spacerItem() != nullptr)
            delete pGrid->takeAt(i);
    }
    // Nor a gap between the empty icon column and the text.
    pGrid->setHorizontalSpacing(0);
    pGrid->invalidate();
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
    box.exec();
    return IDOK;
}

int ShowMessageBox(QWidget* pOwner, const QString& strText, bool bExclamation)
{
    return ShowMessageBox(pOwner, strText, GetAppTitle(), bExclamation);
}
