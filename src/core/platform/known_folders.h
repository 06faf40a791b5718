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
    // Where a file handed to another program (opened, shared) is written: a folder of the user's
    // own that no other user of the computer can read; empty when there is none.
    virtual QString temporary() const = 0;
};

// The folders of QStandardPaths; the temporary one is "fichiers" in the user's cache, made
// readable by its owner only (on Windows: kept inside the user's %LOCALAPPDATA%, whose rights
// are the user's alone).
class SystemKnownFolders : public KnownFolders {
public:
    std::optional<QString> downloads() const override;
    std::optional<QString> documents() const override;
    QString temporary() const override;

    // `root`'s "fichiers", made if missing and kept to its owner alone; empty when that fails (on
    // Windows, also when it does not lie inside the user's %LOCALAPPDATA%).
    static QString ownFolderIn(const QString& root);
};

} // namespace zantiro
