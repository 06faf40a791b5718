#pragma once

#include "core/state/provider_container.h"
#include "features/analytics/presentation/widgets/tab_body.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

class QButtonGroup;

namespace zantiro {

class ChoiceChip;

// One line of a ranking, its figures already written.
struct RankLine {
    QString label;
    double amount = 0; // money; sizes the line's bar against the largest of the list
    QString caption;
};

// A ranking split by one dimension: a wrapping row of chips, one always chosen, over the chosen
// one's lines (a progress indicator while they load, "Erreur : …" or the empty text in their place).
// Each line's bar is its amount over the largest amount of the list counted from 0. The rows of a
// dimension left are released with its subscription, so coming back to it asks again.
class RankingTabs : public QWidget {
    Q_OBJECT

public:
    enum class Shown { loading, error, empty, rows };
    struct Choice {
        const char* label;
        const char* path;
    };
    // Subscribes the tabs to the lines of a path (see follow()).
    using Watch = std::function<ProviderSubscription(RankingTabs& tabs, const QString& path)>;

    RankingTabs(
        QList<Choice> choices, QString path, QString emptyText, Watch watch, QWidget* parent = nullptr);

    QString path() const { return m_path; }
    void choose(const QString& path);
    ChoiceChip* chip(const QString& path) const;
    Shown shown() const { return m_shown; }
    // The lines' labels, or the error or empty text.
    QStringList shownTexts() const;
    // The filled part of each line's bar, 0 to 1.
    QList<double> ratios() const { return m_ratios; }

    // Listens to rows of a provider, each turned into a line by toLine.
    template <class Row, class ToLine>
    ProviderSubscription follow(
        ProviderContainer& container, const FutureProvider<QList<Row>>& provider, ToLine toLine)
    {
        return container.listen(
            provider,
            [this, toLine](const AsyncValue<QList<Row>>& state) {
                if (state.isLoading()) {
                    if (!state.hasValue() && !state.hasError())
                        showLoading();
                    return; // a reload keeps what is shown
                }
                if (state.hasError()) {
                    showError(state.error());
                    return;
                }
                QList<RankLine> lines;
                for (const Row& row : *state.value())
                    lines.append(toLine(row));
                showLines(lines);
            },
            true);
    }

Q_SIGNALS:
    void pathChosen(const QString& path);

private:
    void showLoading();
    void showError(const std::exception_ptr& error);
    void showLines(const QList<RankLine>& lines);
    void show(Shown shown, QWidget* content);

    analytics::ListSlot m_slot;
    QString m_path;
    QString m_emptyText;
    Watch m_watch;
    QButtonGroup* m_chips;
    Shown m_shown = Shown::loading;
    QList<double> m_ratios;
    ProviderSubscription m_subscription;
};

// The path chosen in a tab's ranking: kept while a refresh rebuilds the tab's figures, back to the
// first one when the filter changes (the figures come back for a new question).
class RankingPathKeeper {
public:
    RankingPathKeeper(ProviderContainer& container, QString first);

    QString path() const { return *m_path; }
    // Tabs on the kept path that keep it up to date.
    RankingTabs* tabs(QList<RankingTabs::Choice> choices, QString emptyText, RankingTabs::Watch watch) const;

private:
    QString m_first;
    std::shared_ptr<QString> m_path; // shared with the tabs of the moment
    ProviderSubscription m_filterChanges;
};

} // namespace zantiro
