// The document base: file name and title, and the open and save commands around Serialize.
#pragma once

#include "DocumentFile.h"

#include <QString>

class CArchive;
class CSingleDocTemplate;

class CDocument {
public:
    CDocument();
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // Starts a fresh, untitled document; false stops the new-document command.
    virtual bool OnNewDocument();
    // Opens the file for reading and lets Serialize load from it. On failure the user is told why
    // and the document is left as it was.
    virtual bool OnOpenDocument(const QString& strPathName);
    // Stores the document in the file through Serialize. The file is created, or else it must be
    // empty: a file that holds data is never written, since the document has nothing to put in it.
    // On failure the user is told why and the file and the document are left as they were.
    virtual bool OnSaveDocument(const QString& strPathName);
    virtual void Serialize(CArchive& ar) = 0;
    virtual void DeleteContents();

    // ID_FILE_SAVE.
    void OnFileSave();
    // Saves to the document's own file, or through the Save As dialog when it has none or when
    // that file holds data. false when cancelled or failed.
    bool DoFileSave();
    // Saves to strPathName, or asks for a name first when it is empty; on success the name
    // becomes the document's and enters the recent-file list.
    bool DoSave(const QString& strPathName);

    QString GetPathName() const { return QString::fromStdString(m_name.GetPathName()); }
    // Takes the full path as the document's file name, its file name as the title.
    void SetPathName(const QString& strPathName, bool bAddToMRU = true);
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& strTitle) { m_strTitle = strTitle; }
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }

    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    void SetDocTemplate(CSingleDocTemplate* pTemplate) { m_pDocTemplate = pTemplate; }

private:
    CDocumentName m_name;
    QString m_strTitle;
    bool m_bModified = false;
    CSingleDocTemplate* m_pDocTemplate = nullptr;
};
