/*
 * Builds three dialogs: the price and surface bounds, a reservation's details and the project
 * choice. The bounds dialog opens itself and reports through a callback when accepted. The other
 * two are returned unopened, so the caller shows them and acts on acceptance or rejection. In the
 * project choice, mouse and keyboard both end in the dialog's acceptance, and a single handler
 * there writes the chosen id.
 */
#include "features/real_estate/presentation/units/units_browse_dialogs.h"

#include "common/dates/day_text.h"
#include "common/money/parse_amount.h"
#include "common/widgets/number_field.h"
#include "core/theme/app_theme.h"
#include "core/util/joined_fields.h"
#include "features/real_estate/presentation/real_estate_format.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace zantiro {

UnitBounds readUnitBounds(
    const QString& minPrice, const QString& maxPrice, const QString& minSurface, const QString& maxSurface)
{
    // The braces fill the struct by position, so this order must stay that of the fields of
    // UnitBounds.
    return { parseAmountOrNull(minPrice), parseAmountOrNull(maxPrice), parseAmountOrNull(minSurface),
        parseAmountOrNull(maxSurface) };
}

void openUnitBoundsDialog(QWidget* parent, const UnitBounds& current, std::function<void(UnitBounds)> apply)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("units_advanced_dialog"));
    dialog->setWindowTitle(QStringLiteral("Filtres avancés"));
    // The dialog frees itself after closing. That deletion is deferred, so the accepted handler
    // below can still read the fields.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(QStringLiteral("Filtres avancés"), dialog);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    // A missing bound opens as a blank field, which readUnitBounds reads back as none.
    const auto shown = [](const std::optional<double>& bound) {
        return bound ? QString::number(std::llround(*bound)) : QString();
    };
    struct Entry {
        const char* name;
        QString label;
        std::optional<double> value;
    };
    // The order matters twice: the accepted handler reads the fields by index, and the grid places
    // them by index. Moving an entry here means changing the handler too.
    const Entry entries[] = {
        { "units_min_price", QStringLiteral("Prix min (TND)"), current.minPrice },
        { "units_max_price", QStringLiteral("Prix max (TND)"), current.maxPrice },
        { "units_min_surface", QStringLiteral("Surface min (m²)"), current.minSurface },
        { "units_max_surface", QStringLiteral("Surface max (m²)"), current.maxSurface },
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    QList<NumberField*> fields;
    for (int i = 0; i < 4; ++i) {
        auto* field
            = new NumberField({ .label = entries[i].label, .isDecimal = true, .decimals = 3 }, dialog);
        field->setObjectName(QString::fromLatin1(entries[i].name));
        field->lineEdit()->setText(shown(entries[i].value));
        field->setMinimumWidth(180);
        // Two fields a row: indexes 0 and 1 put the prices on the first row, 2 and 3 put the
        // surfaces on the second.
        grid->addWidget(field, i / 2, i % 2);
        fields << field;
    }
    column->addLayout(grid);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("units_advanced_cancel"));
    QPushButton* accept = buttons->addButton(QStringLiteral("Appliquer"), QDialogButtonBox::AcceptRole);
    accept->setObjectName(QStringLiteral("units_advanced_apply"));
    // Enter applies the bounds.
    accept->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    column->addWidget(buttons);
    // The parent is the context of this connection, so it must not be null, and the callback is
    // dropped if the parent is destroyed first. The texts are read on acceptance, so cancelling
    // never calls apply.
    QObject::connect(dialog, &QDialog::accepted, parent, [apply = std::move(apply), fields] {
        apply(readUnitBounds(fields[0]->lineEdit()->text(), fields[1]->lineEdit()->text(),
            fields[2]->lineEdit()->text(), fields[3]->lineEdit()->text()));
    });
    // open() makes the dialog modal to its window and returns at once, so the caller goes on
    // before the user has answered.
    dialog->open();
    fields.first()->lineEdit()->setFocus(Qt::OtherFocusReason);
}

QDialog* unitReservationDialog(QWidget* window, const RealEstateReservation& reservation)
{
    // A missing date and an invalid one both show as "-".
    const auto date = [](const std::optional<QDateTime>& at) {
        return at && at->isValid() ? DayText::slashed(at->date()) : QStringLiteral("-");
    };
    QList<QPair<QString, QString>> rows {
        { QStringLiteral("Unité"), reservation.unitDisplayLabel() },
        { QStringLiteral("Client / prospect"), reservation.contactLabel() },
        { QStringLiteral("Statut"), reservation.statusLabel() },
        { QStringLiteral("Date de réservation"), date(reservation.reservationDate) },
        { QStringLiteral("Expire le"), date(reservation.expirationDate) },
        { QStringLiteral("Acompte"), realEstateUnitMoney(reservation.depositAmount) },
    };
    // Payment mode and notes get a row only when present, unlike the dates, which keep their row
    // with a dash.
    if (const std::optional<QString> mode = reservation.depositPaymentModeLabel())
        rows.append({ QStringLiteral("Mode acompte"), *mode });
    if (reservation.notes && !reservation.notes->isEmpty())
        rows.append({ QStringLiteral("Notes"), *reservation.notes });

    // Deletion on close is not set here, so the dialog stays until its owner deletes it or the
    // parent window goes.
    auto* dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("unit_reservation_view"));
    dialog->setWindowTitle(QStringLiteral("Réservation"));
    auto* column = new QVBoxLayout(dialog);
    for (const auto& [label, value] : rows) {
        auto* row = new QWidget(dialog);
        row->setObjectName(QStringLiteral("reservation_row"));
        row->setProperty("rowLabel", label);
        row->setProperty("rowValue", value);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* name = new QLabel(label, row);
        setRole(name, Role::muted);
        auto* shown = new QLabel(value, row);
        setRole(shown, Role::strong);
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        shown->setWordWrap(true);
        layout->addWidget(name);
        layout->addWidget(shown, 1);
        column->addWidget(row);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Fermer"), dialog);
    close->setObjectName(QStringLiteral("unit_reservation_view_close"));
    auto* manage = new QPushButton(QStringLiteral("Gérer dans le projet"), dialog);
    manage->setObjectName(QStringLiteral("unit_reservation_view_manage"));
    manage->setProperty("variant", QStringLiteral("filled"));
    buttons->addWidget(close);
    buttons->addWidget(manage);
    column->addLayout(buttons);
    // The two buttons differ only in the dialog's result: closing rejects, managing accepts, and
    // the caller does the navigation.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(manage, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->setMinimumWidth(380 + 48);
    // With the focus here, Enter or Space closes the dialog instead of leaving for the project.
    close->setFocus();
    return dialog;
}

namespace {

// Down and Up move through the projects, Enter chooses: a combo box alone answers on the first
// arrow, which would choose the first project before the user could look further.
class ProjectChoiceKeys : public QObject {
public:
    // The combo box owns this filter, so it needs no separate deletion. Key presses can reach the
    // combo box or its line edit, so both are watched; the line edit exists only once the box is
    // editable, which must therefore be set first.
    ProjectChoiceKeys(QComboBox* choice, QDialog* dialog)
        : QObject(choice)
        , m_choice(choice)
        , m_dialog(dialog)
    {
        choice->installEventFilter(this);
        if (choice->lineEdit())
            choice->lineEdit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // While the drop-down list is open, the keys belong to it and the combo box handles them
        // as usual.
        if (event->type() != QEvent::KeyPress || m_choice->view()->isVisible())
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Combinations with Alt or Ctrl keep their usual meaning, such as Alt+Down opening the
        // list.
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            return QObject::eventFilter(watched, event);
        const int current = m_choice->currentIndex();
        switch (key->key()) {
        case Qt::Key_Down:
            // setCurrentIndex does not emit activated, so moving through the projects does not
            // accept the dialog. From no selection (-1) Down goes to 0, on the last project it
            // stays there, and with an empty list the result is still -1.
            m_choice->setCurrentIndex(std::min(current + 1, m_choice->count() - 1));
            return true;
        case Qt::Key_Up:
            m_choice->setCurrentIndex(std::max(current - 1, 0));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Typing can change the text while the index still points at the earlier project, so
            // Enter accepts only when the two agree. The key is consumed in either case; otherwise
            // it could go on to the dialog and press its default button.
            if (current >= 0 && m_choice->currentText() == m_choice->itemText(current))
                m_dialog->accept();
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    QComboBox* m_choice;
    QDialog* m_dialog;
};

} // namespace

// `chosen` is written only on acceptance, so after a cancellation it holds whatever the caller put
// there. The handler keeps its own shared pointer, so the target outlives the caller's scope.
QDialog* unitProjectChooser(
    QWidget* window, const QList<RealEstateProject>& projects, std::shared_ptr<std::optional<qint64>> chosen)
{
    auto* dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("unit_choose_project"));
    dialog->setWindowTitle(QStringLiteral("Choisir le projet"));
    dialog->setMinimumWidth(400 + 48);
    auto* column = new QVBoxLayout(dialog);
    column->addWidget(new QLabel(QStringLiteral("Projet"), dialog));
    auto* choice = new QComboBox(dialog);
    choice->setObjectName(QStringLiteral("unit_choose_project_field"));
    // Editable so that the user can type to search; NoInsert keeps the typed text from becoming an
    // item of its own.
    choice->setEditable(true);
    choice->setInsertPolicy(QComboBox::NoInsert);
    // The id is the item's data and the answer of the dialog, so a project without one cannot be
    // offered.
    for (const RealEstateProject& project : projects)
        if (project.id)
            choice->addItem(shownField(project.name), *project.id);
    // Filling an empty combo box selects its first item. Clearing the selection afterwards makes
    // the user choose, and it has to follow the loop.
    choice->setCurrentIndex(-1);
    if (choice->completer()) {
        // Matching anywhere in the name finds a project by a word from its middle. This needs the
        // popup, as inline completion can only continue what was typed from the start.
        choice->completer()->setFilterMode(Qt::MatchContains);
        choice->completer()->setCompletionMode(QCompleter::PopupCompletion);
    }
    column->addWidget(choice);
    // In a button box, so the refusal is drawn as the text button every dialog's refusal is.
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("unit_choose_project_cancel"));
    column->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    new ProjectChoiceKeys(choice, dialog);
    // Choosing a project is the answer.
    QObject::connect(choice, &QComboBox::activated, dialog, [dialog, choice](int index) {
        if (index >= 0 && choice->itemData(index).isValid())
            dialog->accept();
    });
    choice->setFocus();
    // Both ways of accepting, picking an item and pressing Enter, pass here, so the id is taken
    // from the combo box in one place.
    QObject::connect(dialog, &QDialog::accepted, dialog, [chosen, choice] {
        if (choice->currentIndex() >= 0)
            *chosen = choice->currentData().toLongLong();
    });
    return dialog;
}

} // namespace zantiro
