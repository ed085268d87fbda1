/*
 * Parses JSON in one forward pass by recursive descent, with a cursor that moves through the bytes
 * and no separate token list. Value looks at the next character and picks the method for that
 * kind, and Object and Array call Value again for what they hold. Whatever the reader will not
 * handle throws GiveUp from any depth, which Read turns into an empty result, so a half-built tree
 * never gets out.
 */
#include "engine/content/ContentJsonReader.h"

#include <charconv>
#include <string>
#include <utility>

namespace Engine::ContentJsonReader {
namespace {

// Deeper nesting is left to the library, whose parser keeps its own stack.
constexpr int kMaxDepth = 256;

// Thrown to give up; caught in Read only.
struct GiveUp {};

// Good for one document, as the cursor is never set back. It only points into the bytes, but the
// finished tree holds copies and does not need them.
class Reader {
public:
    Reader(const char* begin, const char* end) : at_(begin), end_(end) {}

    Json Document() {
        Json value = Value(0);
        SkipSpace();
        // Anything but white space after the value makes the whole document fail.
        if (at_ != end_) throw GiveUp{};
        return value;
    }

private:
    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }
    // Returns the next character that is not white space without stepping over it; callers move
    // the cursor themselves.
    char Next() {
        SkipSpace();
        if (at_ == end_) throw GiveUp{};
        return *at_;
    }
    void Expect(std::string_view word) {
        if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            throw GiveUp{};
        at_ += word.size();
    }

    // The depth counts the containers around the value: the document starts at 0 and its outermost
    // object is 1, so 256 levels are read and the 257th gives up.
    Json Value(int depth) {
        switch (Next()) {
        case '{':
            return Object(depth + 1);
        case '[':
            return Array(depth + 1);
        case '"':
            return Json(String());
        case 't':
            Expect("true");
            return Json(true);
        case 'f':
            Expect("false");
            return Json(false);
        case 'n':
            Expect("null");
            return Json(nullptr);
        default:
            // Also takes characters that start no value at all; Number finds no digit there and
            // gives up.
            return Number();
        }
    }

    Json Object(int depth) {
        if (depth > kMaxDepth) throw GiveUp{};
        ++at_; // '{'
        Json value(Json::value_t::object);
        auto& members = value.get_ref<Json::object_t&>();
        if (Next() == '}') {
            ++at_;
            return value;
        }
        for (;;) {
            // Checked again after each comma, so a trailing comma as in {"a":1,} gives up here.
            if (Next() != '"') throw GiveUp{};
            std::string key = String();
            if (Next() != ':') throw GiveUp{};
            ++at_;
            // Assigning over an earlier entry is what makes the last of a repeated key win.
            members.insert_or_assign(std::move(key), Value(depth));
            const char c = Next();
            ++at_;
            if (c == '}') return value;
            if (c != ',') throw GiveUp{};
        }
    }

    Json Array(int depth) {
        if (depth > kMaxDepth) throw GiveUp{};
        ++at_; // '['
        Json value(Json::value_t::array);
        auto& elements = value.get_ref<Json::array_t&>();
        if (Next() == ']') {
            ++at_;
            return value;
        }
        for (;;) {
            // After a trailing comma, as in [1,], Value meets the bracket and gives up through
            // Number.
            elements.push_back(Value(depth));
            const char c = Next();
            ++at_;
            if (c == ']') return value;
            if (c != ',') throw GiveUp{};
        }
    }

    // Steps over characters that stand for themselves in a text; gives up at the end of the file.
    void SkipPlainText() {
        // The casts matter where char is signed, since bytes from 0x80 up would then compare as
        // negative.
        while (at_ != end_ && *at_ != '"' && *at_ != '\\' && static_cast<unsigned char>(*at_) >= 0x20 &&
               static_cast<unsigned char>(*at_) < 0x80)
            ++at_;
        if (at_ == end_) throw GiveUp{};
    }

    // Copies whole runs of plain text and handles only the escapes one by one: for a\tb it takes
    // "a", adds a tab, then takes "b". SkipPlainText never stops at the end of the bytes, so
    // reading the cursor after it is in range.
    std::string String() {
        ++at_; // '"'
        const char* start = at_;
        SkipPlainText();
        std::string text(start, at_);
        for (;;) {
            const unsigned char c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                return text;
            }
            if (c != '\\') throw GiveUp{}; // a control character or a byte outside ASCII
            if (++at_ == end_) throw GiveUp{};
            switch (*at_++) {
            case '"':
                text += '"';
                break;
            case '\\':
                text += '\\';
                break;
            case '/':
                text += '/';
                break;
            case 'b':
                text += '\b';
                break;
            case 'f':
                text += '\f';
                break;
            case 'n':
                text += '\n';
                break;
            case 'r':
                text += '\r';
                break;
            case 't':
                text += '\t';
                break;
            default:
                throw GiveUp{}; // \u and anything invalid
            }
            start = at_;
            SkipPlainText();
            text.append(start, at_);
        }
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, as the library reads it: an integer is unsigned without
    // a sign and signed with one; anything with a fraction or an exponent is a float.
    Json Number() {
        const char* start = at_;
        auto digits = [this] {
            const char* first = at_;
            while (at_ != end_ && *at_ >= '0' && *at_ <= '9')
                ++at_;
            return at_ - first;
        };
        const bool negative = at_ != end_ && *at_ == '-';
        if (negative) ++at_;
        const char* integral = at_;
        const auto whole = digits();
        // Refuses a lone minus sign and leading zeros: "0" has one digit and passes, "01" has two
        // and gives up.
        if (whole == 0 || (whole > 1 && *integral == '0')) throw GiveUp{};
        bool isFloat = false;
        if (at_ != end_ && *at_ == '.') {
            ++at_;
            if (digits() == 0) throw GiveUp{};
            isFloat = true;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (digits() == 0) throw GiveUp{};
            isFloat = true;
        }
        if (isFloat) {
            double number = 0;
            const auto [end, error] = std::from_chars(start, at_, number);
            // A value out of range, such as 1e999, reports an error here.
            if (error != std::errc() || end != at_) throw GiveUp{};
            return Json(number);
        }
        if (negative) {
            std::int64_t number = 0;
            const auto [end, error] = std::from_chars(start, at_, number);
            if (error != std::errc() || end != at_) throw GiveUp{};
            return Json(number);
        }
        // Holds up to 18446744073709551615; one more overflows and gives up.
        std::uint64_t number = 0;
        const auto [end, error] = std::from_chars(start, at_, number);
        if (error != std::errc() || end != at_) throw GiveUp{};
        return Json(number);
    }

    const char* at_;
    const char* end_;
};

} // namespace

std::optional<Json> Read(std::span<const std::uint8_t> bytes) {
    const char* begin = reinterpret_cast<const char*>(bytes.data());
    try {
        return Reader(begin, begin + bytes.size()).Document();
    } catch (const GiveUp&) {
        return std::nullopt;
    }
}

} // namespace Engine::ContentJsonReader
