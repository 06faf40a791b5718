#include "features/pos/presentation/payment/payment_sheet.h"

#include "common/money/receipt_math.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/snackbar_util.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/bounded_text.h"
#include "features/pos/presentation/cart/cart_style.h"
#include "features/pos/presentation/payment/payment_credit_band.h"
#include "features/pos/presentation/widgets/pos_numpad.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>

namespace zantiro {

namespace {

using cart_style::css;

const QColor kNumpadBackground { 0x1F, 0x29, 0x37 };
const QColor kNumpadKey { 0x37, 0x41, 0x51 };
const QColor kBlueGrey { 0x60, 0x7D, 0x8B };

QLabel* label(const QString& text, QWidget* parent, const QString& style = {}, const QString& name = {})
{
    auto* l = new QLabel(text, parent);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QPushButton* button(const QString& text, const QString& name, QWidget* parent, const QString& style = {})
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (!style.isEmpty())
        b->setStyleSheet(style);
    b->setMinimumHeight(44);
    return b;
}

// One of the theme's buttons ("outlined", "text"): its label colour comes from the theme, where
// a bare style of the page would leave it in the filled buttons' white, white on white.
QPushButton* themeButton(const QString& text, const QString& name, QWidget* parent, const char* variant)
{
    QPushButton* b = button(text, name, parent);
    b->setProperty("variant", QString::fromLatin1(variant));
    return b;
}

QString filled(const QColor& background, const QColor& text)
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; "
                          "font-weight: 600; padding: 8px 12px; } QPushButton:disabled { background: %3; "
                          "color: %4; }")
        .arg(css(background), css(text), css(AppTheme::colors().divider), css(AppTheme::colors().disabled));
}

// The label's own text colour (not the one it would take from its button), set only when it
// changes: the sheet refreshes on every key.
void paintLabel(QLabel* label, const QColor& color)
{
    if (label->property("ink").value<QColor>() == color)
        return;
    label->setProperty("ink", color);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A small caption over a large value.
QWidget* figure(const QString& caption, QLabel*& value, const QString& name, QWidget* parent, int size)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(label(caption, box,
        QStringLiteral("font-size: 12px; color: %1;").arg(css(AppTheme::colors().textSecondary))));
    value = label(QString(), box, QStringLiteral("font-size: %1px; font-weight: 800;").arg(size), name);
    column->addWidget(value);
    return box;
}

} // namespace

PaymentSheet::PaymentSheet(
    ProviderContainer& container, double total, std::optional<qint64> clientId, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_clientId(clientId)
    , m_model(total)
{
    setObjectName(QStringLiteral("pos-payment-sheet"));
    setFocusPolicy(Qt::StrongFocus);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);

    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("pos-payment-amount"));
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_amount->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600; padding: 8px;"));
    m_amountInput = AmountInput::attach(m_amount, m_model.amountRule());
    connect(m_amount, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.onAmountChanged(text);
        refresh();
    });
    connect(m_amount, &QLineEdit::returnPressed, this, [this] { handleValidateShortcut(false); });
    if (m_clientId)
        m_band = new PaymentCreditBand(container, *m_clientId, this);

    bindShortcuts();
    syncField();
}

PaymentSheet::~PaymentSheet() = default;

void PaymentSheet::setMode(PosLayoutMode mode)
{
    if (m_built && mode == m_mode)
        return;
    m_mode = mode;
    rebuild();
}

void PaymentSheet::focusAmount()
{
    m_amount->setFocus(Qt::OtherFocusReason);
    m_amount->selectAll();
}

void PaymentSheet::bindShortcuts()
{
    const auto bind = [this](const QKeySequence& keys, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    bind(QKeySequence(Qt::Key_Return), [this] { handleValidateShortcut(false); });
    bind(QKeySequence(Qt::Key_Enter), [this] { handleValidateShortcut(false); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { handleValidateShortcut(true); });
    bind(QKeySequence(Qt::Key_Escape), [this] { onCancel(); });
    for (const PaymentChannel channel : kPaymentChannels)
        bind(QKeySequence(Qt::Key(Qt::Key_F1 + int(channel))), [this, channel] { setActive(channel); });
}

void PaymentSheet::rebuild()
{
    // The field and the band survive the change of layout; so does the focus, or the sheet's keys
    // (which need it inside the sheet) would stop working.
    const bool typing = m_amount->hasFocus();
    m_amount->setParent(this);
    if (m_band)
        m_band->setParent(this);
    if (m_content)
        delete m_content;
    m_parts = Parts {};
    m_content = m_mode == PosLayoutMode::expanded ? buildExpanded() : buildCompactMedium();
    m_root->addWidget(m_content);
    m_content->show();
    if (typing)
        m_amount->setFocus(Qt::OtherFocusReason);
    m_built = true;
    refresh();
}

QWidget* PaymentSheet::creditBand(QWidget* parent)
{
    if (!m_band)
        return nullptr;
    m_band->setParent(parent);
    m_band->show();
    return m_band;
}

QWidget* PaymentSheet::buildAmountEditor(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    m_parts.amountLabel = label(
        QString(), box, QStringLiteral("font-size: 12px;"), QStringLiteral("pos-payment-amount-label"));
    column->addWidget(m_parts.amountLabel);
    m_amount->setParent(box);
    m_amount->show();
    column->addWidget(m_amount);
    m_parts.surplus = label(QString(), box,
        QStringLiteral("color: %1; font-weight: 800;").arg(css(AppTheme::colors().error)),
        QStringLiteral("pos-payment-surplus"));
    column->addWidget(m_parts.surplus);
    auto* quick = new QHBoxLayout;
    auto* exact = themeButton(
        QStringLiteral("Montant exact"), QStringLiteral("pos-payment-quick-exact"), box, "outlined");
    auto* plus10
        = themeButton(QStringLiteral("+10"), QStringLiteral("pos-payment-quick-10"), box, "outlined");
    auto* plus20
        = themeButton(QStringLiteral("+20"), QStringLiteral("pos-payment-quick-20"), box, "outlined");
    connect(exact, &QPushButton::clicked, this, [this] {
        m_model.applyQuickExact();
        syncField();
        refresh();
    });
    const auto quickAdd = [this](QPushButton* b, double amount) {
        connect(b, &QPushButton::clicked, this, [this, amount] {
            if (!m_model.applyQuickAdd(amount)) {
                m_amountInput->showRefusal(m_model.lastRefusal());
                return;
            }
            syncField();
            refresh();
        });
    };
    quickAdd(plus10, 10);
    quickAdd(plus20, 20);
    quick->addWidget(exact);
    quick->addWidget(plus10);
    quick->addWidget(plus20);
    column->addLayout(quick);
    return box;
}

QWidget* PaymentSheet::buildNumpad(QWidget* parent)
{
    auto* numpad = new PosNumpad(
        PosNumpad::Options {
            [this](const QString& key) { handleNumpadKey(key); },
            kNumpadBackground,
            kNumpadKey,
            QColor(Qt::white),
            PosLayoutSpec { m_mode },
        },
        parent);
    numpad->setMaximumWidth(420);
    return numpad;
}

QWidget* PaymentSheet::buildMealBox(QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("pos-payment-meal-box"));
    box->setStyleSheet(QStringLiteral("#pos-payment-meal-box { background: %1; border-radius: 8px; }")
                           .arg(css(AppTheme::colors().hoverTint)));
    auto* column = new QVBoxLayout(box);
    column->addWidget(
        label(channelLabel(PaymentChannel::mealTicket), box, QStringLiteral("font-weight: 600;")));
    m_parts.mealNet = label(QString(), box,
        QStringLiteral("color: %1; font-weight: 800;").arg(css(AppTheme::colors().warning)),
        QStringLiteral("pos-payment-meal-net"));
    column->addWidget(m_parts.mealNet);
    m_parts.mealBox = box;
    return box;
}

// The icon, the name on one line (cut with an ellipsis) and the amount at the end; the button
// itself carries no text, so neither can push the other out.
QPushButton* PaymentSheet::channelButton(PaymentChannel channel, bool expanded, QWidget* parent)
{
    auto* b = button(QString(),
        expanded ? QString() : QStringLiteral("pos-payment-method-") + channelName(channel), parent);
    b->setProperty("channel", int(channel));
    b->setCheckable(true); // the active method is the checked one, drawn filled by the theme
    b->setMinimumHeight(52);
    auto* row = new QHBoxLayout(b);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    auto* icon = new QLabel(b);
    auto* name = new ElidedTextLabel(b);
    name->setObjectName(QStringLiteral("pos-payment-method-name"));
    name->setFullText(expanded
            ? channelLabel(channel) + QStringLiteral(" (") + channelKey(channel) + QLatin1Char(')')
            : channelLabel(channel));
    auto* amount = new QLabel(b);
    amount->setObjectName(QStringLiteral("pos-payment-method-amount"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont figures = amount->font();
    figures.setPixelSize(expanded ? 18 : 15);
    figures.setWeight(QFont::DemiBold);
    amount->setFont(figures);
    for (QLabel* part : { icon, static_cast<QLabel*>(name), amount })
        part->setAttribute(Qt::WA_TransparentForMouseEvents); // a press anywhere is the button's
    row->addWidget(icon);
    row->addWidget(name, 1);
    row->addWidget(amount);
    connect(b, &QPushButton::clicked, this, [this, channel] { setActive(channel); });
    const auto at = std::size_t(channel);
    m_parts.channels.at(at) = b;
    m_parts.channelIcons.at(at) = icon;
    m_parts.channelNames.at(at) = name;
    m_parts.channelAmounts.at(at) = amount;
    return b;
}

QPushButton* PaymentSheet::clearButton(const QString& text, QWidget* parent)
{
    auto* clear = themeButton(text, QStringLiteral("pos-payment-clear"), parent, "outlined");
    clear->setIcon(MaterialIcons::icon(QStringLiteral("cleaning_services"), AppTheme::colors().textPrimary));
    connect(clear, &QPushButton::clicked, this, [this] {
        m_model.clearAllAmounts();
        syncField();
        refresh();
    });
    return clear;
}

QWidget* PaymentSheet::buildCompactMedium()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pos-payment-compact-layout"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(12, 12, 12, 12);

    auto* summary = new QFrame(page);
    summary->setObjectName(QStringLiteral("pos-payment-summary"));
    summary->setStyleSheet(QStringLiteral("#pos-payment-summary { background: %1; border-radius: 12px; }")
                               .arg(css(AppTheme::colors().dateInRange)));
    auto* summaryColumn = new QVBoxLayout(summary);
    summaryColumn->addWidget(label(QStringLiteral("TOTAL"), summary, QStringLiteral("font-weight: 600;")));
    summaryColumn->addWidget(label(PaymentSheetModel::fmt(m_model.total()), summary,
        QStringLiteral("font-size: 32px; font-weight: 900;"), QStringLiteral("pos-payment-total")));
    auto* figures = new QHBoxLayout;
    figures->addWidget(figure(
        QStringLiteral("Reste"), m_parts.remaining, QStringLiteral("pos-payment-remaining"), summary, 16));
    figures->addWidget(
        figure(QStringLiteral("Rendu"), m_parts.change, QStringLiteral("pos-payment-change"), summary, 16));
    figures->addWidget(
        figure(QStringLiteral("Crédit"), m_parts.credit, QStringLiteral("pos-payment-credit"), summary, 16));
    summaryColumn->addLayout(figures);
    m_parts.hint = label(QString(), summary, QString(), QStringLiteral("pos-payment-hint"));
    m_parts.hint->setWordWrap(true);
    summaryColumn->addWidget(m_parts.hint);
    column->addWidget(summary);

    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("pos-payment-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_parts.channelScroll = scroll;
    auto* inner = new QWidget(scroll);
    auto* innerColumn = new QVBoxLayout(inner);
    if (QWidget* band = creditBand(inner)) {
        innerColumn->addWidget(band);
        innerColumn->addSpacing(8);
    }
    innerColumn->addWidget(buildAmountEditor(inner));
    innerColumn->addWidget(buildNumpad(inner), 0, Qt::AlignHCenter);
    auto* grid = new QGridLayout;
    const bool compact = m_mode == PosLayoutMode::compact;
    int index = 0;
    for (const PaymentChannel channel : kPaymentChannels) {
        QPushButton* b = channelButton(channel, false, inner);
        if (compact) {
            grid->addWidget(b, index++, 0);
            if (channel == PaymentChannel::mealTicket)
                grid->addWidget(buildMealBox(inner), index++, 0);
        } else {
            grid->addWidget(b, index / 2, index % 2);
            ++index;
        }
    }
    QPushButton* clear = clearButton(
        compact ? QStringLiteral("Vider tous les montants") : QStringLiteral("Vider les montants"), inner);
    if (compact) {
        grid->addWidget(clear, index, 0);
    } else {
        grid->addWidget(clear, index / 2, index % 2);
        grid->addWidget(buildMealBox(inner), index / 2 + 1, 0, 1, 2);
    }
    innerColumn->addLayout(grid);
    innerColumn->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    const QColor secondary = AppTheme::colors().secondary;
    auto* print = button(QStringLiteral("Valider + imprimer"), QStringLiteral("pos-payment-validate-print"),
        page, filled(secondary, Qt::black));
    print->setIcon(MaterialIcons::icon(QStringLiteral("print"), Qt::black));
    connect(print, &QPushButton::clicked, this, [this] { onValidate(true); });
    column->addWidget(print);
    auto* row = new QHBoxLayout;
    auto* cancel
        = themeButton(QStringLiteral("Annuler"), QStringLiteral("pos-payment-cancel"), page, "outlined");
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    auto* validate = button(QStringLiteral("Valider"), QStringLiteral("pos-payment-validate"), page,
        filled(AppTheme::colors().primary, AppTheme::colors().onPrimary));
    connect(validate, &QPushButton::clicked, this, [this] { onValidate(false); });
    row->addWidget(cancel, 1);
    row->addWidget(validate, 2);
    column->addLayout(row);
    m_parts.validateButtons = { print, validate };
    return page;
}

QWidget* PaymentSheet::buildExpanded()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pos-payment-expanded-layout"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);

    auto* cards = new QHBoxLayout;
    const auto card = [&](const QString& caption, const QString& icon, QLabel*& value, const QString& name,
                          QLabel** subtitle, const QString& subtitleName, QLabel** iconLabel = nullptr) {
        auto* frame = new QFrame(page);
        frame->setStyleSheet(
            QStringLiteral("QFrame { background: %1; border: 1px solid %2; border-radius: 10px; }")
                .arg(css(AppTheme::colors().surface), css(AppTheme::colors().divider)));
        auto* layout = new QVBoxLayout(frame);
        auto* head = new QHBoxLayout;
        auto* glyph = new QLabel(frame);
        glyph->setPixmap(MaterialIcons::icon(icon, AppTheme::colors().textSecondary).pixmap(18, 18));
        if (iconLabel)
            *iconLabel = glyph;
        head->addWidget(glyph);
        head->addWidget(label(caption, frame, QStringLiteral("font-size: 12px; border: none;")), 1);
        layout->addLayout(head);
        value = label(
            QString(), frame, QStringLiteral("font-size: 24px; font-weight: 800; border: none;"), name);
        layout->addWidget(value);
        if (subtitle) {
            *subtitle = label(QString(), frame, QString(), subtitleName);
            (*subtitle)->setWordWrap(true);
            layout->addWidget(*subtitle);
        }
        cards->addWidget(frame, 1);
    };
    QLabel* total = nullptr;
    card(QStringLiteral("Total TTC"), QStringLiteral("shopping_bag"), total,
        QStringLiteral("pos-payment-total"), nullptr, {});
    total->setText(PaymentSheetModel::fmt(m_model.total()));
    card(QStringLiteral("Reste à encaisser"), QStringLiteral("timelapse"), m_parts.remaining,
        QStringLiteral("pos-payment-remaining"), nullptr, {}, &m_parts.remainingIcon);
    card(QStringLiteral("Rendu"), QStringLiteral("change_circle"), m_parts.change,
        QStringLiteral("pos-payment-change"), &m_parts.surplusSubtitle,
        QStringLiteral("pos-payment-change-surplus"));
    card(QStringLiteral("Crédit"), QStringLiteral("person_outline"), m_parts.credit,
        QStringLiteral("pos-payment-credit"), &m_parts.hint, QStringLiteral("pos-payment-hint"));
    column->addLayout(cards);
    if (QWidget* band = creditBand(page))
        column->addWidget(band);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildAmountEditor(page), 0, Qt::AlignTop); // the field stays under its label
    left->addWidget(buildNumpad(page), 1, Qt::AlignHCenter);
    columns->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_parts.channelScroll = scroll;
    auto* list = new QWidget(scroll);
    auto* listColumn = new QVBoxLayout(list);
    for (const PaymentChannel channel : kPaymentChannels) {
        listColumn->addWidget(channelButton(channel, true, list));
        if (channel == PaymentChannel::mealTicket)
            listColumn->addWidget(buildMealBox(list));
    }
    listColumn->addWidget(clearButton(QStringLiteral("Vider tous les montants"), list));
    listColumn->addStretch(1);
    scroll->setWidget(list);
    right->addWidget(scroll, 1);
    auto* validate = button(QStringLiteral("Valider (Entrée)"), QStringLiteral("pos-payment-validate"), page,
        filled(AppTheme::colors().primary, AppTheme::colors().onPrimary));
    validate->setMinimumHeight(52);
    connect(validate, &QPushButton::clicked, this, [this] { onValidate(false); });
    auto* print = button(QStringLiteral("Valider + imprimer (Ctrl+P)"),
        QStringLiteral("pos-payment-validate-print"), page, filled(AppTheme::colors().secondary, Qt::black));
    connect(print, &QPushButton::clicked, this, [this] { onValidate(true); });
    auto* cancel
        = themeButton(QStringLiteral("Annuler (Échap)"), QStringLiteral("pos-payment-cancel"), page, "text");
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    right->addWidget(validate);
    right->addWidget(print);
    right->addWidget(cancel);
    columns->addLayout(right, 1);
    column->addLayout(columns, 1);
    m_parts.validateButtons = { validate, print };
    return page;
}

void PaymentSheet::refresh()
{
    if (!m_built)
        return;
    const AppColors& colors = AppTheme::colors();
    const bool expanded = m_mode == PosLayoutMode::expanded;
    const double remaining = m_model.remainingToCollect();
    const double onAccount = m_model.amount(PaymentChannel::onAccount);
    const double overpaid = m_model.overpaidNonCash();
    const bool covering = m_model.isCreditCoveringRemaining();
    const std::optional<QString> hint = m_model.creditHint();
    const int figureSize = expanded ? 24 : 16;
    const auto valueStyle = [figureSize](const QColor& color) {
        return QStringLiteral("font-size: %1px; font-weight: 800; border: none; color: %2;")
            .arg(figureSize)
            .arg(css(color));
    };

    m_parts.remaining->setText(PaymentSheetModel::fmt(remaining));
    m_parts.remaining->setStyleSheet(valueStyle(remaining != 0 ? colors.warning : colors.success));
    if (m_parts.remainingIcon)
        m_parts.remainingIcon->setPixmap(
            MaterialIcons::icon(remaining != 0 ? QStringLiteral("timelapse") : QStringLiteral("check"),
                remaining != 0 ? colors.warning : colors.success)
                .pixmap(18, 18));
    // Only cash can be handed back: a non-cash surplus has its own line.
    m_parts.change->setText(PaymentSheetModel::fmt(m_model.changeCash()));
    m_parts.credit->setText(PaymentSheetModel::fmt(onAccount));
    m_parts.credit->setStyleSheet(valueStyle(expanded && covering ? colors.primary : colors.textPrimary));
    m_parts.hint->setVisible(hint.has_value());
    m_parts.hint->setText(hint.value_or(QString()));
    if (expanded)
        m_parts.hint->setStyleSheet(QStringLiteral("font-size: 12px; border: none; color: %1;")
                                        .arg(css(covering ? kBlueGrey : colors.error)));
    if (m_parts.surplusSubtitle) {
        m_parts.surplusSubtitle->setVisible(overpaid > 0);
        m_parts.surplusSubtitle->setText(
            QStringLiteral("SURPLUS NON ENCAISSABLE: ") + PaymentSheetModel::fmt(overpaid));
        m_parts.surplusSubtitle->setStyleSheet(
            QStringLiteral("font-size: 12px; border: none; color: %1;").arg(css(colors.error)));
    }
    m_parts.surplus->setVisible(overpaid > 0);
    m_parts.surplus->setText(QStringLiteral("SURPLUS NON ENCAISSABLE ") + PaymentSheetModel::fmt(overpaid));
    m_parts.amountLabel->setText(
        QStringLiteral("Montant (") + channelLabel(m_model.active()) + QLatin1Char(')'));

    const double meal = m_model.amount(PaymentChannel::mealTicket);
    m_parts.mealBox->setVisible(meal > 0 || m_model.active() == PaymentChannel::mealTicket);
    m_parts.mealNet->setVisible(meal > 0);
    m_parts.mealNet->setText(
        QStringLiteral("Net (après -10%) : ") + PaymentSheetModel::fmt(ReceiptMath::r3(meal * 0.9)));

    for (const PaymentChannel channel : kPaymentChannels) {
        const auto at = std::size_t(channel);
        QPushButton* b = m_parts.channels.at(at);
        const double amount = m_model.amount(channel);
        const QString shown = amount > 0 ? PaymentSheetModel::fmt(amount) : QStringLiteral("—");
        const bool active = m_model.active() == channel;
        b->setProperty("amountText", shown);
        b->setProperty("active", active);
        b->setChecked(active);
        b->setAccessibleName(m_parts.channelNames.at(at)->fullText() + QLatin1Char(' ') + shown);
        // The labels follow the button's fill: light on the active one, dark on the others, a
        // dash or zero dimmed in the expanded list.
        QColor ink = active ? colors.onPrimary : colors.textPrimary;
        QColor amountInk = ink;
        if (expanded && !active && amount <= 0)
            amountInk.setAlphaF(0.6f * amountInk.alphaF());
        paintLabel(m_parts.channelNames.at(at), ink);
        paintLabel(m_parts.channelAmounts.at(at), amountInk);
        m_parts.channelAmounts.at(at)->setText(shown);
        m_parts.channelIcons.at(at)->setPixmap(MaterialIcons::icon(channelIcon(channel), ink).pixmap(20, 20));
    }
    const bool valid = m_model.isValidForValidation();
    for (QPushButton* b : std::as_const(m_parts.validateButtons))
        b->setEnabled(valid);
    if (m_band)
        m_band->setOnAccount(onAccount);
}

void PaymentSheet::syncField()
{
    // The rule judges what the cashier types, not the sheet's own text.
    m_amount->setText(m_model.fieldText());
    m_amount->setCursorPosition(int(m_amount->text().size()));
}

void PaymentSheet::setActive(PaymentChannel channel)
{
    m_model.setActive(channel);
    syncField();
    refresh();
    // The chosen method in view, even when chosen by its key below the fold.
    if (QPushButton* active = m_parts.channels.at(std::size_t(channel)); active && m_parts.channelScroll)
        m_parts.channelScroll->ensureWidgetVisible(active, 0, 8);
    // Focus and selection once the change has been drawn.
    QTimer::singleShot(0, this, [this] { focusAmount(); });
}

void PaymentSheet::handleNumpadKey(const QString& key)
{
    if (!m_model.handleNumpadKey(key)) {
        m_amountInput->showRefusal(m_model.lastRefusal());
        return;
    }
    syncField();
    refresh();
}

void PaymentSheet::handleValidateShortcut(bool print)
{
    if (m_model.isValidForValidation())
        onValidate(print);
}

void PaymentSheet::onValidate(bool print)
{
    if (m_closing)
        return;
    if (!m_model.isValidForValidation()) {
        SnackbarUtil::showError(this, m_model.creditHint().value_or(QStringLiteral("Paiement incomplet.")));
        return;
    }
    m_closing = true;
    const PaymentResult result { m_model.buildModels(), print };
    QTimer::singleShot(0, this, [this, result] { emit validated(result); });
}

void PaymentSheet::onCancel()
{
    if (m_closing)
        return;
    m_closing = true;
    QTimer::singleShot(0, this, [this] { emit cancelled(); });
}

} // namespace zantiro
