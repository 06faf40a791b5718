#pragma once

#include "features/pos/presentation/layout/pos_layout_spec.h"
#include "features/pos/state/pos_layout.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QButtonGroup;
class QComboBox;
class QToolButton;
QT_END_NAMESPACE

namespace zantiro {

// The layout switch: "Scan", "Catalogue", "Kiosk" as segments in the expanded mode, as a
// drop-down otherwise. A choice hands its layout to the action.
class PosModeControl : public QWidget {
    Q_OBJECT

public:
    using OnChosen = std::function<void(PosLayout)>;

    PosModeControl(
        const PosLayoutSpec& spec, PosLayout current, OnChosen onChosen, QWidget* parent = nullptr);

    void setCurrent(PosLayout layout);
    // The drop-down of the compact and medium modes; null in the expanded mode.
    QComboBox* dropdown() const { return m_dropdown; }
    // The segments of the expanded mode, in layout order; empty otherwise.
    QList<QToolButton*> segments() const { return m_segments; }

private:
    OnChosen m_onChosen;
    QComboBox* m_dropdown = nullptr;
    QButtonGroup* m_group = nullptr;
    QList<QToolButton*> m_segments;
};

// The client of the sale: its name, or "Client Comptoir"; a tap picks one, the cross (only with
// a name) clears it.
class ClientChip : public QWidget {
    Q_OBJECT

public:
    ClientChip(const std::optional<QString>& clientName, std::function<void()> onPick,
        std::function<void()> onClear, bool compact, QWidget* parent = nullptr);

    void setClientName(const std::optional<QString>& clientName);
    QString label() const;
    QToolButton* pickButton() const { return m_pick; }
    QToolButton* clearButton() const { return m_clear; }

    static constexpr int kCompactMaxWidth = 190;
    static constexpr int kMaxWidth = 280;

private:
    QToolButton* m_pick;
    QToolButton* m_clear;
};

} // namespace zantiro
