#pragma once

#include <QFrame>
#include <QList>
#include <QString>

namespace zantiro {

// One key figure: its icon on a tinted square, the label in small grey text above the value.
struct InfoBadgeItem {
    QString icon; // a bundled glyph name
    QString label;
    QWidget* value = nullptr; // taken over by the banner

    // The value as bold dark text.
    static InfoBadgeItem text(const QString& icon, const QString& label, const QString& text);
};

// A full-width light strip of key figures that wrap onto further lines.
class EntityInfoBanner : public QFrame {
    Q_OBJECT

public:
    explicit EntityInfoBanner(const QList<InfoBadgeItem>& items, QWidget* parent = nullptr);
};

} // namespace zantiro
