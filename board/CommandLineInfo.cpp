// The command line as the program understands it, and what is answered without a window.
#include "CommandLineInfo.h"

#include "Version.h"

#include <cstdio>
#include <string_view>

namespace {

// Turns the argument list into one shell command with its file, printer and screenshot names, and
// answers help, version and usage errors as text. ParseCommandLine chooses between two sets of
// rules: its own loop keeps the first mistake it meets, while ParseWindows passes over what it
// does not know. Both gather what they see in locals and hand it to Conclude, which makes the last
// checks and settles the command by precedence. GetAnswer reads that result, so parsing has to
// come before it; AnswerWithoutWindow prints the answer, or returns -1 when the command is not one
// that text alone can satisfy.
constexpr const char* USAGE_FORMS[] = {
    "[FILE]",
    "--print FILE | /p FILE",
    "--screenshot PNG",
    "--help | --version",
};

// On Windows, with the shell's "print to".
constexpr const char* WINDOWS_USAGE_FORMS[] = {
    "[FILE]",
    "--print FILE | /p FILE",
    "/pt FILE PRINTER [DRIVER PORT]",
    "--help | --version",
};

// A string_view has to be wrapped in std::string before it can be joined with +, hence the
// conversions below.
constexpr std::string_view APP_NAME = "12Pommlet";

// The name of a single- or double-dash option, or empty for anything else.
std::string_view OptionName(std::string_view strArg)
{
    // The double dash is tested first because it also starts with a single one: "--abc" and "-abc"
    // both give "abc", but in the other order the first would give "-abc".
    if (strArg.starts_with("--"))
        return strArg.substr(2);
    if (strArg.starts_with('-'))
        return strArg.substr(1);
    return {};
}

// The toolkit's option that strArg is, or nullptr.
const HOST_OPTION* FindHostOption(std::span<const HOST_OPTION> options, std::string_view strArg)
{
    const std::string_view strName = OptionName(strArg);
    // Plain words end here, and so do a bare "-" and "--", which have no name after the dashes.
    if (strName.empty())
        return nullptr;
    for (const HOST_OPTION& option : options) {
        // A joined option carries its value in the same argument, so a matching beginning is
        // enough: the name "abc" accepts "-abcdef". The other kinds need exactly "abc". The first
        // match in the table's order wins.
        const bool bMatch =
            option.nKind == HOST_OPTION_JOINED ? strName.starts_with(option.pszName) : strName == option.pszName;
        if (bMatch)
            return &option;
    }
    return nullptr;
}

// The form "--print=FILE" is not recognised here; both parsers test for it separately.
bool IsPrintOption(std::string_view strArg)
{
    return strArg == "--print" || strArg == "/p" || strArg == "-p";
}

std::string Quoted(std::string_view str)
{
    return "'" + std::string(str) + "'";
}

bool IsHelpOption(std::string_view strArg)
{
    return strArg == "--help" || strArg == "-h" || strArg == "-?" || strArg == "/?";
}

} // namespace

void CCommandLineInfo::ParseCommandLine(const std::vector<std::string>& args)
{
    if (m_nRules == RULES_WINDOWS) {
        ParseWindows(args);
        return;
    }
    bool bHelp = false;
    bool bVersion = false;
    bool bPrint = false;
    bool bOptionsEnded = false;
    bool bScreenshot = false;
    std::string strError;
    std::string strFile;
    std::string strScreenshot;

    // Only the first mistake is told.
    auto fail = [&](const std::string& strWhy) {
        if (strError.empty())
            strError = strWhy;
    };
    auto takeFile = [&](const std::string& strName) {
        // A second name is still stored after the mistake is recorded, which does no harm because
        // any mistake makes Conclude choose AppError.
        if (!strFile.empty())
            fail("only one file can be given, not both " + Quoted(strFile) + " and " + Quoted(strName));
        strFile = strName;
    };

    // Element 0 is the program's own name. An empty list is fine too, as the loop then does not
    // run.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& strArg = args[i];
        // Everything needing a value takes the next argument.
        auto value = [&](std::string& strValue, const char* pszWhat) {
            // The next argument is taken whatever it looks like, so "--print --help" prints a file
            // called "--help". Advancing i, the loop's own counter, keeps the value from being
            // parsed again as an argument.
            if (i + 1 < args.size()) {
                strValue = args[++i];
                return true;
            }
            fail(Quoted(strArg) + " needs " + pszWhat);
            return false;
        };

        // Under these rules a leading slash normally begins a path, so "/home/a" is a file, and
        // "/p" and "/?" have to be excluded by name to reach their branches below. "/pt" is not
        // excluded and counts as a file name. A lone "-" is a name as well.
        if (bOptionsEnded || strArg == "-" || (!strArg.starts_with('-') && !IsPrintOption(strArg) && strArg != "/?")) {
            takeFile(strArg);
        } else if (strArg == "--") {
            bOptionsEnded = true;
        } else if (IsHelpOption(strArg)) {
            bHelp = true;
        } else if (strArg == "--version") {
            bVersion = true;
        } else if (IsPrintOption(strArg)) {
            std::string strName;
            if (value(strName, "a file name")) {
                bPrint = true;
                takeFile(strName);
            }
        } else if (strArg.starts_with("--print=")) {
            // The prefix is 8 characters long: "--print=a.txt" leaves "a.txt". With nothing after
            // the sign the name is empty, and Conclude reports it if no other file was given.
            bPrint = true;
            takeFile(strArg.substr(8));
        } else if (strArg == "--screenshot") {
            // A missing value leaves this false, with the mistake already recorded by the lambda.
            bScreenshot = value(strScreenshot, "a file name");
        } else if (strArg.starts_with("--screenshot=")) {
            bScreenshot = true;
            strScreenshot = strArg.substr(13);
        } else if (const HOST_OPTION* pOption = FindHostOption(m_hostOptions.options, strArg)) {
            // Without its value the toolkit would quietly take the option for nothing.
            std::string strIgnored;
            // The value is read just to step over it; otherwise the loop would take it for the
            // file name.
            if (pOption->nKind == HOST_OPTION_VALUE)
                value(strIgnored, "a value");
        } else {
            fail("unknown option " + Quoted(strArg));
        }
    }

    // No printer can be named under these rules, so that argument is empty.
    Conclude(strError, bHelp, bVersion, bPrint ? FilePrint : FileNew, "--print", strFile, std::string(), bScreenshot,
             strScreenshot);
}

void CCommandLineInfo::ParseWindows(const std::vector<std::string>& args)
{
    bool bHelp = false;
    bool bVersion = false;
    bool bOptionsEnded = false;
    // The last of /p and /pt counts, as typed.
    ShellCommand nPrint = FileNew;
    std::string strPrintFlag;
    std::string strFile;
    std::string strPrinter;
    std::string strDriver;
    std::string strPort;

    // A name: the document, then after /pt the printer, its driver and its port; anything more is passed over.
    auto takeName = [&](const std::string& strName) {
        // What a name means depends on the flags met before it. "/pt a P D X" fills file, printer,
        // driver and port in turn, but in "a b /pt P" the name b comes before the flag and is
        // dropped, and P becomes the printer.
        if (strFile.empty())
            strFile = strName;
        else if (nPrint == FilePrintTo && strPrinter.empty())
            strPrinter = strName;
        else if (nPrint == FilePrintTo && strDriver.empty())
            strDriver = strName;
        else if (nPrint == FilePrintTo && strPort.empty())
            strPort = strName;
    };

    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& strArg = args[i];
        // Unlike in ParseCommandLine, a leading slash marks an option here, so a path such as
        // "/dir/a" is a name only after "--".
        if (bOptionsEnded || (!strArg.starts_with('-') && !strArg.starts_with('/'))) {
            takeName(strArg);
        } else if (strArg == "--") {
            bOptionsEnded = true;
        } else if (IsHelpOption(strArg)) {
            bHelp = true;
        } else if (strArg == "--version") {
            bVersion = true;
        } else if (IsPrintOption(strArg) || strArg.starts_with("--print=")) {
            // The flag does not claim the argument after it. The file arrives through takeName on
            // its own turn, so "/p a" and "a /p" mean the same.
            nPrint = FilePrint;
            // Kept for the messages in Conclude: "--print=a" is reported as "--print", while "/p"
            // and "-p" stay as typed.
            strPrintFlag = strArg.starts_with("--print") ? "--print" : strArg;
            if (strArg.starts_with("--print="))
                takeName(strArg.substr(8));
        } else if (strArg == "/pt" || strArg == "-pt") {
            nPrint = FilePrintTo;
            strPrintFlag = strArg;
        }
        // Any other flag is passed over (--screenshot too: the Windows program draws no screenshots).
    }

    // A later /p overrides /pt, and the names gathered for the printer must then not linger: "/pt
    // a P D X /p" ends as a plain print of a.
    m_strDriverName = nPrint == FilePrintTo ? strDriver : std::string();
    m_strPortName = nPrint == FilePrintTo ? strPort : std::string();
    Conclude(std::string(), bHelp, bVersion, nPrint, strPrintFlag, strFile, strPrinter, false, std::string());
}

// Shared end of both parsers. A mistake passed in strError takes precedence over those found here,
// since the first one is kept.
void CCommandLineInfo::Conclude(std::string strError, bool bHelp, bool bVersion, ShellCommand nPrint,
                                const std::string& strPrintFlag, const std::string& strFile,
                                const std::string& strPrinter, bool bScreenshot, const std::string& strScreenshot)
{
    // Only the first mistake is told.
    auto fail = [&](const std::string& strWhy) {
        if (strError.empty())
            strError = strWhy;
    };
    // Tested before the printer, so a bare "/pt" is told about the missing file first.
    if (nPrint != FileNew && strFile.empty())
        fail(Quoted(strPrintFlag) + " needs a file name");
    if (nPrint == FilePrintTo && strPrinter.empty())
        fail(Quoted(strPrintFlag) + " needs a printer's name after the file name");
    // An empty name would quietly start the game instead of drawing the window.
    if (bScreenshot && strScreenshot.empty())
        fail("'--screenshot' needs a file name");
    if (nPrint != FileNew && bScreenshot)
        fail(Quoted(strPrintFlag) + " and '--screenshot' cannot be used together");

    // The names are stored even when there is a mistake; callers have to go by m_nShellCommand.
    m_strFileName = strFile;
    m_strPrinterName = nPrint == FilePrintTo ? strPrinter : std::string();
    m_strScreenshot = strScreenshot;
    m_strError = strError;
    // The order is the precedence. A mistake beats help, so "/p /?" without a file is an error;
    // help beats version, and both beat printing or opening. A file name alone means FileOpen.
    if (!strError.empty())
        m_nShellCommand = AppError;
    else if (bHelp)
        m_nShellCommand = AppHelp;
    else if (bVersion)
        m_nShellCommand = AppVersion;
    else if (nPrint != FileNew)
        m_nShellCommand = nPrint;
    else if (!strFile.empty())
        m_nShellCommand = FileOpen;
    else
        m_nShellCommand = FileNew;
}

std::span<const char* const> CCommandLineInfo::GetUsageForms()
{
    return USAGE_FORMS;
}

std::string CCommandLineInfo::GetUsage() const
{
    std::string strUsage;
    const std::span<const char* const> forms =
        m_nRules == RULES_WINDOWS ? std::span<const char* const>(WINDOWS_USAGE_FORMS) : GetUsageForms();
    // The seven spaces are as wide as "Usage: ", which lines the forms up under each other.
    for (const char* pszForm : forms)
        strUsage += (strUsage.empty() ? "Usage: " : "       ") + std::string(APP_NAME) + " " + pszForm + "\n";
    // This text stops without a line end on purpose: the Windows branch closes the line, and the
    // other one continues the sentence with "; with no".
    strUsage += "\n"
                "Misere Nim against the computer on three stacks of 3, 4 and 5 Pommlets:\n"
                "whoever takes the last piece loses.\n"
                "\n"
                "  FILE                 open FILE as the game's document, as Ctrl+O does\n"
                "                       (its name is taken, nothing is read from it)\n"
                "  --print FILE, /p FILE\n"
                "                       open FILE and print the board's page on the default\n"
                "                       printer without the print dialog, then end";
    if (m_nRules == RULES_WINDOWS)
        strUsage += "\n"
                    "  /pt FILE PRINTER [DRIVER PORT]\n"
                    "                       open FILE and print the board's page on PRINTER\n"
                    "                       without the print dialog, then end\n";
    else
        strUsage += "; with no\n"
                    "                       printer installed the page goes to a new PDF file next\n"
                    "                       to FILE (FILE's name with .pdf, or -2.pdf, -3.pdf, ...\n"
                    "                       when that is taken)\n"
                    "  --screenshot PNG     draw the window as first shown into PNG, then end\n";
    strUsage += "  --help               show this help, then end\n"
                "  --version            show the version, then end\n"
                "  --                   end of options: what follows is a file name\n"
                "\n";
    if (m_nRules == RULES_WINDOWS)
        strUsage += "Other options starting with / or - are passed over, and so are the names\n"
                    "after the first (and after PRINTER, DRIVER and PORT with /pt).\n";
    if (m_hostOptions.pszUsageNote != nullptr)
        strUsage += std::string(m_hostOptions.pszUsageNote) + "\n";
    strUsage += "Exit status: 0 on success, 1 when a file cannot be opened or printed,\n"
                "2 for a command line that cannot be followed.\n";
    return strUsage;
}

std::string CCommandLineInfo::GetVersionText()
{
    return std::string(APP_NAME) + " " + VERSION_NUMBER + "\n" + VERSION_PRODUCT_NAME + " - " + VERSION_COMMENTS +
           "\n" + VERSION_LEGAL_COPYRIGHT + "\n";
}

// Gives the exit status with the text to print, or -1 with an empty text when there is nothing to
// answer. Both output parameters are set on each path.
int CCommandLineInfo::GetAnswer(std::string& strText, bool& bError) const
{
    bError = m_nShellCommand == AppError;
    switch (m_nShellCommand) {
    case AppHelp:
        strText = GetUsage();
        return EXIT_STATUS_SUCCESS;
    case AppVersion:
        strText = GetVersionText();
        return EXIT_STATUS_SUCCESS;
    case AppError:
        strText = std::string(APP_NAME) + ": " + m_strError + "\nTry '" + std::string(APP_NAME) +
                  " --help' for more information.\n";
        return EXIT_STATUS_USAGE;
    // These commands are for the caller to carry out, so they fall out of the switch to the -1
    // below.
    case FileNew:
    case FileOpen:
    case FilePrint:
    case FilePrintTo:
        break;
    }
    strText.clear();
    return -1;
}

int CCommandLineInfo::AnswerWithoutWindow() const
{
    std::string strText;
    bool bError = false;
    const int nStatus = GetAnswer(strText, bError);
    if (nStatus >= 0) {
        // Mistakes go to standard error, so that redirected output holds just the help or version
        // asked for.
        std::FILE* pStream = bError ? stderr : stdout;
        // Unlike puts, fputs adds no line end, so the texts have to bring their own.
        std::fputs(strText.c_str(), pStream);
        std::fflush(pStream);
    }
    return nStatus;
}
