#pragma once

#include "common/widgets/picker/searchable_picker_base.h"

#include <QCoroTask>
#include <QList>
#include <QVariant>

#include <algorithm>

#include <functional>
#include <optional>
#include <utility>

namespace zantiro {

// A searchable drop-down of records loaded from the server as one types. Two records are the same
// when their ids are; a selection the answer lacks is listed last, so it can always be seen.
//
//   SearchablePicker<Famille>::Params p;
//   p.load = [controller](QString query) { return controller->search(query); };
//   p.label = [](const Famille& f) { return f.code + " - " + f.name; };
//   p.idOf = [](const Famille& f) { return QVariant(f.id); };
template <class T> class SearchablePicker final : public SearchablePickerBase {
public:
    struct Params {
        // Receives the search box's text trimmed; empty for no search.
        std::function<QCoro::Task<QList<T>>(QString query)> load {};
        std::function<QString(const T&)> label {};
        std::function<QVariant(const T&)> idOf {};
        // A second line under a row's label; none for a single line.
        std::function<std::optional<PickerRowNote>(const T&)> note {};
        Options options {};
    };

    explicit SearchablePicker(Params params, QWidget* parent = nullptr)
        : SearchablePickerBase(params.options, parent)
        , m_load(std::move(params.load))
        , m_label(std::move(params.label))
        , m_idOf(std::move(params.idOf))
        , m_note(std::move(params.note))
    {
    }

    const std::optional<T>& selected() const { return m_selected; }
    void setSelected(std::optional<T> record)
    {
        m_selected = std::move(record);
        showSelectionText(m_selected ? m_label(*m_selected) : QString());
    }
    bool sameRecord(const T& a, const T& b) const { return m_idOf(a) == m_idOf(b); }
    const QList<T>& rows() const { return m_rows; }

protected:
    void startLoad(const QString& query) override
    {
        m_loaded.reset();
        startAnswer(m_load(query), [this](QList<T> answer) {
            if (!filtersLocally()) {
                showAnswer(std::move(answer));
                return;
            }
            m_loaded = std::move(answer);
            showLocalMatches(searchText());
        });
    }

    void takeNone() override { setSelected(std::nullopt); }

    // Nothing before the opening's answer: that answer is filtered by the text of its own time.
    void showLocalMatches(const QString& query) override
    {
        if (!m_loaded)
            return;
        QList<T> matches;
        for (const T& record : std::as_const(*m_loaded)) {
            if (m_label(record).contains(query, Qt::CaseInsensitive))
                matches.append(record);
        }
        showAnswer(std::move(matches));
    }

    void takeRow(int row) override
    {
        if (row >= 0 && row < m_rows.size())
            setSelected(m_rows.at(row));
    }

private:
    void showAnswer(QList<T> answer)
    {
        if (m_selected && std::none_of(answer.cbegin(), answer.cend(), [this](const T& record) {
                return sameRecord(record, *m_selected);
            }))
            answer.append(*m_selected);
        m_rows = std::move(answer);
        QStringList labels;
        labels.reserve(m_rows.size());
        QList<std::optional<PickerRowNote>> notes;
        for (const T& record : m_rows) {
            labels.append(m_label(record));
            if (m_note)
                notes.append(m_note(record));
        }
        showRows(labels, notes);
    }

    std::function<QCoro::Task<QList<T>>(QString)> m_load;
    std::function<QString(const T&)> m_label;
    std::function<QVariant(const T&)> m_idOf;
    std::function<std::optional<PickerRowNote>(const T&)> m_note;
    std::optional<T> m_selected;
    QList<T> m_rows;
    std::optional<QList<T>> m_loaded; // with filterLocally: the answer of this opening
};

} // namespace zantiro
