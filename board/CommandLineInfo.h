// The command line as the program understands it: what to do at start, with which file, and what is
// answered without a window (the usage, the version, a mistake) with which exit status.
#pragma once

#include <span>
#include <string>
#include <vector>

// The program's exit statuses.
constexpr int EXIT_STATUS_SUCCESS = 0;
constexpr int EXIT_STATUS_FAILURE = 1; // a file cannot be opened or printed, or the program cannot start
constexpr int EXIT_STATUS_USAGE = 2;   // a command line that cannot be followed

// An option of the toolkit under the program, which the toolkit reads from the same command line and
// the program passes over. It is written with one or two dashes.
enum HOST_OPTION_KIND {
    HOST_OPTION_FLAG,   // -name alone
    HOST_OPTION_VALUE,  // -name VALUE: the next argument is its value, and a missing one is a mistake
    HOST_OPTION_JOINED, // -name=VALUE in one argument: pszName ends in '='
};

struct HOST_OPTION {
    const char* pszName; // without its dashes
    HOST_OPTION_KIND nKind;
};

// A front end's toolkit options and the line the usage says about them (nullptr: none).
struct HOST_OPTIONS {
    std::span<const HOST_OPTION> options;
    const char* pszUsageNote;
};

// How the arguments are read.
enum COMMAND_LINE_RULES {
    // Options begin with a dash (/p and /? too); one file name; an option not known is a mistake.
    RULES_UNIX,
    // As the Windows framework reads a command line for a program without file types of its own: a flag
    // begins with '/' or '-', and one the program does not know is passed over; the first name is the
    // document and later ones are passed over, but for the printer, driver and port after /pt. The
    // program's own long options (--help, --version, --print, --) are kept; it draws no screenshots, so
    // --screenshot is passed over as any other flag.
    RULES_WINDOWS,
};

class CCommandLineInfo {
public:
    enum ShellCommand {
        FileNew,     // no file: a new, untitled document
        FileOpen,    // a file name: opened as by Ctrl+O
        FilePrint,   // --print FILE or /p FILE: printed without the dialog, then the program ends
        FilePrintTo, // /pt FILE PRINTER [DRIVER PORT] (Windows): printed on the printer named, then the end
        AppHelp,     // --help: the usage, then the program ends
        AppVersion,  // --version
        AppError,    // a command line that cannot be followed; m_strError says why
    };

    // A front end without toolkit options of its own.
    CCommandLineInfo() = default;
    // hostOptions must outlive the object (a table of constants).
    explicit CCommandLineInfo(const HOST_OPTIONS& hostOptions) : m_hostOptions(hostOptions) {}
    // A front end without toolkit options that reads its arguments by the rules given.
    explicit CCommandLineInfo(COMMAND_LINE_RULES nRules) : m_nRules(nRules) {}

    // Reads the arguments that follow the program's name (args[0]), each in UTF-8. The toolkit's options
    // are passed over: the toolkit takes them itself.
    void ParseCommandLine(const std::vector<std::string>& args);

    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
    // FilePrintTo's printer, and the driver and port that the shell gives after it (empty when not given).
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;
    // --screenshot PNG: draw the window as first shown into PNG and end.
    std::string m_strScreenshot;
    std::string m_strError;

    // The ways to call the program, after its name, as the usage and the manual page show them: options as
    // typed, placeholders in capitals, optional parts in brackets, '|' between alternatives.
    static std::span<const char* const> GetUsageForms();
    // --help's text, with the front end's note on its toolkit's options.
    std::string GetUsage() const;
    // --version's text: the version and the version record's names and copyright line.
    static std::string GetVersionText();

    // Help, version and errors need no window. The text to show (an error with the hint to --help) and
    // whether it is an error, which goes to standard error; the exit status, or -1 for a command that needs
    // the program to start (the text is then empty).
    int GetAnswer(std::string& strText, bool& bError) const;
    // GetAnswer written to standard output or standard error; returns its exit status.
    int AnswerWithoutWindow() const;

private:
    void ParseWindows(const std::vector<std::string>& args);
    // What both parsers found, checked and turned into the command: strError is the first mistake seen
    // while reading; nPrint is FilePrint, FilePrintTo or FileNew for none, asked for by strPrintFlag.
    void Conclude(std::string strError, bool bHelp, bool bVersion, ShellCommand nPrint, const std::string& strPrintFlag,
                  const std::string& strFile, const std::string& strPrinter, bool bScreenshot,
                  const std::string& strScreenshot);

    HOST_OPTIONS m_hostOptions{{}, nullptr};
    COMMAND_LINE_RULES m_nRules = RULES_UNIX;
};
