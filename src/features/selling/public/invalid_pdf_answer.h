#pragma once

#include <stdexcept>

namespace zantiro {

// A PDF was asked for and the server answered something else; its message is "Réponse PDF invalide".
class InvalidPdfAnswer : public std::runtime_error {
public:
    InvalidPdfAnswer();
};

} // namespace zantiro
