// The game's document files, the same in every front end. The document holds nothing, so its file only
// lends its name: only a regular file is a document, a new file never replaces one, a file that holds data
// is never written over, and whatever goes wrong is told in the user's words.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// A path from UTF-8 and back, alike on every system (on Windows a plain std::string path would be read in
// the system's code page).
std::filesystem::path PathFromUtf8(const std::string& strUtf8);
std::string Utf8FromPath(const std::filesystem::path& path);

// The path made absolute (from the current folder) and clean ("a/./b/../c" is "a/c"), with the system's
// separators: a file's name as the program keeps and shows it.
std::filesystem::path FullPath(const std::filesystem::path& path);

// True when path names something other than an empty regular file: saving over it would lose what it holds.
bool HoldsData(const std::filesystem::path& path);

// The document's file name, kept alike by every front end: a new document has none, so its first save asks
// for one; an open or a save makes that file's full name the document's.
class CDocumentName {
public:
    // The new-document command (Ctrl+N, and the start without a file): the document has no name.
    void OnNewDocument() { m_strPathName.clear(); }
    // The file just opened or saved (UTF-8), kept as its full name (FullPath).
    void SetPathName(const std::string& strPathName);
    // UTF-8; empty for a new document.
    const std::string& GetPathName() const { return m_strPathName; }
    // Where Ctrl+S saves without asking: the document's file. Empty when the save must ask for a name first:
    // the document has none, or its file holds data (HoldsData).
    std::string GetSaveTarget() const;
    // The name the Save As dialog proposes: strDefault ("Untitled"), in the folder of the document's file
    // when it has one.
    std::string GetProposedName(const std::string& strDefault) const;

private:
    std::string m_strPathName;
};

// The document's file while it is open. Nothing is read or written here: the front end may hand the open
// file to its own archive, or just let it close.
class CDocumentFile {
public:
    CDocumentFile() = default;
    ~CDocumentFile();
    CDocumentFile(const CDocumentFile&) = delete;
    CDocumentFile& operator=(const CDocumentFile&) = delete;

    // Opens a regular file for reading (Ctrl+O). A folder, a pipe or a device is refused without being
    // opened: opening one could wait for ever or set the device going. false with GetReason on failure.
    bool OpenForReading(const std::filesystem::path& path);
    // Opens a file to save the empty document in (Ctrl+S): creates it, never replacing a file that appears
    // meanwhile, or takes an existing regular file without truncating it, as long as it is empty. false with
    // GetReason on failure; nothing is then created or changed.
    bool OpenForSaving(const std::filesystem::path& path);
    // Closes the file; false with GetReason when the system could not keep what was written.
    bool Close();
    bool IsOpen() const { return m_fd >= 0; }
    // Hands the open file over as a C run-time file descriptor (POSIX, or the Windows CRT's): the caller
    // closes it. -1 when none is open.
    int Detach();

    // Why the last open or close failed, in the user's words ("Access is denied."); empty after a success.
    const std::string& GetReason() const { return m_strReason; }

private:
    // Closes what was open and refuses, without opening it, what is there but is no regular file.
    bool Begin(const std::filesystem::path& path, bool bWriting);
    bool Fail(const std::filesystem::path& path, int nError, bool bWriting);

    int m_fd = -1;
    std::string m_strReason;
};

// A shown file name is at most this many characters; a longer one is shortened in its middle.
constexpr size_t MAX_SHOWN_NAME = 80;

// The name as the user is shown it: absolute, with the system's separators, and no longer than
// MAX_SHOWN_NAME characters, keeping its beginning and its end around a "…".
std::string ShownFileName(const std::filesystem::path& path);
// "Cannot open "NAME".\nREASON" and "Cannot save "NAME".\nREASON", with the shown name.
std::string CannotOpenText(const std::filesystem::path& path, const std::string& strReason);
std::string CannotSaveText(const std::filesystem::path& path, const std::string& strReason);
