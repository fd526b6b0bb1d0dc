// Runs a test's probe program without root's privileges: root ignores file modes, so a permission test run as root proves nothing.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <unistd.h>

// A copy of the program that nobody can reach and run, wherever the build folder lies (it may sit
// below a home that only root can enter).
inline QString NobodyReachableCopy(const QString& strProgram)
{
    static QTemporaryDir s_dir;
    static std::map<QString, QString> s_copies;
    if (const auto it = s_copies.find(strProgram); it != s_copies.end())
        return it->second;
    if (!s_dir.isValid())
        return QString();
    QFile::setPermissions(s_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                            QFileDevice::ExeGroup);
    const QString strCopy = s_dir.filePath(QFileInfo(strProgram).fileName());
    if (!QFile::copy(strProgram, strCopy))
        return QString();
    QFile::setPermissions(strCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                       QFileDevice::ExeGroup);
    return s_copies[strProgram] = strCopy;
}

// The command that runs strProgram as the user nobody (uid and gid 65534) when we are root, or as
// ourselves otherwise; empty when root cannot be dropped here.
inline QStringList DropRootCommand(const QString& strProgram)
{
    if (::geteuid() != 0)
        return {strProgram};
    const QString strCopy = NobodyReachableCopy(strProgram);
    if (strCopy.isEmpty())
        return {};
    const QString strSetpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (!strSetpriv.isEmpty())
        return {strSetpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                QStringLiteral("--clear-groups"), strCopy};
    const QString strRunuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
    if (!strRunuser.isEmpty())
        return {strRunuser, QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), strCopy};
    return {};
}
