// Injected errors for the end-to-end test of the error handler: preloaded into the program, this
// library makes one of its Qt calls throw on demand. QLabel::setText is called every second by the
// shell's status-bar clock, modal windows open or not. When the file named by NORQ_INJECT_TRIGGER
// exists, the next call removes it and throws std::runtime_error; otherwise it is Qt's own.
#include <cstdlib>
#include <dlfcn.h>
#include <stdexcept>
#include <unistd.h>

namespace {
using SetText = void (*)(void* label, const void* text);
constexpr char SetTextSymbol[] = "_ZN6QLabel7setTextERK7QString";
} // namespace

extern "C" void injectedSetText(void* label, const void* text) __asm__("_ZN6QLabel7setTextERK7QString");

extern "C" void injectedSetText(void* label, const void* text) {
    static const auto real = reinterpret_cast<SetText>(::dlsym(RTLD_NEXT, SetTextSymbol));
    const char* trigger = std::getenv("NORQ_INJECT_TRIGGER");
    if (trigger != nullptr && ::unlink(trigger) == 0) {
        throw std::runtime_error("injected into QLabel::setText");
    }
    real(label, text);
}
