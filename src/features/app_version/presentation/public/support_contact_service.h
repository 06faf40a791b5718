#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace zantiro {

// Opens a prefilled WhatsApp conversation with the support team. Its texts are French in every
// interface language.
class SupportContactService {
public:
    // Opens a URL with the application that handles it; true when it was opened.
    using UrlOpener = std::function<bool(const QUrl& url)>;

    static inline const QString kOpenFailedMessage = QStringLiteral(
        "Impossible d'ouvrir WhatsApp. Vérifiez qu'un navigateur ou l'application WhatsApp est installé(e).");

    // The system's own opener by default.
    explicit SupportContactService(UrlOpener opener = {});

    static QString buildMessage(
        const std::optional<QString>& appVersion, const QString& companyName, const QString& username);
    // On the click-to-chat host and support number of the configuration asset.
    static QUrl buildWhatsAppUri(const QString& message);
    // The installed version, trimmed; none when it is empty.
    static std::optional<QString> appVersion();
    // The opener's answer; a failure of the opener is false.
    bool openWhatsApp(const QUrl& uri) const;

private:
    UrlOpener m_opener;
};

} // namespace zantiro
