/*
 * Converts both ways between byte vectors and hex text, so that encoded data can be stated and
 * compared as readable literals. Parsing takes either letter case and skips spaces; formatting
 * gives upper case with single spaces, so text compared with its output must have that form.
 */
#pragma once
// Byte strings written as hexadecimal text ("92 02 FF"), as the expected bytes of the tests read.
#include <cstdint>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace TestHex {

inline std::vector<uint8_t> Bytes(std::string_view text) {
    std::vector<uint8_t> out;
    int high = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c == ' ')
            continue;
        else
            throw std::invalid_argument("not a hex digit");
        // Digits pair up across spaces, so "9 2" gives the byte 92 too; -1 means no first digit is
        // waiting.
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    if (high >= 0) throw std::invalid_argument("odd number of hex digits");
    return out;
}

inline std::string Text(std::span<const uint8_t> bytes) {
    std::string out;
    // Holds a space, two digits and the terminating null.
    char buf[4];
    for (uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", b);
        out += buf;
    }
    return out;
}

} // namespace TestHex
