#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace zantiro {

class Preferences;

// Raised before anything is sent when no signed-in user id is known: requests that name their
// cashier never fall back to a made-up one.
class NoSignedInUserError : public std::runtime_error {
public:
    NoSignedInUserError();
    static QString message();
};

// The signed-in user's id, read from the "user" record the sign-in answer left (its "id"). Nothing
// when there is no record, it is not a JSON object, or its id is missing, not a whole number, or
// below 1. A numeric text ("42") is accepted: some servers send ids as text.
std::optional<qint64> signedInUserId(const Preferences& preferences);

// The same id, or NoSignedInUserError.
qint64 requireSignedInUserId(const Preferences& preferences);

} // namespace zantiro
