// The dialogs' data rules, shared by every front end.
#include "DialogData.h"

#include <limits>

// Turns the text of a dialog's edit box into a number and words the messages for refused input.
// ParseUnsigned checks only the digits and the 32-bit limit; it knows no narrower range, and
// OutOfRangeText names whatever limits it is given. nValue is written only on success.
bool ParseUnsigned(const std::string& strText, uint32_t& nValue)
{
    const auto isSpace = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; };
    size_t nBegin = 0;
    size_t nEnd = strText.size();
    while (nBegin < nEnd && isSpace(strText[nBegin]))
        ++nBegin;
    while (nEnd > nBegin && isSpace(strText[nEnd - 1]))
        --nEnd;
    if (nBegin == nEnd)
        return false;
    uint64_t n = 0;
    for (size_t i = nBegin; i < nEnd; ++i) {
        const char ch = strText[i];
        if (ch < '0' || ch > '9')
            return false;
        n = n * 10 + static_cast<uint64_t>(ch - '0');
        // Checked after each digit, so n is at most 4294967295 before the next multiplication and
        // cannot overflow 64 bits, however long the text.
        if (n > std::numeric_limits<uint32_t>::max())
            return false;
    }
    nValue = static_cast<uint32_t>(n);
    return true;
}

std::string TallyText(uint32_t nTally)
{
    return std::to_string(nTally);
}

std::string NotUnsignedText()
{
    return "Please enter an unsigned integer.";
}

std::string OutOfRangeText(uint32_t nMinVal, uint32_t nMaxVal)
{
    return "Please enter an integer between " + std::to_string(nMinVal) + " and " + std::to_string(nMaxVal) + ".";
}
