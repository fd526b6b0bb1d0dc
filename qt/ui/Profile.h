// The application profile over QSettings: organisation (maker) and application name, 32-bit values.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <utility>

// Points the profile at Software\<maker>\<application> (Windows registry, HKCU) or
// $XDG_CONFIG_HOME/<maker>/<application>.conf (Linux; ~/.config without XDG_CONFIG_HOME or with a
// relative one, which the XDG rules say to ignore); no other
// file or key is read. The application name is GetAppTitle() ("12Pommlet") unless strApp is given.
// Before this call reads give defaults and writes fail.
void SetRegistryKey(const QString& strMaker, const QString& strApp = QString());
// Path of the profile file ("" on Windows, where it is the registry); for README and tests.
QString GetProfileFileName();

// Why the last write to the profile failed, in a few plain words ("Permission denied", "it is not a
// regular file", ...); empty after a write that succeeded.
QString GetProfileWriteError();

// A profile file larger than this is no profile of ours: it is neither read nor overwritten.
constexpr qint64 MAX_PROFILE_SIZE = qint64{1024} * 1024;

// Keeps the other copies of the program from writing the profile between a read and the write
// that follows it (a win adds one to the stored tally, not to this copy's). Every write of the
// profile takes it too, and fails when it cannot be had. Waits at most nWaitMs for a holder to let
// go (0: one try), so a copy that hangs blocks nobody for long. Within one thread it nests: a lock
// made while this thread already holds one shares it.
class CProfileLock {
public:
    explicit CProfileLock(int nWaitMs = 3000);
    ~CProfileLock();
    CProfileLock(const CProfileLock&) = delete;
    CProfileLock& operator=(const CProfileLock&) = delete;
    bool IsLocked() const { return m_bLocked; }
    // Not locked because another holder kept the lock for the whole wait (rather than an error,
    // such as no profile set or a folder that cannot be made): worth trying again later.
    bool IsHeldElsewhere() const { return m_bHeldElsewhere; }
    // Why it could not be had, when not held elsewhere ("/home/ann/.config/Vessamor is not a folder").
    const QString& GetError() const { return m_strError; }

private:
    bool m_bLocked = false;
    bool m_bHeldElsewhere = false;
    QString m_strError;
};

// How long a write that is not already under the lock waits for it: a moment, as while playing.
constexpr int PROFILE_WRITE_WAIT_MS = 200;

// The stored 32-bit value, or nDefault when it is absent or cannot be read: not a number, or a
// number that does not fit 32 bits (below -2^31 or above 2^32-1). Negative 32-bit numbers are
// taken as their bit pattern, so a stored -1 reads back as 4294967295.
uint32_t GetProfileInt(const QString& strSection, const QString& strEntry, int nDefault);
// Stores the value's 32-bit pattern and flushes it to disk. False when it could not be stored:
// the earlier file is then left as it was.
bool WriteProfileInt(const QString& strSection, const QString& strEntry, int nValue);

QString GetProfileString(const QString& strSection, const QString& strEntry, const QString& strDefault = QString());
bool WriteProfileString(const QString& strSection, const QString& strEntry, const QString& strValue);
// Removes a whole section (the recent-file list is rewritten that way); false on failure.
bool DeleteProfileSection(const QString& strSection);
// Replaces a whole section with these entries in one write; false on failure (the file is then as it was).
bool WriteProfileSection(const QString& strSection, const QList<std::pair<QString, QString>>& entries);
