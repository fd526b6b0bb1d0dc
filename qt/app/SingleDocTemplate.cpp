// The single-document template: the one document, main window and board view, and the document string.
#include "SingleDocTemplate.h"

#include "Document.h"
#include "DovetarnApp.h"
#include "MainFrame.h"

CSingleDocTemplate::CSingleDocTemplate(int nIDResource, const QString& strDocStrings, DocumentFactory pfnCreateDocument,
                                       FrameFactory pfnCreateFrame)
    : m_nIDResource(nIDResource), m_arrDocStrings(strDocStrings.split(QLatin1Char('\n'))),
      m_pfnCreateDocument(std::move(pfnCreateDocument)), m_pfnCreateFrame(std::move(pfnCreateFrame))
{}

CSingleDocTemplate::~CSingleDocTemplate()
{
    CloseAllDocuments();
}

QString CSingleDocTemplate::GetDocString(DocStringIndex nIndex) const
{
    return nIndex < m_arrDocStrings.size() ? m_arrDocStrings.at(nIndex) : QString();
}

QString CSingleDocTemplate::GetDefaultTitle() const
{
    const QString strName = GetDocString(docName);
    return strName.isEmpty() ? QStringLiteral("Untitled") : strName;
}

QStringList CSingleDocTemplate::GetFilters() const
{
    QStringList filters;
    const QString strName = GetDocString(filterName);
    const QString strExt = GetDocString(filterExt);
    if (!strName.isEmpty() && !strExt.isEmpty())
        filters << strName;
    filters << QStringLiteral("All Files (*.*)");
    return filters;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const QString& strPathName, bool bMakeVisible)
{
    // New objects are kept aside until everything succeeded, so a failure leaves the old ones alone.
    std::unique_ptr<CDocument> pNewDoc;
    CDocument* pDocument = m_pOnlyDoc.get();
    if (pDocument == nullptr) {
        pNewDoc = m_pfnCreateDocument();
        pDocument = pNewDoc.get();
        pDocument->SetDocTemplate(this);
    }
    std::unique_ptr<CMainFrame> pNewFrame;
    CMainFrame* pFrame = m_pFrame.get();
    if (pFrame == nullptr) {
        pNewFrame = m_pfnCreateFrame();
        pFrame = pNewFrame.get();
        if (pFrame == nullptr) {
            AfxMessageBox(strPathName.isEmpty() ? QStringLiteral("Failed to create empty document.")
                                                : QStringLiteral("Failed to open document."));
            return nullptr;
        }
    }

    if (strPathName.isEmpty()) {
        const QString strOldTitle = pDocument->GetTitle();
        pDocument->SetTitle(GetDefaultTitle());
        if (!pDocument->OnNewDocument()) {
            pDocument->SetTitle(strOldTitle);
            return nullptr;
        }
    } else {
        // The document keeps its file name and title when the file cannot be opened.
        if (!pDocument->OnOpenDocument(strPathName))
            return nullptr;
        pDocument->SetPathName(strPathName);
    }

    if (pNewDoc)
        m_pOnlyDoc = std::move(pNewDoc);
    if (pNewFrame) {
        m_pFrame = std::move(pNewFrame);
        m_pFrame->SetActiveDocument(pDocument);
    }
    m_pFrame->InitialUpdateFrame(pDocument, bMakeVisible);
    return pDocument;
}

void CSingleDocTemplate::CloseAllDocuments()
{
    // The view goes with its window before the document it shows.
    m_pFrame.reset();
    m_pOnlyDoc.reset();
}
