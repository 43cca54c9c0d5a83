#include "rap_reader.h"

#include <cstring>

namespace harrowgate {
namespace {

constexpr std::string_view kSignature("\0raP\x04\0\0\0", 8);

// Reads the whole file, keeping what lies above `keepDepth`: deeper classes are read for their
// names only, their bodies checked and let go, so that a config's many vehicles cost no memory.
class RapParser {
  public:
    RapParser(std::string_view bytes, std::size_t keepDepth, bool (*keepTop)(std::string_view))
        : bytes_(bytes), pos_(kSignature.size()), keepDepth_(keepDepth), keepTop_(keepTop) {
        strings_.reserve(64);
    }

    bool Root(ClassBody& root) {
        std::string_view name;
        if (!Token(name)) return false;
        root.name.assign(name);
        return Body(&root, 0) && Enums();
    }
    const std::string& error() const { return error_; }

  private:
    bool Fail(std::string error) {
        if (error_.empty()) error_ = std::move(error) + " at byte " + std::to_string(pos_);
        return false;
    }

    bool Byte(unsigned& value) {
        if (pos_ >= bytes_.size()) return Fail("the file ends early");
        value = static_cast<unsigned char>(bytes_[pos_++]);
        return true;
    }

    // Seven bits a byte, lowest first; a set top bit means another byte follows.
    bool Count(std::uint32_t& value) {
        value = 0;
        for (unsigned shift = 0; shift < 35; shift += 7) {
            unsigned byte = 0;
            if (!Byte(byte)) return false;
            value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return true;
        }
        return Fail("a count longer than five bytes");
    }

    bool Text(std::string_view& text) {
        const std::size_t end = bytes_.find('\0', pos_);
        if (end == std::string_view::npos) return Fail("a name without its end");
        text = bytes_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }

    // Each string is written once, where it first appears; later only its number.
    bool Token(std::string_view& text) {
        std::uint32_t index = 0;
        if (!Count(index)) return false;
        if (index < strings_.size()) {
            text = strings_[index];
            return true;
        }
        if (index > strings_.size()) return Fail("a string number beyond those read");
        if (!Text(text)) return false;
        strings_.push_back(text);
        return true;
    }

    // The caller says what was cut short.
    bool U32(std::uint32_t& value) {
        if (bytes_.size() - pos_ < 4) return false;
        value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i]))
                     << (8 * i);
        }
        pos_ += 4;
        return true;
    }

    bool Number(ClassValue* value, bool isFloat) {
        std::uint32_t raw = 0;
        if (!U32(raw)) return Fail("the file ends inside a number");
        if (value == nullptr) return true;
        if (isFloat) {
            float f = 0;
            std::memcpy(&f, &raw, sizeof f);
            value->kind = ClassValue::Kind::Float;
            value->number = f;
        } else {
            value->kind = ClassValue::Kind::Int;
            value->number = static_cast<std::int32_t>(raw);
        }
        return true;
    }

    bool String(ClassValue* value) {
        std::string_view text;
        if (!Token(text)) return false;
        if (value != nullptr) value->text.assign(text);
        return true;
    }

    // Every entry takes at least two bytes: a count beyond what is left is a lie.
    bool Entries(std::uint32_t& count) {
        if (!Count(count)) return false;
        if (count > (bytes_.size() - pos_) / 2 + 1) return Fail("more entries than bytes");
        return true;
    }

    bool Array(ClassValue* array, std::size_t depth) {
        if (depth >= kMaxRapDepth) return Fail("arrays nested too deeply");
        if (array != nullptr) array->kind = ClassValue::Kind::Array;
        std::uint32_t count = 0;
        if (!Entries(count)) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            unsigned type = 0;
            if (!Byte(type)) return false;
            ClassValue* element = array ? &array->elements.emplace_back() : nullptr;
            const bool read = type == 0   ? String(element)
                              : type == 1 ? Number(element, true)
                              : type == 2 ? Number(element, false)
                              : type == 3 ? Array(element, depth + 1)
                                          : Fail("an array element of unknown type");
            if (!read) return false;
        }
        return true;
    }

    // A value or an array, kept in `body` when there is one.
    bool Value(ClassBody* body, bool array) {
        unsigned subtype = 0;
        if (!array && !Byte(subtype)) return false;
        std::string_view name;
        if (!Token(name)) return false;
        ClassValue* value = nullptr;
        if (body != nullptr) {
            auto& kept = body->values.emplace_back();
            kept.first.assign(name);
            value = &kept.second;
        }
        if (array) return Array(value, 0);
        if (subtype == 0) return String(value);
        if (subtype == 1 || subtype == 2) return Number(value, subtype == 1);
        return Fail("a value of unknown type");
    }

    bool Body(ClassBody* body, std::size_t depth) {
        if (depth >= kMaxRapDepth) return Fail("classes nested too deeply");
        std::uint32_t count = 0;
        std::string_view base;
        if (!Text(base) || !Entries(count)) return false;
        if (body != nullptr) body->base.assign(base);
        for (std::uint32_t i = 0; i < count; ++i) {
            unsigned type = 0;
            if (!Byte(type)) return false;
            if (type == 0) {
                std::string_view name;
                if (!Token(name)) return false;
                ClassBody* inner = nullptr;
                if (body != nullptr && (depth > 0 || keepTop_ == nullptr || keepTop_(name))) {
                    inner = &body->classes.emplace_back();
                    inner->name.assign(name);
                }
                if (!Body(depth + 1 <= keepDepth_ ? inner : nullptr, depth + 1)) return false;
            } else if (type == 1 || type == 2) {
                if (!Value(body, type == 2)) return false;
            } else {
                return Fail("an entry of unknown type");
            }
        }
        return true;
    }

    // The constants of the text's enums close the file; none are needed, but they must be whole.
    bool Enums() {
        if (pos_ == bytes_.size()) return true;
        std::uint32_t count = 0;
        if (!U32(count)) return Fail("the file ends inside its list of constants");
        std::string_view name;
        std::uint32_t value = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!Text(name)) return false;
            if (!U32(value)) return Fail("the file ends inside a constant");
        }
        return true;
    }

    std::string_view bytes_;
    std::size_t pos_;
    std::size_t keepDepth_;
    bool (*keepTop_)(std::string_view);
    std::vector<std::string_view> strings_;
    std::string error_;
};

void AppendStrings(const ClassValue& value, std::vector<std::string>& out) {
    if (value.kind == ClassValue::Kind::String) out.push_back(value.text);
    for (const auto& element : value.elements) AppendStrings(element, out);
}

}  // namespace

bool IsBinarizedClassFile(std::string_view bytes) {
    return bytes.substr(0, 4) == kSignature.substr(0, 4);
}

RapTree ReadRap(std::string_view bytes, std::size_t keepDepth,
                bool (*keepTop)(std::string_view name)) {
    RapTree tree;
    if (bytes.substr(0, kSignature.size()) != kSignature) {
        // The same signature with 0 after it opens the later games' files, laid out otherwise.
        return {false, {}, "binarized (raP) in a layout other than this game's"};
    }
    RapParser parser(bytes, keepDepth, keepTop);
    if (!parser.Root(tree.root))
        return {false, {}, "binarized (raP) and damaged: " + parser.error()};
    return tree;
}

std::vector<std::string> StringsOf(const ClassValue& value) {
    std::vector<std::string> out;
    AppendStrings(value, out);
    return out;
}

}  // namespace harrowgate
