#pragma once
// UTF-8 read a character at a time, for the hot paths that skip Qt's
// general decoder on plain text.

namespace srv::utf8 {

// One UTF-8 character: its length in bytes, 0 when the bytes are no valid
// character of the Basic Multilingual Plane (the caller falls back then).
inline int decodeBmp(const unsigned char *s, long n, char32_t &out)
{
    const unsigned char c = s[0];
    if (c < 0x80) {
        out = c;
        return 1;
    }
    if (c >= 0xC2 && c < 0xE0 && n >= 2 && (s[1] & 0xC0) == 0x80) {
        out = char32_t((c & 0x1F) << 6 | (s[1] & 0x3F));
        return 2;
    }
    if (c >= 0xE0 && c < 0xF0 && n >= 3 && (s[1] & 0xC0) == 0x80 && (s[2] & 0xC0) == 0x80) {
        out = char32_t((c & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F));
        if (out < 0x800 || (out >= 0xD800 && out < 0xE000))
            return 0;
        return 3;
    }
    return 0;
}

} // namespace srv::utf8
