#pragma once

#include "common/widgets/kit/bottom_sheet.h"
#include "core/async/widget_task.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QListWidget;
QT_END_NAMESPACE

namespace zantiro {
class CircularProgressIndicator;
class DioClient;
} // namespace zantiro

namespace zantiro::b2b {

// A record of the company (supplier, product, warehouse) picked from a server search: a search on
// opening with the empty text, then one at every change of the text, at once; an answer that a
// later search superseded is dropped. A tapped row closes the sheet with the record's id.
class SearchPickerSheet : public BottomSheet {
    Q_OBJECT

public:
    static constexpr int kPageSize = 30;
    static constexpr double kHeightFactor = 0.7;

    using LabelOf = std::function<QString(const QJsonObject&)>;

    SearchPickerSheet(QWidget* host, DioClient& client, const QString& title, QString path, LabelOf labelOf);

    // Opens a sheet over the host's window and waits: the id chosen, or none when closed otherwise.
    static QCoro::Task<std::optional<qint64>> pick(
        QWidget* host, DioClient& client, QString title, QString path, LabelOf labelOf);

    QLineEdit* searchField() const { return m_field; }
    bool isLoading() const { return m_loading; }
    // What stands instead of the rows: "Erreur : …", "Aucun résultat." or empty.
    QString stateText() const;
    QStringList rowLabels() const;
    void choose(int row);
    const std::optional<qint64>& chosen() const { return m_chosen; }

    // The object elements of "content", or of "items" when there is no "content".
    static QList<QJsonObject> extractItems(const QJsonValue& answer);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void search();
    void showItems(QList<QJsonObject> items);
    void showFailure(const std::exception_ptr& error);

    DioClient& m_client;
    QString m_path;
    LabelOf m_labelOf;
    QLineEdit* m_field;
    CircularProgressIndicator* m_spinner;
    QLabel* m_state;
    QListWidget* m_rows;
    QList<QJsonObject> m_items;
    bool m_loading = true;
    std::optional<qint64> m_chosen;
    LatestAnswer m_searches;
};

} // namespace zantiro::b2b
