#pragma once

#include <QColor>
#include <QLabel>

namespace zantiro::real_estate_ui {

// A status in white on a pill of its colour, the colour the page picks for the status (a
// delivered unit's violet, which no tone names). Painted: no style sheet per row.
class FilledChip : public QLabel {
    Q_OBJECT

public:
    FilledChip(const QString& text, const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace zantiro::real_estate_ui
