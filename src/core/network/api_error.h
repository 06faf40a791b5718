#pragma once

#include <QJsonObject>
#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace zantiro {

// The value of every failed request: the members of a problem+json answer, read leniently
// from the server's error bodies, plus a French sentence for the user.
class ApiError : public std::exception {
public:
    ApiError()
        : ApiError(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt)
    {
    }
    ApiError(std::optional<QString> type, std::optional<QString> title, std::optional<int> status,
        std::optional<QString> detail, std::optional<QString> code, std::optional<QString> path);

    // Throws JsonTypeError when a member has another type than expected.
    static ApiError fromJson(const QJsonObject& json, const std::optional<QString>& path = std::nullopt);

    ApiError copyWith(std::optional<int> status = std::nullopt) const;

    const std::optional<QString>& type() const { return m_type; }
    const std::optional<QString>& title() const { return m_title; }
    const std::optional<int>& status() const { return m_status; }
    const std::optional<QString>& detail() const { return m_detail; }
    const std::optional<QString>& code() const { return m_code; }
    const std::optional<QString>& path() const { return m_path; }

    QString toUserMessage() const;
    QString toString() const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString _stripCodePrefix(const QString& text) const;

    std::optional<QString> m_type;
    std::optional<QString> m_title;
    std::optional<int> m_status;
    std::optional<QString> m_detail;
    std::optional<QString> m_code;
    std::optional<QString> m_path;
    std::string m_what;
};

} // namespace zantiro
