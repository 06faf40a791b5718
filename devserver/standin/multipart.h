#pragma once

#include "standin/http_request.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::standin {

// One part of a multipart/form-data body as received.
struct FormPart {
    QString name;
    std::optional<QString> fileName; // only for a file part
    QByteArray contentType;
    QByteArray data;
};

// The parts of the request's body, in order; none when it is not multipart/form-data.
QList<FormPart> formParts(const HttpRequest& request);
// The first part of that name, or none.
std::optional<FormPart> formPart(const QList<FormPart>& parts, const QString& name);

} // namespace zantiro::standin
