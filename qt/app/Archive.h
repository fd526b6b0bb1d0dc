// The archive a document is loaded from or stored to: an open file and the direction of the transfer.
#pragma once

class QIODevice;

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(QIODevice* pFile, Mode nMode) : m_pFile(pFile), m_nMode(nMode) {}

    bool IsLoading() const { return m_nMode == load; }
    bool IsStoring() const { return m_nMode == store; }
    QIODevice* GetFile() const { return m_pFile; }

private:
    QIODevice* m_pFile;
    Mode m_nMode;
};
