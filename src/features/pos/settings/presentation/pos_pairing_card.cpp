/*
 * Lays out the pairing card and shows what the settings page hands it, without pairing or storing
 * anything itself. The page connects to the two buttons, reads the typed code, and pushes back the
 * binding and the result message. The message and the binding are set apart from each other, so a
 * binding redraw leaves the last message in place.
 */
#include "features/pos/settings/presentation/pos_pairing_card.h"

#include "core/theme/app_icons.h"
#include "features/pos/pairing/domain/pos_device_binding.h"
#include "features/pos/settings/presentation/settings_fields.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zantiro {

PosPairingCard::PosPairingCard(QWidget* parent)
    : QWidget(parent)
    , m_deviceUuid(new QLabel(QStringLiteral("...")))
    , m_pairingCode(settings_fields::lineEdit("pairingCode"))
    , m_pair(settings_fields::button(
          QStringLiteral("Associer"), settings_fields::material("qr_code_scanner"), "pair"))
    , m_clearLocal(settings_fields::button(
          QStringLiteral("Clear local"), AppIcons::icon(AppIcon::close), "clearLocal"))
    , m_message(new QLabel)
    , m_currentRegister(new QLabel)
    , m_pairedAt(new QLabel)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(settings_fields::sectionTitle(QStringLiteral("Enrôlement caisse (Pairing)")));
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("pairingCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* inner = new QVBoxLayout(card);
    inner->addWidget(new QLabel(QStringLiteral("Device UUID")));
    m_deviceUuid->setObjectName(QStringLiteral("deviceUuid"));
    m_deviceUuid->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inner->addWidget(m_deviceUuid);
    m_pairingCode->setPlaceholderText(QStringLiteral("Pairing code (ex: A8K2-91)"));
    inner->addWidget(m_pairingCode);
    // The buttons get their parent only when this layout joins the card's, at addLayout.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pair);
    buttons->addWidget(m_clearLocal);
    buttons->addStretch();
    inner->addLayout(buttons);
    m_message->setObjectName(QStringLiteral("pairMessage"));
    m_message->setWordWrap(true);
    // Hidden until setMessage gets a text, so that the empty label takes no room in the card.
    m_message->hide();
    inner->addWidget(m_message);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    inner->addWidget(divider);
    inner->addWidget(new QLabel(QStringLiteral("Caisse actuelle")));
    m_currentRegister->setObjectName(QStringLiteral("currentRegister"));
    inner->addWidget(m_currentRegister);
    m_pairedAt->setObjectName(QStringLiteral("pairedAt"));
    m_pairedAt->hide();
    inner->addWidget(m_pairedAt);
    column->addWidget(card);
}

// Outer spaces are dropped, so " A8K2-91 " gives "A8K2-91" and a field of spaces gives an empty
// string, which the page refuses.
QString PosPairingCard::pairingCode() const { return m_pairingCode->text().trimmed(); }

void PosPairingCard::showBinding(const PosDeviceBinding* binding)
{
    m_deviceUuid->setText(binding ? binding->deviceUuid : QStringLiteral("..."));
    // A known binding without a register reads the same as no binding here; only the device id
    // line tells them apart. This test also guards the dereference of the id below.
    if (!binding || !binding->cashRegisterId) {
        m_currentRegister->setText(QStringLiteral("Aucune caisse associée"));
    } else {
        // A missing code or name becomes a dash so the three parts keep their places: id 12, no
        // code and name "Bar" give "#12 • - • Bar".
        const QString dash = QStringLiteral("-");
        m_currentRegister->setText(QStringLiteral("#") + QString::number(*binding->cashRegisterId)
            + QStringLiteral(" • ") + binding->cashRegisterCode.value_or(dash) + QStringLiteral(" • ")
            + binding->cashRegisterName.value_or(dash));
    }
    // The date depends on its own field, not on the register id, and the text is shown as stored,
    // without parsing.
    const bool paired = binding && binding->pairedAtIso;
    m_pairedAt->setText(paired ? QStringLiteral("PairedAt: ") + *binding->pairedAtIso : QString());
    m_pairedAt->setVisible(paired);
}

void PosPairingCard::setMessage(const std::optional<QString>& text)
{
    // None hides the line; an empty string would leave it visible but blank.
    m_message->setText(text.value_or(QString()));
    m_message->setVisible(text.has_value());
}

} // namespace zantiro
