#pragma once

#include "core/state/provider_base.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace zantiro {

class ChoiceChip;
class LabelArticlesPanel;
class LabelController;
class LabelFamilyPanel;
class LabelLayoutPanel;
class ProviderContainer;

// Chooses articles (ticked in a catalogue, or a whole family), sets the layout of an A4 sheet of
// labels and sends the sheet the server makes to the print dialog. Nothing of it is kept: each
// opening starts from the defaults.
class LabelPrintPage : public QWidget {
    Q_OBJECT

public:
    static inline const QString kRoute = QStringLiteral("labelsA4");

    // Pushed above another page it offers a way back; as a page of the shell it does not.
    LabelPrintPage(ProviderContainer& container, bool canGoBack, QWidget* parent = nullptr);
    ~LabelPrintPage() override;

    bool isArticlesMode() const { return m_articlesMode; }
    LabelArticlesPanel* articlesPanel() const { return m_articles; }
    LabelFamilyPanel* familyPanel() const { return m_family; }
    LabelLayoutPanel* layoutPanel() const { return m_layout; }
    ChoiceChip* modeChip(bool articles) const { return articles ? m_articlesChip : m_familyChip; }
    QPushButton* generateButton() const { return m_generate; }
    QLabel* hint() const { return m_hint; }

    // What the button runs; without a family it says so and sends nothing.
    void generate();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildModeSelector();
    void setArticlesMode(bool articles);
    bool canGenerate() const;
    void updateGenerate();

    ProviderContainer& m_container;
    LabelController* m_controller;
    ProviderSubscription m_generating;
    bool m_articlesMode = true;
    ChoiceChip* m_articlesChip = nullptr;
    ChoiceChip* m_familyChip = nullptr;
    QWidget* m_articlesCard = nullptr;
    QWidget* m_familyCard = nullptr;
    LabelArticlesPanel* m_articles = nullptr;
    LabelFamilyPanel* m_family = nullptr;
    LabelLayoutPanel* m_layout = nullptr;
    QPushButton* m_generate = nullptr;
    QLabel* m_hint = nullptr;
};

} // namespace zantiro
