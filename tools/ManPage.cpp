// Writes the manual page: its template (the version record already filled in) with the synopsis made from
// the forms of the command line that --help shows, so the two never differ. Run by the build.
#include "CommandLineInfo.h"

#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The template's line that the synopsis takes the place of.
const std::string SYNOPSIS_MARK = ".\\\" The synopsis: the forms of --help's usage, written in by the build.";

// A word as the manual page writes it: '-' as a hyphen-minus, not a hyphen.
std::string Escaped(const std::string& strWord)
{
    std::string str;
    for (const char ch : strWord)
        str += ch == '-' ? std::string("\\-") : std::string(1, ch);
    return str;
}

// A placeholder, such as FILE or PNG: the reader puts something of theirs in its place.
bool IsPlaceholder(const std::string& strWord)
{
    for (const char ch : strWord)
        if (!std::isupper(static_cast<unsigned char>(ch)) && !std::isdigit(static_cast<unsigned char>(ch)))
            return false;
    return !strWord.empty();
}

// One word of a form: placeholders in italics, what is typed as it stands in bold, brackets and bars plain.
std::string WordLine(const std::string& strWord)
{
    if (strWord == "|")
        return "|";
    if (strWord.size() > 2 && strWord.front() == '[' && strWord.back() == ']') {
        const std::string strInner = strWord.substr(1, strWord.size() - 2);
        return (IsPlaceholder(strInner) ? ".RI [ " : ".RB [ ") + Escaped(strInner) + " ]";
    }
    return (IsPlaceholder(strWord) ? ".I " : ".B ") + Escaped(strWord);
}

std::string Synopsis()
{
    std::string strRoff;
    for (const char* pszForm : CCommandLineInfo::GetUsageForms()) {
        strRoff += ".SY 12Pommlet\n";
        std::istringstream words(pszForm);
        for (std::string strWord; words >> strWord;)
            strRoff += WordLine(strWord) + "\n";
        strRoff += ".YS\n";
    }
    return strRoff;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " TEMPLATE MANUAL_PAGE\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::string strPage;
    bool bMarked = false;
    for (std::string strLine; std::getline(in, strLine);) {
        if (strLine == SYNOPSIS_MARK) {
            strPage += Synopsis();
            bMarked = true;
        } else {
            strPage += strLine + "\n";
        }
    }
    if (!in.eof() || !bMarked) {
        std::cerr << argv[1] << ": cannot be read, or has no line \"" << SYNOPSIS_MARK << "\"\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::trunc);
    out << strPage;
    out.close();
    if (!out) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
