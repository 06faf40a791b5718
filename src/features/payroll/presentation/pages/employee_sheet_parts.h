#pragma once

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>

class QFrame;
class QHBoxLayout;
class QIcon;
class QLabel;
class QToolButton;
class QWidget;

namespace zantiro::employee_sheet {

// The chips' colours of the employee sheet, from the palette: paid, active or deducted; to deduct;
// ended.
QColor doneColor();
QColor draftColor();
QColor endedColor();

QString ltr(const QString& text);
// Money kept left to right inside a right-to-left line.
QString money(double amount);

// A panel of the sheet (the identity card, a row).
QFrame* card(QWidget* parent, const QString& name);
// A wrapping line that keeps to the start of the line in both directions; bold for a title, grey
// for a second line.
QLabel* textLabel(const QString& text, QWidget* parent, bool bold = false, bool grey = false);
// A compact chip, white on its colour.
QLabel* chip(const QString& text, const QColor& color, QWidget* parent);

// A row card: the two lines at the start, the controls at the end.
struct RowCard {
    QFrame* frame;
    QHBoxLayout* end;
};
RowCard rowCard(QWidget* parent, const QString& name, const QString& first, const QString& second);
QToolButton* iconButton(const QIcon& icon, const QString& tip, const QString& name, QWidget* parent);

// The ids of what a section lists.
template <class T> QSet<qint64> idsOf(const QList<T>& records)
{
    QSet<qint64> ids;
    for (const T& record : records)
        if (record.id)
            ids.insert(*record.id);
    return ids;
}

} // namespace zantiro::employee_sheet
