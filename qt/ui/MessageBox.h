// The program's modal message boxes: one OK button, caption the application title.
#pragma once

#include <QString>

class QWidget;

// The title every box of the program carries, "12Pommlet" unless the application sets another.
QString GetAppTitle();
void SetAppTitle(const QString& strTitle);

// Modal box with a single OK; no icon unless bExclamation (warning icon). Returns IDOK.
int ShowMessageBox(QWidget* pOwner, const QString& strText, const QString& strCaption, bool bExclamation = false);
// Same with GetAppTitle() as caption.
int ShowMessageBox(QWidget* pOwner, const QString& strText, bool bExclamation = false);
