// The document base: file name and title, and the open and save commands around Serialize.
#include "Document.h"

#include "Archive.h"
#include "DocumentFile.h"
#include "DovetarnApp.h"
#include "SingleDocTemplate.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::filesystem::path ToPath(const QString& strPathName)
{
    return PathFromUtf8(strPathName.toStdString());
}

// The document file, if bOpened, goes to file for the archive; false with the reason when either failed.
bool HandOver(bool bOpened, CDocumentFile& docFile, QFile& file, QIODevice::OpenMode nMode, std::string& strReason)
{
    if (bOpened && file.open(docFile.Detach(), nMode, QFileDevice::AutoCloseHandle))
        return true;
    strReason = bOpened ? file.errorString().toStdString() : docFile.GetReason();
    return false;
}

} // namespace

CDocument::CDocument() = default;
CDocument::~CDocument() = default;

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_name.OnNewDocument();
    SetModifiedFlag(false);
    return true;
}

void CDocument::DeleteContents()
{}

bool CDocument::OnOpenDocument(const QString& strPathName)
{
    const std::filesystem::path path = ToPath(strPathName);
    CDocumentFile docFile;
    QFile file;
    std::string strReason;
    if (!HandOver(docFile.OpenForReading(path), docFile, file, QIODevice::ReadOnly, strReason)) {
        AfxMessageBox(QString::fromStdString(CannotOpenText(path, strReason)));
        return false;
    }
    DeleteContents();
    CArchive ar(CArchive::load);
    Serialize(ar);
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString& strPathName)
{
    const std::filesystem::path path = ToPath(strPathName);
    CDocumentFile docFile;
    QFile file;
    std::string strReason;
    if (!HandOver(docFile.OpenForSaving(path), docFile, file, QIODevice::WriteOnly, strReason)) {
        AfxMessageBox(QString::fromStdString(CannotSaveText(path, strReason)));
        return false;
    }
    CArchive ar(CArchive::store);
    Serialize(ar);
    if (!file.flush()) {
        AfxMessageBox(QString::fromStdString(CannotSaveText(path, file.errorString().toStdString())));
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
    return DoSave(QString::fromStdString(m_name.GetSaveTarget()));
}

bool CDocument::DoSave(const QString& strPathName)
{
    QString strNewName = strPathName;
    if (strNewName.isEmpty()) {
        // Propose the default name: in the folder of the document's file when it has one.
        const QString strDefault = m_pDocTemplate ? m_pDocTemplate->GetDefaultTitle() : QStringLiteral("Untitled");
        strNewName = QString::fromStdString(m_name.GetProposedName(strDefault.toStdString()));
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
    m_name.SetPathName(info.absoluteFilePath().toStdString());
    m_strTitle = info.fileName();
    if (bAddToMRU)
        AfxGetApp()->AddToRecentFileList(GetPathName());
}
