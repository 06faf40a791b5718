/*
 * Reads, writes and shares the company's fiscal settings. Parsing is lenient: the small readers
 * turn numbers, texts and missing values into a field or its default. The controller holds the
 * shared state: load() replaces it with the server's answer or failure, while save() touches it
 * once the write is confirmed. For a write whose answer was lost, save() has the settings read
 * again and compares them with what was sent, through toJson().
 */
#include "features/company/public/company_fiscal_settings.h"

#include "core/network/write_once.h"
#include "core/util/json_holds.h"
#include "core/util/json_read.h"
#include "features/company/domain/company_fiscal_settings_repository.h"

#include <QJsonValue>
#include <QPointer>

#include <cmath>
#include <limits>

namespace zantiro {

namespace {

QJsonValue pick(const QJsonObject& json, QLatin1StringView camel, QLatin1StringView snake)
{
    return json::firstOf(json, { camel, snake });
}

// An integer, a number cut toward zero, or a text holding an integer; else the default.
int readInt(const QJsonValue& value, int def)
{
    if (value.isNull() || value.isUndefined())
        return def;
    if (value.isDouble()) {
        const double cut = std::trunc(value.toDouble());
        // Converting a double outside int's range is undefined, so 3e9 gives the default; 2.9
        // becomes 2 and -2.9 becomes -2.
        if (cut < double(std::numeric_limits<int>::min()) || cut > double(std::numeric_limits<int>::max()))
            return def;
        return int(cut);
    }
    bool ok = false;
    // A text must be a whole number once trimmed: " 4 " gives 4, "2.5" gives the default.
    const int parsed = json::lenientText(value).value_or(QString()).trimmed().toInt(&ok);
    return ok ? parsed : def;
}

// A boolean, a number other than 0, or one of the texts "true", "1", "yes", "y" in any case.
bool readBool(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    if (!value.isString())
        return false;
    // Texts are matched against a short list, so " Yes " is true but the text "2" is false,
    // although the number 2 is true.
    const QString text = value.toString().trimmed().toLower();
    return text == u"true" || text == u"1" || text == u"yes" || text == u"y";
}

} // namespace

FiscalStamp CompanyFiscalSettings::purchaseStamp() const
{
    // The switch decides, not the amount: an enabled purchase stamp of 0 is returned as it is and
    // does not fall back to the general one.
    if (purchaseStampEnabled)
        return { true, purchaseStampAmount };
    if (stampEnabled)
        return { true, stampAmount };
    return {};
}

QJsonObject CompanyFiscalSettings::toJson() const
{
    // Written by name (a JSON object keeps its keys sorted): the server reads them so.
    return QJsonObject {
        { QStringLiteral("companyId"), companyId },
        { QStringLiteral("forfaitEnabled"), forfaitEnabled },
        { QStringLiteral("forfaitRate"), forfaitRate },
        { QStringLiteral("forfaitBase"), forfaitBase },
        { QStringLiteral("moneyScale"), moneyScale },
        { QStringLiteral("stampEnabled"), stampEnabled },
        { QStringLiteral("stampAmount"), stampAmount },
        { QStringLiteral("purchaseStampEnabled"), purchaseStampEnabled },
        { QStringLiteral("purchaseStampAmount"), purchaseStampAmount },
        { QStringLiteral("salesStampEnabled"), salesStampEnabled },
        { QStringLiteral("salesStampAmount"), salesStampAmount },
    };
}

CompanyFiscalSettingsModel CompanyFiscalSettingsModel::fromJson(const QJsonObject& json)
{
    using L = QLatin1StringView;
    CompanyFiscalSettingsModel m;
    m.companyId = json::lenientInt(pick(json, L("companyId"), L("company_id"))).value_or(0);
    m.forfaitEnabled = readBool(pick(json, L("forfaitEnabled"), L("forfait_enabled")));
    m.forfaitRate = json::toDouble(pick(json, L("forfaitRate"), L("forfait_rate")));
    m.forfaitBase
        = json::lenientText(pick(json, L("forfaitBase"), L("forfait_base"))).value_or(QStringLiteral("TTC"));
    m.moneyScale = readInt(pick(json, L("moneyScale"), L("money_scale")), 3);
    m.stampEnabled = readBool(pick(json, L("stampEnabled"), L("stamp_enabled")));
    m.stampAmount = json::toDouble(pick(json, L("stampAmount"), L("stamp_amount")));
    m.purchaseStampEnabled = readBool(pick(json, L("purchaseStampEnabled"), L("purchase_stamp_enabled")));
    m.purchaseStampAmount = json::toDouble(pick(json, L("purchaseStampAmount"), L("purchase_stamp_amount")));
    m.salesStampEnabled = readBool(pick(json, L("salesStampEnabled"), L("sales_stamp_enabled")));
    m.salesStampAmount = json::toDouble(pick(json, L("salesStampAmount"), L("sales_stamp_amount")));
    return m;
}

CompanyFiscalSettingsModel CompanyFiscalSettingsModel::fromEntity(const CompanyFiscalSettings& settings)
{
    CompanyFiscalSettingsModel m;
    // Assigns the base part, which is the whole record because the model adds no field of its own.
    static_cast<CompanyFiscalSettings&>(m) = settings;
    return m;
}

CompanyFiscalSettingsController::CompanyFiscalSettingsController(
    std::shared_ptr<GetCompanyFiscalSettingsUseCase> get,
    std::shared_ptr<UpdateCompanyFiscalSettingsUseCase> update, UnconfirmedWrites writes)
    : StateNotifier(AsyncValue<CompanyFiscalSettings>::loading())
    , m_get(std::move(get))
    , m_update(std::move(update))
    , m_writes(std::move(writes))
{
}

CompanyFiscalSettingsController::~CompanyFiscalSettingsController() = default;

QCoro::Task<> CompanyFiscalSettingsController::load()
{
    // The controller may be destroyed while the request runs; the QPointer then turns null and the
    // answer is dropped. The local shared_ptr keeps the use case alive for the same stretch.
    QPointer<StateNotifierBase> self = this;
    std::shared_ptr<GetCompanyFiscalSettingsUseCase> get = m_get;
    // Replaces a value already shared, so a reload passes through loading, unlike save().
    setState(AsyncValue<CompanyFiscalSettings>::loading());
    try {
        QCoro::Task<CompanyFiscalSettings> pending = get->call();
        const CompanyFiscalSettings answer = co_await pending;
        if (self)
            setState(AsyncValue<CompanyFiscalSettings>::data(answer));
    } catch (const std::exception&) {
        if (self)
            setState(AsyncValue<CompanyFiscalSettings>::failure(std::current_exception()));
    }
}

namespace {

// The settings read again hold all that was sent, member by member.
QCoro::Task<std::optional<CompanyFiscalSettings>> storedAs(
    std::shared_ptr<GetCompanyFiscalSettingsUseCase> get, CompanyFiscalSettings sent)
{
    QCoro::Task<CompanyFiscalSettings> reading = get->call();
    const CompanyFiscalSettings stored = co_await reading;
    // A field left out of toJson() is invisible to this comparison, so a new setting has to be
    // added there for a lost save of it to be judged rightly.
    if (jsonSame(stored.toJson(), sent.toJson(), { QStringLiteral("companyId") }))
        co_return stored;
    co_return std::nullopt;
}

} // namespace

QCoro::Task<CompanyFiscalSettings> CompanyFiscalSettingsController::save(CompanyFiscalSettings settings)
{
    // After a co_await the controller may be gone, so what the rest needs is copied into locals
    // first, and setState() waits for a check of self.
    QPointer<StateNotifierBase> self = this;
    std::shared_ptr<UpdateCompanyFiscalSettingsUseCase> update = m_update;
    std::shared_ptr<GetCompanyFiscalSettingsUseCase> get = m_get;
    UnconfirmedWrites writes = m_writes;
    const QString target = QStringLiteral("company/fiscal-settings");
    // The target is a constant, so saves of these settings all meet the same waiting write.
    const WriteIntent intent = writes.take(target);
    const auto attempt
        = [update, settings](IdempotencyKey key) { return update->call(settings, std::move(key)); };
    const auto readBack = [get, settings] { return storedAs(get, settings); };
    // A refusal as done changed nothing of this write: nothing to read.
    QCoro::Task<WriteResult<CompanyFiscalSettings>> saving
        = writeOnce(intent, attempt, readBack, ReadAfterDone::whenRetried);
    WriteResult<CompanyFiscalSettings> result = co_await saving;
    if (result.earlierIsSaved()) {
        // The settings the key first went with are stored; these are the next save.
        QCoro::Task<WriteResult<CompanyFiscalSettings>> again
            = writeOnce(intent, attempt, readBack, ReadAfterDone::whenRetried);
        result = co_await again;
    }
    // Runs before a failure is thrown, so a refusal that is settled is forgotten too; a pending
    // intent stays for the next save.
    if (!intent.isPending())
        writes.forget(target);
    // A save reported as done but without a record also counts as a failure, thrown as
    // EmptyAnswerError when no other exception is at hand.
    if (!result.isSaved() || !result.record)
        std::rethrow_exception(
            result.failure ? result.failure : std::make_exception_ptr(EmptyAnswerError(QString())));
    // The caller still gets the record when the controller is gone; just the shared state is
    // skipped.
    if (self)
        setState(AsyncValue<CompanyFiscalSettings>::data(*result.record));
    co_return *result.record;
}

} // namespace zantiro
