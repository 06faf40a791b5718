#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

namespace zantiro {

// A white titled card grouping form fields: the icon on a square tinted with the accent colour,
// the title in bold and, when not blank, the subtitle under it; then the child.
class SectionCard : public QFrame {
    Q_OBJECT

public:
    SectionCard(const QString& icon, const QColor& accentColor, const QString& title, const QString& subtitle,
        QWidget* child, QWidget* parent = nullptr);

    bool hasSubtitle() const { return m_hasSubtitle; }

private:
    bool m_hasSubtitle;
};

} // namespace zantiro
