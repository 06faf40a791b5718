#pragma once

#include <QFrame>

#include <QString>
#include <functional>

class QLabel;

namespace zantiro {

// A white, rounded, lightly bordered card: its bold title (with an optional view at its right),
// then the child.
class AnalyticsSectionCard : public QFrame {
    Q_OBJECT

public:
    AnalyticsSectionCard(
        const QString& title, QWidget* child, QWidget* trailing = nullptr, QWidget* parent = nullptr);
    // The content built inside the card: one built apart and moved in is styled again, with all it
    // holds.
    AnalyticsSectionCard(
        const QString& title, const std::function<QWidget*(QWidget* parent)>& content, QWidget* parent);

    QString title() const;

private:
    QLabel* m_title;
};

} // namespace zantiro
