#pragma once

#include <QByteArray>
#include <QString>

namespace zantiro {

// A file the user chose, read whole.
struct PickedFile {
    QString name; // without its folder
    QByteArray bytes;
    qint64 size() const { return bytes.size(); }
};

} // namespace zantiro
