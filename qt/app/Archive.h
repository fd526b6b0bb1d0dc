// The archive a document is loaded from or stored to: the direction of the transfer. The document opens,
// flushes and closes the file itself; a game file holds no data, so nothing is read from it or written to it.
#pragma once

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    explicit CArchive(Mode nMode) : m_nMode(nMode) {}

    bool IsStoring() const { return m_nMode == store; }

private:
    Mode m_nMode;
};
