#pragma once

#include "features/finance/domain/models/finance_models.h"
#include "features/finance/presentation/finance_form_dialog.h"

#include <QPointer>

class QComboBox;

namespace zantiro {

class CustomFormTextFieldForm;
class FinanceController;

// What a partner card runs once a payment or a reinvestment went through: the partners (with
// their available profits) and the totals read again.
using PartnersRefresh = std::function<QCoro::Task<>()>;

// "Nouvel associé": name, phone, email, profit share and notes. A share left empty is 0; one that
// does not read as a number is refused in its field.
class FinancePartnerDialog final : public FinanceFormDialog {
    Q_OBJECT

public:
    FinancePartnerDialog(FinanceController& controller, QWidget* parent);

    CustomFormTextFieldForm* fullName() const { return m_fullName; }
    CustomFormTextFieldForm* phone() const { return m_phone; }
    CustomFormTextFieldForm* email() const { return m_email; }
    CustomFormTextFieldForm* share() const { return m_share; }
    CustomFormTextFieldForm* notes() const { return m_notes; }

protected:
    std::optional<Request> request() override;

private:
    QPointer<FinanceController> m_controller;
    CustomFormTextFieldForm* m_fullName;
    CustomFormTextFieldForm* m_phone;
    CustomFormTextFieldForm* m_email;
    CustomFormTextFieldForm* m_share;
    CustomFormTextFieldForm* m_notes;
};

// "Réinvestir <name>" or "Payer <name>": the partner's available profit, prefilled as the amount;
// the payment also names the account the money leaves. The amount is not held against what is
// available: the server decides. Once it went through, the partners are read again before the
// dialog closes; after a lost answer it stays, showing the available profit read again.
class FinanceProfitActionDialog final : public FinanceFormDialog {
    Q_OBJECT

public:
    enum class Action { reinvest, pay };

    FinanceProfitActionDialog(Action action, const CompanyPartnerModel& partner, double available,
        FinanceController& controller, PartnersRefresh refresh, QWidget* parent);

    Action action() const { return m_action; }
    QString availableLine() const;
    CustomFormTextFieldForm* amount() const { return m_amount; }
    // The payment's account; null for a reinvestment.
    QComboBox* account() const { return m_account; }
    CustomFormTextFieldForm* note() const { return m_note; }

protected:
    std::optional<Request> request() override;
    void reread() override;
    QString unconfirmed() const override;

private:
    static QString availableLine(Action action, double available);

    Action m_action;
    qint64 m_partnerId;
    QPointer<FinanceController> m_controller;
    PartnersRefresh m_refresh;
    QLabel* m_available;
    CustomFormTextFieldForm* m_amount;
    QComboBox* m_account = nullptr;
    CustomFormTextFieldForm* m_note;
};

// "Nouvel apport": the partner among those listed when it opened, the type, the account, the
// amount and a note. "Enregistrer" stays off until a partner is chosen.
class FinanceContributionDialog final : public FinanceFormDialog {
    Q_OBJECT

public:
    FinanceContributionDialog(
        const QList<CompanyPartnerModel>& partners, FinanceController& controller, QWidget* parent);

    QComboBox* partner() const { return m_partner; }
    QComboBox* type() const { return m_type; }
    QComboBox* account() const { return m_account; }
    CustomFormTextFieldForm* amount() const { return m_amount; }
    CustomFormTextFieldForm* note() const { return m_note; }

protected:
    std::optional<Request> request() override;

private:
    QPointer<FinanceController> m_controller;
    QComboBox* m_partner;
    QComboBox* m_type;
    QComboBox* m_account;
    CustomFormTextFieldForm* m_amount;
    CustomFormTextFieldForm* m_note;
};

} // namespace zantiro
