#pragma once

#include "core/theme/theme_roles.h"

#include <QColor>
#include <QFrame>
#include <QLabel>

#include <functional>

class QDate;

namespace zantiro::home_parts {

// A plain text label of this size and weight, in a role or an ink of the palette.
QLabel* textLabel(const QString& text, const QString& objectName, int pixelSize, int weight, QWidget* parent,
    Role role = Role::none, const QColor& ink = {});
// A theme icon in a colour, `side` pixels square.
QLabel* iconLabel(const QString& name, const QColor& color, int side, QWidget* parent);
// The thin bar of a row's colour at its leading edge.
QFrame* colourBar(const QColor& color, QWidget* parent);
// "07/03/2026"; the year as it is.
QString dayText(const QDate& day);

// The text on at most two lines, the second ending in an ellipsis when the rest does not fit.
class TwoLineLabel : public QLabel {
public:
    TwoLineLabel(const QString& text, QWidget* parent);

    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    int lineCount(int width) const;
    QString shortened(int width) const;

    QString m_full;
};

// A row that answers a click, Enter or Space.
class TappableTile : public QFrame {
public:
    TappableTile(std::function<void()> onTap, QWidget* parent);
    bool isTappable() const { return bool(m_onTap); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onTap;
};

} // namespace zantiro::home_parts
