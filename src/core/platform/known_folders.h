#pragma once

#include <QString>

#include <optional>

namespace zantiro {

// The user's folders that files are written to. A folder the platform cannot name is none.
class KnownFolders {
public:
    virtual ~KnownFolders() = default;

    virtual std::optional<QString> downloads() const = 0;
    virtual std::optional<QString> documents() const = 0;
    virtual QString temporary() const = 0;
};

// The folders of QStandardPaths.
class SystemKnownFolders : public KnownFolders {
public:
    std::optional<QString> downloads() const override;
    std::optional<QString> documents() const override;
    QString temporary() const override;
};

} // namespace zantiro
