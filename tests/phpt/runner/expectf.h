// expectf.h: matching output against an --EXPECTF-- pattern.
//
// The pattern is literal text with these placeholders:
//   %s  one or more characters other than a line end    %S  zero or more
//   %a  one or more characters, line ends included      %A  zero or more
//   %w  zero or more white-space characters
//   %i  a signed integer     %d  an unsigned integer    %x  hexadecimal digits
//   %f  a floating-point number                         %c  one character
//   %e  the directory separator
//   %r...%r  a regular expression (ECMAScript; '.' takes no line end)
// Any other '%' is literal.
#pragma once

#include <string>

// True when all of text matches all of pattern. Throws std::regex_error
// for a %r...%r part that is not a valid expression.
bool expectf_match(const std::string &pattern, const std::string &text);
