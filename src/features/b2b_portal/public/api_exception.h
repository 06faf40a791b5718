#pragma once

#include <QString>

#include <exception>
#include <string>

namespace zantiro {
class TransportError;
}

namespace zantiro::b2b {

// The portal's failure: the HTTP status (or the one its error body states; 0 without an answer),
// a machine code and a French sentence for the user.
class ApiException : public std::exception {
public:
    ApiException(int status, QString error, QString message);

    // The failure of a portal request. A problem body whose "status", "error" or "message" has
    // the wrong JSON type fails with JsonTypeError instead.
    static ApiException fromDio(const TransportError& error);
    // The sentence shown for an HTTP status when the body gives none.
    static QString defaultMessage(int status);
    // The key store holding the portal's tokens could not be read: not a network failure.
    static QString keyStoreMessage();

    int status() const { return m_status; }
    const QString& error() const { return m_error; }
    const QString& message() const { return m_message; }

    // "ApiException(409 CONFLICT: ...)": for logs, never for a screen.
    QString toString() const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_status;
    QString m_error;
    QString m_message;
    std::string m_what;
};

} // namespace zantiro::b2b
