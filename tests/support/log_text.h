// What tests read in the texts a run left (the message log, the error
// output).
#pragma once

#include <cstddef>
#include <string>

// How many times `part` stands in `text` (overlapping ones counted).
inline int times_in(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
