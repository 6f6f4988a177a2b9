#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// The engine's own failures: a broken precondition of an engine operation is thrown as one of the
// types below. Each is the standard exception its name suggests (a caller may still catch
// std::out_of_range, say) and also a Failure, which tells its kind and keeps the call stack of the
// place where it was made, when the program has asked for call stacks: the engine cannot name
// stack frames itself, so whoever reports failures installs a hook that takes them.
namespace norq {

enum class FailureKind {
    Argument, // an argument the operation does not accept
    Bound,    // a number, index or position outside its range
    State,    // the operation is not possible in the object's present state
};

class Failure {
public:
    // Takes the call stack, as return addresses nearest first, from the frame that holds
    // raiseAddress (a return address inside the function that made the failure) outward.
    using StackHook = std::vector<const void*> (*)(const void* raiseAddress);
    static void setStackHook(StackHook hook) noexcept { stackHook() = hook; }

    virtual ~Failure() = default;
    FailureKind kind() const noexcept { return kind_; }
    // Empty when no hook was installed.
    const std::vector<const void*>& callStack() const noexcept { return callStack_; }

protected:
    // Never inlined, so that its return address lies in the function that raises the failure
    // (the constructors of the types below are always inlined into it).
    [[gnu::noinline]] explicit Failure(FailureKind kind) : kind_(kind) {
        if (const StackHook hook = stackHook()) {
            callStack_ = hook(__builtin_return_address(0));
        }
    }
    Failure(const Failure&) = default;
    Failure& operator=(const Failure&) = default;

private:
    static StackHook& stackHook() noexcept {
        static StackHook hook = nullptr;
        return hook;
    }
    FailureKind kind_;
    std::vector<const void*> callStack_;
};

template <class Standard, FailureKind Kind> class FailureOf final : public Standard, public Failure {
public:
    [[gnu::always_inline]] explicit FailureOf(const std::string& what) : Standard(what), Failure(Kind) {}
};

using ArgumentFailure = FailureOf<std::invalid_argument, FailureKind::Argument>;
using BoundFailure = FailureOf<std::out_of_range, FailureKind::Bound>;
using StateFailure = FailureOf<std::logic_error, FailureKind::State>;

} // namespace norq
