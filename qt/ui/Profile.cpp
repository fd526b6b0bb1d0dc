// The application profile: 32-bit numbers and strings in QSettings under maker and application.
#include "Profile.h"

#include "MessageBox.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString s_strMaker;
QString s_strApp;
QString s_strWriteError;

// The profile's file, worked out without opening anything: where QSettings keeps a user's settings
// ($XDG_CONFIG_HOME, or ~/.config), the maker's folder and the application's name.
QString ProfilePath()
{
    // A relative XDG_CONFIG_HOME is invalid under the XDG rules and ignored: ~/.config stands then.
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    const QString strHome = xdg.startsWith('/')          ? QFile::decodeName(xdg)
                            : QDir::homePath().isEmpty() ? QString()
                                                         : QDir::homePath() + QStringLiteral("/.config");
    if (strHome.isEmpty())
        return QString();
    return strHome + QLatin1Char('/') + s_strMaker + QLatin1Char('/') + s_strApp + QStringLiteral(".conf");
}

// Why a file at the profile's path is none of ours: empty when it is a regular file of a sane size
// (or absent).
QString UnusableReason(const QString& strFile)
{
    // A link is never followed, whether it leads to a file, nowhere or to itself: it is not ours.
    struct stat st {};
    if (!strFile.isEmpty() && ::lstat(QFile::encodeName(strFile).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return QStringLiteral("it is a link");
    const QFileInfo info(strFile);
    if (strFile.isEmpty() || !info.exists())
        return QString();
    if (info.isDir())
        return QStringLiteral("it is a folder");
    if (!info.isFile())
        return QStringLiteral("it is not a regular file");
    if (info.size() > MAX_PROFILE_SIZE)
        return QStringLiteral("it is larger than 1 MiB");
    return QString();
}

QString SystemError(int nError)
{
    return QString::fromLocal8Bit(std::strerror(nError));
}

// Why a write that QSettings reported as failed did not happen, as far as the file system tells.
QString DiagnoseWriteFailure(const QString& strFile)
{
    if (QString strWhy = UnusableReason(strFile); !strWhy.isEmpty())
        return strWhy;
    // The nearest folder on the path that exists is where the write had to begin.
    QString strFolder = QFileInfo(strFile).absolutePath();
    while (!QFileInfo::exists(strFolder) && QFileInfo(strFolder).absolutePath() != strFolder)
        strFolder = QFileInfo(strFolder).absolutePath();
    if (!QFileInfo(strFolder).isDir())
        return QStringLiteral("%1 is not a folder").arg(strFolder);
    if (::access(QFile::encodeName(strFolder).constData(), W_OK | X_OK) != 0)
        return SystemError(errno);
    if (QFileInfo::exists(strFile) && ::access(QFile::encodeName(strFile).constData(), W_OK) != 0)
        return SystemError(errno);
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(strFolder).constData(), &fs) == 0 && fs.f_bavail == 0)
        return SystemError(ENOSPC);
    return QStringLiteral("it could not be written");
}

// Each call opens the profile, acts and lets it go again, so nothing is held between calls. A
// file that is not a regular file or is far too large is never opened: no profile at all. Only the
// profile itself is read: QSettings would also read the maker's file beside the maker's folder and
// the system's files under /etc/xdg when given a maker and an application, and nothing of the
// game's is kept there.
class CProfileAccess {
public:
    CProfileAccess() : m_strFile(ProfilePath()), m_strUnusable(UnusableReason(m_strFile))
    {
        if (!m_strUnusable.isEmpty())
            return;
        if (m_strFile.isEmpty())
            m_strUnusable = QStringLiteral("there is no folder for settings");
        else
            m_settings.emplace(m_strFile, QSettings::IniFormat);
    }
    bool IsUsable() const { return m_settings.has_value(); }
    QSettings& Settings() { return *m_settings; }
    const QString& File() const { return m_strFile; }
    const QString& UnusableWhy() const { return m_strUnusable; }

private:
    QString m_strFile;
    QString m_strUnusable;
    std::optional<QSettings> m_settings;
};

QString Key(const QString& strSection, const QString& strEntry)
{
    return strSection + QLatin1Char('/') + strEntry;
}

bool IsProfileSet()
{
    return !s_strMaker.isEmpty() && !s_strApp.isEmpty();
}

// A stored value as a 32-bit pattern; false for anything that is not a number of at most 32 bits.
bool ParseUInt32(const QVariant& value, uint32_t& nResult)
{
    constexpr qlonglong MIN_SIGNED = std::numeric_limits<int32_t>::min();
    constexpr qlonglong MAX_UNSIGNED = std::numeric_limits<uint32_t>::max();
    qlonglong n = 0;
    bool bOk = false;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        n = value.toLongLong(&bOk);
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong(&bOk);
        if (!bOk || u > static_cast<qulonglong>(MAX_UNSIGNED))
            return false;
        n = static_cast<qlonglong>(u);
        break;
    }
    case QMetaType::QString:
        // Text on Linux: decimal only; a number that does not fit 32 bits cannot be read.
        n = value.toString().trimmed().toLongLong(&bOk, 10);
        break;
    default:
        return false;
    }
    if (!bOk || n < MIN_SIGNED || n > MAX_UNSIGNED)
        return false;
    nResult = static_cast<uint32_t>(n & 0xFFFFFFFF);
    return true;
}

// What tells a rewritten profile file from the one that was there before.
struct CFileStamp {
    bool bExists = false;
    qint64 nSize = 0;
    QDateTime tModified;
    QDateTime tChanged;
    bool operator==(const CFileStamp&) const = default;
};

CFileStamp StampOf(const QString& strFile)
{
    const QFileInfo info(strFile);
    if (strFile.isEmpty() || !info.exists())
        return {};
    return {true, info.size(), info.lastModified(), info.metadataChangeTime()};
}

// A temporary file of the settings library's own writes is the file's name, a dot and six random
// letters, renamed over the file once written; a copy killed in between leaves it behind. Only
// names that mix small and capital letters are taken for such leftovers: a name all in one case
// ("12Pommlet.conf.backup") is more likely somebody's own file.
bool IsLeftoverTempName(const QString& strName, const QString& strProfileName)
{
    constexpr int RANDOM_LETTERS = 6;
    if (strName.size() != strProfileName.size() + 1 + RANDOM_LETTERS || !strName.startsWith(strProfileName) ||
        strName.at(strProfileName.size()) != QLatin1Char('.'))
        return false;
    bool bLower = false;
    bool bUpper = false;
    for (const QChar c : QStringView(strName).right(RANDOM_LETTERS)) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            bLower = true;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            bUpper = true;
        else
            return false;
    }
    return bLower && bUpper;
}

// What earlier writes may have left beside the profile, cleared before the next one; called under
// the profile lock, so no copy of the game is writing now. Empty when the write may go ahead, else
// why it cannot. The settings library takes a lock file of its own for each write and waits for it
// without a deadline; no copy of ours holds it outside the profile lock, so a plain file there is a
// stale one and is removed. Anything else there (a folder, a link, a FIFO) is not ours to remove.
QString ClearLeftovers(const QString& strFile)
{
    const QFileInfo profile(strFile);
    const QDir folder = profile.absoluteDir();
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (IsLeftoverTempName(entry.fileName(), profile.fileName()) && entry.isFile() && !entry.isSymLink())
            QFile::remove(entry.filePath());
    }
    const QString strLock = strFile + QStringLiteral(".lock");
    const QString strLockName = QFileInfo(strLock).fileName();
    struct stat st {};
    if (::lstat(QFile::encodeName(strLock).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? QString() : SystemError(errno);
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("its lock file %1 is not a regular file").arg(strLockName);
    if (::unlink(QFile::encodeName(strLock).constData()) != 0)
        return QStringLiteral("its old lock file %1 cannot be removed: %2").arg(strLockName, SystemError(errno));
    return QString();
}

// One change of a write: a value set, or (without one) a key or a whole section removed.
struct CProfileChange {
    QString strKey;
    std::optional<QVariant> value;
};

// Makes the changes and flushes them, in one write of the file. A profile that exists but cannot be
// read is left alone: the write would replace it with only these values and lose the rest.
bool WriteValues(const QList<CProfileChange>& changes)
{
    if (!IsProfileSet()) {
        s_strWriteError = QStringLiteral("no profile is set");
        return false;
    }
    // Never a write without the lock: another copy may be between its read and its write.
    const CProfileLock lock(PROFILE_WRITE_WAIT_MS);
    if (!lock.IsLocked()) {
        s_strWriteError =
            lock.IsHeldElsewhere() ? QStringLiteral("another copy of the game kept it locked") : lock.GetError();
        return false;
    }
    CProfileAccess profile;
    if (!profile.IsUsable()) {
        s_strWriteError = profile.UnusableWhy();
        return false;
    }
    if (QString strWhy = ClearLeftovers(profile.File()); !strWhy.isEmpty()) {
        s_strWriteError = strWhy;
        return false;
    }
    s_strWriteError.clear();
    QSettings& settings = profile.Settings();
    // Sections are parsed lazily; parse them all now so a damaged file shows before the write.
    (void)settings.allKeys();
    if (settings.status() == QSettings::AccessError) {
        s_strWriteError = DiagnoseWriteFailure(profile.File());
        return false;
    }
    const bool bDamaged = settings.status() == QSettings::FormatError;
    const CFileStamp before = bDamaged ? StampOf(settings.fileName()) : CFileStamp();
    for (const CProfileChange& change : changes) {
        if (change.value)
            settings.setValue(change.strKey, *change.value);
        else
            settings.remove(change.strKey);
    }
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    // A damaged file is rewritten from what could be read of it, but QSettings keeps reporting the
    // damage and would hide a failed write behind it: the write happened if the file was replaced.
    if (bDamaged && settings.status() == QSettings::FormatError && !(StampOf(settings.fileName()) == before))
        return true;
    s_strWriteError = DiagnoseWriteFailure(profile.File());
    return false;
}

bool WriteValue(const QString& strKey, const QVariant* pValue)
{
    return WriteValues({CProfileChange{strKey, pValue ? std::optional<QVariant>(*pValue) : std::nullopt}});
}

} // namespace

void SetRegistryKey(const QString& strMaker, const QString& strApp)
{
    s_strMaker = strMaker;
    s_strApp = strApp.isEmpty() ? GetAppTitle() : strApp;
}

QString GetProfileFileName()
{
    if (!IsProfileSet())
        return QString();
    return ProfilePath();
}

QString GetProfileWriteError()
{
    return s_strWriteError;
}

namespace {

// The profile lock is one per process, held by one thread at a time: the locks that thread makes
// while it holds it share it, and the system's lock is taken by the first and let go by the last.
std::recursive_timed_mutex& ProcessLock()
{
    static std::recursive_timed_mutex s_lock;
    return s_lock;
}
int s_nLockDepth = 0;
int s_fdLockedFolder = -1;

// Why the profile's folder cannot be had: what is in its place, or the system's word.
QString FolderError(const QString& strFolder, int nError)
{
    if (nError == ENOTDIR || nError == EEXIST)
        return DiagnoseWriteFailure(ProfilePath());
    struct stat st {};
    if (::lstat(QFile::encodeName(strFolder).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return QStringLiteral("%1 is a link that leads to no folder (%2)").arg(strFolder, SystemError(nError));
    return QStringLiteral("%1 cannot be opened (%2)").arg(strFolder, SystemError(nError));
}

// Takes the system's lock for the whole profile within the deadline.
bool LockProfile(const QDeadlineTimer& deadline, bool& bHeldElsewhere, QString& strError)
{
    // A lock on the profile's folder: the system drops it when its holder dies, so it never goes
    // stale, and it leaves no file behind.
    const QString strFolder = QFileInfo(ProfilePath()).absolutePath();
    QDir().mkpath(strFolder);
    const int fd = ::open(QFile::encodeName(strFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        strError = FolderError(strFolder, errno);
        return false;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int nError = errno;
        if (nError == EINTR)
            continue;
        if (nError != EWOULDBLOCK || deadline.hasExpired()) {
            bHeldElsewhere = nError == EWOULDBLOCK;
            if (!bHeldElsewhere)
                strError = SystemError(nError);
            ::close(fd);
            return false;
        }
        QThread::msleep(2);
    }
    s_fdLockedFolder = fd;
    return true;
}

void UnlockProfile()
{
    ::close(s_fdLockedFolder); // closing drops the lock
    s_fdLockedFolder = -1;
}

} // namespace

CProfileLock::CProfileLock(int nWaitMs)
{
    if (!IsProfileSet()) {
        m_strError = QStringLiteral("no profile is set");
        return;
    }
    if (ProfilePath().isEmpty()) {
        m_strError = QStringLiteral("there is no folder for settings");
        return;
    }
    const QDeadlineTimer deadline(std::max(0, nWaitMs));
    if (!ProcessLock().try_lock_for(std::chrono::milliseconds(std::max(0, nWaitMs)))) {
        m_bHeldElsewhere = true;
        return;
    }
    if (s_nLockDepth == 0 && !LockProfile(deadline, m_bHeldElsewhere, m_strError)) {
        ProcessLock().unlock();
        return;
    }
    ++s_nLockDepth;
    m_bLocked = true;
}

CProfileLock::~CProfileLock()
{
    if (!m_bLocked)
        return;
    if (--s_nLockDepth == 0)
        UnlockProfile();
    ProcessLock().unlock();
}

uint32_t GetProfileInt(const QString& strSection, const QString& strEntry, int nDefault)
{
    const auto nFallback = static_cast<uint32_t>(nDefault);
    if (!IsProfileSet())
        return nFallback;
    CProfileAccess profile;
    if (!profile.IsUsable())
        return nFallback;
    QSettings& settings = profile.Settings();
    if (settings.status() == QSettings::AccessError)
        return nFallback;
    uint32_t nValue = 0;
    if (!ParseUInt32(settings.value(Key(strSection, strEntry)), nValue))
        return nFallback;
    return nValue;
}

bool WriteProfileInt(const QString& strSection, const QString& strEntry, int nValue)
{
    // Text profile: the unsigned form, as the number is read back.
    const QVariant value(static_cast<quint32>(nValue));
    return WriteValue(Key(strSection, strEntry), &value);
}

QString GetProfileString(const QString& strSection, const QString& strEntry, const QString& strDefault)
{
    if (!IsProfileSet())
        return strDefault;
    CProfileAccess profile;
    if (!profile.IsUsable())
        return strDefault;
    QSettings& settings = profile.Settings();
    if (settings.status() == QSettings::AccessError)
        return strDefault;
    const QVariant value = settings.value(Key(strSection, strEntry));
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toString();
    default:
        // Absent, or a list or binary value that no string stands for.
        return strDefault;
    }
}

bool WriteProfileString(const QString& strSection, const QString& strEntry, const QString& strValue)
{
    const QVariant value(strValue);
    return WriteValue(Key(strSection, strEntry), &value);
}

bool DeleteProfileSection(const QString& strSection)
{
    return WriteValue(strSection, nullptr);
}

bool WriteProfileSection(const QString& strSection, const QList<std::pair<QString, QString>>& entries)
{
    QList<CProfileChange> changes{{strSection, std::nullopt}};
    for (const auto& [strEntry, strValue] : entries)
        changes.append({Key(strSection, strEntry), QVariant(strValue)});
    return WriteValues(changes);
}
