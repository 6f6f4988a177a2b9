#pragma once

namespace norq::ui {

// What moved a grid's cursor: a mouse press, a key press, or the program (None).
enum class CurrentAction { None, Mouse, Keyboard };

} // namespace norq::ui
