/*
 * Turns general error codes and type codes into short phrases, and builds the loosely typed Value
 * that error records carry. Each Value factory sets the type label and the payload together.
 * text(), isTrue() and isNil() look only at which variant alternative the payload holds: none,
 * bool, long long, double or string. type_ is only a label, so empty() can reuse a numeric factory
 * and then relabel the result. typeName() prefers an object's class name over the label.
 */
#include "diag/errorrecord.h"

#include "base/conventions.h"

#include <utility>

namespace norq::diag {

// Codes with no named constant are matched by their bare number. A code with no case, such as 9 or
// 10, falls through to "Unknown error".
std::string ErrString(unsigned genCode) {
    switch (genCode) {
    case gencodes::None:
        return "No error";
    case gencodes::Arg:
        return "Argument error";
    case gencodes::Bound:
        return "Bound error";
    case 3:
        return "String overflow";
    case gencodes::NumOverflow:
        return "Numeric overflow";
    case gencodes::ZeroDiv:
        return "Zero divisor";
    case 6:
        return "Numeric error";
    case 7:
        return "Syntax error";
    case 8:
        return "Operation too complex";
    case 11:
        return "Memory low";
    case gencodes::NoFunc:
        return "Undefined function";
    case gencodes::NoMethod:
        return "No exported method";
    case gencodes::NoVar:
        return "Variable does not exist";
    case 15:
        return "Alias does not exist";
    case 16:
        return "No exported variable";
    case gencodes::Create:
        return "Create error";
    case gencodes::Open:
        return "Open error";
    case 22:
        return "Close error";
    case gencodes::Read:
        return "Read error";
    case gencodes::Write:
        return "Write error";
    case 25:
        return "Print error";
    case gencodes::WrongClass:
        return "Wrong class";
    case gencodes::Unsupported:
        return "Operation not supported";
    case gencodes::Limit:
        return "Limit exceeded";
    case 32:
        return "Corruption detected";
    case gencodes::DataType:
        return "Data type error";
    case 34:
        return "Data width error";
    case 37:
        return "Shared error";
    case 38:
        return "Lock required";
    case 39:
        return "Write not allowed";
    case 41:
        return "Lock error";
    case gencodes::Exception:
        return "Processor exception";
    default:
        return "Unknown error";
    }
}

// Type code 4 has no constant, and any code above 19 has no case; both give "UNKNOWN".
std::string TypeString(TypeCode type) {
    switch (type) {
    case types::Nil:
        return "NIL";
    case types::LongInt:
        return "LONGINT";
    case types::Date:
        return "DATE";
    case types::Float:
        return "FLOAT";
    case types::Array:
        return "ARRAY";
    case types::Object:
        return "OBJECT";
    case types::String:
        return "STRING";
    case types::Logic:
        return "LOGIC";
    case types::CodeBlock:
        return "CODEBLOCK";
    case types::Symbol:
        return "SYMBOL";
    case types::Byte:
        return "BYTE";
    case types::ShortInt:
        return "SHORTINT";
    case types::Word:
        return "WORD";
    case types::DWord:
        return "DWORD";
    case types::Real4:
        return "REAL4";
    case types::Real8:
        return "REAL8";
    case types::Psz:
        return "PSZ";
    case types::Ptr:
        return "PTR";
    case types::Usual:
        return "USUAL";
    default:
        return "UNKNOWN";
    }
}

// Each factory starts from a default Value, which is labelled Nil and holds no payload, and then
// sets both the label and the payload.
Value Value::logic(bool b) {
    Value v;
    v.type_ = types::Logic;
    v.data_ = b;
    return v;
}

Value Value::number(long long n) {
    Value v;
    v.type_ = types::LongInt;
    v.data_ = n;
    return v;
}

Value Value::real(double d) {
    Value v;
    v.type_ = types::Float;
    v.data_ = d;
    return v;
}

// The type argument lets a string payload be labelled Symbol, Psz or Object instead of String.
Value Value::string(std::string s, TypeCode type) {
    Value v;
    v.type_ = type;
    v.data_ = std::move(s);
    return v;
}

// The text becomes the string payload under the label Object, and the class name is kept apart so
// that typeName() reports it.
Value Value::object(std::string className, std::string text) {
    Value v = string(std::move(text), types::Object);
    v.className_ = std::move(className);
    return v;
}

// A string labelled Symbol with no class name gives "SYMBOL"; an object gives its class name even
// when the text is empty.
std::string Value::typeName() const {
    return className_.empty() ? TypeString(type_) : className_;
}

// The numeric cases relabel after building, so the payload stays long long or double. For example,
// empty(types::Word) holds long long 0 and type() returns 13. Date, Array, Object, CodeBlock, Ptr,
// Usual, Nil and unknown codes hold no payload, so isNil() is true for them.
Value Value::empty(TypeCode type) {
    switch (type) {
    case types::LongInt:
    case types::Byte:
    case types::ShortInt:
    case types::Word:
    case types::DWord: {
        Value v = number(0);
        v.type_ = type;
        return v;
    }
    case types::Float:
    case types::Real4:
    case types::Real8: {
        Value v = real(0.0);
        v.type_ = type;
        return v;
    }
    case types::String:
    case types::Symbol:
    case types::Psz:
        return string({}, type);
    case types::Logic:
        return logic(false);
    default: {
        Value v;
        v.type_ = type;
        return v;
    }
    }
}

// Only a bool payload can count as true; a nonzero number or a non-empty string gives false.
bool Value::isTrue() const {
    const bool* b = std::get_if<bool>(&data_);
    return b != nullptr && *b;
}

// Formatting follows the payload, not the label. A Real4 prints like a Float, an object prints its
// text, and an empty Date prints "".
std::string Value::text() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "TRUE" : "FALSE"; }
        std::string operator()(long long n) const { return conventions::formatWhole(n); }
        std::string operator()(double d) const {
            return conventions::formatNumber(d, conventions::DefaultDecimals, false);
        }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, data_);
}

} // namespace norq::diag
