/*
 * Builds the cards of the sidebar: a preview of the project, its budget, the files to attach and
 * some tips. Each card derives from SidebarCard, which draws the frame and title and leaves a body
 * layout for the card to fill. The preview and budget cards create their rows once and then only
 * change the values, finding each row by its label in setState. The documents card hands picked
 * and removed files to its callbacks and shows whatever list setFiles gives it, so it does not
 * change its own list after a click.
 */
#include "features/real_estate/presentation/project_create/project_create_sidebar.h"

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/kit/color_bar.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/file_picker.h"
#include "features/real_estate/presentation/project_create/project_create_colors.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/presentation/project_create/step_blocks.h"
#include "features/real_estate/state/project_create_state.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

namespace {

using namespace project_create;

// Order counts: the same files in another order are not the same list. The sizes are compared
// first, which keeps b.at(i) within range.
bool sameFiles(const QList<PickedFile>& a, const QList<PickedFile>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).name != b.at(i).name || a.at(i).bytes != b.at(i).bytes)
            return false;
    return true;
}

// A rounded light box bordered 1.4 wide in dashes: where files are dropped or chosen.
class DottedBorderBox final : public TapArea {
public:
    using TapArea::TapArea;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset is half the 1.4 pen, so the dashes lie wholly inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.7, 0.7, -0.7, -0.7);
        QPainterPath path;
        path.addRoundedRect(box, 10, 10);
        painter.fillPath(path, AppTheme::colors().shellBackground);
        // Keyboard focus shows as the accent colour on the dashes; there is no separate focus
        // frame.
        QPen pen(hasFocus() ? kAccent : AppTheme::colors().pending, 1.4, Qt::DashLine);
        painter.setPen(pen);
        painter.drawPath(path);
    }
};

} // namespace

SidebarCard::SidebarCard(const QString& icon, const QString& title, QWidget* parent)
    : QFrame(parent)
{
    // By property, not by name: each card takes its own object name.
    setProperty("sidebarCard", true);
    setRole(this, Role::panel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(iconLabel(icon, kAccent, 18, this));
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("sidebar_card_title"));
    titleLabel->setWordWrap(true);
    setRole(titleLabel, Role::strong);
    head->addWidget(titleLabel, 1);
    column->addLayout(head);
    // Left empty here: the derived cards fill it from their own constructors, below the title.
    m_body = new QVBoxLayout;
    m_body->setSpacing(8);
    column->addLayout(m_body);
}

SidebarInfoRow::SidebarInfoRow(const QString& icon, const QString& label, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sidebar_row"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    // An empty icon name adds no label at all, so the text starts at the left edge, as in the
    // budget rows.
    if (!icon.isEmpty())
        line->addWidget(iconLabel(icon, kWizardGrey, 14, this));
    m_label = new QLabel(label, this);
    setRole(m_label, Role::muted);
    line->addWidget(m_label);
    m_value = new ElidedLabel(QStringLiteral("—"), this);
    m_value->setObjectName(QStringLiteral("sidebar_row_value"));
    m_value->setAlignment(Qt::AlignRight);
    m_value->setColor(kit::kInk);
    setValueWeight(QFont::DemiBold);
    // The value takes the room the label leaves and asks for none itself, so a long project name
    // is shortened rather than widening the sidebar.
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    line->addWidget(m_value, 1);
}

QString SidebarInfoRow::value() const { return m_value->text(); }

// The font is copied, changed and set again, which keeps its family and size.
void SidebarInfoRow::setValueWeight(QFont::Weight weight)
{
    QFont font = m_value->font();
    font.setWeight(weight);
    m_value->setFont(font);
}

void SidebarInfoRow::setValue(const QString& value)
{
    if (m_value->text() == value)
        return;
    // The tooltip carries the whole value, for when the label has to shorten it.
    m_value->setText(value);
    m_value->setToolTip(value);
}

// ---- preview ----

PropertyPreviewCard::PropertyPreviewCard(QWidget* parent)
    : SidebarCard(QStringLiteral("visibility"), QStringLiteral("Aperçu du projet"), parent)
{
    setObjectName(QStringLiteral("propertyPreviewCard"));
    auto* picture = new QLabel(this);
    picture->setFixedHeight(96);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(kit::icon(QStringLiteral("apartment"), kit::kSlateLight).pixmap(QSize(48, 48)));
    setRole(picture, Role::iconTile);
    body()->addWidget(picture);
    // The labels are also the keys that setState passes to row(). Changing one here means changing
    // it there too, or the lookup gives null and setState dereferences it.
    const std::pair<const char*, const char16_t*> rows[] = {
        { "folder", u"Projet" },
        { "category", u"Type" },
        { "home_work", u"Localisation" },
        { "timelapse", u"Statut" },
        { "calendar_today", u"Début prévisionnel" },
        { "date_range", u"Livraison prévisionnelle" },
    };
    for (const auto& [icon, label] : rows) {
        auto* row = new SidebarInfoRow(QString::fromLatin1(icon), QString::fromUtf16(label), this);
        m_rows.append(row);
        body()->addWidget(row);
    }
    // The phase badge stands in the status row, in place of its text.
    m_phase = new StatusBadge(QString(), kWizardOrange, row(QStringLiteral("Statut")));
    m_phase->setObjectName(QStringLiteral("previewPhaseBadge"));
    // The cast holds because the constructor of SidebarInfoRow installs a QHBoxLayout. The badge
    // goes after the value, at the right end of the row.
    static_cast<QHBoxLayout*>(row(QStringLiteral("Statut"))->layout())->addWidget(m_phase, 0, Qt::AlignRight);
    // Hidden until setState brings a phase; the row shows its dash meanwhile.
    m_phase->hide();
}

// Compares the label exactly and gives null when no row has it. The callers use the result
// unchecked, so they must pass a label from the constructor's table.
SidebarInfoRow* PropertyPreviewCard::row(const QString& label) const
{
    for (SidebarInfoRow* row : m_rows)
        if (row->label() == label)
            return row;
    return nullptr;
}

// Can be called again with each new state: every row is written anew, so nothing remains from the
// state before.
void PropertyPreviewCard::setState(const ProjectCreateState& state)
{
    // Used on trimmed text, so a name made only of spaces shows the dash as well.
    const auto orNone = [](const QString& text) { return text.isEmpty() ? QStringLiteral("—") : text; };
    row(QStringLiteral("Projet"))->setValue(orNone(state.name.trimmed()));
    row(QStringLiteral("Type"))->setValue(orNone(state.projectType.trimmed()));
    row(QStringLiteral("Localisation"))->setValue(placeText(state.city, state.delegation));
    const QString phase = state.currentPhase.trimmed();
    SidebarInfoRow* status = row(QStringLiteral("Statut"));
    // Either the dash or the badge is visible, never both. With a phase the value is emptied and
    // its label hidden, which leaves the row's room to the badge; without one the label comes back
    // with the dash.
    status->setValue(phase.isEmpty() ? QStringLiteral("—") : QString());
    status->valueLabel()->setVisible(phase.isEmpty());
    m_phase->setText(phase);
    m_phase->setVisible(!phase.isEmpty());
    row(QStringLiteral("Début prévisionnel"))->setValue(dayText(state.startDate));
    row(QStringLiteral("Livraison prévisionnelle"))->setValue(dayText(state.plannedEndDate));
}

// ---- budget ----

BudgetSummaryCard::BudgetSummaryCard(QWidget* parent)
    : SidebarCard(QStringLiteral("payments"), QStringLiteral("Budget prévisionnel"), parent)
{
    setObjectName(QStringLiteral("budgetSummaryCard"));
    // The figures have a holder of their own so that setState can swap them all for the hint in
    // one call.
    m_figures = new QWidget(this);
    auto* figures = new QVBoxLayout(m_figures);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(8);
    for (const char16_t* label : { u"Budget terrain", u"Coût construction", u"Frais divers" }) {
        auto* row = new SidebarInfoRow(QString(), QString::fromUtf16(label), m_figures);
        m_rows.append(row);
        figures->addWidget(row);
    }
    figures->addWidget(kit::divider(m_figures));
    // The total is kept in m_rows with the other figures, so row() finds it by its label too.
    auto* total = new SidebarInfoRow(QString(), QStringLiteral("Budget total estimé"), m_figures);
    total->valueLabel()->setColor(kAccent);
    total->setValueWeight(QFont::Bold);
    m_rows.append(total);
    figures->addWidget(total);
    body()->addWidget(m_figures);
    m_hint = wrapped(
        QStringLiteral("Renseignez les 3 postes ci-contre pour estimer le budget total."), this, Role::muted);
    m_hint->setObjectName(QStringLiteral("budgetSummaryHint"));
    body()->addWidget(m_hint);
}

// Same lookup as in the preview card: null for an unknown label, which setState does not check
// for.
SidebarInfoRow* BudgetSummaryCard::row(const QString& label) const
{
    for (SidebarInfoRow* row : m_rows)
        if (row->label() == label)
            return row;
    return nullptr;
}

// Without a total the hint replaces the figures and the method stops there. The rows then keep
// their earlier amounts, but unseen, and they are rewritten before the next total is shown.
void BudgetSummaryCard::setState(const ProjectCreateState& state)
{
    const std::optional<double> total = state.estimatedBudget();
    m_figures->setVisible(total.has_value());
    m_hint->setVisible(!total.has_value());
    if (!total)
        return;
    // An amount that is not set shows the dash, while a zero is a real amount and goes through
    // wholeMoney.
    const auto amount = [&state](std::optional<double> value) {
        return value ? wholeMoney(*value, state.currency) : QStringLiteral("—");
    };
    row(QStringLiteral("Budget terrain"))->setValue(amount(state.plannedLandBudget));
    row(QStringLiteral("Coût construction"))->setValue(amount(state.plannedConstructionBudget));
    row(QStringLiteral("Frais divers"))->setValue(amount(state.plannedMiscBudget));
    row(QStringLiteral("Budget total estimé"))->setValue(amount(total));
}

// ---- documents ----

UploadDocumentsCard::UploadDocumentsCard(FilePicker& picker, std::function<void(QList<PickedFile>)> onAdd,
    std::function<void(PickedFile)> onRemove, QWidget* parent)
    : SidebarCard(QStringLiteral("attach_file"), QStringLiteral("Documents à joindre"), parent)
    , m_picker(picker)
    , m_onAdd(std::move(onAdd))
    , m_onRemove(std::move(onRemove))
{
    setObjectName(QStringLiteral("uploadDocumentsCard"));
    // The box is a child of this card, so the captured pointer is valid for as long as the box can
    // call it.
    m_zone = new DottedBorderBox([this] { pick(); }, this);
    m_zone->setObjectName(QStringLiteral("documentsDropZone"));
    // Lets Tab reach the box, which paintEvent then marks by its border colour.
    m_zone->setFocusPolicy(Qt::StrongFocus);
    m_zone->setAccessibleName(QStringLiteral("Glisser un fichier ou cliquer pour parcourir"));
    auto* zone = new QVBoxLayout(m_zone);
    zone->setContentsMargins(12, 16, 12, 16);
    zone->setSpacing(6);
    zone->addWidget(iconLabel(QStringLiteral("cloud_upload"), kAccent, 28, m_zone), 0, Qt::AlignHCenter);
    auto* invite
        = wrapped(QStringLiteral("Glisser un fichier ou cliquer pour parcourir"), m_zone, Role::muted);
    invite->setAlignment(Qt::AlignCenter);
    zone->addWidget(invite);
    body()->addWidget(m_zone);

    // The rows live in a widget of their own, so the list can be hidden whole and leaves no gap in
    // the card when it is empty.
    m_list = new QWidget(this);
    m_listBox = new QVBoxLayout(m_list);
    m_listBox->setContentsMargins(0, 0, 0, 0);
    m_listBox->setSpacing(4);
    body()->addWidget(m_list);
    m_note = wrapped(
        QStringLiteral("Envoyés automatiquement après la création du projet."), this, Role::caption);
    QFont italic = m_note->font();
    italic.setItalic(true);
    m_note->setFont(italic);
    m_note->setObjectName(QStringLiteral("stagedDocumentsNote"));
    body()->addWidget(m_note);
    // Hidden from the start, because setFiles returns early when its first list is empty and would
    // not hide them.
    m_list->hide();
    m_note->hide();
}

// The dialog's result comes back later through the callbacks. Picked files go to m_onAdd and no
// row is made here: they appear once setFiles is called with a list that holds them. An error is
// shown as a snackbar and leaves the list as it was.
void UploadDocumentsCard::pick()
{
    // Several files of any type; a cancelled dialog gives none and adds nothing.
    startTask(
        this, m_picker.pickFiles(window(), true),
        [this](QList<PickedFile> files) {
            // Calling an empty std::function throws, hence the test on m_onAdd.
            if (!files.isEmpty() && m_onAdd)
                m_onAdd(std::move(files));
        },
        [this](const std::exception_ptr& error) { SnackbarUtil::showException(this, error); });
}

void UploadDocumentsCard::setFiles(const QList<PickedFile>& files)
{
    // An unchanged list keeps its rows, and with them the keyboard focus and hover of their
    // buttons. Otherwise all rows are rebuilt: going from two files to one hides both old rows and
    // makes one new row.
    if (sameFiles(files, m_shown) && m_rows.size() == files.size())
        return;
    m_shown = files;
    // This can run from inside a click on a row's own remove button, through m_onRemove, so the
    // row must outlive the call: deleteLater waits for the event loop. Hiding it first takes it
    // out of the layout at once, so old and new rows are not shown together.
    for (QWidget* row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    for (const PickedFile& file : files) {
        auto* row = new QWidget(m_list);
        row->setObjectName(QStringLiteral("stagedDocument"));
        const QString icon = stagedFileIcon(file.name);
        row->setProperty("iconName", icon);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(iconLabel(icon, kWizardGrey, 18, row));
        auto* name = new ElidedLabel(file.name, row);
        // As with the info rows, a long file name is shortened to the room left between the icon
        // and the button; the tooltip has it in full.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        name->setToolTip(file.name);
        line->addWidget(name, 1);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("stagedDocumentRemove"));
        remove->setIcon(kit::icon(QStringLiteral("close"), kWizardGrey));
        remove->setIconSize(QSize(14, 14));
        remove->setAutoRaise(true);
        remove->setToolTip(QStringLiteral("Retirer"));
        // The tooltip is the same on each row, so the spoken name adds the file to tell the
        // buttons apart.
        remove->setAccessibleName(QStringLiteral("Retirer ") + file.name);
        // The file is captured by value: the loop's reference points into the caller's list, which
        // may be gone by the time of the click.
        connect(remove, &QToolButton::clicked, this, [this, file] {
            if (m_onRemove)
                m_onRemove(file);
        });
        line->addWidget(remove);
        m_listBox->addWidget(row);
        m_rows.append(row);
    }
    // The note about sending the files only makes sense with files waiting, so it follows the
    // list.
    m_list->setVisible(!files.isEmpty());
    m_note->setVisible(!files.isEmpty());
}

// ---- tips ----

ProjectCreateTipsCard::ProjectCreateTipsCard(QWidget* parent)
    : SidebarCard(QStringLiteral("help_outline"), QStringLiteral("Bon à savoir"), parent)
{
    setObjectName(QStringLiteral("projectCreateTipsCard"));
    for (const char16_t* tip : { u"Le code projet (ex: PRJ-0012) est généré automatiquement à la création.",
             u"Les unités (appartements, locaux, parkings) s'ajoutent depuis la fiche du projet, une fois "
             u"créé.",
             u"Le budget détaillé (matériel, main d'œuvre, prestations) se suit ensuite dans l'onglet "
             u"Budget." }) {
        // Made without a parent; addLayout at the end of the loop hands it to the body.
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* dot = new ColorBar(kAccent, 3, this);
        dot->setFixedSize(6, 6);
        QLabel* text = wrapped(QString::fromUtf16(tip), this);
        // The dot stands at the middle of the first line.
        auto* dotColumn = new QVBoxLayout;
        // With a font height of 18 the top margin is (18 - 6) / 2 = 6, which centres the 6 px dot
        // on that line.
        dotColumn->setContentsMargins(0, (text->fontMetrics().height() - 6) / 2, 0, 0);
        dotColumn->addWidget(dot);
        // Takes up the height of the further lines when the tip wraps, so the dot stays at the
        // top.
        dotColumn->addStretch(1);
        line->addLayout(dotColumn);
        line->addWidget(text, 1);
        body()->addLayout(line);
    }
}

} // namespace zantiro
