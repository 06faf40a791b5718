#pragma once

#include "features/real_estate/presentation/prospects/prospect_pipeline_rules.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QLabel;
class QStackedWidget;

namespace zantiro {

class RecycledRows;

// What the views ask of the page: a tap on a prospect, and the page's own action buttons.
struct ProspectViewHooks {
    QDate today;
    std::function<void(const RealEstateProspect&)> select;
    // The primary action, or null when there is nothing to offer.
    std::function<QWidget*(QWidget* parent, const RealEstateProspect&)> primaryButton;
    // The strip of table rows and narrow cards.
    std::function<QWidget*(QWidget* parent, const RealEstateProspect&)> rowActions;
    std::function<void(const RealEstateProspect&)> showHistory;
    // The room the narrow lists keep under their last card, clear of the floating "+".
    int endRoom = 0;
};

// One way of showing the filtered prospects. Only the rows on screen are made, so a keystroke
// over thousands of prospects rebinds one screenful.
class ProspectView : public QWidget {
    Q_OBJECT

public:
    explicit ProspectView(ProspectViewHooks hooks, QWidget* parent = nullptr);
    virtual void setProspects(QList<RealEstateProspect> prospects) = 0;

protected:
    ProspectViewHooks m_hooks;
};

// The wide list: a table whose rows scroll under their heading, sideways when too narrow.
class ProspectTableView final : public ProspectView {
    Q_OBJECT

public:
    // Its columns, their gaps and the widest action strip ("Changer de statut", history, menu).
    static constexpr int kMinimumWidth = 1056;
    explicit ProspectTableView(ProspectViewHooks hooks, QWidget* parent = nullptr);
    void setProspects(QList<RealEstateProspect> prospects) override;
    RecycledRows* rows() const { return m_rows; }

private:
    QList<RealEstateProspect> m_prospects;
    RecycledRows* m_rows;
};

// The narrow list: one card per prospect.
class ProspectCardList final : public ProspectView {
    Q_OBJECT

public:
    explicit ProspectCardList(ProspectViewHooks hooks, QWidget* parent = nullptr);
    void setProspects(QList<RealEstateProspect> prospects) override;
    RecycledRows* rows() const { return m_rows; }

private:
    QList<RealEstateProspect> m_prospects;
    RecycledRows* m_rows;
};

// The wide board: the six pipeline columns side by side, always six.
class ProspectBoard final : public ProspectView {
    Q_OBJECT

public:
    static constexpr int kColumnWidth = 250;
    explicit ProspectBoard(ProspectViewHooks hooks, QWidget* parent = nullptr);
    void setProspects(QList<RealEstateProspect> prospects) override;
    QList<QWidget*> columns() const { return m_columns; }

private:
    struct Column {
        QLabel* count = nullptr;
        QStackedWidget* body = nullptr;
        RecycledRows* rows = nullptr;
        QList<RealEstateProspect> prospects;
    };
    QList<QWidget*> m_columns;
    QList<Column> m_parts;
};

// The narrow board: one stage at a time, chosen by its chip; NEW whenever the view is made.
class KanbanMobileView final : public ProspectView {
    Q_OBJECT

public:
    explicit KanbanMobileView(ProspectViewHooks hooks, QWidget* parent = nullptr);
    void setProspects(QList<RealEstateProspect> prospects) override;
    QString stage() const { return m_stage; }
    void setStage(const QString& status);
    RecycledRows* rows() const { return m_rows; }

private:
    void showStage();

    QList<RealEstateProspect> m_prospects;
    QList<RealEstateProspect> m_shown;
    QString m_stage = QStringLiteral("NEW");
    QButtonGroup* m_chips;
    QStackedWidget* m_body;
    RecycledRows* m_rows;
};

namespace prospect_widgets {

// A recycled row with room around its card.
QWidget* spacedHolder(QWidget* parent);
// A recycled row's content replaced; the old content goes once the event that asked has returned.
void refillRow(QWidget* box, QWidget* content);
// The status-coloured circle with the initials.
QLabel* avatar(const RealEstateProspect& prospect, QWidget* parent);
// A pill: bold text in the colour on a tint of it.
QLabel* badge(const QString& text, const QColor& color, QWidget* parent, int tintPercent = 12);
QLabel* archivedBadge(QWidget* parent);
// White text on the status colour.
QLabel* statusChip(const RealEstateProspect& prospect, QWidget* parent);
QWidget* followUpIndicator(const RealEstateProspect& prospect, QDate today, QWidget* parent);
// A board card: the tap selects, its buttons are the page's.
QWidget* kanbanCard(const RealEstateProspect& prospect, const ProspectViewHooks& hooks, QWidget* parent);

} // namespace prospect_widgets

} // namespace zantiro
