// The single-document template: the one document, main window and board view, and the document string.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CDocument;
class CMainFrame;

class CSingleDocTemplate {
public:
    // The fields of the document string, in their order.
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    // Creates the main window with its view inside; nullptr when that fails.
    using FrameFactory = std::function<std::unique_ptr<CMainFrame>()>;

    CSingleDocTemplate(int nIDResource, const QString& strDocStrings, DocumentFactory pfnCreateDocument,
                       FrameFactory pfnCreateFrame);
    ~CSingleDocTemplate();
    CSingleDocTemplate(const CSingleDocTemplate&) = delete;
    CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

    int GetResourceId() const { return m_nIDResource; }
    // One field of the document string; empty when the string has fewer fields.
    QString GetDocString(DocStringIndex nIndex) const;
    // A new document's title: the document-name field, "Untitled" when that is empty.
    QString GetDefaultTitle() const;
    // The file dialogs' filters: the document's own type when it has one, then all files.
    QStringList GetFilters() const;

    // An empty strPathName starts a new document, otherwise the file is opened as the document.
    // The document, main window and view are created on first use and reused from then on; the
    // view then gets its initial update. nullptr on failure, with everything left as it was.
    CDocument* OpenDocumentFile(const QString& strPathName, bool bMakeVisible = true);

    CDocument* GetDocument() const { return m_pOnlyDoc.get(); }
    CMainFrame* GetFrame() const { return m_pFrame.get(); }
    // Destroys the main window, its view and the document.
    void CloseAllDocuments();

private:
    int m_nIDResource;
    QStringList m_arrDocStrings;
    DocumentFactory m_pfnCreateDocument;
    FrameFactory m_pfnCreateFrame;
    std::unique_ptr<CDocument> m_pOnlyDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
};
