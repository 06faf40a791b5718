#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace zantiro {

class SystemOpener;

// A failure of opening a document, with its message for the user.
class AttachmentOpenException : public std::runtime_error {
public:
    explicit AttachmentOpenException(const QString& message);
    QString message() const { return QString::fromStdString(what()); }
};

// Shows a downloaded document; fails only with AttachmentOpenException.
class AttachmentDocumentOpener {
public:
    virtual ~AttachmentDocumentOpener() = default;
    virtual QCoro::Task<> open(QByteArray bytes, QString fileName) = 0;
};

// Writes the bytes into a new folder of its own under the temporary folder, under the file name
// the server gave (its last component only), and opens that file with the system's application.
class IoAttachmentDocumentOpener final : public AttachmentDocumentOpener {
public:
    static inline const QString kEmpty = QStringLiteral("Le document téléchargé est vide.");
    static inline const QString kInvalidName = QStringLiteral("Le nom du document est invalide.");
    static inline const QString kNoApplication
        = QStringLiteral("Aucune application compatible ne permet d’ouvrir ce document.");
    static inline const QString kLocalFailure
        = QStringLiteral("Le document a été téléchargé, mais son ouverture locale a échoué.");
    static inline const QString kRunnable
        = QStringLiteral("Par sécurité, ce type de fichier n'est pas ouvert automatiquement.");

    // No temporary folder given: the system's.
    explicit IoAttachmentDocumentOpener(SystemOpener& system, std::function<QString()> temporaryFolder = {});

    QCoro::Task<> open(QByteArray bytes, QString fileName) override;

    // The name the file is written under: the last component of the given one, trimmed; none when
    // it is empty, "." or "..", holds a colon (a drive or a data stream) or a control character,
    // or names a device (CON, NUL, COM1...).
    static std::optional<QString> safeFileName(const QString& fileName);
    // Whether Windows would run the file rather than show it (a program, an installer, a script, a
    // shortcut...): anyone may file a document, and the next user would run it by opening it.
    static bool isRunnable(const QString& fileName);

private:
    // The path written; empty when the folder or the file could not be written.
    QString write(const QByteArray& bytes, const QString& name) const;

    SystemOpener& m_system;
    std::function<QString()> m_temporaryFolder;
};

} // namespace zantiro
