// Whether a file meant to be Latin-1 slipped in UTF-8 (an editor that saved
// it so): the data checks read every text file through it.
#pragma once

#include <cstddef>
#include <cstdint>

// True when the bytes hold a well-formed multi-byte UTF-8 sequence (2 to 4
// bytes, no overlong forms, nothing past U+10FFFF). A Latin-1 letter such as
// 0xE4 followed by plain text never forms one.
inline bool has_utf8_sequence(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        const uint8_t c = p[i];
        size_t len;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
        else continue;
        if (size - i < len) continue;
        bool whole = true;
        for (size_t k = 1; k < len && whole; ++k) {
            whole = (p[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (!whole) continue;
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) continue;
        return true;
    }
    return false;
}
