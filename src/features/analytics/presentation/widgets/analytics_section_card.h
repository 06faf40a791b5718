#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace zantiro {

// A white, rounded, lightly bordered card: its bold title (with an optional view at its right),
// then the child.
class AnalyticsSectionCard : public QFrame {
    Q_OBJECT

public:
    AnalyticsSectionCard(
        const QString& title, QWidget* child, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    QString title() const;

private:
    QLabel* m_title;
};

} // namespace zantiro
