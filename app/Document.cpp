// The document base: file name and title, and the open and save commands around Serialize.
#include "Document.h"

#include "Archive.h"
#include "DovetarnApp.h"
#include "SingleDocTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

QString Shown(const QString& strPathName)
{
    return QDir::toNativeSeparators(QFileInfo(strPathName).absoluteFilePath());
}

// Why a file could not be opened or created, in the user's words.
QString Reason(const QString& strPathName, const QFile& file, bool bWriting)
{
    const QFileInfo info(strPathName);
    // A folder on the way that the user may not enter hides whether the file is there at all.
    struct stat st {};
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &st) != 0 && errno == EACCES)
        return QStringLiteral("Access is denied.");
    if (info.isDir())
        return QStringLiteral("It is a folder, not a file.");
    if (info.exists() && !info.isFile())
        return QStringLiteral("It is not a regular file.");
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("The folder does not exist.");
    if (!bWriting && !info.exists())
        return QStringLiteral("The file does not exist.");
    const bool bAllowed = bWriting ? (info.exists() ? info.isWritable() : folder.isWritable()) : info.isReadable();
    if (!bAllowed)
        return QStringLiteral("Access is denied.");
    return file.errorString();
}

} // namespace

CDocument::CDocument() = default;
CDocument::~CDocument() = default;

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

void CDocument::DeleteContents()
{}

bool CDocument::OnOpenDocument(const QString& strPathName)
{
    QFile file(strPathName);
    // Only a regular file is a document: some systems open a folder for reading, and a pipe or a
    // device could keep the open waiting for ever.
    const QFileInfo info(strPathName);
    if ((info.exists() && !info.isFile()) || !file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(
            QStringLiteral("Cannot open \"%1\".\n%2").arg(Shown(strPathName), Reason(strPathName, file, false)));
        return false;
    }
    DeleteContents();
    CArchive ar(&file, CArchive::load);
    Serialize(ar);
    SetModifiedFlag(false);
    return true;
}

bool CDocument::HoldsData(const QString& strPathName)
{
    const QFileInfo info(strPathName);
    return info.exists() && !(info.isFile() && info.size() == 0);
}

bool CDocument::OnSaveDocument(const QString& strPathName)
{
    QFile file(strPathName);
    bool bOpened = false;
    const QFileInfo info(strPathName);
    // Neither a folder nor a pipe or device, whose opening for writing could wait for ever.
    if (!info.exists() || info.isFile()) {
        // Create the file, never replacing one that appeared meanwhile.
        bOpened = file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        if (!bOpened && QFileInfo::exists(strPathName)) {
            // An existing file is opened without truncating it, and used only while it is empty.
            bOpened = file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly);
            if (bOpened && file.size() != 0) {
                file.close();
                AfxMessageBox(QStringLiteral("Cannot save \"%1\".\nThe file already holds data. 12Pommlet saves an "
                                             "empty file and never writes over a file that is not empty.")
                                  .arg(Shown(strPathName)));
                return false;
            }
        }
    }
    if (!bOpened) {
        AfxMessageBox(
            QStringLiteral("Cannot save \"%1\".\n%2").arg(Shown(strPathName), Reason(strPathName, file, true)));
        return false;
    }
    CArchive ar(&file, CArchive::store);
    Serialize(ar);
    if (!file.flush()) {
        AfxMessageBox(QStringLiteral("Cannot save \"%1\".\n%2").arg(Shown(strPathName), file.errorString()));
        return false;
    }
    file.close();
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

bool CDocument::DoFileSave()
{
    // A file that holds data was not written by us: saving the empty document over it would destroy
    // it, so it is treated like a read-only file and the save asks for another name.
    if (m_strPathName.isEmpty() || HoldsData(m_strPathName))
        return DoSave(QString());
    return DoSave(m_strPathName);
}

bool CDocument::DoSave(const QString& strPathName)
{
    QString strNewName = strPathName;
    if (strNewName.isEmpty()) {
        // Propose the default name: in the folder of the document's file when it has one.
        const QString strDefault = m_pDocTemplate ? m_pDocTemplate->GetDefaultTitle() : QStringLiteral("Untitled");
        strNewName = m_strPathName.isEmpty() ? strDefault : QFileInfo(m_strPathName).absoluteDir().filePath(strDefault);
        if (!AfxGetApp()->DoPromptFileName(strNewName, false))
            return false;
    }
    if (!OnSaveDocument(strNewName))
        return false;
    SetPathName(strNewName);
    return true;
}

void CDocument::SetPathName(const QString& strPathName, bool bAddToMRU)
{
    const QFileInfo info(strPathName);
    m_strPathName = QDir::cleanPath(info.absoluteFilePath());
    m_strTitle = info.fileName();
    if (bAddToMRU)
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}
