// The game's document files, the same in every front end.
#include "DocumentFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const char* const ACCESS_DENIED = "Access is denied.";
const char* const IS_FOLDER = "It is a folder, not a file.";
const char* const NOT_REGULAR = "It is not a regular file.";
const char* const NO_FOLDER = "The folder does not exist.";
const char* const NO_FILE = "The file does not exist.";
const char* const NAME_TOO_LONG = "The file name is too long.";
const char* const HOLDS_DATA =
    "The file already holds data. 12Pommlet saves an empty file and never writes over a file that is not empty.";

// The C run time's file calls, the same on every system.
#ifdef _WIN32
constexpr int OPEN_READ = _O_RDONLY | _O_BINARY | _O_NOINHERIT;
constexpr int OPEN_CREATE = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT;
constexpr int OPEN_EXISTING = _O_WRONLY | _O_APPEND | _O_BINARY | _O_NOINHERIT;

int OpenFile(const fs::path& path, int nFlags)
{
    return ::_wopen(path.c_str(), nFlags, _S_IREAD | _S_IWRITE);
}

int CloseFile(int fd)
{
    return ::_close(fd);
}

// Whether the open file is a regular file, and its size.
bool IsRegularFile(int fd, long long& nSize)
{
    struct _stat64 st {};
    if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG)
        return false;
    nSize = st.st_size;
    return true;
}
#else
// Never waiting: a pipe that took the file's place between the look and the open answers at once.
constexpr int OPEN_ALWAYS = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
constexpr int OPEN_READ = O_RDONLY | OPEN_ALWAYS;
constexpr int OPEN_CREATE = O_WRONLY | O_CREAT | O_EXCL | OPEN_ALWAYS;
constexpr int OPEN_EXISTING = O_WRONLY | O_APPEND | OPEN_ALWAYS;

int OpenFile(const fs::path& path, int nFlags)
{
    return ::open(path.c_str(), nFlags, 0666);
}

int CloseFile(int fd)
{
    return ::close(fd);
}

bool IsRegularFile(int fd, long long& nSize)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    nSize = st.st_size;
    return true;
}
#endif

// The system's own words for an error nobody foresaw, as a sentence.
std::string SystemText(int nError)
{
    std::string strText = std::generic_category().message(nError);
    if (!strText.empty() && strText.back() != '.')
        strText += '.';
    return strText;
}

// Why path could not be opened: nError is the open's error, or 0 when the open was refused because the
// path is no regular file.
std::string Reason(const fs::path& path, int nError, bool bWriting)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A folder on the way that the user may not enter hides whether the file is there at all.
    if (ec == std::errc::permission_denied)
        return ACCESS_DENIED;
    if (ec == std::errc::filename_too_long || nError == ENAMETOOLONG)
        return NAME_TOO_LONG;
    if (fs::is_directory(status))
        return IS_FOLDER;
    if (fs::exists(status) && !fs::is_regular_file(status))
        return NOT_REGULAR;
    if (!fs::exists(status)) {
        std::error_code ecFolder;
        const fs::path folder = fs::absolute(path, ecFolder).parent_path();
        if (!fs::is_directory(folder, ecFolder))
            return NO_FOLDER;
        if (!bWriting)
            return NO_FILE;
    }
    switch (nError) {
    case 0:
        return NOT_REGULAR;
    case EACCES:
    case EPERM:
        return ACCESS_DENIED;
    case EISDIR:
        return IS_FOLDER;
    default:
        return SystemText(nError);
    }
}

// Every byte of a UTF-8 text but the continuation bytes starts a character.
bool StartsCharacter(char ch)
{
    return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
}

size_t CountCharacters(const std::string& str)
{
    size_t nCount = 0;
    for (const char ch : str)
        nCount += StartsCharacter(ch) ? 1 : 0;
    return nCount;
}

// Where the character of the given number (from 0) begins; the text's end when it has fewer.
size_t CharacterOffset(const std::string& str, size_t nCharacter)
{
    size_t nSeen = 0;
    for (size_t i = 0; i < str.size(); ++i) {
        if (!StartsCharacter(str[i]))
            continue;
        if (nSeen == nCharacter)
            return i;
        ++nSeen;
    }
    return str.size();
}

} // namespace

fs::path PathFromUtf8(const std::string& strUtf8)
{
    return fs::path(std::u8string(strUtf8.begin(), strUtf8.end()));
}

std::string Utf8FromPath(const fs::path& path)
{
    const std::u8string strUtf8 = path.u8string();
    return std::string(strUtf8.begin(), strUtf8.end());
}

bool HoldsData(const fs::path& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status))
        return false;
    if (!fs::is_regular_file(status))
        return true;
    const std::uintmax_t nSize = fs::file_size(path, ec);
    return ec || nSize != 0;
}

void CDocumentName::SetPathName(const std::string& strPathName)
{
    m_strPathName = Utf8FromPath(FullPath(PathFromUtf8(strPathName)));
}

std::string CDocumentName::GetSaveTarget() const
{
    if (m_strPathName.empty() || HoldsData(PathFromUtf8(m_strPathName)))
        return {};
    return m_strPathName;
}

std::string CDocumentName::GetProposedName(const std::string& strDefault) const
{
    if (m_strPathName.empty())
        return strDefault;
    return Utf8FromPath(PathFromUtf8(m_strPathName).parent_path() / PathFromUtf8(strDefault));
}

CDocumentFile::~CDocumentFile()
{
    if (m_fd >= 0)
        CloseFile(m_fd);
}

bool CDocumentFile::Fail(const fs::path& path, int nError, bool bWriting)
{
    m_strReason = Reason(path, nError, bWriting);
    return false;
}

bool CDocumentFile::Begin(const fs::path& path, bool bWriting)
{
    Close();
    m_strReason.clear();
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return Fail(path, 0, bWriting);
    return true;
}

bool CDocumentFile::OpenForReading(const fs::path& path)
{
    if (!Begin(path, false))
        return false;
    const int fd = OpenFile(path, OPEN_READ);
    if (fd < 0)
        return Fail(path, errno, false);
    long long nSize = 0;
    if (!IsRegularFile(fd, nSize)) {
        CloseFile(fd);
        return Fail(path, 0, false);
    }
    m_fd = fd;
    return true;
}

bool CDocumentFile::OpenForSaving(const fs::path& path)
{
    if (!Begin(path, true))
        return false;
    // Create the file, never replacing one that appeared meanwhile.
    int fd = OpenFile(path, OPEN_CREATE);
    if (fd < 0 && errno == EEXIST) {
        // An existing file is opened without truncating it, and used only while it is empty.
        fd = OpenFile(path, OPEN_EXISTING);
        long long nSize = 0;
        if (fd >= 0 && !IsRegularFile(fd, nSize)) {
            CloseFile(fd);
            return Fail(path, 0, true);
        }
        if (fd >= 0 && nSize != 0) {
            CloseFile(fd);
            m_strReason = HOLDS_DATA;
            return false;
        }
    }
    if (fd < 0)
        return Fail(path, errno, true);
    m_fd = fd;
    return true;
}

bool CDocumentFile::Close()
{
    if (m_fd < 0)
        return true;
    const int fd = Detach();
    if (CloseFile(fd) == 0)
        return true;
    m_strReason = SystemText(errno);
    return false;
}

int CDocumentFile::Detach()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

fs::path FullPath(const fs::path& path)
{
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    return (ec ? path : full).lexically_normal();
}

std::string ShownFileName(const fs::path& path)
{
    std::string strName = Utf8FromPath(FullPath(path));

    const size_t nCharacters = CountCharacters(strName);
    if (nCharacters <= MAX_SHOWN_NAME)
        return strName;
    // A third from the beginning (the place), the rest from the end (the file's own name).
    const size_t nHead = (MAX_SHOWN_NAME - 1) / 3;
    const size_t nTail = MAX_SHOWN_NAME - 1 - nHead;
    const size_t nHeadEnd = CharacterOffset(strName, nHead);
    const size_t nTailBegin = CharacterOffset(strName, nCharacters - nTail);
    return strName.substr(0, nHeadEnd) + "\u2026" + strName.substr(nTailBegin);
}

std::string CannotOpenText(const fs::path& path, const std::string& strReason)
{
    return "Cannot open \"" + ShownFileName(path) + "\".\n" + strReason;
}

std::string CannotSaveText(const fs::path& path, const std::string& strReason)
{
    return "Cannot save \"" + ShownFileName(path) + "\".\n" + strReason;
}
