#pragma once

#include <optional>
#include <utility>

namespace norq::ui {

// The test hooks every modal question of the kit shares. A test answers the next question in
// advance: the question is built as usual and counted, but not shown, and the answer counts as
// given. The answer is used once. Without an advance answer the question is a real modal dialog,
// which a test may find through QApplication::activeModalWidget(). Each kind of question derives
// its own hook from this, with what it shows and what its answer is.
template <class Answer, class ShownQuestion> class DialogHook {
public:
    using Shown = ShownQuestion;

    static void setNextAnswer(Answer answer) { state().next = std::move(answer); }
    static void clearNextAnswer() { state().next.reset(); }

    // What the last question looked like, and how many were asked since the history was reset.
    static std::optional<Shown> lastShown() { return state().last; }
    static int shownCount() { return state().count; }
    static void resetHistory() {
        state().last.reset();
        state().count = 0;
    }

    // For the question itself: counts it and takes the advance answer, if one was given.
    static std::optional<Answer> takeNextAnswer() {
        State& s = state();
        ++s.count;
        std::optional<Answer> answer = std::move(s.next);
        s.next.reset();
        return answer;
    }
    // For the question itself, once it is answered.
    static void recordShown(Shown shown) { state().last = std::move(shown); }

private:
    struct State {
        std::optional<Answer> next;
        std::optional<Shown> last;
        int count = 0;
    };
    static State& state() {
        static State s;
        return s;
    }
};

} // namespace norq::ui
