#pragma once

#include "standin/http_request.h"

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace zantiro::test {

// A window of its own holding the view, shown at this size.
struct Window {
    QWidget window;

    explicit Window(QWidget* view, int width = 1366, int height = 768)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        window.resize(width, height);
        window.show();
    }
};

// The value of a query parameter of the request, "<none>" without it.
inline QString queryValue(const standin::HttpRequest& request, const QString& key)
{
    for (const auto& [name, value] : request.queryItems)
        if (name == key)
            return value;
    return QStringLiteral("<none>");
}

} // namespace zantiro::test
