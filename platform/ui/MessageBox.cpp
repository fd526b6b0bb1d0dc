// Modal message boxes with the program's caption, a single OK and an optional warning icon.
#include "MessageBox.h"

#include "Resource.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QString& AppTitle()
{
    static QString s_strTitle = QStringLiteral("12Pommlet");
    return s_strTitle;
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
    box.exec();
    return IDOK;
}

int ShowMessageBox(QWidget* pOwner, const QString& strText, bool bExclamation)
{
    return ShowMessageBox(pOwner, strText, GetAppTitle(), bExclamation);
}
