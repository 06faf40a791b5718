// The wizard's validation step and its side cards.
#include "features/real_estate/presentation/project_create/validation_step.h"

#include "common/widgets/busy_button.h"
#include "common/widgets/kit/color_bar.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/status_badge.h"
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/domain/real_estate_project_budget_line.h"
#include "features/real_estate/domain/real_estate_project_phase.h"
#include "features/real_estate/presentation/project_create/characteristics_side_cards.h"
#include "features/real_estate/presentation/project_create/project_create_colors.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/presentation/project_create/step_blocks.h"
#include "features/real_estate/presentation/project_create/validation_checks.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/state/project_create_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace zantiro {

using namespace project_create;

namespace {

// Any level other than the three named ones turns green, matching statusChipText, which words it
// as valid; the chips rely on both agreeing.
QColor levelColor(const QString& level)
{
    if (level == ValidationCheck::kBlocking)
        return kWizardRed;
    if (level == ValidationCheck::kAttention)
        return kWizardOrange;
    if (level == ValidationCheck::kInfo)
        return kAccent;
    return kWizardGreen;
}

QFrame* whiteCard(const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    setRole(frame, Role::panel);
    return frame;
}

// Text made only of spaces counts as empty and gives the dash.
QString trimmedOrDash(const QString& text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("—") : text.trimmed();
}

} // namespace

// A ring filled to the score, the score and "%" inside.
class ScoreRing final : public QWidget {
public:
    ScoreRing(int diameter, QWidget* parent)
        : QWidget(parent)
    {
        // The fixed size must come before the label takes rect(): the label's geometry is set once
        // and nothing adjusts it later.
        setFixedSize(diameter, diameter);
        m_label = new QLabel(this);
        m_label->setObjectName(QStringLiteral("scoreText"));
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setGeometry(rect());
        QFont font = m_label->font();
        // The figure scales with the ring: 24 px for the ring of 96, 18 px for the one of 72.
        font.setPixelSize(diameter / 4);
        font.setWeight(QFont::ExtraBold);
        m_label->setFont(font);
    }
    // The label shows the score as given, while the painted arc is clamped to 0..100. update() is
    // needed because the arc is painted by this widget and does not follow the label's text.
    void setScore(int score, const QColor& color)
    {
        m_score = score;
        m_color = color;
        m_label->setText(QString::number(score) + QLatin1Char('%'));
        update();
    }
    QLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A twelfth of the width, at least 6: 8 for the ring of 96, 6 for the one of 72.
        const int stroke = std::max(6, width() / 12);
        // The pen is centred on the outline, so the box shrinks by half a stroke on each side;
        // otherwise the outer half of the ring would be cut off at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(stroke / 2.0, stroke / 2.0, -stroke / 2.0, -stroke / 2.0);
        painter.setPen(QPen(kit::kRule, stroke));
        painter.drawEllipse(box);
        QPen arc(m_color, stroke);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock. The arc
        // therefore starts at 90 * 16, the top, and a negative span runs clockwise: a score of 75
        // gives -4320, three quarters of the circle.
        painter.drawArc(box, 90 * 16, -int(360.0 * 16 * std::clamp(m_score, 0, 100) / 100.0));
    }

private:
    QLabel* m_label = nullptr;
    int m_score = 0;
    QColor m_color = kWizardGreen;
};

// Builds the parts that last as long as the step: the save-first card, the empty content area and
// the side cards. The checklist itself appears only with the first refreshChecks call, which also
// fills the rows and texts of the side cards. The three holders are fetched here but not yet
// pointed at a project.
ValidationStep::ValidationStep(ProviderContainer& container, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_actions(std::move(actions))
    , m_lines(container.notifier(realEstateBudgetLineControllerProvider))
    , m_phases(container.notifier(realEstateProjectPhaseControllerProvider))
    , m_documents(container.notifier(realEstateProjectDocumentsControllerProvider))
{
    setObjectName(QStringLiteral("validationStep"));
    m_contentBox = new QVBoxLayout(this);
    m_contentBox->setContentsMargins(0, 0, 0, 0);
    m_contentBox->setSpacing(16);
    m_saveFirst = buildSaveFirst();
    m_contentBox->addWidget(m_saveFirst, 0, Qt::AlignHCenter | Qt::AlignTop);
    // The content area keeps its own layout so that render can swap the body inside it, while
    // refreshChecks shows either this area or the save-first card.
    m_content = new QWidget(this);
    auto* contentBox = new QVBoxLayout(m_content);
    contentBox->setContentsMargins(0, 0, 0, 0);
    m_contentBox->addWidget(m_content);
    m_contentBox->addStretch(1);
    buildSideCards();
    // One generic handler serves the three holders, whose state types differ. It only announces
    // the change and recomputes nothing itself. It stays silent while refreshChecks repoints the
    // holders, as that pass reads their new state anyway.
    auto changed = [this](const auto&) {
        if (!m_refreshing)
            emit inputsChanged();
    };
    m_linesSubscription = container.listen(realEstateBudgetLineControllerProvider, changed);
    m_phasesSubscription = container.listen(realEstateProjectPhaseControllerProvider, changed);
    m_documentsSubscription = container.listen(realEstateProjectDocumentsControllerProvider, changed);
}

// Shown in place of the checklist as long as the state has no draft project id.
QWidget* ValidationStep::buildSaveFirst()
{
    QFrame* frame = whiteCard(QStringLiteral("validationSaveFirst"), this);
    frame->setMaximumWidth(480);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    auto* title = wrapped(QStringLiteral("Enregistrez d'abord le projet"), frame, Role::sectionTitle);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* text = wrapped(QStringLiteral("La validation finale nécessite un projet déjà enregistré."), frame);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto* save = new QPushButton(QStringLiteral("Enregistrer brouillon maintenant"), frame);
    save->setObjectName(QStringLiteral("validationSaveDraft"));
    // The callback is tested at click time, so a step built without a save action simply ignores
    // the click.
    connect(save, &QPushButton::clicked, this, [this] {
        if (m_actions.saveDraft)
            m_actions.saveDraft();
    });
    column->addWidget(save, 0, Qt::AlignHCenter);
    return frame;
}

// Creates the side column once; renderSideCards later only changes texts, colours and the button's
// state. Rows and legend labels are collected in lists that are filled again by position, so their
// order here is a contract with that method.
void ValidationStep::buildSideCards()
{
    // The column starts without a parent and is not added to this widget's layout, so it can be
    // placed beside the step; the cards inside belong to the column.
    m_sideColumn = new QWidget;
    m_sideColumn->setObjectName(QStringLiteral("validationSideCards"));
    auto* box = new QVBoxLayout(m_sideColumn);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(16);

    m_projectCard
        = new SidebarCard(QStringLiteral("summarize"), QStringLiteral("Résumé du projet"), m_sideColumn);
    m_projectCard->setObjectName(QStringLiteral("validationProjectCard"));
    // Nine labels, in the same order as the nine entries of `values` in renderSideCards. Adding,
    // removing or moving a row means changing both lists, or values land under the wrong label or
    // the index runs past the end.
    for (const char16_t* label :
        { u"Nom du projet", u"Localisation", u"Type de projet", u"Nombre d'unités", u"Budget prévisionnel",
            u"Durée prévisionnelle", u"Date de livraison", u"Commercial", u"Responsable" }) {
        auto* row = new SidebarInfoRow(QString(), QString::fromUtf16(label), m_projectCard);
        m_projectRows.append(row);
        m_projectCard->body()->addWidget(row);
    }
    box->addWidget(m_projectCard);

    auto* coherence
        = new SidebarCard(QStringLiteral("insights"), QStringLiteral("Résumé de cohérence"), m_sideColumn);
    coherence->setObjectName(QStringLiteral("coherenceCard"));
    auto* coherenceLine = new QHBoxLayout;
    coherenceLine->setSpacing(16);
    m_smallRing = new ScoreRing(72, coherence);
    coherenceLine->addWidget(m_smallRing, 0, Qt::AlignVCenter);
    auto* legend = new QVBoxLayout;
    legend->setSpacing(6);
    // Green, orange, red must stay in the order valid, attention, blocking used by the legend
    // texts in renderSideCards, as a dot and its text are matched only by position.
    for (const QColor& color : { kWizardGreen, kWizardOrange, kWizardRed }) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        auto* dot = new ColorBar(color, 5, coherence);
        dot->setFixedSize(10, 10);
        line->addWidget(dot, 0, Qt::AlignVCenter);
        auto* text = new QLabel(coherence);
        line->addWidget(text, 1);
        legend->addLayout(line);
        m_legendLabels.append(text);
    }
    coherenceLine->addLayout(legend, 1);
    coherence->body()->addLayout(coherenceLine);
    box->addWidget(coherence);

    auto* next = new SidebarCard(
        QStringLiteral("help_outline"), QStringLiteral("Que va-t-il se passer ?"), m_sideColumn);
    next->setObjectName(QStringLiteral("whatNextCard"));
    next->body()->addWidget(wrapped(QStringLiteral("En confirmant votre projet :"), next));
    for (const char16_t* line :
        { u"le projet sera définitivement confirmé", u"le budget déjà renseigné reste actif",
            u"le planning déjà renseigné reste actif", u"les documents déjà ajoutés restent liés au projet",
            u"le projet apparaîtra dans le tableau de bord",
            u"vous pourrez continuer à tout modifier depuis la fiche projet" })
        next->body()->addWidget(new WhyLine(QString::fromUtf16(line), next));
    box->addWidget(next);

    m_ready = new QFrame(m_sideColumn);
    m_ready->setObjectName(QStringLiteral("readyCard"));
    auto* readyBox = new QVBoxLayout(m_ready);
    readyBox->setContentsMargins(16, 14, 16, 16);
    readyBox->setSpacing(10);
    auto* readyHead = new QHBoxLayout;
    readyHead->setSpacing(10);
    m_readyIcon = new QLabel(m_ready);
    m_readyIcon->setFixedSize(24, 24);
    readyHead->addWidget(m_readyIcon, 0, Qt::AlignTop);
    // Title, text and icon stay empty here because they depend on whether a blocking check exists,
    // which is known only after a refresh.
    m_readyTitle = wrapped(QString(), m_ready, Role::strong);
    m_readyTitle->setObjectName(QStringLiteral("readyTitle"));
    readyHead->addWidget(m_readyTitle, 1);
    readyBox->addLayout(readyHead);
    m_readyText = wrapped(QString(), m_ready);
    readyBox->addWidget(m_readyText);
    auto* create = new BusyButton(kit::icon(QStringLiteral("check"), AppTheme::colors().onPrimary),
        QStringLiteral("Créer définitivement le projet"), m_ready);
    create->setObjectName(QStringLiteral("createProjectButton"));
    create->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(create, &QPushButton::clicked, this, [this] {
        if (m_actions.submit)
            m_actions.submit();
    });
    // renderSideCards casts m_create back to BusyButton without a check, so the pointer must not
    // be given another kind of button.
    m_create = create;
    readyBox->addWidget(create);
    box->addWidget(m_ready);
}

// Answers from the checks of the last refresh; before the first one the list is empty and nothing
// blocks.
bool ValidationStep::hasBlocking() const { return countStatus(m_checks, ValidationCheck::kBlocking) > 0; }

// Before the first refresh this is 0, since an empty list scores 0.
int ValidationStep::score() const { return validationScore(m_checks); }

// Null until the score card has been rendered. Each refresh builds a new ring, so callers should
// ask again instead of keeping the pointer.
QLabel* ValidationStep::scoreLabel() const { return m_ring ? m_ring->label() : nullptr; }

// Gives the words under the three figures, in the order passed, attention, blocking; the figures
// themselves are not part of it.
QStringList ValidationStep::counterTexts() const
{
    QStringList out;
    for (QLabel* label : m_counterLabels)
        out.append(label->text());
    return out;
}

// Runs one whole pass: point the holders at the draft project, read their lists, compute the
// checks, then redraw body and side cards. The order matters, because both render methods read
// m_checks, and the button state depends on m_saving set here. With `shown` false the holders are
// left on whatever project they have, yet the checks are still computed and drawn.
void ValidationStep::refreshChecks(const ProjectCreateState& state, bool shown)
{
    m_saving = state.saving;
    // The holders answer a new project at once (loading): this pass reads them after that.
    m_refreshing = true;
    if (shown && state.draftProjectId) {
        // The checks read this project's lists, whichever page pointed the holders elsewhere.
        if (m_lines)
            m_lines->setProject(*state.draftProjectId);
        if (m_phases)
            m_phases->setProject(*state.draftProjectId);
        if (m_documents)
            m_documents->setProject(*state.draftProjectId);
    }
    m_refreshing = false;
    // A missing holder or one without a value yields an empty list. Until the data has arrived the
    // checks therefore see no lines and raise, for instance, the point about budget items to
    // create. The decltype above the test is never evaluated, so it does not touch a null holder.
    auto contentOf = [](const auto& holder) {
        using Item = std::decay_t<decltype(holder->state().value()->content.first())>;
        if (!holder || !holder->state().value())
            return QList<Item>();
        return holder->state().value()->content;
    };
    const QList<RealEstateProjectBudgetLine> lines = contentOf(m_lines);
    const QList<RealEstateProjectPhase> phases = contentOf(m_phases);
    QList<Attachment> documents;
    if (m_documents && m_documents->state().value())
        documents = *m_documents->state().value();
    // The callback ends up copied into the checks and the fix buttons, so it may be called when
    // this step is already gone. The guarded pointer turns null in that case and the call does
    // nothing.
    QPointer<ValidationStep> self = this;
    m_checks = computeValidationChecks(state, lines, phases, documents, [self](int step) {
        if (self && self->m_actions.goToStep)
            self->m_actions.goToStep(step);
    });
    // Exactly one of the two is visible: the card without a draft id, the content with one.
    m_saveFirst->setVisible(!state.draftProjectId);
    m_content->setVisible(state.draftProjectId.has_value());
    render(state, int(documents.size()));
    renderSideCards(state);
}

// Replaces the whole body on each refresh instead of updating it, so every pointer and list that
// refers to its widgets must be cleared or set again here or in renderScoreCard.
void ValidationStep::render(const ProjectCreateState&, int documentCount)
{
    if (m_body) {
        m_body->hide();
        // Deletion waits for the event loop, because a refresh may be set off by a click on a
        // button inside this very body, which must survive until its signal has returned. Hiding
        // it first keeps the old body from showing next to the new one.
        m_body->deleteLater();
    }
    m_body = new QWidget(m_content);
    m_content->layout()->addWidget(m_body);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    renderScoreCard(column);

    QFrame* checklist = whiteCard(QStringLiteral("validationChecklist"), m_body);
    auto* listBox = new QVBoxLayout(checklist);
    listBox->setContentsMargins(16, 12, 16, 12);
    listBox->setSpacing(12);
    m_summaries.clear();
    m_chips.clear();
    for (int section = 0; section < kValidationSections; ++section) {
        const ValidationSection& meta = validationSection(section);
        const QList<ValidationCheck> own = sectionChecks(m_checks, section);
        // A section without checks would come out as VALID, as worstStatus does for an empty list.
        const QString worst = worstStatus(own);
        auto* row = new QWidget(checklist);
        row->setObjectName(QStringLiteral("validationSection"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(iconLabel(meta.icon, kAccent, 22, row), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(
            wrapped(QStringLiteral("%1. %2").arg(section + 1).arg(meta.title), row, Role::strong));
        const QString summary = validationCategorySummary(section, m_checks, documentCount);
        auto* summaryLabel = wrapped(summary, row, Role::caption);
        summaryLabel->setObjectName(QStringLiteral("validationSectionSummary"));
        texts->addWidget(summaryLabel);
        line->addLayout(texts, 1);
        auto* chip = new StatusBadge(statusChipText(worst), levelColor(worst), row);
        chip->setObjectName(QStringLiteral("validationSectionChip"));
        line->addWidget(chip, 0, Qt::AlignTop);
        listBox->addWidget(row);
        // The same texts are kept as plain strings next to the labels, so index i of both lists
        // belongs to section i.
        m_summaries.append(summary);
        m_chips.append(statusChipText(worst));
    }
    column->addWidget(checklist);

    // The former buttons go away with the old body, so the list must not keep pointing at them;
    // the heading stays null when there are no points.
    m_pointButtons.clear();
    m_pointsHeading = nullptr;
    QList<const ValidationCheck*> points;
    // INFO is left out: such checks appear neither as cards nor in the heading's count.
    // std::as_const keeps the loop from detaching the shared list, and the collected pointers are
    // valid only until m_checks is next assigned, which is why they stay local.
    for (const ValidationCheck& check : std::as_const(m_checks))
        if (check.status == ValidationCheck::kBlocking || check.status == ValidationCheck::kAttention)
            points.append(&check);
    if (points.isEmpty())
        return;
    m_pointsHeading
        = wrapped(QStringLiteral("Points d'attention (%1)").arg(points.size()), m_body, Role::sectionTitle);
    m_pointsHeading->setObjectName(QStringLiteral("pointsHeading"));
    column->addWidget(m_pointsHeading);
    for (const ValidationCheck* check : points) {
        const bool blocking = check->status == ValidationCheck::kBlocking;
        const QColor color = blocking ? kWizardRed : kWizardOrange;
        auto* card = new QFrame(m_body);
        card->setObjectName(QStringLiteral("pointCard"));
        setRole(card, Role::notice);
        setTone(card, blocking ? Tone::danger : Tone::warning);
        auto* line = new QHBoxLayout(card);
        line->setContentsMargins(14, 10, 14, 10);
        line->setSpacing(12);
        line->addWidget(
            iconLabel(blocking ? QStringLiteral("error_outline") : QStringLiteral("warning_amber"), color, 22,
                card),
            0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel* label = inkedLine(check->label, color, card);
        label->setObjectName(QStringLiteral("pointLabel"));
        texts->addWidget(label);
        // The caption names the section the check belongs to, which is not always the step its
        // button opens.
        texts->addWidget(wrapped(validationSection(check->stepIndex).title, card, Role::caption));
        line->addLayout(texts, 1);
        if (check->onAction) {
            auto* fix = new QPushButton(check->actionLabel.value_or(QStringLiteral("Corriger")), card);
            fix->setObjectName(QStringLiteral("pointFix"));
            // The handler holds a copy of the action, since `check` points into m_checks and that
            // list is replaced by the next refresh while the button may still exist.
            const std::function<void()> action = check->onAction;
            connect(fix, &QPushButton::clicked, this, [action] { action(); });
            line->addWidget(fix, 0, Qt::AlignVCenter);
            m_pointButtons.append(fix);
        }
        column->addWidget(card);
    }
}

// Builds the ring, the verdict and the three counters from m_checks, then lets placeScoreCard
// decide where the counters go.
void ValidationStep::renderScoreCard(QVBoxLayout* into)
{
    const int blockingCount = countStatus(m_checks, ValidationCheck::kBlocking);
    const int attentionCount = countStatus(m_checks, ValidationCheck::kAttention);
    const int passed = passedCount(m_checks);
    // One blocking check turns ring and verdict red whatever the score: 15 of 16 passed shows 94 %
    // in red. Attention points alone keep both green and only change the wording.
    const QColor color = blockingCount > 0 ? kWizardRed : kWizardGreen;
    QFrame* card = whiteCard(QStringLiteral("scoreCard"), m_body);
    m_scoreCard = card;
    auto* outer = new QVBoxLayout(card);
    outer->setContentsMargins(20, 16, 20, 16);
    outer->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(20);
    m_ring = new ScoreRing(96, card);
    m_ring->setScore(validationScore(m_checks), color);
    top->addWidget(m_ring, 0, Qt::AlignVCenter);
    m_scoreTexts = new QWidget(card);
    auto* texts = new QVBoxLayout(m_scoreTexts);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(wrapped(QStringLiteral("Validation globale"), m_scoreTexts, Role::muted));
    m_verdict = inkedLine(blockingCount > 0 ? QStringLiteral("Le projet ne peut pas être créé.")
            : attentionCount > 0            ? QStringLiteral("Projet presque prêt.")
                                            : QStringLiteral("Projet prêt."),
        color, m_scoreTexts, AppTheme::sizes().sectionTitlePx);
    m_verdict->setObjectName(QStringLiteral("scoreVerdict"));
    texts->addWidget(m_verdict);
    top->addWidget(m_scoreTexts, 1);
    outer->addLayout(top);

    m_counters = new QWidget(card);
    auto* counters = new QHBoxLayout(m_counters);
    counters->setContentsMargins(0, 0, 0, 0);
    counters->setSpacing(12);
    m_counterLabels.clear();
    const QString blockingWord = QStringLiteral("Point%1 bloquant%1").arg(plural(blockingCount));
    // The braces form one list only if the three tuples have the same type, so each needs an int,
    // a QString and a Tone.
    for (const auto& [count, word, tone] :
        { std::tuple { passed, QStringLiteral("Points validés"), Tone::success },
            std::tuple { attentionCount, QStringLiteral("Points d'attention"), Tone::warning },
            std::tuple { blockingCount, blockingWord, Tone::danger } }) {
        auto* counter = new QFrame(m_counters);
        counter->setObjectName(QStringLiteral("scoreCounter"));
        setRole(counter, Role::notice);
        setTone(counter, tone);
        auto* counterBox = new QVBoxLayout(counter);
        counterBox->setContentsMargins(12, 8, 12, 8);
        counterBox->setSpacing(0);
        auto* number = new QLabel(QString::number(count), counter);
        QFont figure = number->font();
        figure.setPixelSize(18);
        figure.setWeight(QFont::ExtraBold);
        number->setFont(figure);
        setTone(number, tone);
        counterBox->addWidget(number, 0, Qt::AlignHCenter);
        auto* label = new QLabel(word, counter);
        setRole(label, Role::caption);
        setTone(label, tone);
        counterBox->addWidget(label, 0, Qt::AlignHCenter);
        counters->addWidget(counter);
        // Only the word is kept for counterTexts, not the figure above it.
        m_counterLabels.append(label);
    }
    into->addWidget(card);
    // Up to here m_counters is a child of the card but sits in no layout; this call puts it into
    // one.
    placeScoreCard();
}

// Can be called again and again: it takes the counters out of both layouts and adds them to one.
// It relies on renderScoreCard having put the ring's row first in the card, as the casts below are
// unchecked.
void ValidationStep::placeScoreCard()
{
    if (!m_scoreCard || !m_counters)
        return;
    const bool oneRow = width() >= kOneRowFrom;
    m_oneRow = oneRow;
    auto* outer = static_cast<QVBoxLayout*>(m_scoreCard->layout());
    auto* top = static_cast<QHBoxLayout*>(outer->itemAt(0)->layout());
    // Removing from a layout that does not hold the widget has no effect, so there is no need to
    // know where the counters were. The widget itself stays alive and keeps its parent.
    top->removeWidget(m_counters);
    outer->removeWidget(m_counters);
    // Wide: ring, texts and counters in one row; narrow: the counters under them.
    if (oneRow)
        top->addWidget(m_counters, 0, Qt::AlignVCenter);
    else
        outer->addWidget(m_counters);
}

void ValidationStep::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rearranges only when the width crosses kOneRowFrom, not on every resize. m_oneRow holds the
    // arrangement chosen last.
    if ((width() >= kOneRowFrom) != m_oneRow)
        placeScoreCard();
}

// Fills the widgets made by buildSideCards from the state and m_checks, so refreshChecks calls it
// once the new checks are stored.
void ValidationStep::renderSideCards(const ProjectCreateState& state)
{
    QList<RealEstateProjectBudgetLine> lines;
    if (m_lines && m_lines->state().value())
        lines = m_lines->state().value()->content;
    // Absent counts add 0: 12 units and 3 villas with nothing else make 15. A total below 1 shows
    // the dash.
    const int units = state.plannedUnitsCount.value_or(0) + state.plannedVillasCount.value_or(0)
        + state.plannedOfficesCount.value_or(0) + state.plannedCommercialUnitsCount.value_or(0);
    // The estimate wins when there is one, even if it is 0; only without it does the sum of the
    // top-level budget lines step in, and only if that sum is positive.
    std::optional<double> budget = state.estimatedBudget();
    if (!budget && plannedTopLevelTotal(lines) > 0)
        budget = plannedTopLevelTotal(lines);
    const QStringList values {
        trimmedOrDash(state.name),
        trimmedOrDash(state.city),
        trimmedOrDash(state.projectType),
        units >= 1 ? QStringLiteral("%1 unités").arg(units) : QStringLiteral("—"),
        budget ? wholeMoney(*budget, state.currency) : QStringLiteral("—"),
        plannedDurationText(state.startDate, state.plannedEndDate).value_or(QStringLiteral("—")),
        dayText(state.plannedEndDate),
        trimmedOrDash(state.commercialAgent),
        trimmedOrDash(state.manager),
    };
    m_projectLines.clear();
    for (int i = 0; i < m_projectRows.size(); ++i) {
        m_projectRows.at(i)->setValue(values.at(i));
        // Keeps each row as one "label: value" string, rebuilt in step with the widgets.
        m_projectLines.append(m_projectRows.at(i)->label() + QStringLiteral(": ") + values.at(i));
    }

    const int blockingCount = countStatus(m_checks, ValidationCheck::kBlocking);
    const QColor color = blockingCount > 0 ? kWizardRed : kWizardGreen;
    m_smallRing->setScore(validationScore(m_checks), color);
    // Same order as the dots made in buildSideCards. INFO checks are counted under the passed
    // ones, so the three figures add up to the number of checks.
    const QList<std::pair<QString, int>> legend { { QStringLiteral("Validés"), passedCount(m_checks) },
        { QStringLiteral("Attentions"), countStatus(m_checks, ValidationCheck::kAttention) },
        { QStringLiteral("Bloquants"), blockingCount } };
    m_legend.clear();
    for (int i = 0; i < legend.size(); ++i) {
        const QString text = QStringLiteral("%1 (%2)").arg(legend.at(i).first).arg(legend.at(i).second);
        m_legendLabels.at(i)->setText(text);
        m_legend.append(text);
    }

    // Only blocking checks lock the card; open attention points still leave the project ready to
    // create.
    const bool blocked = blockingCount > 0;
    const QColor tone = blocked ? kWizardRed : kWizardGreen;
    setRole(m_ready, Role::notice);
    setTone(m_ready, blocked ? Tone::danger : Tone::success);
    const QString icon = blocked ? QStringLiteral("lock") : QStringLiteral("check_circle");
    m_readyIcon->setPixmap(kit::icon(icon, tone).pixmap(QSize(24, 24)));
    // The icon's name is stored as a property because the pixmap on the label no longer tells
    // which icon it came from.
    m_readyIcon->setProperty("iconName", icon);
    m_readyTitle->setText(blocked ? QStringLiteral("Le projet ne peut pas être créé")
                                  : QStringLiteral("Prêt à créer le projet ?"));
    setInk(m_readyTitle, tone);
    m_readyText->setText(blocked
            ? QStringLiteral("Corrigez les points bloquants ci-dessus avant de continuer.")
            : QStringLiteral("Votre projet est prêt ! Cliquez sur le bouton ci-dessous pour le "
                             "confirmer."));
    static_cast<BusyButton*>(m_create)->setBusy(m_saving);
    // Set after setBusy so that this line has the last word on the button: it is enabled only with
    // no blocking check and no save under way.
    m_create->setEnabled(!blocked && !m_saving);
}

} // namespace zantiro
