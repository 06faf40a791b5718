#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

namespace zantiro::test {

// The text of the label with this object name under `root`; "<none>" when there is no such label,
// so a comparison says which one was missing.
inline QString labelText(QWidget* root, const char* name)
{
    auto* label = root->findChild<QLabel*>(QString::fromUtf8(name)); // names may hold accents
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace zantiro::test
