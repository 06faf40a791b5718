#pragma once

#include "features/clients/public/client_history.h"

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace zantiro {

// The client file's figures: bought, paid, credit left (in red), sales, last purchase, then the
// "Encaisser client" button, enabled while credit is left.
class SummaryCards : public QWidget {
    Q_OBJECT

public:
    explicit SummaryCards(QWidget* parent = nullptr);

    void setSummary(const ClientSummary& summary);

    QPushButton* collectButton() const { return m_collect; }
    // The value shown on the card of a label ("Total achat"...); empty when there is none.
    QString valueOf(const QString& label) const;

private:
    QFrame* addCard(const QString& label, const QString& icon, bool alert);

    QList<std::pair<QString, QLabel*>> m_values;
    QPushButton* m_collect;
};

} // namespace zantiro
