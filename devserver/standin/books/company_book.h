#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro::standin {

class Store;

// Each company's identity record, its logos, its cost method and its external notification
// settings. A company starts from the store's name, code and sector, with no time zone and no
// logo.
class CompanyBook {
public:
    struct File {
        QByteArray bytes;
        QByteArray contentType;
    };

    QJsonObject company(const Store& store, const QString& tenant);
    // Replaces the values a company edits; the server keeps its id, codes, sector, logo and flag.
    QJsonObject update(const Store& store, const QString& tenant, const QJsonObject& body);
    // Sets values as they are, server's own included (tests: a sector, a time zone, a logo key).
    void amend(const Store& store, const QString& tenant, const QJsonObject& values);

    // Stores the picture under a new public path, which becomes the company's "logoKey".
    QJsonObject storeLogo(
        const Store& store, const QString& tenant, const File& file, const QString& extension);
    // Public files by their name under "/files/".
    void putFile(const QString& name, const File& file) { m_files.insert(name, file); }
    std::optional<File> file(const QString& name) const;

    QString costBasis(const QString& tenant) const;
    void setCostBasis(const QString& tenant, const QString& name) { m_costBases.insert(tenant, name); }

    // The four stored values, without the user's display name.
    QJsonObject notifications(const QString& tenant) const;
    void setNotifications(const QString& tenant, const QJsonObject& values)
    {
        m_notifications.insert(tenant, values);
    }

private:
    QJsonObject& record(const Store& store, const QString& tenant);

    QHash<QString, QJsonObject> m_companies;
    QHash<QString, File> m_files;
    QHash<QString, QString> m_costBases;
    QHash<QString, QJsonObject> m_notifications;
    int m_logos = 0;
};

} // namespace zantiro::standin
