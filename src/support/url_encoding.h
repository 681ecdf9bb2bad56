// Percent-encoding with the "URL host allowed" character set, used to build
// the mailto: links of the Support menu.
#pragma once

#include <string>

namespace calmora {

// True for the bytes the host-allowed set leaves as they are: ASCII letters,
// digits and  - . _ ~ ! $ & ' ( ) * + , ; = : [ ]
bool isHostAllowed(unsigned char byte);

// Replaces every byte outside the host-allowed set with "%" and two upper-case
// hexadecimal digits. The input is taken as UTF-8, so a non-ASCII character
// becomes one escape per byte of its encoding.
std::string percentEncodeHostAllowed(const std::string& utf8);

}  // namespace calmora
