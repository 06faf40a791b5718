/*
 * Builds the receipt header form and carries its values to and from a TicketConfig. The
 * constructor lays out the fields and the two buttons; fill() writes a configuration into the
 * widgets and config() reads a new one out of them, so the widgets themselves hold the edited
 * state. Nothing is saved or printed here: the buttons get no connection and are handed out
 * through saveButton() and testPrintButton().
 */
#include "features/pos/settings/presentation/ticket_config_form.h"

#include "core/theme/app_icons.h"
#include "features/pos/settings/presentation/settings_fields.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// Spaces alone count as no text: "  " gives none, while " 12 rue " gives "12 rue".
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

} // namespace

TicketConfigForm::TicketConfigForm(QWidget* parent)
    : QWidget(parent)
{
    // The layout is installed on the form, so the widgets added below become its children and the
    // raw member pointers need no delete.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(settings_fields::sectionTitle(QStringLiteral("Configuration du ticket")));
    m_shopName = settings_fields::lineEdit("shopName");
    column->addWidget(settings_fields::labelled(QStringLiteral("Nom boutique *"), m_shopName));
    m_shopAddress = settings_fields::lineEdit("shopAddress");
    column->addWidget(settings_fields::labelled(QStringLiteral("Adresse"), m_shopAddress));
    m_shopPhone = settings_fields::lineEdit("shopPhone");
    column->addWidget(settings_fields::labelled(QStringLiteral("Téléphone"), m_shopPhone));
    m_taxId = settings_fields::lineEdit("taxId");
    column->addWidget(settings_fields::labelled(QStringLiteral("TVA / Matricule fiscal"), m_taxId));
    m_footer = new QPlainTextEdit;
    m_footer->setObjectName(QStringLiteral("footer"));
    // Tab goes on to the next field: a receipt's footer has no use for a tab character, and the
    // keyboard would be caught here.
    m_footer->setTabChangesFocus(true);
    // Three lines of the current font plus 16 pixels; with a line spacing of 15 that makes 61. A
    // longer footer scrolls inside the box.
    m_footer->setFixedHeight(m_footer->fontMetrics().lineSpacing() * 3 + 16);
    column->addWidget(settings_fields::labelled(QStringLiteral("Footer"), m_footer));

    auto* paperRow = new QHBoxLayout;
    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("paperWidth"));
    // The item data is what config() reads back as is80mm, while fill() selects by position: 80 mm
    // has to stay at index 0 and 58 mm at index 1.
    m_paper->addItem(QStringLiteral("80 mm (~42 colonnes)"), true);
    m_paper->addItem(QStringLiteral("58 mm (~32 colonnes)"), false);
    paperRow->addWidget(settings_fields::labelled(QStringLiteral("Largeur papier"), m_paper), 1);
    m_charsPerLine = settings_fields::digitsField("charsPerLine");
    paperRow->addWidget(settings_fields::labelled(QStringLiteral("Colonnes (override, optionnel)"),
                            m_charsPerLine, QStringLiteral("Laisse vide pour auto")),
        1);
    column->addLayout(paperRow);

    auto* buttons = new QHBoxLayout;
    m_save = settings_fields::button(
        QStringLiteral("Sauvegarder la config"), AppIcons::icon(AppIcon::save), "saveConfig");
    m_testPrint = settings_fields::button(
        QStringLiteral("Test impression"), AppIcons::icon(AppIcon::print), "testPrint");
    buttons->addWidget(m_save);
    buttons->addWidget(m_testPrint);
    buttons->addStretch();
    column->addLayout(buttons);
}

void TicketConfigForm::fill(const TicketConfig& config)
{
    m_shopName->setText(config.shopName);
    // A missing text empties its field, so nothing of a configuration shown earlier stays behind;
    // config() turns the empty field back into none.
    m_shopAddress->setText(config.shopAddress.value_or(QString()));
    m_shopPhone->setText(config.shopPhone.value_or(QString()));
    m_taxId->setText(config.taxId.value_or(QString()));
    m_footer->setPlainText(config.footer.value_or(QString()));
    m_paper->setCurrentIndex(config.is80mm ? 0 : 1);
    m_charsPerLine->setText(
        config.charsPerLineOverride ? QString::number(*config.charsPerLineOverride) : QString());
}

TicketConfig TicketConfigForm::config() const
{
    TicketConfig config;
    config.shopName = m_shopName->text().trimmed();
    config.shopAddress = trimmedOrNone(m_shopAddress->text());
    config.shopPhone = trimmedOrNone(m_shopPhone->text());
    config.taxId = trimmedOrNone(m_taxId->text());
    config.footer = trimmedOrNone(m_footer->toPlainText());
    config.is80mm = m_paper->currentData().toBool();
    // The number counts only when the whole text converts: "48" gives an override of 48, while an
    // empty field, or digits too large for an int, gives none.
    bool ok = false;
    const int columns = m_charsPerLine->text().trimmed().toInt(&ok);
    config.charsPerLineOverride = ok ? std::optional(columns) : std::nullopt;
    return config;
}

} // namespace zantiro
