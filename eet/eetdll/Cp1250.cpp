/*
 * Converts between Windows-1250 bytes and UTF-8 through the shared table of the code page's upper
 * 128 characters. Bytes below 0x80 pass through unchanged in both directions. The reverse
 * direction decodes each UTF-8 sequence to a code point and searches the table for it.
 */
#include "eet/eetdll/Cp1250.h"

#include "core/Cp1250Table.h"

#include <cstdint>

namespace eetdll {

namespace {

// A code point becomes one, two or three bytes by range; for example, 0xE1 gives 0xC0|3 = C3 and
// 0x80|0x21 = A1.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char toCp1250(char32_t c) {
    if (c < 0x80)
        return static_cast<char>(c);
    // This is a linear search, where table position i stands for byte 0x80 + i.
    for (int i = 0; i < 128; ++i) {
        if (cp1250::kHighHalf[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

std::string utf8FromCp1250(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        appendUtf8(out, b < 0x80 ? char32_t(b) : char32_t(cp1250::kHighHalf[b - 0x80]));
    }
    return out;
}

std::string cp1250FromUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
        } else {
            // A stray continuation byte or an invalid lead byte becomes one '?', and only that
            // byte is skipped.
            out += '?';
            ++i;
            continue;
        }
        // Fewer than extra bytes remain, as when lead byte E2 sits at the last or second-to-last
        // index; the rest of the text is dropped.
        if (i + extra >= text.size() && extra > 0) { // cut off at the end
            out += '?';
            break;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (cont & 0x3F);
        }
        // Advancing by only one byte lets a lead byte inside the broken sequence start its own
        // sequence.
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        out += toCp1250(c);
        i += extra + 1;
    }
    return out;
}

} // namespace eetdll
