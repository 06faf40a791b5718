#pragma once

#include <QString>

#include <exception>

namespace zantiro {

// What pages say of a failure: the snack bars' message (an ApiError's user message, else the
// error's text), except that an answer the reader refused (a member missing or of another type)
// reads as unreadable, never as the reader's own text, and that a failure of the raw pipeline
// (an upload) says what an ApiError of it would.
QString failureWords(const std::exception_ptr& error);

} // namespace zantiro
