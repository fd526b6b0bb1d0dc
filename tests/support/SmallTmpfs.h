// A small tmpfs of the test's own, mounted on a temporary folder and filled to the last byte on
// request: a full disk without touching any real one. Unmounted when the object goes.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

class CSmallTmpfs {
public:
    CSmallTmpfs()
    {
        const QString strMount = QStandardPaths::findExecutable(QStringLiteral("mount"));
        if (::geteuid() != 0 || strMount.isEmpty() || !m_dir.isValid())
            return;
        m_bMounted = QProcess::execute(strMount, {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                  QStringLiteral("size=256k,mode=0755"), QStringLiteral("tmpfs"),
                                                  m_dir.path()}) == 0;
    }
    ~CSmallTmpfs()
    {
        if (m_bMounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    CSmallTmpfs(const CSmallTmpfs&) = delete;
    CSmallTmpfs& operator=(const CSmallTmpfs&) = delete;

    // False where mounting is not permitted (not root, or a container that forbids it).
    bool IsMounted() const { return m_bMounted; }
    QString Path(const QString& strName) const { return m_dir.filePath(strName); }

    // Takes every byte that is left, in a file of its own.
    bool Fill() const
    {
        QFile filler(Path(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("x", 1) == 1) {
        }
        return true;
    }

private:
    QTemporaryDir m_dir;
    bool m_bMounted = false;
};
