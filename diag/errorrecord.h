#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The error record: one object per raised error. The raising code fills what applies; the rest
// stays empty, zero or false.
namespace norq::diag {

// Type codes of the values the error record talks about (the argument, the required type, the
// type to substitute).
using TypeCode = unsigned;
namespace types {
inline constexpr TypeCode Nil = 0;
inline constexpr TypeCode LongInt = 1;
inline constexpr TypeCode Date = 2;
inline constexpr TypeCode Float = 3;
inline constexpr TypeCode Array = 5;
inline constexpr TypeCode Object = 6;
inline constexpr TypeCode String = 7;
inline constexpr TypeCode Logic = 8;
inline constexpr TypeCode CodeBlock = 9;
inline constexpr TypeCode Symbol = 10;
inline constexpr TypeCode Byte = 11;
inline constexpr TypeCode ShortInt = 12;
inline constexpr TypeCode Word = 13;
inline constexpr TypeCode DWord = 14;
inline constexpr TypeCode Real4 = 15;
inline constexpr TypeCode Real8 = 16;
inline constexpr TypeCode Psz = 17;
inline constexpr TypeCode Ptr = 18;
inline constexpr TypeCode Usual = 19;
} // namespace types

// General error codes. The handler treats 14, 21 and 28 specially.
namespace gencodes {
inline constexpr unsigned None = 0;
inline constexpr unsigned Arg = 1;
inline constexpr unsigned Bound = 2;
inline constexpr unsigned NumOverflow = 4;
inline constexpr unsigned ZeroDiv = 5;
inline constexpr unsigned NoFunc = 12;
inline constexpr unsigned NoMethod = 13;
inline constexpr unsigned NoVar = 14; // undefined variable: never retried
inline constexpr unsigned Create = 20;
inline constexpr unsigned Open = 21;
inline constexpr unsigned Read = 23;
inline constexpr unsigned Write = 24;
inline constexpr unsigned WrongClass = 28; // a value that reached the handler without being a record
inline constexpr unsigned Unsupported = 30;
inline constexpr unsigned Limit = 31;
inline constexpr unsigned DataType = 33;
inline constexpr unsigned Exception = 45; // a processor exception (fatal signal)
} // namespace gencodes

// Operating-system codes the handler knows.
inline constexpr unsigned OsSharingViolation = 32;
inline constexpr unsigned OsLockViolation = 33;
// The subcode of a processor exception.
inline constexpr unsigned SubCodeProcessorException = 5333;

// The text of a general code and of a type code: a short phrase per code.
std::string ErrString(unsigned genCode);
std::string TypeString(TypeCode type);

// A loosely typed value: the offending argument of an error, and what DefError hands back to the
// code that raised it (false, true, or an empty value of the substitute type).
class Value {
public:
    Value() = default;
    static Value logic(bool b);
    static Value number(long long n);
    static Value real(double d);
    static Value string(std::string s, TypeCode type = types::String);
    // An object, known by its class name and its text (an exception's message, say).
    static Value object(std::string className, std::string text);
    // The empty value of a type: 0 for numbers, "" for strings and symbols, false for logic, NIL else.
    static Value empty(TypeCode type);

    TypeCode type() const { return type_; }
    bool isNil() const { return std::holds_alternative<std::monostate>(data_); }
    bool isTrue() const;
    // The value in its ordinary text form: numbers as digits, logic as TRUE or FALSE, NIL as "".
    std::string text() const;
    // The name of the value's type: an object's class name, else the name of its type code.
    std::string typeName() const;

    bool operator==(const Value&) const = default;

private:
    TypeCode type_ = types::Nil;
    std::string className_;
    std::variant<std::monostate, bool, long long, double, std::string> data_;
};

struct ErrorRecord {
    unsigned GenCode = 0;
    std::string SubSystem;
    unsigned SubCode = 0;
    std::string SubCodeText;
    unsigned OsCode = 0;
    int Severity = 0; // 1 warning, 2 error, 3 raised above error
    bool CanDefault = false;
    bool CanRetry = false;
    bool CanSubstitute = false;
    TypeCode SubstituteType = types::Nil;
    std::string Operation;
    std::string Description;
    std::string FuncSym;
    std::uintptr_t FuncPtr = 0;
    std::string CallFuncSym;
    Value Arg;
    int ArgNum = 0;
    TypeCode ArgType = types::Nil;
    TypeCode ArgTypeReq = types::Nil;
    std::string FileName;
    int FileHandle = 0;
    int Tries = 0;
    long long MaxSize = 0;

    // Return addresses of the callers, taken where the error was raised; empty when it was not
    // taken there, and then DefError takes its own callers.
    std::vector<const void*> CallStack;
};

inline constexpr int SeverityWarning = 1;
inline constexpr int SeverityError = 2;
inline constexpr int SeverityAboveError = 3;

} // namespace norq::diag
