#pragma once

#include <QToolButton>

namespace zantiro {

// A top-bar icon button with a count in a small red badge, hidden at 0.
class BadgeIconButton : public QToolButton {
    Q_OBJECT

public:
    BadgeIconButton(const QString& iconName, const QString& tooltip, QWidget* parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count = 0;
};

} // namespace zantiro
