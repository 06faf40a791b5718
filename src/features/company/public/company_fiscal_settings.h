#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <memory>

namespace zantiro {

class GetCompanyFiscalSettingsUseCase;
class UpdateCompanyFiscalSettingsUseCase;

// The stamp added to a document: none when off.
struct FiscalStamp {
    bool enabled = false;
    double amount = 0; // dinars

    friend bool operator==(const FiscalStamp&, const FiscalStamp&) = default;
};

// The company's fiscal settings: flat-rate regime, money scale and the fiscal stamps of sales
// invoices, of receipt orders and the general one beside them.
struct CompanyFiscalSettings {
    qint64 companyId = 0;
    bool forfaitEnabled = false;
    double forfaitRate = 0; // in the server's unit, never converted here
    QString forfaitBase = QStringLiteral("TTC"); // "HT" or "TTC"
    int moneyScale = 3;
    bool stampEnabled = false;
    double stampAmount = 0;
    bool purchaseStampEnabled = false;
    double purchaseStampAmount = 0;
    bool salesStampEnabled = false;
    double salesStampAmount = 0;

    // The stamp of a receipt order: the purchase stamp when on, else the general one when on.
    FiscalStamp purchaseStamp() const;

    // The eleven camelCase keys, in the order above, the values as held.
    QJsonObject toJson() const;

    friend bool operator==(const CompanyFiscalSettings&, const CompanyFiscalSettings&) = default;
};

// The record as the server sends it: each value under its camelCase key, or its snake_case one when
// that is missing or null; what does not read takes its default, nothing fails.
struct CompanyFiscalSettingsModel : CompanyFiscalSettings {
    static CompanyFiscalSettingsModel fromJson(const QJsonObject& json);
    static CompanyFiscalSettingsModel fromEntity(const CompanyFiscalSettings& settings);
};

// The fiscal settings every editor shares, loaded once when the holder is made.
class CompanyFiscalSettingsController final : public StateNotifier<AsyncValue<CompanyFiscalSettings>> {
public:
    CompanyFiscalSettingsController(std::shared_ptr<GetCompanyFiscalSettingsUseCase> get,
        std::shared_ptr<UpdateCompanyFiscalSettingsUseCase> update, UnconfirmedWrites writes);
    ~CompanyFiscalSettingsController() override;

    // Loading, then the server's record or the failure; never throws.
    QCoro::Task<> load();
    // Stores the record and, once the server answered, shares its answer. The shared value stays as
    // it was while the request runs and when it fails, so open editors keep their stamp and the
    // caller's form stays; the failure reaches the caller. A lost answer is settled by the settings
    // read again, holding all that was sent; unsettled, the next save goes under the same key, and
    // one changed since first sends the earlier again as it was, then itself under a new key.
    QCoro::Task<CompanyFiscalSettings> save(CompanyFiscalSettings settings);

private:
    std::shared_ptr<GetCompanyFiscalSettingsUseCase> m_get;
    std::shared_ptr<UpdateCompanyFiscalSettingsUseCase> m_update;
    // The user's: a save left unknown waits there with what it sent.
    UnconfirmedWrites m_writes;
};

} // namespace zantiro
