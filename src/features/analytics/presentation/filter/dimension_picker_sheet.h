#pragma once

#include "core/state/providers.h"
#include "features/analytics/public/ref_item.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;

namespace zantiro {

class ProviderContainer;

// The searchable list of one dimension's entries; closes with the entry chosen, or nothing.
class DimensionPickerSheet : public QDialog {
    Q_OBJECT

public:
    DimensionPickerSheet(ProviderContainer& container, const QString& title,
        const FutureProvider<QList<RefItem>>& provider, QWidget* parent = nullptr);
    ~DimensionPickerSheet() override;

    std::optional<RefItem> chosen() const { return m_chosen; }
    QLineEdit* searchField() const { return m_search; }
    // The labels listed now, in the server's order.
    QStringList shownLabels() const;
    // What the list area shows when no row does: "Aucun élément", the failure, or nothing.
    QString placeholderText() const;
    // Chooses the shown row at this index.
    void choose(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render(const AsyncValue<QList<RefItem>>& state);
    void showRows();

    QLabel* m_title;
    QLineEdit* m_search;
    QStackedWidget* m_area;
    QLabel* m_placeholder;
    QListWidget* m_list;
    QList<RefItem> m_items;
    QList<RefItem> m_shown;
    QString m_query;
    std::optional<RefItem> m_chosen;
    ProviderSubscription m_subscription;
};

} // namespace zantiro
