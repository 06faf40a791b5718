#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace zantiro {

class FlowLayout;

// What a set of permission codes lets a user do: the sixteen lines of the summary, each a green
// check or a red cross before its label.
class RoleRightsSummary : public QWidget {
    Q_OBJECT

public:
    explicit RoleRightsSummary(QWidget* parent = nullptr);

    void setPermissions(const QSet<QString>& permissions);

private:
    QWidget* m_items;
    FlowLayout* m_flow;
    QList<QWidget*> m_shown;
};

// One radio button per role code, labelled in French, in the order given. A click chooses;
// select() sets the choice without telling. An optional detail widget sits under the chosen one.
class RoleRadioList : public QWidget {
    Q_OBJECT

public:
    explicit RoleRadioList(QWidget* parent = nullptr);

    void setRoles(const QStringList& codes);
    // A code that is not listed leaves every button off.
    void select(const QString& code);
    QString selected() const { return m_selected; }
    // The list takes the widget and keeps it under the chosen role; hidden while none is chosen.
    void setDetail(QWidget* detail);
    QList<QRadioButton*> buttons() const { return m_buttons; }

signals:
    void roleChosen(const QString& code);

private:
    void placeDetail();

    QVBoxLayout* m_column;
    QButtonGroup* m_group;
    QList<QRadioButton*> m_buttons;
    QStringList m_codes;
    QString m_selected;
    QWidget* m_detail = nullptr;
};

} // namespace zantiro
