/*
 * Supplies the Tunisian catalogue as a layer over the Arabic one. A text is taken from the entries
 * here if present, else from the Arabic table, which itself contains the shared French texts. The
 * merge happens once, on the first read, so a getter finds its text in a single lookup and does
 * not walk through the layers.
 */
#include "gen_l10n/app_localizations_ar_tn.h"

namespace zantiro {

// Language and country joined by an underscore, the form QLocale::name() gives for Arabic of
// Tunisia.
QString AppLocalizationsArTn::localeName() const { return QStringLiteral("ar_TN"); }

// The Arabic table is asked for by its class name, which bypasses virtual dispatch; a plain
// entries() would call this same method again while its static table is still being built. Three
// cases show the layers: password has its own text here, fixedAssets keeps the Arabic one, and
// save keeps the French one that Arabic took from the shared table. Leaving an entry out is
// therefore harmless to the display: the Arabic text appears, not the enumerator's name.
const AppLocalizations::Entries& AppLocalizationsArTn::entries() const
{
    // Only the entries whose Tunisian text differs from the Arabic one.
    static const Entries table = merged(AppLocalizationsAr::entries(),
        {
            { Entry::identifier, QStringLiteral("الإيميل") },
            { Entry::password, QStringLiteral("كلمة السر") },
            { Entry::keepMeSignedIn, QStringLiteral("خليني مربوط") },
            { Entry::signIn, QStringLiteral("سجّل") },
            { Entry::cancelSignIn, QStringLiteral("إلغاء") },
            { Entry::welcome, QStringLiteral("مرحبا بيك {name}") },
            { Entry::loginFailed, QStringLiteral("ما نجمتش تدخل") },
            { Entry::secureStoreUnavailable,
                QStringLiteral("التخزين الآمن متاع هالكمبيوتر موش متوفّر: ما نجّمناش نسجّلو الجلسة.") },
            { Entry::search, QStringLiteral("تفتيش") },
            { Entry::totalItems, QStringLiteral("{count} المجموع الكلّي") },
            { Entry::pageOf, QStringLiteral("صفحة {page} من {pageCount}") },
            { Entry::depotList, QStringLiteral("قائمة الدپوات") },
            { Entry::depotName, QStringLiteral("اسم الدپو") },
            { Entry::creationDate, QStringLiteral("تاريخ الصنع") },
            { Entry::depotActive, QStringLiteral("في الخدمة") },
            { Entry::active, QStringLiteral("مفعّل") },
            { Entry::inactive, QStringLiteral("موش مفعّل") },
            { Entry::whereDidMyMoneyGo, QStringLiteral("فين مشى فلوسي؟") },
            { Entry::refresh, QStringLiteral("عاود حدث") },
            { Entry::gapAnalysisDescription,
                QStringLiteral("مقارنة بين الثروة النظرية المتوقعة والأصول اللي تم لقاؤها فعليًا.") },
            { Entry::calculatedOn, QStringLiteral("تم الحساب في {date}") },
            { Entry::actualAssetsFound, QStringLiteral("الأصول اللي تم لقاؤها") },
            { Entry::rawGap, QStringLiteral("الفارق الخام") },
            { Entry::remainingUnexplained, QStringLiteral("الباقي غير مفسَّر") },
            { Entry::cumulativeEstimatedResult, QStringLiteral("النتيجة التراكمية المقدرة") },
            { Entry::validatedDistributions, QStringLiteral("التوزيعات المصادق عليها") },
            { Entry::certifiedCash, QStringLiteral("السيولة المصادق عليها") },
            { Entry::unpaidCustomerReceivables, QStringLiteral("ديون الحرفاء ما تخلصوش") },
            { Entry::unpaidSupplierDebts, QStringLiteral("ديون المورّدين ما تخلصوش") },
            { Entry::cashCountAdjustments, QStringLiteral("تسويات عدّ الصندوق") },
            { Entry::noExplanationAvailable, QStringLiteral("ما فماش تفسير متوفر حاليًا.") },
            { Entry::seeAll, QStringLiteral("شوف الكل") },
            { Entry::noAnalysisDataAvailable, QStringLiteral("ما فماش بيانات تحليل متوفرة.") },
            { Entry::unableToLoadGapAnalysis, QStringLiteral("ما نجمناش نحملو تحليل الفارق.") },
            { Entry::cashEvidenceDisclaimer,
                QStringLiteral("يتم إعادة بناء هذه القيمة من الحركات المسجلة في Zantiro. ما تعوضش عدّ الصندوق "
                               "الفعلي ولا المطابقة البنكية.") },
            { Entry::itemsToCheck, QStringLiteral("{count} عنصر للتحقق") },
            { Entry::noAnomalyDetected, QStringLiteral("ما فماش شذوذ في المجال المراقب.") },
            { Entry::attentionPointDetected, QStringLiteral("فما حاجة تستاهل الانتباه في المجال المراقب.") },
            { Entry::criticalAnomalyDetected, QStringLiteral("فما إشارة مالية خطيرة في المجال المراقب.") },
            { Entry::lossesNotRecorded, QStringLiteral("خسائر ما تسجلتش في Zantiro") },
            { Entry::theftNotRecorded, QStringLiteral("سرقة ولا اختلاس ما تسجلش في Zantiro") },
            { Entry::analysisScope, QStringLiteral("مجال التحليل") },
            { Entry::itemsNotCovered, QStringLiteral("عناصر ما تغطاش في هالتحليل:") },
        });
    // Holds the same keys as the Arabic table, since each entry above replaces one that exists
    // there.
    return table;
}

} // namespace zantiro
