// The application profile: 32-bit numbers and strings in QSettings under maker and application.
#include "Profile.h"

#include "MessageBox.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <limits>

namespace {

QString s_strMaker;
QString s_strApp;

// Each call opens the profile, acts and lets it go again, so nothing is held between calls.
class CProfileAccess {
public:
    CProfileAccess() : m_settings(QSettings::NativeFormat, QSettings::UserScope, s_strMaker, s_strApp) {}
    QSettings& Settings() { return m_settings; }

private:
    QSettings m_settings;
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

// Writes one value and flushes it. A profile that exists but cannot be read is left alone: the
// write would replace it with only this one value and lose the rest.
bool WriteValue(const QString& strKey, const QVariant* pValue)
{
    if (!IsProfileSet())
        return false;
    CProfileAccess profile;
    QSettings& settings = profile.Settings();
    // Sections are parsed lazily; parse them all now so a damaged file shows before the write.
    (void)settings.allKeys();
    if (settings.status() == QSettings::AccessError)
        return false;
    const bool bDamaged = settings.status() == QSettings::FormatError;
    const CFileStamp before = bDamaged ? StampOf(settings.fileName()) : CFileStamp();
    if (pValue != nullptr)
        settings.setValue(strKey, *pValue);
    else
        settings.remove(strKey);
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    // A damaged file is rewritten from what could be read of it, but QSettings keeps reporting the
    // damage and would hide a failed write behind it: the write happened if the file was replaced.
    return bDamaged && settings.status() == QSettings::FormatError && !(StampOf(settings.fileName()) == before);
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
    CProfileAccess profile;
    return profile.Settings().fileName();
}

uint32_t GetProfileInt(const QString& strSection, const QString& strEntry, int nDefault)
{
    const auto nFallback = static_cast<uint32_t>(nDefault);
    if (!IsProfileSet())
        return nFallback;
    CProfileAccess profile;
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
#ifdef _WIN32
    // The registry stores a signed 32-bit QVariant as REG_DWORD with the same bits.
    const QVariant value(static_cast<qint32>(nValue));
#else
    // Text profile: the unsigned form, as the number is read back.
    const QVariant value(static_cast<quint32>(nValue));
#endif
    return WriteValue(Key(strSection, strEntry), &value);
}

QString GetProfileString(const QString& strSection, const QString& strEntry, const QString& strDefault)
{
    if (!IsProfileSet())
        return strDefault;
    CProfileAccess profile;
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
