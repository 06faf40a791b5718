/*
 * Builds a field for choosing a time zone: a combo box with a few fixed zones and a free-entry
 * row, a hint, and a warning banner. m_zone holds the choice and fill() rebuilds the combo and the
 * banner from it, so a change of zone sets m_zone first and calls fill() next. Zones arrive from
 * setZone(), from a picked row through onActivated(), or from the dialog that askOther() opens.
 * The class declares no signal of its own for a change; the owner reads zone() when it needs it.
 */
#include "features/company/presentation/timezone_field.h"

#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/company/presentation/settings_parts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zantiro {

namespace {

struct KnownZone {
    QLatin1StringView id;
    const char16_t* label;
};

// Each id is both the row's data and the value stored in m_zone; a zone added here gets a fixed
// row and counts as known in isKnown().
constexpr KnownZone kKnown[] = {
    { QLatin1StringView("Europe/Paris"), u"France (Europe/Paris)" },
    { QLatin1StringView("Africa/Tunis"), u"Tunisie (Africa/Tunis)" },
};

// The comparison is exact and case-sensitive: "Europe/Paris" is known, "europe/paris" is not and
// gets a row of its own in fill().
bool isKnown(const QString& zone)
{
    return std::ranges::any_of(kKnown, [&zone](const KnownZone& known) { return zone == known.id; });
}

QLabel* iconLabel(const QIcon& glyph, int side, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(glyph.pixmap(side, side));
    icon->setFixedSize(side, side);
    return icon;
}

QLabel* smallText(const QString& text, Role role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    setRole(label, role);
    keepAlignedToLayout(label, Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

TimezoneField::TimezoneField(QWidget* parent)
    : QWidget(parent)
    , m_combo(new QComboBox(this))
    , m_banner(new QFrame(this))
{
    const AppColors& colors = AppTheme::colors();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(
        iconLabel(MaterialIcons::icon(QStringLiteral("timelapse"), colors.textSecondary), 18, this));
    auto* label = new QLabel(QStringLiteral("Fuseau horaire"), this);
    setRole(label, Role::fieldLabel);
    label->setBuddy(m_combo);
    heading->addWidget(label, 1);
    column->addLayout(heading);

    m_combo->setObjectName(QStringLiteral("timezone"));
    m_combo->setPlaceholderText(QStringLiteral("Non configuré"));
    m_combo->setMinimumHeight(40);
    connect(m_combo, &QComboBox::activated, this, &TimezoneField::onActivated);
    column->addWidget(m_combo);
    column->addWidget(smallText(
        QStringLiteral("Utilisé pour la journée métier (aujourd'hui, échéances)."), Role::caption, this));

    m_banner->setObjectName(QStringLiteral("timezone-not-configured-banner"));
    setRole(m_banner, Role::notice);
    setTone(m_banner, Tone::warning);
    auto* bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(12, 10, 12, 10);
    bannerRow->setSpacing(10);
    bannerRow->addWidget(
        iconLabel(AppIcons::icon(AppIcon::warning, colors.warning), 20, m_banner), 0, Qt::AlignTop);
    QLabel* warning
        = smallText(QStringLiteral("Fuseau horaire non configuré : les calculs de date utilisent UTC."),
            Role::none, m_banner);
    warning->setObjectName(QStringLiteral("timezoneBannerText"));
    bannerRow->addWidget(warning, 1);
    column->addSpacing(4);
    column->addWidget(m_banner);

    fill();
}

void TimezoneField::setZone(const std::optional<QString>& zone)
{
    m_zone = zone;
    fill();
}

void TimezoneField::fill()
{
    // Clearing and refilling moves the current index along the way; blocking the signals keeps
    // those steps from whoever listens to the combo.
    const QSignalBlocker quiet(m_combo);
    m_combo->clear();
    for (const KnownZone& known : kKnown)
        m_combo->addItem(QString::fromUtf16(known.label), QString(known.id));
    // With "Europe/Brussels" the rows are Paris 0, Tunis 1, Brussels 2 and the free entry 3, so
    // the search below finds index 2. Without this row it would find nothing and the combo would
    // look unset.
    if (m_zone && !isKnown(*m_zone))
        m_combo->addItem(*m_zone, *m_zone);
    m_combo->addItem(QStringLiteral("Autre (identifiant IANA)…"), kOther);
    // Index -1 selects no row, which lets the placeholder "Non configuré" show.
    m_combo->setCurrentIndex(m_zone ? m_combo->findData(*m_zone) : -1);
    m_banner->setVisible(!m_zone);
}

void TimezoneField::onActivated(int index)
{
    const QString value = m_combo->itemData(index).toString();
    if (value == kOther) {
        fill(); // the list shows the zone still chosen while the dialog is open
        askOther();
        return;
    }
    // An unset m_zone equals no text, so a first pick passes this test and is stored.
    if (value.isEmpty() || value == m_zone)
        return;
    m_zone = value;
    fill();
}

void TimezoneField::askOther()
{
    auto* dialog = new QDialog(window());
    m_dialog = dialog;
    dialog->setObjectName(QStringLiteral("timezoneOtherDialog"));
    dialog->setWindowTitle(QStringLiteral("Autre fuseau horaire"));
    // The dialog deletes itself once closed and the QPointer m_dialog then turns null, so
    // otherDialog() gives null again.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumWidth(380);
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(QStringLiteral("Autre fuseau horaire"), dialog);
    AppTheme::applyTextStyle(title, TextStyle::titleMedium);
    keepAlignedToLayout(title, Qt::AlignLeft);
    column->addWidget(title);
    auto* field = new CustomFormTextFieldForm({ .label = QStringLiteral("Identifiant IANA") }, dialog);
    field->setObjectName(QStringLiteral("timezoneOtherField"));
    field->lineEdit()->setPlaceholderText(QStringLiteral("ex. Europe/Brussels"));
    if (m_zone && !isKnown(*m_zone))
        field->setText(*m_zone);
    column->addWidget(field);
    column->addWidget(smallText(
        QStringLiteral("Format Région/Ville. Les offsets (UTC+2…) sont refusés."), Role::caption, dialog));

    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("timezoneOtherCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    QPushButton* confirm = buttons->addButton(QStringLiteral("Valider"), QDialogButtonBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("timezoneOtherConfirm"));
    confirm->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    column->addWidget(buttons);

    // The text field is a child of the dialog that emits this signal, so it is alive here; with
    // this as context, the connection ends if the TimezoneField is destroyed first.
    connect(dialog, &QDialog::accepted, this, [this, field] {
        const QString typed = field->text().trimmed();
        if (typed.isEmpty() || typed == m_zone)
            return;
        // A listed id typed by hand, such as " Europe/Paris ", is trimmed and selects its existing
        // row; other text gets a row as typed, with no check here.
        m_zone = typed;
        fill();
    });
    // open() returns at once, so askOther() ends while the dialog is still showing and the answer
    // comes through the accepted connection above.
    dialog->open();
    field->lineEdit()->setFocus();
}

} // namespace zantiro
