#pragma once

class QWidget;

namespace zantiro {

// A window of fixed width whose layout wraps a text (a refusal shown under its fields) grows to
// the height its content takes at that width, each time it is laid out again, and may not be made
// shorter. Qt gives such a window no minimum height, so a message that wraps squeezed the fields
// above it instead.
void keepWholeHeight(QWidget* window);

} // namespace zantiro
