#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVariant>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QWidget;

namespace zantiro {

// The small pieces the units browser's views share: captions, chips, cells' words.

// The grey of the browser's secondary words, and a colour made see-through.
QColor unitsMuted();
QColor unitsWithAlpha(QColor color, double alpha);

// Grey 11 px text, named when a test or the theme needs it.
QLabel* unitsCaption(const QString& text, QWidget* parent, const char* objectName = nullptr);
// A caption over its control, the caption the control's buddy.
QWidget* unitsLabelledControl(const QString& label, QWidget* control, QWidget* parent);
// The unit's status in words on its colour.
QLabel* unitStatusChip(const QString& status, QWidget* parent);

QString unitMoneyOr(const std::optional<double>& amount, const QString& none = QStringLiteral("-"));
QString unitFloorDigits(const std::optional<qint64>& floor);
QString unitTextOr(const std::optional<QString>& text);

// "Tous" first (no value), then the choices; the current one selected.
QComboBox* unitsChoiceBox(const char* objectName, const QString& allLabel,
    const QList<QPair<QString, QVariant>>& choices, const QVariant& current, QWidget* parent);

// A state in the list's place: a large grey glyph, the message, and an action when there is one.
QWidget* unitsGuidedState(const QString& icon, const QString& message, const QString& action,
    std::function<void()> onAction, const char* objectName);

// The tabs of the browser's views (list, plan, grid), the active one underlined.
QWidget* buildUnitsViewTabs(const QStringList& labels, int active, std::function<void(int)> chosen);

// A wheel over a drop-down the user has not entered scrolls the page: it never changes a filter,
// and so never reloads, by passing over it. Installed on each drop-down of the browser.
class UnitsWheelGuard final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Each cell reads in its own text's direction: a French figure ("18 000,000 TND", "-1") keeps its
// order in a right-to-left page, where the cell stays where the mirrored table puts it.
class UnitsCellDirectionDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace zantiro
