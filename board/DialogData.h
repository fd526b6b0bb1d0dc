// The dialogs' data rules, shared by every front end: how an edit box's text becomes a number, the
// messages that refuse it, and the tallies' range.
#pragma once

#include <cstdint>
#include <string>

// The Results dialog takes tallies from 0 to this on OK.
constexpr uint32_t MAX_TALLY = 5000;

// The text of an edit box as an unsigned decimal of at most 32 bits (spaces around it allowed); false for
// anything else, an empty box included.
bool ParseUnsigned(const std::string& strText, uint32_t& nValue);

// A tally as the Results dialog's box shows it: unsigned decimal, no separators (4294967295, never -1).
std::string TallyText(uint32_t nTally);

// The messages of a refused exchange, shown with an exclamation mark.
std::string NotUnsignedText();                                  // "Please enter an unsigned integer."
std::string OutOfRangeText(uint32_t nMinVal, uint32_t nMaxVal); // "Please enter an integer between 0 and 5000."
